/*
 * Checks how a choice confirmed in the document print dialog turns into the global
 * DruckAusgabeParameter, and which parts of it are kept as settings for the next dialog. A case
 * usually prepares the parameters for a context such as "VGDruckR", applies a choice with
 * DruckdialogVorgangÜbernehmen and then looks at the global or at the stored settings; other cases
 * write settings first and read them back with DruckdialogVorgangWahlLesen. Parameters and
 * settings are shared state, so within a test later steps build on earlier ones and their order
 * matters.
 */
#include "ReportFirma.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogVorgang.h"
#include "shell/Programmstart.h"

#include <QDir>
#include <QFile>

namespace zarfin::test {
namespace {

using VorgangDruckdialog = ReportFirma;

// Sets only the four basic fields; everything else keeps the defaults of DruckdialogVorgangWahl.
// As the tables below use it, ziel is 0 screen, 1 printer, 2 fax, 3 file and 4 ask, and format is
// 0 PDF, 1 ZUGFeRD and 3 Excel. Copies are text, not a number.
DruckdialogVorgangWahl wahl(int ziel, int format = 0, const QString& datei = {}, const QString& kopien = "1") {
    DruckdialogVorgangWahl w;
    w.Grund.Ziel = ziel;
    w.Grund.Format = format;
    w.Grund.Exportdatei = datei;
    w.Grund.Kopien = kopien;
    return w;
}

// The dialog's target number is not the one the output uses: 0 becomes 2, 1 stays 1, 2 becomes 16,
// 3 becomes 8 and 4 becomes 0. A bare file name goes to ReportOrdner and gets the format's
// extension, so "Rg" becomes "Rg.PDF"; "C:\Export\Rg.pdf" is split after the last backslash and
// keeps its own extension.
TEST_F(VorgangDruckdialog, BestätigteWahlWirdZuDruckeinstellungen) {
    const struct {
        const char* fall;
        DruckdialogVorgangWahl wahl;
        bool xmlBeiPdf;
        long ziel;
        QString format, ordner, datei;
        bool eRechnung;
        int kopien;
    } fälle[] = {
        {"ZUGFeRD ohne Ordner", wahl(3, 1, "Rechnung"), false, 8, "ZUGFeRD", ReportOrdner, "Rechnung.PDF", true, 1},
        {"PDF mit Ordner", wahl(3, 0, "C:\\Export\\Rg.pdf"), false, 8, "PDF", "C:\\Export\\", "Rg.pdf", false, 1},
        {"PDF mit E-Rechnung", wahl(3, 0, "Rg"), true, 8, "PDF", ReportOrdner, "Rg.PDF", true, 1},
        {"Excel", wahl(3, 3, "Liste"), true, 8, "XLS", ReportOrdner, "Liste.XLS", false, 1},
        {"Drucker 3 Kopien", wahl(1, 0, {}, "3"), false, 1, "", "", "", false, 3},
        {"Drucker 1 Kopie", wahl(1, 0, {}, "1"), false, 1, "", "", "", false, 1},
        {"Bildschirm", wahl(0), false, 2, "", "", "", false, 1},
        {"Fax", wahl(2), false, 16, "", "", "", false, 1},
        {"Abfragen", wahl(4), false, 0, "", "", "", false, 1},
    };
    // A reference, not a copy, so every check sees what the latest call wrote into the global.
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    for (const auto& f : fälle) {
        // This setting makes an e-invoice of a plain PDF, but must not touch Excel: both rows run
        // with "1", and only the PDF row expects ERechnung.
        EinstellungSchreiben("ERgZusatzdateiXMLbeiPDFExport", f.xmlBeiPdf ? "1" : "0");
        // The printer rows follow the Excel row and expect an empty format, folder and file, so
        // nothing of the previous row may survive these two calls.
        DruckdialogVorgangVorbereiten("VGDruckR");
        // Only the part before " : " is the report file; description and printer name must not
        // reach ReportDatei.
        DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung [Standarddrucker]", 1, f.wahl);
        EXPECT_EQ(p.AusgabeZiel, f.ziel) << f.fall;
        EXPECT_EQ(p.ExportFormat, f.format) << f.fall;
        EXPECT_EQ(p.ExportOrdner, f.ordner) << f.fall;
        EXPECT_EQ(p.ExportDateiname, f.datei) << f.fall;
        EXPECT_EQ(p.ERechnung, f.eRechnung) << f.fall;
        EXPECT_EQ(p.KopienAnzahl, f.kopien) << f.fall;
        EXPECT_EQ(p.ReportDatei, ReportOrdner + "VGFORM1.LST") << f.fall;
        EXPECT_EQ(p.ReportProjektArt, 2) << f.fall;
        EXPECT_TRUE(p.Vorgangsmodus && p.SortierungFest) << f.fall;
    }

    // The additional PDF of a printer output gets its extension; a ".PDF" of a folder is none.
    DruckdialogVorgangWahl drucker = wahl(1);
    drucker.PDFZusatzausgabe = true;
    // The test for an existing extension ignores case, so "Kopie.pdf" stays as it is, and it looks
    // only at the end of the name. In the last pair ".PDF" stands before a slash and after a brace
    // that is never closed, so the name still gets its extension.
    const std::pair<QString, QString> namen[] = {{"Ablage\\Kopie", "Ablage\\Kopie.PDF"},
                                                 {"Ablage\\Kopie.pdf", "Ablage\\Kopie.pdf"},
                                                 {"Ablage.PDF\\Kopie", "Ablage.PDF\\Kopie.PDF"},
                                                 {"{.PDF/../.bash_profile", "{.PDF/../.bash_profile.PDF"}};
    for (const auto& [gespeichert, datei] : namen) {
        drucker.PDFZusatzDatei = gespeichert;
        DruckdialogVorgangVorbereiten("VGDruckR");
        DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung", 1, drucker);
        EXPECT_TRUE(p.ZusatzPDF);
        EXPECT_EQ(p.ZusatzPDFDatei, datei);
    }
}

// Three confirmations run on the same context without preparing in between. That way the settings
// and p still show the earlier values wherever a later confirmation must leave them alone.
TEST_F(VorgangDruckdialog, WasGespeichertWirdUndWasNicht) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    DruckdialogVorgangWahl w = wahl(1, 0, {}, "2");
    w.Zusatzformulare = {"VGFORM2.LST : Lieferschein [Standarddrucker]", "", "", ""};
    w.ZusatzKopien = {"2", "0", "0", "0"};
    w.PDFZusatzausgabe = true;
    w.PDFZusatzDatei = "Kopie.pdf";
    w.Grund.EMailBetreff = "Ihre Rechnung";
    w.Grund.EMailText = "Guten Tag";
    DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung", 1, w);
    EXPECT_EQ(EinstellungLesen("VorgabeRPTVGDruckR"), "VGFORM1.LST");
    // The fields are target, copies, export file, mail address, mail on or off, one that is empty
    // in all lines here, file type and ZIP. Target 1 with 2 copies therefore gives "1,2,,,0,,,0".
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenVGDruckR"), "1,2,,,0,,,0");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTZusatz0VGDruckR"), "VGFORM2.LST");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTZusatzKopien0VGDruckR"), "2");
    // The additional PDF has a setting of its own: the switch first, then the file name.
    EXPECT_EQ(EinstellungLesen("VorgabeRPTPDFZusatzausgabeEinstellungenVGDruckR", {}, true), "1,Kopie.pdf");
    EXPECT_EQ(p.ZusatzFormulare[0], "VGFORM2.LST");
    EXPECT_EQ(p.ZusatzKopien[0], 2);

    // Read back as the next dialog shows it.
    DruckdialogVorgangWahl gelesen = DruckdialogVorgangWahlLesen("VGDruckR");
    EXPECT_EQ(gelesen.Grund.Ziel, 1);
    EXPECT_EQ(gelesen.Grund.Kopien, "2");
    // The mail text is not part of the comma-separated line checked above, so it has to come back
    // from a separate setting.
    EXPECT_EQ(gelesen.Grund.EMailText, "Guten Tag");
    EXPECT_EQ(gelesen.Zusatzformulare[0], "VGFORM2.LST");
    EXPECT_EQ(gelesen.ZusatzKopien[0], "2");
    EXPECT_TRUE(gelesen.PDFZusatzausgabe);
    EXPECT_EQ(gelesen.PDFZusatzDatei, "Kopie.pdf");

    // "Einstellungen nicht speichern": the report is still stored, nothing else; the forms still apply.
    DruckdialogVorgangWahl test = wahl(3, 1, "Test");
    test.Zusatzformulare = {"VGFORM3.LST : Test", "", "", ""};
    test.EinstellungenNichtSpeichern = true;
    DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM5.LST : Gutschrift", 1, test);
    EXPECT_EQ(EinstellungLesen("VorgabeRPTVGDruckR"), "VGFORM5.LST");
    // Still the line of the first confirmation, although this choice was file output as ZUGFeRD.
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenVGDruckR"), "1,2,,,0,,,0");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTZusatz0VGDruckR"), "VGFORM2.LST");
    // Stored and active forms now differ: the setting keeps VGFORM2.LST while this output uses
    // VGFORM3.LST.
    EXPECT_EQ(p.ZusatzFormulare[0], "VGFORM3.LST");

    // "Abfragen": only the report; the forms of the last dialog stay.
    DruckdialogVorgangWahl fragen = wahl(4);
    fragen.Zusatzformulare = {"VGFORM4.LST : Bestellung", "", "", ""};
    // VGFORM4.LST must reach neither the settings nor p, where VGFORM3.LST from the confirmation
    // before is still active.
    DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung", 1, fragen);
    EXPECT_EQ(EinstellungLesen("VorgabeRPTVGDruckR"), "VGFORM1.LST");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenVGDruckR"), "1,2,,,0,,,0");
    EXPECT_EQ(p.ZusatzFormulare[0], "VGFORM3.LST");

    // The file type of this dialog is read back from the line: "ZUGFeRD" is option 1.
    EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckA", "3,1,Angebot.pdf,,1,,ZUGFeRD,1");
    const DruckdialogVorgangWahl zugferd = DruckdialogVorgangWahlLesen("VGDruckA");
    EXPECT_EQ(zugferd.Grund.Format, 1);
    EXPECT_TRUE(zugferd.Grund.EmailAusgabe);
    EXPECT_TRUE(zugferd.Grund.Ziparchiv);
}

