// Table recordsets of the company database kept open on one index for look-ups
// by key, as the shared recordsets of HauptDatenbank.h are: a Seek runs a
// statement prepared once, where a query of its own would be translated and
// prepared for every key. Each opens on first use and again after the database
// was closed and another one opened.
#pragma once

#include <QString>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// The table recordset on `tabelle` with the index `index` of HauptDatenbank.
// Throws JetError when it cannot be opened.
jet::Recordset& Suchtabelle(const QString& tabelle, const QString& index);

} // namespace zarfin
