// The rows of the article labels of one transaction: its article lines with
// the transaction, the customer and the article, in line order.
#pragma once

#include <QString>

namespace zarfin {

// Without the customer when the four tables have too many fields together.
QString ArtikelEtikettenSQL(const QString& Nummer, bool mitKunden);

} // namespace zarfin
