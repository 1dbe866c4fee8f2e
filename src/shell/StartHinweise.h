// What the start-up announces: transactions and contacts due for follow-up
// today, and customers whose birthday is today.
#pragma once

#include <QDate>
#include <QString>

namespace zarfin {

QString WiedervorlageVorgängeSQL(const QDate& tag);
QString WiedervorlageKontakteSQL(const QDate& tag);
QString GeburtstageSQL();

// True when the statement finds a row in the open company database; false when
// none is open or the statement fails.
bool AbfrageHatZeilen(const QString& sql);

} // namespace zarfin