// After customer 10001's invoice went to Rechnung1.pdf by mail, the dialog for
// the next invoice offers that invoice's own file, and no mail to a customer
// without an address. A name with placeholders names each document itself.
TEST_F(VorgangDruckdialog, DateiUndMailKommenVomGedrucktenBeleg) {
    // Only the file name is exchanged: folder and extension stay as stored, including the case of
    // ".PDF" or a missing extension. A slash in the document's name becomes "_", so
    // "Gutschrift_G/7" cannot turn into a folder. A stored name with placeholders, or an empty
    // document name, leaves the stored name unchanged.
    const struct { const char* gespeichert; const char* beleg; const char* angeboten; } namen[] = {
        {"Rechnung1.pdf", "Rechnung_10002", "Rechnung_10002.pdf"},
        {"C:\\Export\\Rechnung1.PDF", "Rechnung_10002", "C:\\Export\\Rechnung_10002.PDF"},
        {"Rechnung1", "Gutschrift_G/7", "Gutschrift_G_7"},
        {"RE_{Vorgang.IdentNr}_{Kunden.Suchname}.pdf", "Rechnung_10002", "RE_{Vorgang.IdentNr}_{Kunden.Suchname}.pdf"},
        {"Rechnung1.pdf", "", "Rechnung1.pdf"}};
    for (const auto& n : namen) EXPECT_EQ(BelegExportdatei(n.gespeichert, n.beleg), n.angeboten) << n.gespeichert;

    // Not const here, because the mail fields of the global are input to reading the choice.
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckR", "3,1,Rechnung1.pdf,kunde10001@example.com,1,,PDF,0");
    // With this flag the default address replaces the stored one. If it is empty, mail is switched
    // off even though the stored line says 1.
    p.MailFürKunde = true;
    p.MailAdresseVorgabe.clear();
    const DruckdialogWahl ohneAdresse = DruckdialogVorgangWahlLesen("VGDruckR", "Rechnung_10002").Grund;
    EXPECT_EQ(ohneAdresse.Exportdatei, "Rechnung_10002.pdf");
    EXPECT_EQ(ohneAdresse.EMailAdresse, "");
    EXPECT_FALSE(ohneAdresse.EmailAusgabe);
    p.MailAdresseVorgabe = "kunde10003@example.com";
    const DruckdialogWahl mitAdresse = DruckdialogVorgangWahlLesen("VGDruckR", "Rechnung_10003").Grund;
    EXPECT_EQ(mitAdresse.EMailAdresse, "kunde10003@example.com");
    EXPECT_TRUE(mitAdresse.EmailAusgabe);
    // p refers to the global, so these values would outlive the test's local variables.
    p.MailFürKunde = false;
    p.MailAdresseVorgabe.clear();
}

