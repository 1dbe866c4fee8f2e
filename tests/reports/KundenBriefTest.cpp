// The shipped letter card "KundenBrief1.CRD": offered to the letter print and
// printed for the current account as the master-data window prints it, with
// the address, the company's letter texts and the rich text as plain text,
// ending with the closing the letter's text gives.
#include "ReportFirma.h"
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"
#include "reports/ReportAusgeben.h"

namespace zarfin::test {
namespace {

using KundenBrief = ReportFirma;

TEST_F(KundenBrief, TheShippedLetterPrintsTheCurrentAccountWithTheLetterTexts) {
    kundenAnlegen();
    // The salutation is written into the customer's own row, so finding it in the PDF shows that
    // the letter takes it from the record and not from a general text.
    HauptDatenbank.Execute("UPDATE Kunden SET Briefanrede = 'Sehr geehrte Frau Müller,' WHERE OPKontoNr = '10001'",
                           jet::dbFailOnError);
    // The rich text has a bold group around "zwei"; as plain text it must read "Wir bieten Ihnen
    // zwei Modelle an." BriefText2 already ends with the closing, which the count further down
    // relies on.
    HauptDatenbank.Execute("UPDATE Formulartexte SET BriefBetreff = ?, BriefText1 = ?, BriefTextRTF = ?, BriefText2 = ? "
                           "WHERE LfdNr = 1",
                           jet::dbFailOnError,
                           {QString("Ihre Anfrage vom 1. Dezember"), QString("vielen Dank für Ihre Anfrage."),
                            QString("{\\rtf1\\ansi Wir bieten Ihnen {\\b zwei} Modelle an.\\par}"),
                            QString("Wir freuen uns auf Ihre Antwort.\r\n\r\nMit freundlichen Grüßen")});
    // A seller without a street: the sender line leaves it out with its separator.
    EinstellungSchreiben("ZUGFeRDVariableName", "Beispiel Handel GmbH");
    EinstellungSchreiben("ZUGFeRDVariablePLZ", "70173");
    EinstellungSchreiben("ZUGFeRDVariableStadt", "Stuttgart");

    // ReportdateienEinträge is given just the context name, so the wanted project kind has to be
    // in the shared parameters before the call.
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.AlleProjektArten = false;
    p.ProjektArtNeu = 3;
    const QStringList angeboten = ReportdateienEinträge("KundenBrief");
    // Stops the test here when nothing is offered, because angeboten[0] is read next and again for
    // the output.
    ASSERT_FALSE(angeboten.isEmpty());
    EXPECT_TRUE(angeboten[0].startsWith("KundenBrief1.CRD : Brief")) << angeboten[0].toStdString();

    jet::Recordset kunden = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
    pdfAusgabeEinstellen(EintragDateiname(angeboten[0]), 3);
    p.SortierungFest = true;
    AusgabeVariablen keine;
    long art = 3;
    // The selection holds an empty entry first and then the bookmark of the row the cursor stands
    // on. The query sorts by OPKontoNr, so that row is customer 10001 and the letter must not
    // mention Schmidt.
    EXPECT_EQ(ReportAusgeben(kunden, art, true, {QByteArray(), kunden.Bookmark()}, p.Designmodus, p.ReportDatei,
                             p.AusgabeZiel, keine, p.KopienAnzahl, ReportAufrufer{nullptr, "Kunden", {}}, nullptr, {}),
              Ausgabeergebnis::Erledigt);
    EXPECT_EQ(PdfSeiten(pdf()), 1);
    const QString text = PdfText(pdf());
    for (const char* teil : {"Beispiel Handel GmbH · 70173 Stuttgart", "Müller & Söhne GmbH", "Hauptstraße 5",
                             "12345 Musterstadt", "10001", "Ihre Anfrage vom 1. Dezember", "Sehr geehrte Frau Müller,",
                             "vielen Dank für Ihre Anfrage.", "Wir bieten Ihnen zwei Modelle an.",
                             "Wir freuen uns auf Ihre Antwort.", "Mit freundlichen Grüßen"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QString::fromUtf8("Mit freundlichen Grüßen")), 1) << "the closing is the letter's own";
    EXPECT_FALSE(text.contains("Schmidt")) << "only the current account";
    EXPECT_FALSE(text.contains("rtf1"));
    // Leaving out the street but not its separator would give two dots in a row. simplified()
    // first folds line breaks and repeated blanks, so the pair is found however the text was laid
    // out.
    EXPECT_FALSE(text.simplified().contains(QString::fromUtf8("· ·"))) << text.toStdString();
}

} // namespace
} // namespace zarfin::test
