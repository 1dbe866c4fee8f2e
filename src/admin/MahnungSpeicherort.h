// The page "Mahng/Speicherort" of the general settings dialog as values: the
// dunning fees, interest and delivery block with the two defaults of the dunning
// run (company settings), and the four storage folders of the workstation
// (ZARFIN.INI) with the copying of their files from the old folder to a new one.
#pragma once

#include "admin/OptAllgSchritte.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

struct MahnungWerte {
    std::array<std::optional<double>, 4> gebühr; // levels 1 to 4; empty stores "0"
    std::optional<double> zinssatz;
    std::optional<int> liefersperreAb;
    bool mahnstufeErhöhen = false;
    int bemerkungEinsetzen = 0; // 0 not, 1 at the beginning, 2 at the end
};

QStringList MahnBemerkungTexte();
MahnungWerte MahnungLaden();
void MahnungSpeichern(const MahnungWerte& werte, Speicherschritt schritt);

// The four folders: report files, printer settings, local and global settings.
inline constexpr int SpeicherortAnzahl = 4;
// The area a folder serves ("Reportdateien", ...) and its file masks for copying,
// separated by blanks.
QString SpeicherortBereich(int ort);
QString SpeicherortMasken(int ort);
using Speicherorte = std::array<QString, SpeicherortAnzahl>;

// The folders in force, each with a trailing separator.
Speicherorte SpeicherorteLaden();
// OK: a changed local folder is moved (its key into the program folder's INI),
// a changed printer folder reaches the running print job, and the other three
// keys go into the INI of the local folder now in force.
void SpeicherorteSpeichern(const Speicherorte& alt, const Speicherorte& neu);

struct Umkopiert {
    int kopiert = 0;
    QStringList fehlgeschlagen; // file names
    bool gleicherOrdner = false;
};
// Copies the files of row `ort` matching its masks from `von` to `nach`,
// overwriting; a copy onto the same folder is skipped.
Umkopiert SpeicherortUmkopieren(int ort, const QString& von, const QString& nach);
// The message after a copy; empty when nothing was found to copy.
QString UmkopiertMeldung(const Umkopiert& ergebnis);

} // namespace zarfin