// The first print of a kind offers the document's own file as a PDF in the
// company's folder, as its file and as its additional PDF, and the confirmed
// file goes there, not to the report folder; several documents leave it open.
TEST_F(VorgangDruckdialog, ErsterDruckBietetDenBelegImFirmenordnerAn) {
    const QString ordner = dir.path() + "/";
    // With report folder and company folder apart, the ExportOrdner check at the end shows which
    // of them was taken.
    ReportOrdner = ordner + "Reports/";
    const struct {
        const char* fall;
        QString zeile, zusatz, beleg, datei, zusatzdatei;
    } fälle[] = {
        {"nichts gespeichert", "", "", "Rechnung_10002", ordner + "Rechnung_10002.pdf", ordner + "Rechnung_10002.pdf"},
        {"zuletzt auf den Bildschirm", "0,1,,,0,,,0", "0,", "Gutschrift_G/7", ordner + "Gutschrift_G_7.pdf",
         ordner + "Gutschrift_G_7.pdf"},
        {"mehrere Belege", "", "", "", "", ""},
        {"später", "3,1,Rechnung1.pdf,,0,,PDF,0", "1,C:\\Export\\Rg1.PDF", "Rechnung_10003", "Rechnung_10003.pdf",
         "C:\\Export\\Rechnung_10003.PDF"},
    };
    for (const auto& f : fälle) {
        // Both settings are written on every pass, even when empty, so no row sees the values of
        // the one before.
        EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckR", f.zeile);
        EinstellungSchreiben("VorgabeRPTPDFZusatzausgabeEinstellungenVGDruckR", f.zusatz, true);
        const DruckdialogVorgangWahl w = DruckdialogVorgangWahlLesen("VGDruckR", f.beleg);
        EXPECT_EQ(w.Grund.Exportdatei, f.datei) << f.fall;
        EXPECT_EQ(w.PDFZusatzDatei, f.zusatzdatei) << f.fall;
    }
    EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckR", "");
    DruckdialogVorgangWahl w = DruckdialogVorgangWahlLesen("VGDruckR", "Rechnung_10002");
    // The emptied line names no target, so file output is chosen explicitly. The offered full path
    // must then be split again into folder and name, this time at a forward slash.
    w.Grund.Ziel = 3;
    DruckdialogVorgangVorbereiten("VGDruckR");
    DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST : Rechnung [Standarddrucker]", 1, w);
    EXPECT_EQ(DruckAusgabeParameter.ExportOrdner, ordner);
    EXPECT_EQ(DruckAusgabeParameter.ExportDateiname, "Rechnung_10002.pdf");
}

