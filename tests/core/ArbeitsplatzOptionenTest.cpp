/*
 * Checks how the workstation's options travel between ZARFIN.INI and the global variables. A test
 * typically writes the file, loads it, compares the globals, and in some cases changes them, saves
 * and reads the file again. The folder globals decide which file is meant, so their values matter
 * before every read or write. The option globals outlive a single test, and the tests therefore
 * load or set them before comparing.
 */
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/system/CodePage.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Points both folders at a fresh temporary folder, so program folder and local folder share one
// file until a test separates them.
class Arbeitsplatz : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder globals end in a separator; the tests expect the same form from the functions
        // that set them.
        ProgrammOrdner = dir.path() + "/";
        LokalerOrdner = ProgrammOrdner;
    }
    // Replaces the whole file, so keys from an earlier call are gone. The text is written in the
    // ANSI code page, which the keys with umlauts depend on.
    void ini(const QString& zeilen) { dir.write("ZARFIN.INI", system::fromUnicode(zeilen)); }
    QString iniText() const { return system::toUnicode(dir.read("ZARFIN.INI")); }

    test::TempDir dir;
};

} // namespace

TEST_F(Arbeitsplatz, IniLesenAndIniSchreiben) {
    ini("[Window State]\r\nLeer=\r\nZahl=5\r\n");
    // Section and key are found whatever their case. A key that is there but empty gives the empty
    // text; the default is used only when the key or section is missing.
    EXPECT_EQ(IniLesen("window state", "LEER", "v"), "");
    EXPECT_EQ(IniLesen("Window State", "Fehlt", "v"), "v");
    EXPECT_EQ(IniLesen("Fehlt", "Zahl", "v"), "v");
    EXPECT_TRUE(IniSchreiben("Vorgangsmaske", "Breite", 9.75));
    // A QVariant without a value is refused, and no key is left behind, as the read below shows.
    EXPECT_FALSE(IniSchreiben("Vorgangsmaske", "Nichts", QVariant()));
    EXPECT_TRUE(IniSchreiben("Window State", "Zahl", 6));
    // Numbers are written with a decimal comma: 9.75 becomes "9,75".
    EXPECT_EQ(IniLesen("Vorgangsmaske", "Breite", ""), "9,75");
    EXPECT_EQ(IniLesen("Vorgangsmaske", "Nichts", "fehlt"), "fehlt");
    EXPECT_EQ(IniLesen("Window State", "Zahl", ""), "6");
}

TEST_F(Arbeitsplatz, OrdnerOderVorgabe) {
    QDir(dir.path()).mkdir("Reports");
    // The result ends in exactly one separator, whether or not the input already had one. A
    // missing or empty folder gives the default, completed in the same way.
    EXPECT_EQ(OrdnerOderVorgabe(dir.file("Reports"), "C:\\Prog"), dir.file("Reports") + "/");
    EXPECT_EQ(OrdnerOderVorgabe(dir.file("Reports") + "/", "C:\\Prog"), dir.file("Reports") + "/");
    EXPECT_EQ(OrdnerOderVorgabe(dir.file("fehlt"), "C:\\Prog"), "C:\\Prog\\");
    EXPECT_EQ(OrdnerOderVorgabe("", "C:\\Prog\\"), "C:\\Prog\\");
}

TEST_F(Arbeitsplatz, TheLocalFolderIsNamedInTheProgramFoldersFile) {
    QDir(dir.path()).mkdir("Lokal");
    LokalerOrdnerEinrichten();
    EXPECT_EQ(LokalerOrdner, ProgrammOrdner);
    // Takes effect at once and also leaves the folder's name in the program folder's file, from
    // which LokalerOrdnerEinrichten finds it again.
    LokalerOrdnerVerlegen(dir.file("Lokal"));
    EXPECT_EQ(LokalerOrdner, dir.file("Lokal") + "/");
    IniSchreiben("Window State", "Child State", 0);
    // Run while the local folder already lies elsewhere: the name must still be looked up in the
    // program folder, because the local file does not hold it.
    LokalerOrdnerEinrichten();
    EXPECT_EQ(LokalerOrdner, dir.file("Lokal") + "/");
    EXPECT_EQ(IniLesen("Window State", "Child State", "fehlt"), "0");
    LokalerOrdner = ProgrammOrdner;
    EXPECT_EQ(IniLesen("Window State", "Child State", "fehlt"), "fehlt"); // only the folder key is here
    LokalerOrdnerEinrichten();
    EXPECT_EQ(LokalerOrdner, dir.file("Lokal") + "/");
}

