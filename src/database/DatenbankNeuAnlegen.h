// A new company database made from the template: the template's structure and
// its `Formulartexte` rows, every other table empty.
#pragma once

#include <QString>

namespace zarfin {

// `neu` must not name an existing file. `fehlgeschlagen` is true when the copy,
// the opening of the new file or the emptying of a table failed; the user has
// then been told, `DatenbankPfad` is unchanged and no unusable file is left.
void DatenbankNeuAnlegen(const QString& vorlage, const QString& neu, bool& fehlgeschlagen);

} // namespace zarfin
