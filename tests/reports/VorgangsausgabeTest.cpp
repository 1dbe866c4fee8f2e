#include "ReportFirma.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "reports/DPDDatei.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogVorgang.h"
#include "reports/Vorgangsausgabe.h"
#include "shell/Programmstart.h"

#include <QDir>
#include <QFile>

namespace zarfin::test {
namespace {

using Vorgangsausgaben = ReportFirma;

TEST_F(Vorgangsausgaben, EinzeldruckZusatzformulareZusatzPdfUndPaketdienst) {
    kundenAnlegen();
    // The parcel service routes by the postcode line.
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = '12345 Musterstadt'", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr) VALUES (1, 'R', '10001', 'R-1')",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr) VALUES (2, 'R', '10002', 'R-2')",
                           jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
    Vorgangsdruck druck{vorgang, {QByteArray(), vorgang.Bookmark()}, {nullptr, "Vorgänge", {}}, true, 1};
    vorgang.MoveNext();
    druck.Druckauswahl << vorgang.Bookmark();

    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = ReportOrdner + "VGFORM1.LST";
    p.ReportProjektArt = 2;
    p.AusgabeZiel = 1;
    p.KopienAnzahl = 2;
    p.ZusatzFormulare = {"VGFORM4.LST", "VGFORM2.LST", "", "VGFORM3.CRD"};
    p.ZusatzKopien = {1, 0, 3, 0};
    p.ZusatzPDF = true;
    p.ZusatzPDFDatei = dir.file("Ablage/kopie.pdf");
    QDir(dir.path()).mkdir("Ablage");
    p.DPDAusgabe = true;
    p.DPDDateiPfad = dir.file("dpd.csv");
    DpdExportFreigabe = true;

    // Copy by copy: one print job per copy, each with its copy number.
    EXPECT_EQ(VorgangHauptausgabe(druck, "R"), Ausgabeergebnis::Erledigt);
    EXPECT_EQ(ui->druckaufträge, 2);
    EXPECT_EQ(p.KopieNr, 3);
    EXPECT_TRUE(PdfText(ui->druckerPdf).contains("R-2"));

    // The delivery note once; forms without copies or without a name are passed over.
    DruckFolgeausgaben(druck, p.ReportDatei);
    EXPECT_EQ(ui->druckaufträge, 3);
    EXPECT_TRUE(PdfText(ui->druckerPdf).contains("Lieferschein"));
    const QString kopie = PdfText(dir.file("Ablage/kopie.pdf"));
    for (const char* teil : {"Rechnung", "R-1", "R-2"}) EXPECT_TRUE(kopie.contains(teil)) << teil;
    EXPECT_FALSE(kopie.contains("Lieferschein")) << "the additional PDF is of the main report";
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();

    // One parcel line per printed transaction, counting the copies asked for.
    QFile dpd(dir.file("dpd.csv"));
    ASSERT_TRUE(dpd.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromLatin1(dpd.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[0], DPDKopfzeile);
    EXPECT_TRUE(zeilen[1].contains(";2;R-1;")) << zeilen[1].toStdString();
    EXPECT_TRUE(zeilen[2].contains(";2;R-2;")) << zeilen[2].toStdString();

    // Other destinations get no follow-up outputs.
    p.AusgabeZiel = 2;
    DruckFolgeausgaben(druck, p.ReportDatei);
    EXPECT_EQ(ui->druckaufträge, 3);
    vorgang.Close();
}

// b stored the invoice print dialog's additional PDF as a hidden name in a's home,
// through a folder whose name holds ".PDF": printing with the stored choices writes
// nothing there and asks nothing about the existing file, but tells why; the
// printer output itself goes out.
TEST_F(Vorgangsausgaben, GespeicherteZusatzPdfSchreibtKeinenVerstecktenNamen) {
    kundenAnlegen();
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, IdentNr) VALUES (1, 'R', '10001', 'R-1')",
                           jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
    Vorgangsdruck druck{vorgang, {QByteArray(), vorgang.Bookmark()}, {nullptr, "Vorgänge", {}}, true, 1};
    ASSERT_TRUE(QDir(dir.path()).mkpath("geteilt/{.PDF") && QDir(dir.path()).mkpath("home"));
    const QString home = dir.file("home");
    dir.write("home/.bashrc", "export PATH\n");
    for (const QString& name : {QStringLiteral(".bash_profile"), QStringLiteral(".bashrc")}) {
        EinstellungSchreiben("VorgabeRPTPDFZusatzausgabeEinstellungenVGDruckR",
                             "1," + dir.file("geteilt/{.PDF/../../home/") + name, true);
        DruckdialogVorgangWahl wahl = DruckdialogVorgangWahlLesen("VGDruckR", "Rechnung_R-1");
        wahl.Grund.Ziel = 1;
        DruckdialogVorgangVorbereiten("VGDruckR");
        DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung", 1, wahl);
        dialoge->clear();
        EXPECT_EQ(VorgangHauptausgabe(druck, "R"), Ausgabeergebnis::Erledigt);
        DruckFolgeausgaben(druck, ReportOrdner + "VGFORM1.LST");
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{".bashrc"});
        EXPECT_EQ(dir.read("home/.bashrc"), "export PATH\n");
        ASSERT_EQ(dialoge->shown().size(), 1u) << dialoge->texts().join('|').toStdString();
        EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Die Exportdatei " + home + "/" + name + ".PDF wird nicht geschrieben:\r") &&
                    dialoge->shown()[0].text.endsWith("Die Ausgabe wird abgebrochen."))
            << dialoge->shown()[0].text.toStdString();
    }
    EXPECT_EQ(ui->druckaufträge, 2);
    vorgang.Close();
}

} // namespace
} // namespace zarfin::test
