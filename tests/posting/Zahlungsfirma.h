// A company with customers and invoice-journal rows, for the tests of booking
// payments (window, list and logic) and their reading helpers.
#pragma once

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"

#include <QStringList>

namespace zarfin::test {

struct Zahlungsfirma : OffeneFirma {
    void sql(const QString& text, const QVariantList& werte = {}) { HauptDatenbank.Execute(text, jet::dbFailOnError, werte); }
    void kunde(const QString& nr, const QString& suchname, double opBetrag)
    {
        sql("INSERT INTO Kunden (OPKontoNr, Suchname, OPBetrag) VALUES (?, ?, ?)", {nr, suchname, opBetrag});
    }
    // A posted row: nothing paid yet, the whole amount open; document number "RE-<nr>".
    void journalzeile(int nr, const QString& kunde, double brutto, bool gutschrift = false)
    {
        sql("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, IdentNr, KundenNr, GesamtBrutto, Zahlung, Rest, Gutschrift) "
            "VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
            {nr, 10 + nr, "RE-" + QString::number(nr), kunde.isEmpty() ? QVariant() : QVariant(kunde), brutto, brutto,
             gutschrift});
    }
    // Every row of the query, its fields joined by "|".
    QStringList zeilen(const QString& abfrage)
    {
        QStringList werte;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList felder;
            for (int i = 0; i < rs.Fields().Count(); ++i) felder << rs.value(i).toString();
            werte << felder.join('|');
        }
        return werte;
    }
    QString opBetrag(const QString& nr = "K1")
    {
        return zeilen("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '" + nr + "'").value(0);
    }
};

} // namespace zarfin::test
