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
bool DateiErsetzenErlaubt(const QString& pfad);

} // namespace zarfin
