// The sheet printed with the default list project "VGKalkulation1.LST": the
// header, customer and result variables and the nine list fields reach the PDF.
#include "ReportFirma.h"

#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "pricing/Blattrechnung.h"
#include "pricing/Kalkulationsdruck.h"
#include "reports/DruckAusgabeParameter.h"
#include "transactions/BelegSpeichern.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Prints a calculated sheet to PDF and looks for its texts in the result. A stored document is
// loaded, its lines fill a Blattrechnung, a rule is set and calculated, and the variables and list
// rows built from it go to ReportAusgeben. The order counts, since both are taken from the
// calculated sheet.
TEST_F(ReportFirma, KalkulationsblattAlsPdfMitDemMitgeliefertenProjekt) {
    kundenAnlegen();
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum) "
                           "VALUES (1, 'R', 'R-4711', '10001', #12/01/2026#)", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                           "Liefermenge, EinzelPreisNetto, GesamtPreisNetto, EK) "
                           "VALUES (1, 1, 'A', 'Q1', 'Schraube M8', 3, 9.99, 29.97, 5)", jet::dbFailOnError);
    const std::optional<Beleg> beleg = BelegLaden(1);
    ASSERT_TRUE(beleg);
    Blattrechnung blatt(2, 2);
    blatt.Füllen(BlattzeilenLesen(beleg->zeilen));
    // Q1 has no article record here, so its line belongs to row 0, and a surcharge of 10 % there
    // reprices it.
    blatt.Arten.setValue(0, Artspalte::Rechenart, 1);
    blatt.Arten.setValue(0, Artspalte::Wert, 10);
    blatt.Berechnen();

    AusgabeVariablen variablen = KalkulationsVariablen(beleg->Nummer(), blatt);
    const ReportGrid liste = KalkulationsReportGrid(blatt, {"#,##0.00", "0", "#,##0.00", "#,##0.00"});
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = ReportOrdner + "VGKalkulation1.LST";
    p.ReportProjektArt = 2;
    p.AusgabeZiel = 8;
    p.KopienAnzahl = 1;
    p.ExportFormat = "PDF";
    p.ExportOrdner = dir.path() + "/";
    p.ExportDateiname = "aus.pdf";
    // Stays empty, as the printed rows come from liste, which has to live until the call returns.
    jet::Recordset keine;
    ASSERT_EQ(ReportAusgeben(keine, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                             variablen, p.KopienAnzahl, {}, &liste, QString()),
              Ausgabeergebnis::Erledigt);
    // 9,99 × 1,10 gives 10,99, and three pieces 32,97. Less the purchase cost of 3 × 5 = 15,00
    // that leaves 17,97, which is 119,8 % of the cost.
    const QString text = PdfText(pdf());
    for (const char* erwartet : {"Kalkulation R-4711 vom 01.12.2026", "MÜLLER", "Ohne", "Material", "Lohn", "Fix",
                                 "Prozentual Basis VK", "Schraube M8", "10,99", "32,97", "15,00", "17,97",
                                 "119,8", "Gesamtsummen:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << text.toStdString();
}

} // namespace
