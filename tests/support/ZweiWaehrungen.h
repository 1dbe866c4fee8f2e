// One customer K1 of the representative V1 with an invoice in euros (100,00
// net, 119,00 gross, commission 5,00) and one in US dollars at 0,5 euros
// each (200,00 / 238,00 USD, commission 10,00), both posted and open in the
// journal and in the customer's open amount (119,00 + 119,00 euros), and an
// open delivery note in each currency (1 and 2 x A1 at 100,00). Whatever sums
// these documents must come to 200,00 net, 238,00 gross and 5,00 + 5,00
// commission in euros, never to 300,00 or 357,00.
#pragma once

#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"

#include <QDate>
#include <QVariantList>

namespace zarfin::test {

inline void ZweiWährungenAnlegen() {
    AktuelleHauptwährung = QStringLiteral("EUR");
    const auto sql = [](const char* text, const QVariantList& werte) {
        HauptDatenbank.Execute(QString::fromUtf8(text), jet::dbFailOnError, werte);
    };
    const char* kunde = "INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, VertreterNr, OPBetrag, Mahnstufe, "
                        "UStPflichtig) VALUES (?, ?, ?, ?, ?, 0, True)";
    sql(kunde, {"K1", "ZWEIWÄHRUNG", "Zweiwährung GmbH", "V1", 238.0});
    sql(kunde, {"V1", "VERTRETER", "Vera Vertreter", QVariant(), 0.0});
    sql("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('A1', 'ARTIKEL', 100)", {});
    const struct {
        int nummer;
        const char *art, *identNr, *währung;
        double kurs, menge;
        QDate datum;
    } belege[] = {
        {1, "R", "R-EUR", "EUR", 1, 1, {2026, 12, 1}},
        {2, "R", "R-USD", "USD", 0.5, 2, {2026, 12, 2}},
        {3, "L", "L-EUR", "EUR", 1, 1, {2026, 12, 3}},
        {4, "L", "L-USD", "USD", 0.5, 2, {2026, 12, 4}},
    };
    for (const auto& b : belege) {
        const double netto = 100 * b.menge, ust = 19 * b.menge, provision = 5 * b.menge;
        const bool rechnung = QByteArray(b.art) == "R";
        sql("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VertreterNr, VorgangsDatum, Hauptwährung, "
            "Währung, Währungseinheit, Währungkurs, Netto1, USt1, Brutto1, GesamtNetto, GesamtUSt, GesamtBrutto, Rest, "
            "GesamtProvision, VorgabeUSt, Verbucht, LSEinfügung, ABUmwandelnInRG) "
            "VALUES (?, ?, ?, 'K1', 'V1', ?, 'EUR', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, False, False)",
            {b.nummer, b.art, b.identNr, b.datum, b.währung, b.kurs, netto, ust, netto + ust, netto, ust, netto + ust,
             netto + ust, provision, rechnung});
        sql("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Bestellmenge, "
            "Liefermenge, UStSchlüssel, EinzelPreisNetto, EinzelPreisBrutto, GesamtPreisNetto, GesamtPreisBrutto, "
            "Provision, ZeileVerbucht) VALUES (?, 1, 'A', 'A1', 'Artikel A1', ?, ?, 1, 100, 119, ?, ?, 5, ?)",
            {b.nummer, b.menge, b.menge, netto, netto + ust, rechnung});
        if (!rechnung) continue;
        sql("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, IdentNr, KundenNr, VorgangsDatum, FälligDatum, GesamtNetto, "
            "GesamtBrutto, Zahlung, Rest, Mahnstufe, Mahnsperre, Gutschrift, Hauptwährung, Währung, Währungseinheit, "
            "Währungkurs) VALUES (?, ?, ?, 'K1', ?, ?, ?, ?, 0, ?, 0, False, False, 'EUR', ?, 1, ?)",
            {b.nummer, b.nummer, b.identNr, b.datum, QDate(2026, 12, 31), netto, netto + ust, netto + ust, b.währung,
             b.kurs});
    }
}

} // namespace zarfin::test
