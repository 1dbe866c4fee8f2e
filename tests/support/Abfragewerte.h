// The rows a statement returns on the open company (or another open file) as
// one text: fields joined by "|", rows by ";", so that a test compares whole
// tables at once.
#pragma once

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"

#include <QStringList>

namespace zarfin::test {

inline QString Abfragewerte(const QString& abfrage, jet::Database& datenbank = HauptDatenbank) {
    jet::Recordset satz = datenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
    QStringList zeilen;
    for (; !satz.Eof(); satz.MoveNext()) {
        QStringList werte;
        for (int i = 0; i < satz.Fields().Count(); ++i) werte << satz.value(i).toString();
        zeilen << werte.join('|');
    }
    return zeilen.join(';');
}

} // namespace zarfin::test
