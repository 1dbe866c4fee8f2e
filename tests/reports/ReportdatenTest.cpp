/*
 * Checks how database records become report variables, how previews are archived and shown again,
 * and how print settings, report files and RTF texts are handled. Apart from the plain TEST for
 * the settings line, the cases run on the ReportFirma fixture and follow one path: fill tables
 * through HauptDatenbank, set globals such as DruckAusgabeParameter or ReportDatum, call the
 * report function, then compare. What reached the report engine is read from ui, and messages to
 * the user from dialoge. Both accumulate within a test, so the expected counts depend on the order
 * of the calls.
 */
#include "ReportFirma.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "reports/DatenfeldDefinieren.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/Druckvorgaben.h"
#include "reports/GespeicherteVorschau.h"
#include "reports/Reportdateien.h"
#include "shell/Druckjob.h"

#include <QDir>

namespace zarfin::test {
namespace {

using Reportdaten = ReportFirma;

// Returns the content of the first definition with this name, or "<fehlt>" if there is none, so a
// missing variable can be told from one defined as empty. typ is written only on a match;
// otherwise the caller's value stays.
QString inhalt(const QList<report::Definition>& liste, const QString& name, long* typ = nullptr) {
    for (const report::Definition& d : liste)
        if (d.name == name) {
            if (typ) *typ = d.type;
            return d.content;
        }
    return "<fehlt>";
}

TEST_F(Reportdaten, FelderWerdenNachIhremTypDefiniert) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis, letzterUmsatz, Lagerartikel) "
                           "VALUES ('A1', Null, 1234.5, #01-31-2024#, False)",
                           jet::dbFailOnError);
    // A2 sets nothing but its number, so its remaining columns show how unset values are defined.
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer) VALUES ('A2')", jet::dbFailOnError);
    // FindFirst below needs a dynaset or snapshot; a table-type recordset does not support it.
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT Nummer, Suchname, Preis, letzterUmsatz, Lagerartikel, Grafik FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset);
    // Werte expects the record's data, Muster sample data independent of it: A1 holds False but
    // the sample is "T", and text fields give their own name. 31 January 2024 is day 45322 counted
    // from 30 December 1899. An unset price becomes empty text, whereas an unset date becomes the
    // number 1E+100.
    const struct { Durchgang durchgang; const char* zeile; QStringList werte; } fälle[] = {
        {Durchgang::Werte, "A1", {"A1", "", "1234,5", " 45322", "F"}},
        {Durchgang::Werte, "A2", {"A2", "", "", " 1E+100", "F"}},
        {Durchgang::Muster, "A1", {"Nummer", "Suchname", "12345", HeutigeTageszahl(), "T"}},
    };
    const QStringList namen{"Nummer", "Suchname", "Preis", "letzterUmsatz", "Lagerartikel"};
    for (const auto& f : fälle) {
        rs.FindFirst(QString("Nummer = '%1'").arg(f.zeile));
        // Each case starts a new set of definitions, and the checks read ui->definitionen only
        // after the layout call. Keep the order start, define, layout.
        report::LlDefineVariableStart(LLJobHandle);
        for (const jet::Field& feld : rs.Fields()) DatenfeldDefinieren(LLJobHandle, feld.Name(), feld, false, f.durchgang);
        report::LlDefineLayoutA(LLJobHandle, nullptr, "Probe", 2, ReportOrdner + "PROBE.LST");
        for (int i = 0; i < namen.size(); ++i)
            EXPECT_EQ(inhalt(ui->definitionen, namen[i]), f.werte[i]) << f.zeile << " " << namen[i].toStdString();
        // Starts at 0 so that the type check passes only if inhalt found the field and wrote its
        // type.
        long typ = 0;
        EXPECT_EQ(inhalt(ui->definitionen, "Grafik", &typ), "0");
        EXPECT_EQ(typ, report::typ::Bitmap);
    }
    rs.Close();
}

