// The shipped lists that sum documents, over a customer with a euro and a
// dollar invoice: each row in its own currency, every sum converted into euros
// with each document's rate and saying so, never 300,00 or 357,00.
#include "ReportFirma.h"
#include "correspondence/Textvariablen.h"
#include "lists/Listendruck.h"
#include "lists/Provisionsliste.h"
#include "reports/DruckAusgabeParameter.h"
#include "support/ZweiWaehrungen.h"

#include <QFile>

namespace zarfin::test {
namespace {

using Währungssummen = ReportFirma;

// The page's text in compatibility form (the PDF holds "ff" as one ligature); the file is gone afterwards.
void enthält(const QString& pdf, const QStringList& teile, const char* liste) {
    const QString seite = PdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
    QFile::remove(pdf);
    for (const QString& teil : teile) EXPECT_TRUE(seite.contains(teil)) << liste << ": " << teil.toStdString() << "\n" << seite.toStdString();
    for (const char* falsch : {"300,00", "357,00", "15,00"})
        EXPECT_FALSE(seite.contains(QString::fromUtf8(falsch))) << liste << ": " << falsch << "\n" << seite.toStdString();
}

TEST_F(Währungssummen, MahnungProvisionRechnungsbuchUndVorgangslisteRechnenInEuro) {
    ZweiWährungenAnlegen();
    ReportDatum = QDate(2026, 12, 14);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const QString umgerechnet = "Summen in €, Beträge in fremder Währung zum Kurs des Belegs umgerechnet";

    // The dunning letter as the dunning list prints it.
    ListendruckVorbereiten(p, 601, {});
    pdfAusgabeEinstellen("KundenMahnung1.LST", 2);
    p.SortierungFest = true;
    AusgabeVariablen variablen{AusgabeVariable{}};
    MahnVariablenAnfügen(variablen);
    ASSERT_EQ(mahnbriefeDrucken(variablen), Ausgabeergebnis::Erledigt);
    enthält(pdf(),
            {"R-EUR", "119,00 €", "R-USD", "238,00 USD", "Summe offene Posten 238,00 €",
             "Beträge in fremder Währung zum Kurs der Rechnung in € umgerechnet", "Zu zahlender Gesamtbetrag: 238,00 €"},
            "Mahnung");

    ListendruckVorbereiten(p, 6, {});
    const Provisionsansicht provision = ProvisionsansichtFür(false, false);
    ASSERT_EQ(drucken(provision.GrundSQL + " WHERE " + provision.FestBedingung + " ORDER BY " + provision.FestSortierung,
                      "ProvisionListe1.LST", 8),
              Ausgabeergebnis::Erledigt);
    enthält(pdf(), {"R-EUR", "R-USD", "200,00 USD", "10,00 USD", "Summe 200,00 € 10,00 €", umgerechnet},
            "Provisionsabrechnung");

    ListendruckVorbereiten(p, 201, {});
    ASSERT_EQ(drucken("SELECT Rechnungsbuch.*, Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON "
                      "Kunden.OPKontoNr = Rechnungsbuch.KundenNr",
                      "RgBuchListe1.LST", 8),
              Ausgabeergebnis::Erledigt);
    enthält(pdf(), {"238,00 USD", "Summe 238,00 € 0,00 € 238,00 €", umgerechnet}, "Rechnungsbuch");

    ListendruckVorbereiten(p, 3, {});
    ASSERT_EQ(drucken("SELECT Vorgang.*, Kunden.Suchname FROM Vorgang LEFT JOIN Kunden ON Kunden.OPKontoNr = "
                      "Vorgang.KundenNr WHERE Vorgangsart = 'R'",
                      "VorgangListe1.LST", 8),
              Ausgabeergebnis::Erledigt);
    enthält(pdf(), {"200,00 USD", "238,00 USD", "200,00 € 238,00 €", umgerechnet}, "Vorgangsliste");
}

} // namespace
} // namespace zarfin::test
