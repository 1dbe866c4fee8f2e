/*
 * Checks the logic behind the print dialog without opening a window: which report files are
 * offered, what a stored choice reads back as, and what a confirmed or cancelled dialog leaves
 * behind. The path runs from DruckdialogWahlLesen, which turns stored settings into a
 * DruckdialogWahl, to DruckdialogÜbernehmen, which writes it into the global DruckAusgabeParameter
 * and back into the settings. DruckdialogAbbrechen ends the other path and clears the one-time
 * fields. Settings, folders and parameters are shared state, so the order of cases within a test
 * matters.
 */
#include "ReportFirma.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"

#include <QFile>
#include <QStringEncoder>
#include <utility>

namespace zarfin::test {
namespace {

// Fixture whose folder starts without report projects, so that the tests below can expect exact
// lists, indexes and free numbers.
struct Druckdialog : ReportFirma {
    void datei(const QString& name, const QByteArray& inhalt) const {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    void SetUp() override {
        ReportFirma::SetUp();
        // This has to follow the base SetUp, or projects put there by it would join the lists.
        // QDir name filters ignore case by default, so "*.LST" removes "x.lst" too.
        for (const QString& name : QDir(dir.path()).entryList({"*.LST", "*.CRD", "*.LBL"}, QDir::Files))
            QFile::remove(dir.file(name));
    }
};

TEST_F(Druckdialog, DruckerhinweisAusDerDruckerdatei) {
    // Two device entries whose keys differ in case: both count, and the hint names them in file
    // order.
    const QByteArray zweiDrucker = "[Printer]\r\nDeviceName=\"A\"\r\nPort=x\r\ndevicename=\"B\"\r\n";
    const QString utf16 = QString::fromLatin1(zweiDrucker);
    // QStringEncoder writes no byte order mark by default, so the reader has to recognise UTF-16
    // from the bytes alone.
    QByteArray utf16Bytes = QStringEncoder(QStringEncoder::Utf16LE)(utf16);
    const struct {
        QByteArray inhalt;   // empty: no printer file
        QString hinweis;
    } fälle[] = {
        {{}, " [Standarddrucker]"},
        {"[Printer]\r\nPort=LPT1\r\n", " [Standarddrucker]"},
        {zweiDrucker, " [A, B]"},
        {utf16Bytes, " [A, B]"},
    };
    for (const auto& f : fälle) {
        // Without this the file of the case before would still be there for a case that wants
        // none.
        QFile::remove(dir.file("Liste1.LSP"));
        if (!f.inhalt.isEmpty()) datei("Liste1.LSP", f.inhalt);
        EXPECT_EQ(StandarddruckerName(dir.file("Liste1.LST")), f.hinweis) << f.inhalt.toStdString();
    }
    // The engine's own printer file names the printer without quotes.
    report::setPrinterOfProject(dir.file("Liste1.LST"), "Büro Laser");
    EXPECT_EQ(StandarddruckerName(dir.file("Liste1.LST")).toStdString(), " [Büro Laser]");
}

TEST_F(Druckdialog, ReportdateienDesKontextsUndVorauswahl) {
    // The files differ in one respect each: a plain description, none at all, UTF-8 with a byte
    // order mark, and lower-case names with a printer file of their own. KundenListe1.LST belongs
    // to another context and must not show up.
    datei("ArtikelListe1.LST", "[Description]\r\nText=Artikel mit Preisen\r\n");
    datei("ArtikelListe10.LST", "[Projekt]\r\nArt=2\r\n");
    datei("ArtikelListe1.CRD", "\xEF\xBB\xBF[Description]\r\nText=Karte f\xC3\xBCr Preise\r\n");
    // The placeholder "? (default)" counts as no description, so the entry reads "ohne
    // Beschreibung".
    datei("artikelliste2.lbl", "[Description]\r\nText=? (default)\r\n");
    // The printer file's name is the project's with its last letter turned into P: .lbl gives
    // .lbP, as .LST gives .LSP.
    datei("artikelliste2.lbP", "[Printer]\r\nDeviceName=\"Etiketten\"\r\n");
    datei("KundenListe1.LST", "[Description]\r\nText=Kunden\r\n");
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.AlleProjektArten = true;
    const QStringList alle = ReportdateienEinträge("ArtikelListe");
    // The order is by character code: "ArtikelListe1." comes before "ArtikelListe10" because the
    // dot sorts before the digit, and the lower-case name comes last. The context "ArtikelListe"
    // still finds it, since the prefix ignores case.
    const QStringList erwartet = {"ArtikelListe1.CRD : Karte für Preise [Standarddrucker]",
                                  "ArtikelListe1.LST : Artikel mit Preisen [Standarddrucker]",
                                  "ArtikelListe10.LST : ohne Beschreibung [Standarddrucker]",
                                  "artikelliste2.lbl : ohne Beschreibung [Etiketten]"};
    EXPECT_EQ(alle.join("|").toStdString(), erwartet.join("|").toStdString());
    // With the switch off only projects of the type in ProjektArtNeu are listed: type 1 leaves the
    // one label file, type 0 leaves nothing.
    p.AlleProjektArten = false;
    p.ProjektArtNeu = 1;
    EXPECT_EQ(ReportdateienEinträge("ArtikelListe").size(), 1);
    p.ProjektArtNeu = 0;
    EXPECT_TRUE(ReportdateienEinträge("ArtikelListe").isEmpty());

    // The stored name is compared with the whole file name, ignoring case. "ARTIKELLISTE1" lacks
    // its extension and so matches nothing; like a missing file or an empty setting it falls back
    // to the first entry, 0. Only an empty list gives -1.
    const struct {
        QString gespeichert;
        int auswahl;
    } fälle[] = {{"ARTIKELLISTE1.LST", 1}, {"ARTIKELLISTE10.LST", 2}, {"ARTIKELLISTE1", 0}, {"WEG.LST", 0}, {"", 0}};
    for (const auto& f : fälle) EXPECT_EQ(ReportVorauswahl(alle, f.gespeichert), f.auswahl) << f.gespeichert.toStdString();
    EXPECT_EQ(ReportVorauswahl({}, "X"), -1);
    EXPECT_EQ(EintragDateiname(alle[1]), "ArtikelListe1.LST");
}

TEST_F(Druckdialog, GespeicherteWahlLesen) {
    // Fields of the stored line, by comma: target, copies, export file, e-mail address, e-mail
    // flag, one that is empty in these cases, format, zip flag. Formats become list positions, RTF
    // 2 and XLS 3. Values out of range fall back: in "5,0,,,x,,pdf," target 5 becomes 0, 0 copies
    // become 1 and the flag "x" is off.
    const struct {
        QString zeile;   // empty: nothing stored
        int ziel;
        QString kopien, exportdatei;
        bool email;
        int format;
        bool zip;
    } fälle[] = {
        {"", 0, "1", "", false, 0, false},
        {"1,3,C:\\Export\\Liste.xls,a@b.de,1,,XLS,1", 1, "3", "C:\\Export\\Liste.xls", true, 3, true},
        {"4,1,,,0,,RTF,0", 4, "1", "", false, 2, false},
        {"5,0,,,x,,pdf,", 0, "1", "", false, 0, false},
        {"x", 0, "1", "", false, 0, false},
    };
    for (const auto& f : fälle) {
        // The case with nothing stored has to come first, because a setting written by one case
        // stays for the next.
        if (!f.zeile.isEmpty()) EinstellungSchreiben("VorgabeRPTEinstellungenKundenListe", f.zeile);
        const DruckdialogWahl w = DruckdialogWahlLesen("KundenListe");
        EXPECT_EQ(w.Ziel, f.ziel) << f.zeile.toStdString();
        EXPECT_EQ(w.Kopien, f.kopien) << f.zeile.toStdString();
        EXPECT_EQ(w.Exportdatei, f.exportdatei) << f.zeile.toStdString();
        EXPECT_EQ(w.EmailAusgabe, f.email) << f.zeile.toStdString();
        EXPECT_EQ(w.Format, f.format) << f.zeile.toStdString();
        EXPECT_EQ(w.Ziparchiv, f.zip) << f.zeile.toStdString();
    }
    EinstellungSchreiben("VorgabeRPTEinstellungenKundenListe", "3,1,,alt@b.de,1,,PDF,0");
    // Subject and text share one setting, parted by character 255, so the text may hold commas and
    // line breaks.
    EinstellungSchreiben("VorgabeRPTEmailEinstellungenKundenListe", QString("Rechnung") + QChar(255) + "Hallo\r\nTschüss",
                         true);
    DruckdialogWahl w = DruckdialogWahlLesen("KundenListe");
    EXPECT_EQ(w.EMailAdresse, "alt@b.de");
    EXPECT_EQ(w.EMailBetreff, "Rechnung");
    EXPECT_EQ(w.EMailText, "Hallo\r\nTschüss");
    // An address given by the caller goes before the stored one.
    DruckAusgabeParameter.MailAdresseVorgabe = "neu@b.de";
    EXPECT_EQ(DruckdialogWahlLesen("KundenListe").EMailAdresse, "neu@b.de");
}

// A print for one customer offers that customer's address or none, and the
// stored subject and text only when they were written to that same address.
TEST_F(Druckdialog, MailfelderKommenVomKundenDesDrucks) {
    EinstellungSchreiben("VorgabeRPTEinstellungenVGDruckR", "3,1,,alt@b.de,1,,PDF,0");
    EinstellungSchreiben("VorgabeRPTEmailEinstellungenVGDruckR", QString("Rechnung 7 an Alt") + QChar(255) + "Hallo Alt",
                         true);
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // The third case shows that addresses are compared without regard to case, while the caller's
    // spelling is the one offered. Without a customer the stored address, subject and text all
    // come back.
    const struct {
        bool fürKunde;
        QString adresse, erwartet, betreff, text;
    } fälle[] = {
        {true, "", "", "", ""},
        {true, "neu@b.de", "neu@b.de", "", ""},
        {true, "ALT@b.de", "ALT@b.de", "Rechnung 7 an Alt", "Hallo Alt"},
        {false, "", "alt@b.de", "Rechnung 7 an Alt", "Hallo Alt"},
    };
    for (const auto& f : fälle) {
        p.MailFürKunde = f.fürKunde;
        p.MailAdresseVorgabe = f.adresse;
        const DruckdialogWahl w = DruckdialogWahlLesen("VGDruckR");
        EXPECT_EQ(w.EMailAdresse, f.erwartet) << f.adresse.toStdString();
        EXPECT_EQ(w.EMailBetreff, f.betreff) << f.adresse.toStdString();
        EXPECT_EQ(w.EMailText, f.text) << f.adresse.toStdString();
    }
    ProAufrufFelderLöschen(p);
    EXPECT_FALSE(p.MailFürKunde);
    // Set again, because the call above has already cleared it and cancelling must do so on its
    // own.
    p.MailFürKunde = true;
    DruckdialogAbbrechen();
    EXPECT_FALSE(p.MailFürKunde);
}

TEST_F(Druckdialog, BestätigteWahlWirdZuDruckeinstellungen) {
    const QString ordner = dir.path() + "/";
    // Targets 0 to 4 become the output codes 2, 1, 16, 8 and 0. Copies count for target 1 only,
    // where "0" and an empty field mean one; target 0 with "3" still gives 1. For files, "Liste"
    // with format 3 becomes "Liste.XLS", names that already carry .pdf or .PDF stay, and an empty
    // name gets no extension. A name without a folder goes to the company's folder.
    const struct {
        int ziel;
        QString kopien, exportdatei;
        int format;
        long ausgabeZiel;
        int kopienAnzahl;
        QString exportName, exportOrdner, exportFormat;
    } fälle[] = {
        {1, "3", "", 0, 1, 3, "", "", ""},
        {1, "0", "", 0, 1, 1, "", "", ""},
        {1, "", "", 0, 1, 1, "", "", ""},
        {0, "3", "", 0, 2, 1, "", "", ""},
        {2, "1", "", 0, 16, 1, "", "", ""},
        {3, "1", "Liste", 0, 8, 1, "Liste.PDF", ordner, "PDF"},
        {3, "1", "C:\\Export\\Liste.pdf", 0, 8, 1, "Liste.pdf", "C:\\Export\\", "PDF"},
        {3, "1", "Liste.PDF.alt", 0, 8, 1, "Liste.PDF.alt", ordner, "PDF"},
        {3, "1", "Liste", 3, 8, 1, "Liste.XLS", ordner, "XLS"},
        {3, "1", "", 1, 8, 1, "", ordner, "XML"},
        {4, "1", "", 0, 0, 1, "", "", ""},
    };
    for (const auto& f : fälle) {
        DruckdialogVorbereiten();
        DruckdialogWahl w;
        w.Ziel = f.ziel;
        w.Kopien = f.kopien;
        w.Exportdatei = f.exportdatei;
        w.Format = f.format;
        // The entry is cut at " : " to get the file name, and .LST makes it project type 2. The
        // action 1 leaves design mode off.
        DruckdialogÜbernehmen("ArtikelListe", "ArtikelListe1.LST : Liste [Standarddrucker]", 1, w);
        const TDruckAusgabeParameter& p = DruckAusgabeParameter;
        const std::string fall = std::to_string(f.ziel) + " " + f.exportdatei.toStdString();
        EXPECT_EQ(p.AusgabeZiel, f.ausgabeZiel) << fall;
        EXPECT_EQ(p.KopienAnzahl, f.kopienAnzahl) << fall;
        EXPECT_EQ(p.ExportDateiname, f.exportName) << fall;
        EXPECT_EQ(p.ExportOrdner, f.exportOrdner) << fall;
        EXPECT_EQ(p.ExportFormat, f.exportFormat) << fall;
        EXPECT_EQ(p.ReportDatei, ordner + "ArtikelListe1.LST");
        EXPECT_EQ(p.ReportProjektArt, 2);
        EXPECT_FALSE(p.Designmodus);
    }
    // "Abfragen" stored only the report name; the lines are those of the case before.
    EXPECT_EQ(EinstellungLesen("VorgabeRPTEinstellungenArtikelListe"), "3,1,,,0,,XML,0");
    EXPECT_EQ(EinstellungLesen("VorgabeRPTArtikelListe"), "ArtikelListe1.LST");

    // File output with e-mail, read back as it was confirmed.
    DruckdialogWahl mail;
    mail.Ziel = 3;
    mail.Kopien = "2";
    mail.Exportdatei = "Liste.pdf";
    mail.EMailAdresse = "a@b.de";
    mail.EmailAusgabe = mail.Ziparchiv = true;
    mail.EMailBetreff = "Preise";
    mail.EMailText = "Anbei";
    // Action 2 confirms the same choice but turns design mode on; .CRD gives project type 3.
    DruckdialogÜbernehmen("ArtikelListe", "ArtikelListe1.CRD : Karte", 2, mail);
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    EXPECT_TRUE(p.MailVersand && p.ZipArchiv && p.Designmodus);
    EXPECT_EQ(p.MailAn, "a@b.de");
    EXPECT_EQ(p.MailText, "Anbei");
    EXPECT_EQ(p.ReportProjektArt, 3);
    const DruckdialogWahl zurück = DruckdialogWahlLesen("ArtikelListe");
    EXPECT_EQ(zurück.Kopien, "2");
    EXPECT_EQ(zurück.EMailBetreff, "Preise");
    EXPECT_EQ(zurück.EMailText, "Anbei");
    EXPECT_TRUE(zurück.EmailAusgabe && zurück.Ziparchiv);
}

// The first file output of a list offers the list's own file as a PDF in the
// company's folder, and the confirmed file goes there; a stored name stays. A
// format change takes the extension of the file name, never of its folder.
TEST_F(Druckdialog, ErsteDateiausgabeBietetDieListeImFirmenordnerAn) {
    const QString ordner = dir.path() + "/";
    // The report folder is moved away from the company's folder, so that an offer made from the
    // wrong one of the two would fail.
    ReportOrdner = ordner + "Reports/";
    const struct {
        QString zeile, angeboten;
    } fälle[] = {
        {"", ordner + "KundenListe.pdf"},
        {"0,1,,,0,,,0", ordner + "KundenListe.pdf"},
        {"3,1,Liste.pdf,,0,,PDF,0", "Liste.pdf"},
    };
    for (const auto& f : fälle) {
        EinstellungSchreiben("VorgabeRPTEinstellungenKundenListe", f.zeile);
        EXPECT_EQ(DruckdialogWahlLesen("KundenListe", "KundenListe").Exportdatei, f.angeboten) << f.zeile.toStdString();
    }
    // The last case stored "Liste.pdf", which would otherwise be offered again.
    EinstellungSchreiben("VorgabeRPTEinstellungenKundenListe", "");
    DruckdialogWahl w = DruckdialogWahlLesen("KundenListe", "KundenListe");
    w.Ziel = 3;
    DruckdialogVorbereiten();
    DruckdialogÜbernehmen("KundenListe", "KundenListe1.LST : Kunden", 1, w);
    EXPECT_EQ(DruckAusgabeParameter.ExportOrdner, ordner);
    EXPECT_EQ(DruckAusgabeParameter.ExportDateiname, "KundenListe.pdf");
    // A comma would shift the fields of the stored settings line.
    const QString pfad = std::exchange(DatenbankPfad, "/srv/Müller, Söhne/ZARFIN.MDB");
    EXPECT_EQ(ErsteExportdatei("KundenListe"), "KundenListe.pdf");
    // The path is global; the rest of the test and the fixture need the real one back.
    DatenbankPfad = pfad;

    // Everything from the first dot of the file name is replaced, so "Archiv.2024.pdf" becomes
    // "Archiv.XLS". Dots in the folder do not count, and a name without an extension gets none.
    const struct {
        QString name, ergebnis;
    } endungen[] = {
        {"Liste.pdf", "Liste.XLS"},
        {"Archiv.2024.pdf", "Archiv.XLS"},
        {"/srv/firma.2024/Liste.pdf", "/srv/firma.2024/Liste.XLS"},
        {"C:\\Daten.alt\\Liste", "C:\\Daten.alt\\Liste"},
    };
    for (const auto& e : endungen) EXPECT_EQ(ExportdateiMitEndung(e.name, "XLS"), e.ergebnis) << e.name.toStdString();
}

TEST_F(Druckdialog, NeuerReportBekommtDenErstenFreienNamen) {
    // Numbers are counted per extension: 1 and 2 are taken for .LST, so a new list gets 3, while
    // labels and cards start at 1.
    datei("ArtikelListe1.LST", "");
    datei("ArtikelListe2.LST", "");
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const struct {
        int art;
        QString name;
    } fälle[] = {{2, "ArtikelListe3.LST"}, {1, "ArtikelListe1.LBL"}, {3, "ArtikelListe1.CRD"}};
    for (const auto& f : fälle) {
        DruckdialogVorbereiten();
        p.ProjektArtNeu = std::int16_t(f.art);
        // Action 3 creates a new report, so the entry is empty and the type comes from
        // ProjektArtNeu. The new name is stored as the next preselection.
        DruckdialogÜbernehmen("ArtikelListe", "", 3, DruckdialogWahl{});
        EXPECT_EQ(p.ReportDatei, dir.path() + "/" + f.name);
        EXPECT_EQ(p.ReportProjektArt, f.art);
        EXPECT_TRUE(p.Designmodus);
        EXPECT_EQ(p.DialogAktion, 3);
        EXPECT_EQ(EinstellungLesen("VorgabeRPTArtikelListe"), f.name);
    }
}

TEST_F(Druckdialog, AbbruchLöschtDieEinmalSchalter) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // These are set before the dialog is prepared, as a caller would do it, and must not reach the
    // next print once the user cancels.
    p.SerienMail = p.InHistorieSpeichern = p.SortierungFest = p.MailVersand = true;
    p.MailAdresseVorgabe = p.MailAn = "a@b.de";
    DruckdialogVorbereiten();
    DruckdialogAbbrechen();
    EXPECT_FALSE(p.SerienMail || p.InHistorieSpeichern || p.SortierungFest || p.MailVersand || p.Designmodus);
    EXPECT_EQ(p.MailAdresseVorgabe, "");
    EXPECT_EQ(p.MailAn, "");
    // Zero means no action was confirmed, unlike the 3 left by a new report.
    EXPECT_EQ(p.DialogAktion, 0);
}

} // namespace
} // namespace zarfin::test
