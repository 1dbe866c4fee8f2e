// A company file with the master data of the document cases, and what the
// tests of the document value read back from it.
#pragma once

#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"
#include "transactions/Belegfaelle.h"
#include "transactions/Beleg.h"
#include "transactions/VorgangDaten.h"

namespace zarfin::test {

struct Belegfirma : OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        AktuelleHauptwährung = "EUR";
        BelegStammdatenAnlegen();
    }
    static VorgangUrheber urheber() { return {"EUR", "PC1", "anna", QDateTime(QDate(2026, 12, 14), QTime(9, 30))}; }

    // The case's lines typed into a new document of the kind for K1.
    static Beleg getippt(const Belegfall& fall, const QString& art) {
        Beleg beleg = BelegNeu(art, urheber());
        KundeInBelegÜbernehmen(beleg, "K1");
        for (const Belegfallzeile& z : fall.zeilen) {
            const QString zeilenart = QString::fromUtf8(z.zeilenart);
            if (zeilenart == u"A") ArtikelzeileAnfügen(beleg, QString::fromUtf8(z.eingabe), z.menge);
            else if (zeilenart == u"T") TextzeileAnfügen(beleg, QString::fromUtf8(z.eingabe));
            else ProzentzeileAnfügen(beleg, zeilenart, z.menge);
        }
        return beleg;
    }

    static QVariant wert(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.value(0);
    }
    static int anzahl(const QString& tabelle, const QString& bedingung = QStringLiteral("True")) {
        return wert("SELECT Count(*) FROM " + tabelle + " WHERE " + bedingung).toInt();
    }
    // Every row of a query, its fields joined by "|".
    static QStringList zeilen(const QString& sql) {
        QStringList ergebnis;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList werte;
            for (int i = 0; i < rs.Fields().Count(); ++i) werte << rs.value(i).toString();
            ergebnis << werte.join('|');
        }
        return ergebnis;
    }
};

} // namespace zarfin::test
