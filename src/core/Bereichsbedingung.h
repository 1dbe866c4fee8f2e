// The condition of a range input over a key field: "a" is =, "a-b" BETWEEN,
// "a-" >=, "-b" <=; a blank input or a lone "-" gives none. The bounds compare
// as texts and go in through the quoting helper.
#pragma once

#include <QString>

namespace zarfin {

QString BereichsBedingung(const QString& feld, const QString& eingabe);

} // namespace zarfin
