// The rows of a query on the company database as texts, for tests that check
// what a procedure wrote.
#pragma once

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"

#include <QStringList>

namespace zarfin::test {

// Every row of the query, its fields joined by "|".
inline QStringList Abfragezeilen(const QString& sql) {
    QStringList zeilen;
    jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList felder;
        for (int i = 0; i < rs.Fields().Count(); ++i) felder << rs.value(i).toString();
        zeilen << felder.join('|');
    }
    return zeilen;
}

} // namespace zarfin::test
