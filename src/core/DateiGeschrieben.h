// The status text after an output to a file: the user learns which file was
// written, or, for a run that names each document's file itself, the folder.
// Before it, the question whether an existing file of the chosen name may go.
#pragma once

#include <QString>

namespace zarfin {

QString DateiGeschriebenText(const QString& pfad);
QString DateienGeschriebenText(const QString& ordner);

// Whether an output may write the file at the path: a file of that name is
// replaced only when the user answers "Die Datei <pfad> existiert bereits.
// Ersetzen?" with "Ja" ("Nein" is the default). "Nein" is the user's cancel:
// the caller then writes nothing and reports nothing.
// Where something other than a plain file stands under the name (another user's
// link, a folder), the question says what.
bool DateiErsetzenErlaubt(const QString& pfad);

// "Unter dem Namen steht …" where something other than a plain file of one name
// stands under `pfad` (a link not followed), for the messages that ask before
// replacing it or tell why it was not written; else empty.
QString FremderNameHinweis(const QString& pfad);
// Why a file of this workstation's was presumably not written, for "… nicht
// geschrieben werden kann <grund>.": what stands under its name, a file beyond
// `lesegrenze` bytes (one that is read before it is written), else a folder the
// user may not write in.
QString SchreibfehlerGrund(const QString& pfad, qint64 lesegrenze = -1);

} // namespace zarfin