// Posting needs the tick, at least one of turnover and stock posting, and, if posting is limited
// to the printer, target 1. The last three rows differ only in the target: 0 and 3 do not post, 1
// does.
TEST_F(VorgangDruckdialog, VerbuchenNurWennEsDieEinstellungenZulassen) {
    const struct {
        bool haken, umsatz, bestand, nurDrucker;
        int ziel;
        bool verbuchen;
    } fälle[] = {
        {true, true, false, false, 0, true},  {true, false, true, false, 1, true},
        {false, true, true, false, 1, false}, {true, false, false, false, 1, false},
        {true, true, true, true, 0, false},   {true, true, true, true, 1, true},
        {true, true, true, true, 3, false},
    };
    for (const auto& f : fälle) {
        UmsatzVerbuchungAktiv = f.umsatz;
        BestandsVerbuchungAktiv = f.bestand;
        DruckVerbuchungAktiv = f.nurDrucker;
        DruckdialogVorgangWahl w = wahl(f.ziel, 0, "Rg");
        w.Verbuchen = f.haken;
        DruckdialogVorgangVorbereiten("VGDruckR");
        DruckdialogVorgangÜbernehmen("VGDruckR", "VGFORM1.LST", 1, w);
        EXPECT_EQ(DruckAusgabeParameter.Verbuchen, f.verbuchen) << f.haken << f.umsatz << f.bestand << f.nurDrucker << f.ziel;
    }
    // The post box's default: remembered, always on or always off.
    const struct { const char* vorgabe; const char* zuletzt; bool an; } vorgaben[] = {
        {"0", "", true}, {"0", "0", false}, {"1", "0", true}, {"2", "1", false}};
    for (const auto& v : vorgaben) {
        EinstellungSchreiben("VorgabeVGDruckVorgangverbuchen", v.vorgabe);
        // The remembered state counts only with default "0", and with nothing remembered yet
        // posting is on. "1" and "2" override it, as their rows with the opposite state show.
        EinstellungSchreiben("VGStatus0:", v.zuletzt);
        EXPECT_EQ(DruckdialogVorgangWahlLesen("VGDruckR").Verbuchen, v.an) << v.vorgabe << "/" << v.zuletzt;
    }
}

