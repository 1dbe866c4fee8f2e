// Reads and writes a row of the settings table straight in a database file, for
// tests that prepare a file or check what the program left in it.
#pragma once

#include <QString>

namespace zarfin::test {

QString EinstellungImDatei(const QString& pfad, const QString& schlüssel);
void EinstellungInDatei(const QString& pfad, const QString& schlüssel, const QString& wert);

} // namespace zarfin::test
