// Stored transactions for the document operations: a company database opened
// as the program opens it (settings, counters), rows by field values, and
// reading back single values and whole lines.
#pragma once

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"
#include "transactions/Vorgangszeile.h"
#include "transactions/Zeileneingabe.h"

#include <QVariantMap>
#include <vector>

namespace zarfin::test {

struct Belege : OffeneFirma {
    void einfügen(const QString& tabelle, const QVariantMap& felder) {
        QStringList fragen(felder.size(), QStringLiteral("?"));
        HauptDatenbank.Execute("INSERT INTO " + tabelle + " (" + felder.keys().join(", ") + ") VALUES (" +
                                   fragen.join(", ") + ")",
                               jet::dbFailOnError, felder.values());
    }
    // A header with its kind, number and customer, dated 01.12.2026.
    void vorgang(int nummer, const char* art, const char* identNr, const QVariantMap& weitere = {}) {
        QVariantMap felder{{"Nummer", nummer},      {"Vorgangsart", art}, {"IdentNr", identNr},
                           {"KundenNr", "K1"},      {"VorgangsDatum", QDate(2026, 12, 1)},
                           {"Verbucht", false},     {"LSEinfügung", false}, {"ABUmwandelnInRG", false}};
        felder.insert(weitere);
        einfügen("Vorgang", felder);
    }
    // An article line: quantity ordered and delivered at a net unit price.
    void artikelzeile(int vorgang, int nr, const char* artikel, double bestellt, double geliefert, double preis,
                      const QVariantMap& weitere = {}) {
        QVariantMap felder{{"VorgangNr", vorgang},      {"ZeilenNr", nr},
                           {"Zeilenart", "A"},          {"ArtikelNr", artikel},
                           {"Bezeichnung", QString("Teil ") + artikel},
                           {"Bestellmenge", bestellt},  {"Liefermenge", geliefert},
                           {"UStSchlüssel", 1},         {"EinzelPreisNetto", preis},
                           {"EinzelPreisBrutto", preis * 1.19}, {"GesamtPreisNetto", preis * geliefert},
                           {"GesamtPreisBrutto", preis * geliefert * 1.19}, {"ZeileVerbucht", false}};
        felder.insert(weitere);
        einfügen("Vorgangszeilen", felder);
    }
    QVariant wert(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.Eof() ? QVariant() : rs.value(0);
    }
    QVariant kopf(int nummer, const QString& feld) {
        return wert("SELECT " + feld + " FROM Vorgang WHERE Nummer = " + QString::number(nummer));
    }
    // One field of every line of a transaction, in line order, as text ("" for Null).
    QStringList spalte(int vorgang, const QString& feld) {
        QStringList werte;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT " + feld + " FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(vorgang) + " ORDER BY ZeilenNr",
            jet::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) werte << rs.value(0).toString();
        return werte;
    }
    // The lines of a stored transaction as values, in line order.
    std::vector<Vorgangszeile> zeilenwerte(int vorgang) {
        std::vector<Vorgangszeile> zeilen;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(ZeilenAbfrage(vorgang), jet::dbOpenSnapshot);
        const Zeilenleser leser(rs);
        for (; !rs.Eof(); rs.MoveNext()) zeilen.push_back(leser.lesen(rs));
        return zeilen;
    }
    // One price of every line as text ("" for none), as `spalte` gives the stored ones.
    static QStringList preise(const std::vector<Vorgangszeile>& zeilen,
                              std::optional<jet::Currency> Vorgangszeile::*feld) {
        QStringList werte;
        for (const Vorgangszeile& z : zeilen) werte << ((z.*feld) ? (z.*feld)->toString() : QString());
        return werte;
    }
    int anzahl(const QString& tabelle, const QString& bedingung) {
        return wert("SELECT Count(*) FROM " + tabelle + " WHERE " + bedingung).toInt();
    }
};

} // namespace zarfin::test
