// What refers to a master record from outside its own tables: the documents
// that name a customer, supplier or article, and a customer's journal rows and
// open items. Deleting such a record leaves them without it, so the deletion
// asks first, naming them.
#pragma once

#include <QString>

namespace zarfin {
namespace jet {
class Database;
}

struct StammVerweise {
    qint64 Vorgänge = 0;
    qint64 Rechnungsbuch = 0; // journal rows
    qint64 OffenePosten = 0;  // of them not yet paid in full
};

// Counts what refers to the record of kind `art` (1 articles, 2 persons'
// accounts) with key `schlüssel`; other kinds have nothing. Throws on a
// database failure.
StammVerweise StammVerweiseZählen(jet::Database& db, int art, const QString& schlüssel);

// The question before deleting such a record ("Auf diesen Kunden beziehen sich
// 4 Vorgänge ..."); empty when nothing refers to it. `lieferant` names a
// persons' account a supplier.
QString StammLöschFrage(int art, bool lieferant, const StammVerweise& verweise);

} // namespace zarfin