TEST_F(VorgangDruckdialog, ReportlisteNeuerNameUndAbbruch) {
    // Forms already in the folder would shift the number expected for the new report below. The
    // name filter of QDir ignores case, so "VgForm" files go too.
    for (const QString& name : QDir(dir.path()).entryList({"VGFORM*"}, QDir::Files)) QFile::remove(dir.file(name));
    for (const char* name : {"VgForm1.LST", "VgForm2.LST", "VGFORM9.CRD", "VGFORM8.LBL", "LISTE1.LST"}) {
        QFile f(ReportOrdner + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList dateien;
    for (const QString& e : VorgangReportdateienEinträge()) dateien << EintragDateiname(e);
    // Lists first, then cards, then labels; other reports are not offered.
    EXPECT_EQ(dateien.last(2), (QStringList{"VGFORM9.CRD", "VGFORM8.LBL"}));
    EXPECT_FALSE(dateien.contains("LISTE1.LST"));

    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ProjektArtNeu = 2;
    // An empty entry with 3 as the third argument starts a new report: design mode is on and the
    // name is stored at once as the context's default. VgForm1 and VgForm2 exist, so it becomes
    // VgForm3.LST; the card numbered 9 and the label numbered 8 do not push the number up.
    DruckdialogVorgangÜbernehmen("VGDruckR", "", 3, wahl(0));
    EXPECT_TRUE(p.Designmodus);
    EXPECT_EQ(p.ReportDatei, ReportOrdner + "VgForm3.LST");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTVGDruckR"), "VgForm3.LST");

    // The parcel-service settings count only where the installation switched the file on.
    EinstellungSchreiben("VorgabeDPDFlagRPTVGDruckR", "-1");
    EinstellungSchreiben("VorgabeDPDDateiRPTVGDruckR", "C:\\DPD\\paket.csv");
    // The same stored settings are prepared twice, before and after the release, so only
    // DpdExportFreigabe can make the difference.
    DruckdialogVorgangVorbereiten("VGDruckR");
    EXPECT_FALSE(p.DPDAusgabe);
    DpdExportFreigabe = true;
    DruckdialogVorgangVorbereiten("VGDruckR");
    EXPECT_TRUE(p.DPDAusgabe);
    EXPECT_EQ(p.DPDDateiPfad, "C:\\DPD\\paket.csv");
    EXPECT_EQ(p.DPDKontext, "VGDruckR");
    // A cancelled dialog leaves no export, mail, parcel-service file or PDF pending.
    p.MailVersand = p.ZusatzPDF = true;
    p.ExportDateiname = "x.pdf";
    DruckdialogVorgangAbbrechen();
    EXPECT_FALSE(p.DPDAusgabe || p.ZusatzPDF || p.MailVersand || p.Vorgangsmodus);
    EXPECT_TRUE(p.ExportDateiname.isEmpty());
}

// Until a report is stored for a kind, the shipped form of the kind comes first.
TEST_F(VorgangDruckdialog, OhneGespeicherteWahlKommtDasFormularDerVorgangsart) {
    // Only NVGDruck has a stored report. It comes back whole and in capitals, while the other
    // contexts get a beginning such as "VGFORM4." without extension, or nothing, as for BVGDruck
    // and the empty context.
    EinstellungSchreiben("VorgabeRPTNVGDruck", "VgForm7.LST");
    const struct {
        const char* kontext;
        const char* vorgabe;
    } fälle[] = {{"LVGDruck", "VGFORM4."}, {"RVGDruckBankeinzug", "VGFORM1."}, {"GVGDruck", "VGFORM5."},
                 {"BVGDruck", ""}, {"NVGDruck", "VGFORM7.LST"}, {"", ""}};
    for (const auto& f : fälle) EXPECT_EQ(VorgangReportVorgabe(f.kontext), f.vorgabe) << f.kontext;
}

// "Rg.html" has four letters after the dot and "Rg" has no extension, so both stay. "Rg.pdf" also
// stays for PDF, because an extension that differs only in case already fits.
TEST_F(VorgangDruckdialog, DateiartTauschtNurEineDreistelligeEndung) {
    const struct { const char* name; const char* endung; const char* ergebnis; } fälle[] = {
        {"Rg.PDF", "XLS", "Rg.XLS"}, {"Rg.xls", "PDF", "Rg.PDF"}, {"Rg", "XLS", "Rg"},
        {"Rg.html", "PDF", "Rg.html"}, {"Rg.pdf", "PDF", "Rg.pdf"}, {"", "PDF", ""}};
    for (const auto& f : fälle) EXPECT_EQ(ExportdateiEndungTauschen(f.name, f.endung), f.ergebnis) << f.name;
}

} // namespace
} // namespace zarfin::test
