// A company with transactions and journal rows written for the tax-audit tests.
#pragma once

#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "support/OffeneFirma.h"

#include <QDate>
#include <ostream>
#include <QList>
#include <QVariantList>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zarfin::test {

// The rows of a query on `db` in its order, each as its values.
inline QList<QVariantList> Zeilen(jet::Database& db, const QString& sql) {
    jet::Recordset satz = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    QList<QVariantList> zeilen;
    for (; !satz.Eof(); satz.MoveNext()) {
        QVariantList werte;
        for (int i = 0; i < satz.Fields().Count(); ++i) werte.append(satz.value(i));
        zeilen.append(werte);
    }
    satz.Close();
    return zeilen;
}

// The first column of each row, as text.
inline QStringList Spalte(jet::Database& db, const QString& sql) {
    QStringList werte;
    for (const QVariantList& z : Zeilen(db, sql)) werte.append(z.value(0).toString());
    return werte;
}

struct GDPdUFirma : OffeneFirma {
    // A transaction header; its `Nummer`.
    int Vorgang(const QString& ident, const QString& art, bool verbucht, const QVariant& kunde, const QVariant& datum,
                const QVariant& netto = 100.0) {
        HauptDatenbank.Execute("INSERT INTO Vorgang (IdentNr, Vorgangsart, Verbucht, KundenNr, VorgangsDatum, GesamtNetto) "
                               "VALUES (?, ?, ?, ?, ?, ?)",
                               jet::dbFailOnError, {ident, art, verbucht, kunde, datum, netto});
        return Zeilen(HauptDatenbank, "SELECT Max(Nummer) FROM Vorgang").value(0).value(0).toInt();
    }
    // A journal row for the transaction, with the same customer, number and date.
    void Journal(int vorgangNr, const QVariant& kunde, const QString& ident, bool gutschrift, const QVariant& datum,
                 const QVariant& lfdNr = {}) {
        if (lfdNr.isNull())
            HauptDatenbank.Execute("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr, IdentNr, Gutschrift, VorgangsDatum) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   jet::dbFailOnError, {vorgangNr, kunde, ident, gutschrift, datum});
        else
            HauptDatenbank.Execute("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, KundenNr, IdentNr, Gutschrift, VorgangsDatum) "
                                   "VALUES (?, ?, ?, ?, ?, ?)",
                                   jet::dbFailOnError, {lfdNr, vorgangNr, kunde, ident, gutschrift, datum});
    }
    // A posted invoice or credit note with its journal row.
    int Gebucht(const QString& ident, const QString& art, const QString& kunde, const QDate& datum) {
        const int nummer = Vorgang(ident, art, true, kunde, datum);
        Journal(nummer, kunde, ident, art == "G", datum);
        return nummer;
    }
};

} // namespace zarfin::test
