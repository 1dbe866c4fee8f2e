// The shipped dunning letter "KundenMahnung1.LST" and payment list
// "Zahlungsliste1.LST": offered to their prints and printed with the fields
// the dunning list and the payment window hand over.
#include "ReportFirma.h"
#include "core/Einstellungen.h"
#include "correspondence/Textvariablen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"

#include <QRegularExpression>

namespace zarfin::test {
namespace {

using Standardlisten = ReportFirma;

// The project the print dialog offers first for the context, as a list.
QString angebotenesProjekt(const char* kontext) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.AlleProjektArten = false;
    p.ProjektArtNeu = 2;
    const QStringList angeboten = ReportdateienEinträge(kontext);
    return angeboten.isEmpty() ? QString() : EintragDateiname(angeboten[0]);
}

void enthältAlle(const QString& text, std::initializer_list<const char*> teile) {
    for (const char* teil : teile)
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
}

// One letter per customer, each with its own address, level, rows and sums;
// the fee of the letter's level and the interest only where they arise; the
// company's text of the level, else the letter's own.
TEST_F(Standardlisten, DieMahnungSchreibtJedemKundenEinenBrief) {
    kundenAnlegen();
    HauptDatenbank.Execute("UPDATE Kunden SET Mahnstufe = 1 WHERE OPKontoNr = '10001'", jet::dbFailOnError);
    const struct { const char *kunde, *nr; QDate datum, fällig; double brutto, rest; } posten[] = {
        {"10001", "RE-2026-0101", {2026, 10, 1}, {2026, 10, 15}, 1500.00, 1234.56},
        {"10002", "RE-2026-0120", {2026, 12, 6}, {2026, 12, 20}, 99.90, 99.90},
        {"10001", "RE-2026-0117", {2026, 11, 2}, {2026, 11, 16}, 80.00, 80.00},
    };
    for (const auto& r : posten)
        HauptDatenbank.Execute("INSERT INTO Rechnungsbuch (KundenNr, IdentNr, VorgangsDatum, FälligDatum, GesamtBrutto, "
                               "Rest, Mahnstufe, Mahnsperre, Gutschrift, Währung) VALUES (?, ?, ?, ?, ?, ?, 1, False, "
                               "False, 'EUR')",
                               jet::dbFailOnError, {QString(r.kunde), QString(r.nr), r.datum, r.fällig, r.brutto, r.rest});
    HauptDatenbank.Execute("UPDATE Formulartexte SET Mahnstufe2Einleitung = 'Bitte zahlen Sie bis zum <Zahlungsfrist>.', "
                           "Mahnstufe1Nachspann = 'Nichts für Stufe 1' WHERE LfdNr = 1",
                           jet::dbFailOnError);
    ReportDatum = QDate(2026, 12, 14);
    // A seller without a street: the sender line leaves it out with its separator.
    EinstellungSchreiben("ZUGFeRDVariableName", "Beispiel Handel GmbH");
    EinstellungSchreiben("ZUGFeRDVariablePLZ", "70173");
    EinstellungSchreiben("ZUGFeRDVariableStadt", "Stuttgart");

    const QString projekt = angebotenesProjekt("KundenMahnung");
    ASSERT_EQ(projekt, "KundenMahnung1.LST");
    pdfAusgabeEinstellen(projekt, 2);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.Zahlungsfrist = 20;
    p.FeldnamenMitTabelle = true;
    p.SortierungFest = true;
    const long zahl = report::typ::Zahl;
    AusgabeVariablen variablen{AusgabeVariable{},
                               {"Mahnwesen.MahngebührMahnstufe1", 0.0, zahl},
                               {"Mahnwesen.MahngebührMahnstufe2", 5.0, zahl},
                               {"Mahnwesen.MahngebührMahnstufe3", 10.0, zahl},
                               {"Mahnwesen.MahngebührMahnstufe4", 10.0, zahl},
                               {"Mahnwesen.Verzugszinsen", 5.0, zahl}};
    ASSERT_EQ(mahnbriefeDrucken(variablen), Ausgabeergebnis::Erledigt);

    ASSERT_EQ(PdfSeiten(pdf()), 2);
    // Compatibility form: the PDF's text holds "ff" as one ligature.
    const QStringList briefe = PdfText(pdf()).normalized(QString::NormalizationForm_KC).split('\f');
    // 1.234,56 over 60 days and 80,00 over 28 days at 5 % a year: 10,15 + 0,31.
    for (const QString& brief : briefe.mid(0, 2)) {
        enthältAlle(brief, {"Beispiel Handel GmbH · 70173 Stuttgart"});
        EXPECT_FALSE(brief.simplified().contains(QString::fromUtf8("· ·"))) << brief.toStdString();
    }
    enthältAlle(briefe[0], {"Müller & Söhne GmbH", "Hauptstraße 5", "12345 Musterstadt", "10001", "14.12.2026",
                            "2. Mahnung", "Rechnungs-Nr.", "fällig am", "RE-2026-0101", "01.10.2026", "15.10.2026",
                            "1.500,00 €", "1.234,56 €", "RE-2026-0117", "80,00 €", "Summe offene Posten", "1.314,56 €",
                            "Mahngebühr 2. Mahnung: 5,00 €", "Verzugszinsen 5 % p. a.: 10,45 €",
                            "Zu zahlender Gesamtbetrag: 1.330,01 €", "Bitte zahlen Sie bis zum 03.01.2027.",
                            "Sollten Sie inzwischen bezahlt haben", "Mit freundlichen Grüßen"});
    enthältAlle(briefe[1], {"Schmidt, Anna", "Bahnhofweg 1", "10002", "1. Mahnung", "RE-2026-0120", "20.12.2026",
                            "99,90 €", "Zu zahlender Gesamtbetrag: 99,90 €", "sicher haben Sie übersehen",
                            "Nichts für Stufe 1", "Mit freundlichen Grüßen"});
    for (const char* fremd : {"Müller", "RE-2026-0101", "Mahngebühr", "Verzugszinsen", "1.314,56"})
        EXPECT_FALSE(briefe[1].contains(QString::fromUtf8(fremd))) << fremd << "\n" << briefe[1].toStdString();
    for (const char* fremd : {"Schmidt", "RE-2026-0120"})
        EXPECT_FALSE(briefe[0].contains(QString::fromUtf8(fremd))) << fremd;
}

TEST_F(Standardlisten, DieZahlungslisteDrucktDieZeilenDesFensters) {
    // The payment window's second list: journal rows in euros and in dollars (0,5 € each), the
    // first followed by its payment; the currency and its rate in the window's last columns.
    grid::DatenArray daten(0, 2, 0, 11);
    for (int c : {4, 6}) daten.setColumnType(c, grid::DatenArray::Currency);
    for (int c : {5, 10, 11}) daten.setColumnType(c, grid::DatenArray::Zahl);
    for (int c : {2, 3}) daten.setColumnType(c, grid::DatenArray::Datum);
    const QVariantList zeilen[] = {
        {"10001 MÜLLER", "RE-2026-0101", QDate(2026, 10, 1), QDate(2026, 10, 15), 1500.0, 265.44, 1234.56, 0, 7, "", 1.0, 1.0},
        {"", "Teilzahlung", QDate(2026, 12, 14), QVariant(), QVariant(), 265.44, QVariant(), 3, 7, "", 1.0, 1.0},
        {"10001 MÜLLER", "RE-2026-0102", QDate(2026, 11, 2), QDate(2026, 11, 16), 498.49, 0.0, 498.49, 0, 8, "USD", 0.5, 1.0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < zeilen[r].size(); ++c) daten.setValue(r, c, zeilen[r][c]);
    ReportGrid quelle{&daten, {"Kunde", "Rechnung-Nr", "vom", "fällig", "Gesamt", "Zahlung", "Rest", "Zahlungen.LfdNr",
                               "Rgbuch.LfdNr", "Währung", "Währungkurs", "Währungseinheit"}, {}, {}};
    for (int c = 0; c < quelle.Namen.size(); ++c) quelle.Typen << GridSpaltentyp(daten.ColumnType(c));
    quelle.Zahlenformate = QStringList(quelle.Namen.size(), QString());

    const QString projekt = angebotenesProjekt("Zahlungsliste");
    ASSERT_EQ(projekt, "Zahlungsliste1.LST");
    pdfAusgabeEinstellen(projekt, 2);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.SortierungFest = true;
    jet::Recordset keine;
    AusgabeVariablen variablen{AusgabeVariable{}};
    ASSERT_EQ(ReportAusgeben(keine, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                             p.KopienAnzahl, {nullptr, "Zahlungen", {}}, &quelle, QString()),
              Ausgabeergebnis::Erledigt);
    const QString text = PdfText(pdf()).simplified();
    // 498,49 USD are 249,25 € (249,245 rounded half away from zero), never 498,49 € in the sum.
    enthältAlle(text, {"Zahlungen", "Rechnung-Nr", "10001 MÜLLER", "RE-2026-0101", "01.10.2026", "15.10.2026",
                       "1.500,00", "1.234,56", "Teilzahlung", "14.12.2026", "265,44", "498,49 USD", "1.749,25 €",
                       "1.483,81 €", "Summen in €, Beträge in fremder Währung zum Kurs des Belegs umgerechnet"});
    EXPECT_FALSE(text.contains("1.998,49")) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("\\d{4}-\\d\\d-\\d\\d"))) << "dates in German form\n"
                                                                           << text.toStdString();
}

} // namespace
} // namespace zarfin::test