TEST_F(Reportdaten, AllgemeineVariablenUndDieDesAufrufers) {
    jet::Recordset texte = HauptDatenbank.OpenRecordset("SELECT * FROM Formulartexte WHERE LfdNr = 1", jet::dbOpenDynaset);
    // The UPDATE below would change no row, and raise no error, if row 1 did not exist.
    if (texte.Eof()) HauptDatenbank.Execute("INSERT INTO Formulartexte (LfdNr) VALUES (1)", jet::dbFailOnError);
    texte.Close();
    HauptDatenbank.Execute("UPDATE Formulartexte SET MahnText1 = 'bis <Zahlungsfrist>', "
                           "Mahnstufe1Einleitung = 'zahlbar bis <ZAHLUNGSFRIST> oder <Zahlungsfrist>' WHERE LfdNr = 1",
                           jet::dbFailOnError);
    // 31 January plus the 14 days of Zahlungsfrist gives the 14.02.2024 expected below.
    ReportDatum = QDate(2024, 1, 31);
    DruckAusgabeParameter.Zahlungsfrist = 14;
    DruckAusgabeParameter.AusgabeWährungNr = -1;
    // The list mixes a default entry, two typed ones and "Leer" with type 0, which must not reach
    // the report.
    AusgabeVariablen variablen{AusgabeVariable{}, {"Allgemeines.SelektionAllgemein", "alle", report::typ::Text},
                               {"Leer", "x", 0}, {"Allgemeines.Betrag", 2.5, report::typ::Zahl}};
    report::LlDefineVariableStart(LLJobHandle);
    AllgemeineVariablenDefinieren(LLJobHandle, variablen);
    report::LlDefineLayoutA(LLJobHandle, nullptr, "Probe", 2, ReportOrdner + "PROBE.LST");
    const auto& d = ui->definitionen;
    // The placeholder stays as it is in MahnText1 but is replaced in Mahnstufe1Einleitung, there
    // in both spellings.
    EXPECT_EQ(inhalt(d, "Formulartexte.MahnText1"), "bis <Zahlungsfrist>");
    EXPECT_EQ(inhalt(d, "Formulartexte.Mahnstufe1Einleitung"), "zahlbar bis 14.02.2024 oder 14.02.2024");
    EXPECT_EQ(inhalt(d, "Formulartexte.Grafik_ICON"), "0");
    EXPECT_EQ(inhalt(d, "Allgemeines.AusgabeReportDatum"), " 45322");
    EXPECT_EQ(inhalt(d, "Allgemeines.MengenNachkomma"), " 4");
    EXPECT_EQ(inhalt(d, "Allgemeines.SelektionAllgemein"), "alle");
    EXPECT_EQ(inhalt(d, "Allgemeines.Betrag"), "2,5");
    EXPECT_EQ(inhalt(d, "Leer"), "<fehlt>");
    EXPECT_EQ(inhalt(d, "Allgemeines.AusgabeWährungKurs"), " 1");
    EXPECT_EQ(inhalt(d, "Allgemeines.ZarfinDatenbankDatei"), "ZARFIN.MDB");
    EXPECT_EQ(inhalt(d, "RgDruck.Seite"), "<fehlt>") << "only in transaction mode";
    // The caller's list is extended in place: its four entries, including the two that define
    // nothing, plus five added by the call.
    EXPECT_EQ(variablen.size(), 4 + 5);
}

TEST_F(Reportdaten, FibuKontenJeKontoEinmalInDerReihenfolge) {
    for (const auto& [nummer, konto] : {std::pair{"A1", "840"}, {"A2", "440"}, {"A3", "830"}, {"A4", ""}, {"A5", "40"}})
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, FiBuKonto) VALUES (?, ?)", jet::dbFailOnError, {nummer, konto});
    // In row order: A1 gives 840 and its repeat adds nothing, A2 gives 440, the unknown article
    // and A4 with its empty account add nothing, A3 gives 830 and A5 gives 40. Since 40 is also
    // the tail of 840 and 440, a plain substring search for duplicates would lose it.
    const struct { const char* art; const char* artikel; } zeilen[] = {
        {"A", "A1"}, {"a", "A1"}, {"A", "A2"}, {"T", "A3"}, {"A", "FEHLT"}, {"A", "A4"}, {"A", "A3"}, {"A", "A5"}};
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (7, 'R')", jet::dbFailOnError);
    int nr = 0;
    for (const auto& z : zeilen)
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (7, ?, ?, ?)",
                               jet::dbFailOnError, {++nr, z.art, z.artikel});
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgangszeilen ORDER BY ZeilenNr", jet::dbOpenDynaset);
    // The old content must be replaced, not appended to.
    QString konten = "alt";
    FibuKontenErmitteln(konten, rs);
    EXPECT_EQ(konten, "840,440,830,40") << "40 is an account of its own beside 840 and 440";
}

TEST_F(Reportdaten, GespeicherteVorschauErscheintWiederSeiteFürSeite) {
    artikelAnlegen(120);
    DruckAusgabeParameter.HistorienVorschau = true;
    drucken("SELECT * FROM Artikel", "ArtikelListe1.LST", 2);
    // Counted before archiving, because VorschauInHistorieSpeichern removes the preview file.
    const int seiten = report::readPreviewFile(DruckAusgabeParameter.VorschauDatei)->pages.size();
    ASSERT_GE(seiten, 2);
    DruckAusgabeParameter.KontaktKundenNr = "10001";
    DruckAusgabeParameter.KontaktKategorie = "Brief";
    // Longer than the 50 characters that are kept, so the text must be cut rather than make the
    // save fail.
    DruckAusgabeParameter.KontaktKurzhinweis = QString(80, 'x');
    VorschauInHistorieSpeichern();
    EXPECT_FALSE(QFile::exists(DruckAusgabeParameter.VorschauDatei));

    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Kontakte", jet::dbOpenDynaset);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value("KundenNr").toString(), "10001");
    EXPECT_EQ(rs.value("Kurzhinweis").toString().size(), 50);
    const QString archiv = rs.value("VorschauLLDateiinhalt").toString();
    const QString name = rs.value("VorschauLLDateiname").toString();
    rs.Close();
    ASSERT_FALSE(archiv.isEmpty());
    ASSERT_TRUE(name.startsWith("H"));

    HistorieVorschauAnzeigen(archiv, name, nullptr);
    ASSERT_EQ(ui->vorschauen.size(), 1);
    EXPECT_EQ(ui->vorschauen[0].seiten, seiten);
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();
    // No work file is left behind for another workstation to trip over.
    EXPECT_TRUE(QDir(ReportOrdner).entryList({"HistorieVorschau*"}, QDir::AllEntries).isEmpty());
    EXPECT_EQ(report::LlGetOption(LLJobHandle, 135), VorschauSofortAnzeigeform == 1 ? -1 : 0);

    // An empty archive and a name that does not fit the archive must together produce exactly one
    // message and open no further preview.
    HistorieVorschauAnzeigen({}, name, nullptr);
    HistorieVorschauAnzeigen(archiv, "ANDERS.LL", nullptr);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler bei Entpacken der Vorschaudatei. Nr: "));
    EXPECT_EQ(ui->vorschauen.size(), 1);
}

