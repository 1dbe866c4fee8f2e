// A write that fails on demand, as a full disk or a broken sector would fail
// it in the middle of a run: inserting a row that meets a condition into a
// table of a database file (or changing one) fails from now on.
#pragma once

#include <QString>

namespace zarfin::test {

// `bedingung` is SQLite SQL over the new row (NEW.Feld), e.g. "NEW.Bezeichnung = 'kaputt'".
void einfügenScheitertBei(const QString& datei, const QString& tabelle, const QString& bedingung);
// The same for changing a row: `bedingung` over the old (OLD.Feld) and new row.
void ändernScheitertBei(const QString& datei, const QString& tabelle, const QString& bedingung);

} // namespace zarfin::test
