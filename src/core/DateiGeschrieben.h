// The status text after an output to a file: the user learns which file was
// written, or, for a run that names each document's file itself, the folder.
#pragma once

#include <QString>

namespace zarfin {

QString DateiGeschriebenText(const QString& pfad);
QString DateienGeschriebenText(const QString& ordner);

} // namespace zarfin