TEST(Druckvorgaben, KommaInDateinameUndAdresseBleibtErhalten) {
    // Commas inside a field must not split it: the line has to come back as the same eight fields,
    // with the empty one still in place.
    const QStringList felder{"3", "1", "Rechnung, Kopie.pdf", "a@b.de, c@d.de", "-1", "", "PDF", "0"};
    const QString zeile = DruckvorgabenZeile(felder);
    EXPECT_EQ(DruckvorgabenFelder(zeile, 8), felder);
    EXPECT_EQ(DruckvorgabenFelder(DruckvorgabenZeile({"mit \"Anführung\"", "b"}), 2), (QStringList{"mit \"Anführung\"", "b"}));
    // A line of an earlier version, a Windows path included, reads as before.
    EXPECT_EQ(DruckvorgabenFelder("1,2,C:\\Export\\x.pdf", 4), (QStringList{"1", "2", "C:\\Export\\x.pdf", ""}));
    // The second argument fixes the number of fields: three values read as four are padded with an
    // empty one, three read as two lose the last.
    EXPECT_EQ(DruckvorgabenFelder("1,2,3", 2), (QStringList{"1", "2"}));
}

TEST_F(Reportdaten, ReportdateiLöschenNurWennÄnderbar) {
    const QString projekt = ReportOrdner + "ArtikelListe1.LST";
    report::setPrinterOfProject(projekt, "Büro");
    EXPECT_EQ(report::printerOfProject(projekt), "Büro");
    // While this flag is set, deleting must return false, keep the file and show one message. It
    // is cleared again before the second attempt.
    ReportdateiNichtÄnderbar = true;
    EXPECT_FALSE(ReportdateiLöschen(projekt));
    EXPECT_TRUE(QFile::exists(projekt));
    EXPECT_EQ(dialoge->shown().size(), 1u);
    ReportdateiNichtÄnderbar = false;
    EXPECT_TRUE(ReportdateiLöschen(projekt));
    EXPECT_FALSE(QFile::exists(projekt));
    // The .LSP file of the same base name has to disappear together with the project.
    EXPECT_FALSE(QFile::exists(ReportOrdner + "ArtikelListe1.LSP"));
}

} // namespace
} // namespace zarfin::test

#include "reports/RtfBearbeiten.h"

namespace zarfin::test {
namespace {

TEST_F(Reportdaten, RtfTextImEditorBearbeitet) {
    artikelAnlegen(1);
    jet::Recordset artikel = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    QString inhalt = "{\\rtf1 alt}";
    // An empty optional plays the cancelled editor: the passed text is cleared while the record
    // keeps its Null.
    ui->rtfErgebnis = std::nullopt;
    RTFTextBearbeiten(inhalt, artikel, nullptr, false);
    EXPECT_TRUE(inhalt.isEmpty());
    EXPECT_TRUE(artikel.value("RTFText").isNull()) << "a cancelled editor changes nothing";

    ui->rtfErgebnis = "{\\rtf1 {\\b neu}}";
    // Set again because the cancelled call emptied it.
    inhalt = "{\\rtf1 alt}";
    RTFTextBearbeiten(inhalt, artikel, nullptr, false);
    // Runs the query again, so the comparison sees the text stored in the table.
    artikel.Requery();
    EXPECT_EQ(artikel.value("RTFText").toString(), "{\\rtf1 {\\b neu}}");

    // In an open edit the text waits for the window's save.
    artikel.Edit();
    ui->rtfErgebnis = "{\\rtf1 offen}";
    RTFTextBearbeiten(inhalt, artikel, nullptr, true);
    // Mode 1 is an edit still in progress: the call put the text into the record buffer without
    // calling Update.
    EXPECT_EQ(artikel.EditMode(), 1);
    EXPECT_EQ(artikel.value("RTFText").toString(), "{\\rtf1 offen}");
    // Discards the pending text, so "offen" never reaches the table.
    artikel.CancelUpdate();
    artikel.Close();
    EXPECT_TRUE(dialoge->shown().empty());
}

} // namespace
} // namespace zarfin::test