// The installation switches its options on in the program folder's file; a
// workstation's local file does not, and anything but a switch leaves them off.
TEST_F(Arbeitsplatz, InstallationOptionsComeFromTheProgramFoldersFile) {
    EXPECT_FALSE(InstallationsoptionLesen("DpdExportFreigabe"));
    // "1" and "True" switch an option on; "0" and a word such as "ja" leave it off.
    ini("[Installation]\r\nDpdExportFreigabe=1\r\nZeilenSpaltenVorgabeSonder=ja\r\n");
    EXPECT_TRUE(InstallationsoptionLesen("dpdexportfreigabe"));
    EXPECT_FALSE(InstallationsoptionLesen("ZeilenSpaltenVorgabeSonder"));
    ini("[Installation]\r\nZeilenSpaltenVorgabeSonder=True\r\nDpdExportFreigabe=0\r\n");
    EXPECT_TRUE(InstallationsoptionLesen("ZeilenSpaltenVorgabeSonder"));
    EXPECT_FALSE(InstallationsoptionLesen("DpdExportFreigabe"));
    QDir(dir.path()).mkdir("Lokal");
    LokalerOrdner = dir.file("Lokal") + "/";
    // The local file now says 1 while the program folder's file still says 0, and the 0 counts.
    EXPECT_TRUE(IniSchreiben("Installation", "DpdExportFreigabe", 1));
    EXPECT_FALSE(InstallationsoptionLesen("DpdExportFreigabe"));
}

TEST_F(Arbeitsplatz, AMissingFileGivesEveryDefault) {
    // No file has been written. The fonts stay at 10 points even for a screen height of 1200,
    // since the height matters only when a size key is present but empty or out of range.
    ArbeitsplatzOptionenLaden(1200);
    EXPECT_TRUE(KindFensterMaximiert);
    EXPECT_TRUE(PfeiltastenVerlassen);
    EXPECT_TRUE(IconFensterFixierenKomplett);
    EXPECT_TRUE(SummenZeilenSofortBerechnen);
    EXPECT_TRUE(SEPAVerwendenStattDTA);
    EXPECT_FALSE(LöschSperreAktiv);
    EXPECT_EQ(SuchlistenZeilen, 12);
    EXPECT_EQ(Grafikanzeige, 11);
    EXPECT_EQ(IconFensterToolbarTextanzeige, 4);
    EXPECT_EQ(SicherungsTage, 30);
    EXPECT_FALSE(ErweiterteSicherungAktiv);
    EXPECT_EQ(VideoleisteFarbeHintergrund, 16711680);
    EXPECT_EQ(VideoleisteFarbeText, 16777215);
    EXPECT_EQ(BildschirmSchrift.name, "Tahoma");
    EXPECT_EQ(BildschirmSchrift.punkte, 10);
    EXPECT_EQ(SymbolleistenSchrift.name, "Tahoma");
    EXPECT_EQ(SymbolleistenSchrift.punkte, 10);
    EXPECT_EQ(ReportOrdner, ProgrammOrdner);
    EXPECT_EQ(GlobalerOrdner, ProgrammOrdner);
    EXPECT_EQ(HistorieMaximum, 10);
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty());
}

