// The update component: reads the version text from the address set up in
// ZARFIN.INI (section "WebUpdate", key "Adresse"; https:// or file://), tells
// the user whether a newer version exists, downloads it after the user's Yes
// and accepts the download only when its SHA-256 matches the published one.
// It records the check date in "Zuletztgeprüftam" and the accepted file's path
// in "WebupdateV4_DateiAktion".
//
// The version text holds lines "Schlüssel=Wert" (blank lines and lines
// starting with ";" are skipped):
//   Version=19
//   Revision=3
//   Datei=ZarfinUpdate19R3.exe
//   SHA256=<64 hexadecimal digits of the file's SHA-256>
#pragma once

#include "database/Fortschritt.h"
#include "shell/WebUpdate.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zarfin {

struct Versionsangabe {
    int version = 0;
    int revision = 0;
    QString datei;     // a plain file name beside the version text
    QByteArray sha256; // 32 bytes
};

// No value when a key is missing or a value is malformed (a file name with a
// folder part included).
std::optional<Versionsangabe> VersionstextLesen(const QByteArray& text);

// The download folder: ProgrammOrdner followed by "WebUpdate", beside the updater,
// in a folder no other user may change where the update is to run at all.
QString WebUpdateOrdner();

// Reports the transfers to `fortschritt` between chunks. The SHA-256 of the file
// it accepted, empty where it accepted none.
QByteArray WebUpdateKomponente(const WebUpdateAufruf& aufruf, Fortschritt& fortschritt = OhneFortschritt());

} // namespace zarfin