TEST_F(Arbeitsplatz, AnAnsiFileWithUmlautKeysLoadsAndIsWrittenBack) {
    QDir(dir.path()).mkdir("Global");
    // The switches are spelled in several ways on purpose: True, -1, 1 and Wahr all have to count
    // as on.
    ini("[Window State]\r\n"
        "child state=0\r\n"
        "LöschSperre=True\r\n"
        "WVPrüfen=-1\r\n"
        "VariableFontGröße=1\r\n"
        "VerzögerungVideoleisten=250\r\n"
        "GeburtstagPrüfenProgStart=Wahr\r\n"
        "ReportdateiNichtÄnderbar=1\r\n"
        "ZeileninSuchlisten=20\r\n"
        "Grafikanzeige=kaputt\r\n"
        "EmailVorgabeProvider=SMTP\r\n"
        "Schriftart=DejaVu Sans\r\n"
        "Schriftpoint=9,75\r\n"
        "VerzeichnisZusatzdateienGlobal=" + dir.file("Global") + "\r\n"
        "VerzeichnisZusatzdateienReport=" + dir.file("fehlt") + "\r\n"
        "HistorieMaximalAnzahl=5\r\n"
        "HistorieDatei1=C:\\Daten\\Müller.MDB;01.02.2024\r\n"
        "HistorieDatei2=kaputt\r\n"
        "[Vorgangsmaske]\r\nSpaltenAufbau=2\r\n");
    // 3 differs from the default 11, so the check below can tell a value that was kept from one
    // that was reset.
    Grafikanzeige = 3;
    ArbeitsplatzOptionenLaden(800);
    EXPECT_FALSE(KindFensterMaximiert);
    EXPECT_TRUE(LöschSperreAktiv);
    EXPECT_TRUE(WVPrüfen);
    EXPECT_TRUE(VariableSchriftgröße);
    EXPECT_TRUE(GeburtstagPrüfenProgStart);
    EXPECT_TRUE(ReportdateiNichtÄnderbar);
    EXPECT_EQ(NavigatorVerzögerung, 250);
    EXPECT_EQ(SuchlistenZeilen, 20);
    EXPECT_EQ(Grafikanzeige, 3); // not convertible: left as it was
    EXPECT_EQ(EmailVorgabeProvider, "SMTP");
    EXPECT_EQ(BildschirmSchrift.name, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(BildschirmSchrift.punkte, 9.75);
    EXPECT_EQ(GlobalerOrdner, dir.file("Global") + "/");
    EXPECT_EQ(ReportOrdner, ProgrammOrdner);
    EXPECT_EQ(HistorieMaximum, 5);
    // Two entries although the maximum is 5. An entry is split at the ";" into path and date, and
    // the path after its last backslash. The broken second entry keeps its place with an empty
    // file name and is dropped on saving.
    ASSERT_EQ(ZuletztGeöffneteListe.size(), 2);
    EXPECT_EQ(ZuletztGeöffneteListe[0].datei, "Müller.MDB");
    EXPECT_EQ(ZuletztGeöffneteListe[0].ordner, "C:\\Daten\\");
    EXPECT_EQ(ZuletztGeöffneteListe[0].datum, "01.02.2024");
    EXPECT_EQ(ZuletztGeöffneteListe[1].datei, "");

    LöschSperreAktiv = false;
    VorgangSperreAktiv = true;
    ReportdateiNichtÄnderbar = false; // the options dialog's lock of report files keeps its change
    BildschirmSchrift.punkte = 11.5;
    // The first value is the window state, the fifth the width and the last the status line. The
    // state 0 lets the width be written.
    ArbeitsplatzOptionenSpeichern({0, 100, 200, 6000, 9000.5, false}, "C:\\Daten\\Müller.MDB");
    const QString text = iniText();
    // Some switches are saved as True or False and others as 1 or 0, so the spelling is checked
    // key by key. SpaltenAufbau belongs to another section and must survive the save.
    for (const char* zeile : {"LöschSperre=False", "VorgangSperre=1", "Child State=0", "Schriftpoint=11,5",
                              "Width=9000,5", "State=0", "Statuszeile=False", "MDB-Datei=C:\\Daten\\Müller.MDB",
                              "HistorieDatei1=C:\\Daten\\Müller.MDB;01.02.2024", "SpaltenAufbau=2",
                              "ReportdateiNichtÄnderbar=0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(zeile), Qt::CaseInsensitive)) << zeile;
    EXPECT_FALSE(text.contains("HistorieDatei2=kaputt"));
    EXPECT_TRUE(dir.read("ZARFIN.INI").contains("L\xF6schSperre")); // still code page 1252

    ArbeitsplatzOptionenSpeichern({2, 1, 1, 1, 1, true}, "");
    EXPECT_EQ(IniLesen("Window State", "Width", ""), "9000,5"); // not written while maximised
    EXPECT_EQ(IniLesen("Window State", "State", ""), "2");
}

TEST_F(Arbeitsplatz, FontSizesFallBackToTheScreenDefault) {
    // One row: the file's lines, the screen height, and the sizes expected for screen and toolbar
    // font.
    struct Fall { QString zeilen; int höhe; double bildschirm, symbolleiste; };
    // An empty or unusable screen size falls back by height: 12 at 1200, 13 at 1600, 10 at 1079.
    // The toolbar then takes 0.9 of that, so 10.8 at 1200. For the screen font 2 and 31 are
    // refused and 30 is kept; for the toolbar 21 is refused while 4 and 20 are kept. A missing key
    // gives 10 at any of these heights.
    const Fall fälle[] = {
        {"Schriftpoint=\r\nSymbolleistenSchriftpoint=\r\n", 1200, 12, 0.9 * 12},
        {"Schriftpoint=\r\nSymbolleistenSchriftpoint=\r\n", 1600, 13, 0.9 * 13},
        {"Schriftpoint=\r\n", 1079, 10, 10},
        {"Schriftpoint=2\r\nSymbolleistenSchriftpoint=21\r\n", 1200, 12, 0.9 * 12},
        {"Schriftpoint=31\r\nSymbolleistenSchriftpoint=20\r\n", 1200, 12, 20},
        {"Schriftpoint=30\r\nSymbolleistenSchriftpoint=4\r\n", 1200, 30, 4},
        {"", 1600, 10, 10},
    };
    for (const Fall& f : fälle) {
        ini("[Window State]\r\n" + f.zeilen);
        ArbeitsplatzOptionenLaden(f.höhe);
        EXPECT_DOUBLE_EQ(BildschirmSchrift.punkte, f.bildschirm) << f.zeilen.toStdString() << f.höhe;
        EXPECT_DOUBLE_EQ(SymbolleistenSchrift.punkte, f.symbolleiste) << f.zeilen.toStdString() << f.höhe;
    }
}

TEST_F(Arbeitsplatz, TheRecentListSavesWhatItLoadedAndClearsStaleKeys) {
    QString zeilen = "[Window State]\r\nHistorieMaximalAnzahl=150\r\n";
    // arg() fills both places marked %1, so n = 7 gives HistorieDatei7 with the file D7.MDB.
    for (int n = 1; n <= 99; ++n) zeilen += QString("HistorieDatei%1=C:\\F\\D%1.MDB;01.01.2024\r\n").arg(n);
    ini(zeilen);
    ArbeitsplatzOptionenLaden(1080);
    // The 150 in the file is cut to 99, the highest entry number written here.
    EXPECT_EQ(HistorieMaximum, 99);
    ASSERT_EQ(ZuletztGeöffneteListe.size(), 99);
    EXPECT_EQ(ZuletztGeöffneteListe[98].datei, "D99.MDB");

    // The file still holds 99 entries. Saving three has to remove the keys 4 to 99, otherwise the
    // next load would bring the old entries back.
    ZuletztGeöffneteListe.resize(3);
    ArbeitsplatzOptionenSpeichern({}, "");
    EXPECT_EQ(IniLesen("Window State", "HistorieDatei3", ""), "C:\\F\\D3.MDB;01.01.2024");
    EXPECT_EQ(IniLesen("Window State", "HistorieDatei4", "fehlt"), "fehlt");
    EXPECT_EQ(IniLesen("Window State", "HistorieDatei99", "fehlt"), "fehlt");
    ArbeitsplatzOptionenLaden(1080);
    EXPECT_EQ(ZuletztGeöffneteListe.size(), 3);

    // A negative maximum counts as 0, and the entry in the file is then not loaded.
    ini("[Window State]\r\nHistorieMaximalAnzahl=-4\r\nHistorieDatei1=C:\\A.MDB;1\r\n");
    ArbeitsplatzOptionenLaden(1080);
    EXPECT_EQ(HistorieMaximum, 0);
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty());
}

TEST_F(Arbeitsplatz, OpeningADatabaseMovesItToTheTop) {
    const QString heute = KurzesDatum(QDate::currentDate());
    HistorieMaximum = 3;
    ZuletztGeöffneteListe = {{"A.MDB", "C:\\F\\", "1"}, {"B.MDB", "C:\\F\\", "2"}, {"C.MDB", "C:\\F\\", "3"}};
    // The path matches its entry without regard to case. The entry moves to the top with its old
    // spelling and today's date, and nothing is added twice: C, A, B.
    ZuletztGeöffneteAktualisieren("c:\\f\\c.mdb");
    ASSERT_EQ(ZuletztGeöffneteListe.size(), 3);
    EXPECT_EQ(ZuletztGeöffneteListe[0].datei, "C.MDB");
    EXPECT_EQ(ZuletztGeöffneteListe[0].datum, heute);
    EXPECT_EQ(ZuletztGeöffneteListe[1].datei, "A.MDB");
    EXPECT_EQ(ZuletztGeöffneteListe[2].datei, "B.MDB");

    // A fourth database with a maximum of 3 pushes out the last one, B, leaving NEU, C, A. Paths
    // with forward slashes are split as well.
    ZuletztGeöffneteAktualisieren("/srv/firma/NEU.MDB");
    ASSERT_EQ(ZuletztGeöffneteListe.size(), 3);
    EXPECT_EQ(ZuletztGeöffneteListe[0].ordner, "/srv/firma/");
    EXPECT_EQ(ZuletztGeöffneteListe[0].datei, "NEU.MDB");
    EXPECT_EQ(ZuletztGeöffneteListe[2].datei, "A.MDB");

    // With a maximum of 0 the list stays empty even when a database is opened.
    HistorieMaximum = 0;
    ZuletztGeöffneteListe.clear();
    ZuletztGeöffneteAktualisieren("C:\\X.MDB");
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty());
}
