/*
 * Tests the search for company databases from the parts up to the window: building and matching
 * the file mask, sorting the hits, converting file times, checking a file's tables, and walking
 * the folders. The window tests then run that walk through the buttons and check the hit list, the
 * title and the switch to another database. The folder fixture copies one template database into a
 * fresh tree for each test. The walk runs within the click and lets events through, so a test
 * posts a key or sets a timer before it clicks.
 */
#include "shell/windows/DateiSuche.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Vorlage.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "shell/DateiSuche.h"
#include "shell/windows/Historie.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

// Records the folders the walk reports; stops it at the first check when asked to.
struct Meldungen : Fortschritt {
    QStringList ordner;
    bool stopp = false;
    void melden(const QString& text) override { ordner << text; }
    bool abbruchGewünscht() override { return stopp; }
};

// The names in their present row order, so a comparison checks the sorting along with the content.
QStringList namen(const grid::DatenArray& treffer) {
    QStringList liste;
    for (qint64 z = 0; z < treffer.Count(1); ++z) liste << treffer.Value(z, SpalteDatenbank).toString();
    return liste;
}

TEST(DateiSucheMaske, FourFormsFromOptionAndSearchText) {
    EXPECT_EQ(DateimaskeBilden(true, ""), "ZARFIN*.MDB");
    // A search text is set between stars, while an empty one adds none: "alt" gives
    // ZARFIN*alt*.MDB, and no text gives ZARFIN*.MDB. The text is not escaped, so the "#" in 20#3
    // keeps its meaning as a wildcard.
    EXPECT_EQ(DateimaskeBilden(true, "alt"), "ZARFIN*alt*.MDB");
    EXPECT_EQ(DateimaskeBilden(false, ""), "*.MDB");
    EXPECT_EQ(DateimaskeBilden(false, "20#3"), "*20#3*.MDB");
}

TEST(DateiSucheMaske, NamesMatchWithoutRegardToCase) {
    struct Fall {
        const char* maske;
        const char* name;
        bool passt;
    };
    // "#" stands for one digit, so *20#3* takes Kopie2023 (the 2 before the 3) but not Kopie20x3.
    // "?" needs exactly one character, which is why ".mdb" fails. "[!ab]" excludes in either case:
    // in "ax.mdb" the character before the x is an a, so it does not match, while "cx.mdb" does.
    const Fall fälle[] = {
        {"ZARFIN*.MDB", "zarfin_alt.mdb", true},
        {"ZARFIN*.MDB", "ZARFIN.MDB", true},
        {"ZARFIN*.MDB", "Firma.MDB", false},
        {"*.MDB", "ZARFIN.MDB.bak", false},
        {"*2023*.MDB", "2023.mdb", true},
        {"*20#3*.MDB", "Kopie2023.MDB", true},
        {"*20#3*.MDB", "Kopie20x3.MDB", false},
        {"?.MDB", "a.mdb", true},
        {"?.MDB", ".mdb", false},
        {"*[xb]*.MDB", "ABC.mdb", true},
        {"*[!ab]X.MDB", "ax.mdb", false},
        {"*[!ab]X.MDB", "cx.mdb", true},
        {"[a-c]*.MDB", "B1.mdb", true},
        {"[a-c]*.MDB", "d1.mdb", false},
        {"*[*.MDB", "a[b.mdb", true}, // a "[" without "]" is a plain character
        {"*a*b.MDB", "aXaYb.MDB", true},
        {"ÄRGER*.MDB", "ärger.mdb", true},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(DateinamePasst(QString::fromUtf8(f.name), QString::fromUtf8(f.maske)), f.passt)
            << f.maske << " / " << f.name;
}

TEST(DateiSucheSortierung, TheSameHeadingFlipsAnotherKeepsTheOrder) {
    grid::DatenArray treffer;
    TrefferlisteLeeren(treffer);
    const QList<std::pair<QString, int>> zeilen = {{"b.MDB", 2}, {"A.MDB", 3}, {"c.MDB", 1}};
    for (const auto& [name, tag] : zeilen) {
        // One past the last row, so each entry is appended; in an empty list this is the first
        // row.
        const qint64 z = treffer.UpperBound(1) + 1;
        treffer.InsertRows(z);
        treffer.setValue(z, SpalteDatenbank, name);
        treffer.setValue(z, SpalteGeändert, QDateTime(QDate(2024, 1, tag), QTime(12, 0), QTimeZone::utc()));
    }
    // The first sort names the column already sorted, so it turns to descending: c, b, A. The
    // change column is new and keeps descending: days 3, 2, 1 give A, b, c. The same column again
    // turns back to ascending: c, b, A, with Sortierfolge at 0.
    TrefferSortierung s; // as after a search: column 0 ascending
    TrefferSortieren(treffer, SpalteDatenbank, s);
    EXPECT_EQ(namen(treffer), (QStringList{"c.MDB", "b.MDB", "A.MDB"}));
    TrefferSortieren(treffer, SpalteGeändert, s);
    EXPECT_EQ(namen(treffer), (QStringList{"A.MDB", "b.MDB", "c.MDB"}));
    TrefferSortieren(treffer, SpalteGeändert, s);
    EXPECT_EQ(namen(treffer), (QStringList{"c.MDB", "b.MDB", "A.MDB"}));
    EXPECT_EQ(s.Sortierfolge, 0);
}

TEST(DateiSucheDatum, FileTimeKeepsItsUtcFieldsToTheSecond) {
    // A fixed offset of 7200 seconds, because 2:30 on this day does not exist in Berlin's local
    // time, where the clock jumps from 2 to 3. In UTC the time is 0:30:15.789, and the
    // milliseconds are dropped.
    const QDateTime berlin(QDate(2024, 3, 31), QTime(2, 30, 15, 789), QTimeZone(7200));
    const QDateTime d = DateizeitInDatum(berlin);
    EXPECT_EQ(d.date(), QDate(2024, 3, 31));
    EXPECT_EQ(d.time(), QTime(0, 30, 15));
}

// A volume with company databases, look-alikes and a link back to its top.
class DateiSucheOrdner : public ::testing::Test {
protected:
    // The template is written once for all tests of the class; each test works on copies of it.
    static void SetUpTestSuite() {
        vorlagen = new test::TempDir;
        vorlage = vorlagen->file("ZARF.MDB");
        database::VorlageSchreiben(vorlage);
    }
    static void TearDownTestSuite() {
        delete vorlagen;
        vorlagen = nullptr;
    }

    void SetUp() override {
        LokalerOrdner = einstellungen.path() + "/";
        QDir(wurzel.path()).mkpath("Daten/leer");
        firma("ZARFIN.MDB");
        firma("Daten/zarfin_alt.mdb");
        firma("Daten/Firma2023.MDB");
        firma("Daten/2023.mdb");
        firma("Daten/Kopie2023.MDB");
        // Six of the seven tables that the check asks for; "Mengenpreise" is the one left out.
        tabellen("Daten/ZARFIN_ohne.MDB",
                 {"Kunden", "Artikel", "Vorgang", "Vorgangszeilen", "Rechnungsbuch", "Preisgruppen"});
        wurzel.write("Daten/ZARFIN_text.MDB", "kein Datenbankinhalt");
        // Followed, this link would lead the walk back to the top again and again.
        QFile::link(wurzel.path(), wurzel.file("Daten/schleife"));
    }
    void TearDown() override {
        // The open database is global and lies in the test's temporary folder, so it is closed
        // before that folder is removed with the fixture.
        if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    }

    void firma(const QString& name) { ASSERT_TRUE(QFile::copy(vorlage, wurzel.file(name))); }
    // One database at the top and one in each of two folders: a stop after the
    // first entry leaves one hit, whatever order the entries come in.
    static void dreiOrdner(const test::TempDir& dir) {
        QDir(dir.path()).mkpath("a");
        QDir(dir.path()).mkpath("b");
        for (const char* name : {"ZARFIN_R.MDB", "a/ZARFIN_A.MDB", "b/ZARFIN_B.MDB"})
            ASSERT_TRUE(QFile::copy(vorlage, dir.file(name)));
    }
    // A database holding just these tables, one field each.
    void tabellen(const QString& name, const QStringList& namen) {
        jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(wurzel.file(name));
        for (const QString& tabelle : namen) {
            jet::TableDef t = db.CreateTableDef(tabelle);
            t.Fields().Append(t.CreateField("Nr", jet::dbLong, 0));
            db.TableDefs().Append(t);
        }
        db.Close();
    }
    // Ends with a slash, in the form in which the hit list keeps its folders; without an argument
    // it gives the top folder.
    QString ordner(const QString& teil = {}) const { return wurzel.path() + "/" + teil; }

    static test::TempDir* vorlagen;
    static QString vorlage;
    test::TempDir wurzel, einstellungen;
    test::ScriptedDialogsScope d;
};
test::TempDir* DateiSucheOrdner::vorlagen = nullptr;
QString DateiSucheOrdner::vorlage;

TEST_F(DateiSucheOrdner, OnlyFilesWithAllSevenTablesCount) {
    EXPECT_TRUE(FirmendatenbankPrüfen("ZARFIN.MDB", wurzel.path()));
    EXPECT_FALSE(FirmendatenbankPrüfen("ZARFIN_ohne.MDB", ordner("Daten")));
    EXPECT_FALSE(FirmendatenbankPrüfen("ZARFIN_text.MDB", ordner("Daten")));
    EXPECT_FALSE(FirmendatenbankPrüfen("fehlt.MDB", ordner("Daten")));

    // Another program's database file is only looked at, never written.
    sqlite3* fremd = nullptr;
    // Made with SQLite directly instead of the engine, so the file holds nothing but this one
    // table. Comparing its bytes before and after shows whether the check changed anything.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(wurzel.file("Fremd.MDB")).constData(), &fremd), SQLITE_OK);
    sqlite3_exec(fremd, "CREATE TABLE Kunden (Nr INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(fremd);
    const QByteArray vorher = wurzel.read("Fremd.MDB");
    EXPECT_FALSE(FirmendatenbankPrüfen("Fremd.MDB", ordner()));
    EXPECT_EQ(wurzel.read("Fremd.MDB"), vorher);

    // Letter case of the table names does not matter.
    tabellen("klein.MDB",
             {"KUNDEN", "artikel", "Vorgang", "VORGANGSZEILEN", "rechnungsbuch", "Preisgruppen", "MENGENPREISE"});
    EXPECT_TRUE(FirmendatenbankPrüfen("klein.MDB", ordner()));
}

TEST_F(DateiSucheOrdner, TheWalkFindsEachDatabaseOnceAndSkipsLinkedFolders) {
    grid::DatenArray treffer;
    TrefferlisteLeeren(treffer);
    Meldungen fortschritt;
    // Seven files fit the mask, but ZARFIN_ohne lacks a table and ZARFIN_text is no database,
    // which leaves 5.
    EXPECT_EQ(DateienSuchen(wurzel.path(), "*.MDB", treffer, fortschritt), 5);
    // The order of folder entries depends on the file system, so the list is sorted before names
    // and rows are compared. Afterwards row 3 is ZARFIN.MDB from the top and row 4 is
    // zarfin_alt.mdb from Daten.
    treffer.Sort(SpalteDatenbank);
    EXPECT_EQ(namen(treffer),
              (QStringList{"2023.mdb", "Firma2023.MDB", "Kopie2023.MDB", "ZARFIN.MDB", "zarfin_alt.mdb"}));
    EXPECT_EQ(treffer.Value(3, SpalteOrdner).toString(), ordner());
    EXPECT_EQ(treffer.Value(4, SpalteOrdner).toString(), ordner("Daten/"));
    // Each folder is reported once, when the walk enters it.
    EXPECT_EQ(fortschritt.ordner.count(ordner()), 1);
    EXPECT_EQ(fortschritt.ordner.count(ordner("Daten/")), 1);
    EXPECT_EQ(fortschritt.ordner.filter("schleife").size(), 0);
}

TEST_F(DateiSucheOrdner, AStopEndsEveryLevelAfterTheEntryItIsOn) {
    test::TempDir klein;
    dreiOrdner(klein);
    grid::DatenArray treffer;
    TrefferlisteLeeren(treffer);
    Meldungen fortschritt;
    // Whichever entry comes first, one hit remains: the database at the top, or the one in the
    // first folder, after which the level above has to stop too.
    fortschritt.stopp = true;
    EXPECT_EQ(DateienSuchen(klein.path(), "ZARFIN*.MDB", treffer, fortschritt), 1);
    EXPECT_EQ(treffer.Count(1), 1);
}

class DateiSucheFenster : public DateiSucheOrdner {
protected:
    // The files have to exist before the database is opened, and the window is created last, on
    // the open database.
    void SetUp() override {
        DateiSucheOrdner::SetUp();
        KernDiensteEinrichten();
        HistorieMaximum = 10;
        DatenbankPfad = wurzel.file("ZARFIN.MDB");
        // Opened without the login, so the list of recent databases stays empty; later tests take
        // an entry there as proof of an opening with the login.
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen());
        fenster = std::make_unique<DateiSuche>();
        // The 1 selects the second drive, counted from 0, so searches start in the test's folder
        // and not at the root of the system.
        fenster->LaufwerkeSetzen({{"/", "/ [System]"}, {wurzel.path(), "Testlaufwerk [DATEN]"}}, 1);
        // An empty ergebnis means that the window has not finished; otherwise it holds the
        // dialog's result.
        QObject::connect(fenster.get(), &QDialog::finished, [this](int r) { ergebnis = r; });
    }
    void TearDown() override {
        // The window goes first, while the database it was opened on is still there.
        fenster.reset();
        DateiSucheOrdner::TearDown();
    }
    void suchen(bool nurZarfin, const QString& text) {
        fenster->Option1[nurZarfin ? 0 : 1]->setChecked(true);
        fenster->SuchtextDateiname->setText(text);
        // Button 1 runs the whole search before it returns, so the hits can be read right after
        // this call.
        fenster->commask_Click(1);
    }
    QString titel() const { return fenster->TDBGrid1->columnSet().caption; }

    std::unique_ptr<DateiSuche> fenster;
    std::optional<int> ergebnis;
};

TEST_F(DateiSucheFenster, SearchesListHitsSortedByNameWithTheirCount) {
    struct Fall {
        bool nurZarfin;
        const char* text;
        QStringList treffer;
    };
    const Fall fälle[] = {
        {true, "", {"ZARFIN.MDB", "zarfin_alt.mdb"}},
        {false, "2023", {"2023.mdb", "Firma2023.MDB", "Kopie2023.MDB"}},
        {false, "pie20#3", {"Kopie2023.MDB"}},
        {false, "xyz", {}},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.text);
        suchen(f.nurZarfin, f.text);
        EXPECT_EQ(namen(fenster->Trefferliste()), f.treffer);
        EXPECT_EQ(titel(), QString::number(f.treffer.size()) + " gefundene Datenbanken in Testlaufwerk [DATEN]");
        // Button 3 switches to the selected hit, so it has to be off when there is none.
        EXPECT_EQ(fenster->commask[3]->isEnabled(), !f.treffer.isEmpty());
        EXPECT_FALSE(fenster->SucheLäuft());
    }
    EXPECT_FALSE(ergebnis);
}

TEST_F(DateiSucheFenster, TheChangeColumnShowsTheUtcWriteTimeToTheSecond) {
    QFile datei(wurzel.file("ZARFIN.MDB"));
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    // Close to midnight and with 700 milliseconds: a conversion to a local time east of UTC would
    // show the next day, and rounding would show second 59 instead of 58.
    const QDateTime geschrieben(QDate(2023, 7, 1), QTime(23, 59, 58, 700), QTimeZone::utc());
    ASSERT_TRUE(datei.setFileTime(geschrieben, QFileDevice::FileModificationTime));
    datei.close();
    suchen(true, "");
    const QDateTime gezeigt = fenster->Trefferliste().Value(0, SpalteGeändert).toDateTime();
    EXPECT_EQ(gezeigt.date(), QDate(2023, 7, 1));
    EXPECT_EQ(gezeigt.time(), QTime(23, 59, 58));
}

TEST_F(DateiSucheFenster, AnyKeyStopsTheSearchAndIsSwallowed) {
    test::TempDir klein;
    dreiOrdner(klein);
    fenster->LaufwerkeSetzen({{klein.path(), "Klein"}});
    // Posted before the click, the key waits in the queue until the search lets events through. It
    // then stops the walk after one hit, and the empty text field shows that the x was not typed.
    QCoreApplication::postEvent(fenster->SuchtextDateiname, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    fenster->commask_Click(1);
    EXPECT_EQ(fenster->Trefferliste().Count(1), 1);
    EXPECT_EQ(titel(), "1 gefundene Datenbanken in Klein");
    EXPECT_TRUE(fenster->SuchtextDateiname->text().isEmpty());
    // A stopped search keeps its hit, and the window can still switch to it.
    EXPECT_TRUE(fenster->commask[3]->isEnabled());
    EXPECT_FALSE(ergebnis);
}

TEST_F(DateiSucheFenster, ClosingDuringASearchStopsTheWalkBeforeTheWindowGoes) {
    test::TempDir klein;
    dreiOrdner(klein);
    fenster->LaufwerkeSetzen({{klein.path(), "Klein"}});
    // Runs in the middle of the search. The reject asks the walk to stop but must not finish the
    // window yet, because the walk is still using it; the result arrives once the walk has ended.
    QTimer::singleShot(0, [this] {
        fenster->reject();
        EXPECT_FALSE(ergebnis) << "the window stays while the walk is on";
    });
    fenster->commask_Click(1);
    EXPECT_EQ(fenster->Trefferliste().Count(1), 1);
    EXPECT_FALSE(fenster->SucheLäuft());
    EXPECT_EQ(ergebnis, QDialog::Rejected);
}

TEST_F(DateiSucheFenster, ActivatingAHitAsksThenSwitchesWithTheLogin) {
    suchen(true, "");
    // Row 1 is zarfin_alt.mdb, as the hits are sorted by name and ZARFIN.MDB comes first.
    fenster->TDBGrid1->setCurrentRow(1);
    d->answer(Answer::No);
    fenster->commask_Click(3);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie den folgenden Wechsel vornehmen:\r\n\r\nDatenbank: zarfin_alt.mdb\r\n"
                                  "im Datenlaufwerk/-verzeichnis: " + ordner("Daten/") +
                                      "\r\n\r\nAktion jetzt durchführen?");
    // After No, both the open database and the window stay as they were.
    EXPECT_EQ(DatenbankPfad, wurzel.file("ZARFIN.MDB"));
    EXPECT_FALSE(ergebnis);

    d->answer(Answer::Yes);
    fenster->commask_Click(3);
    EXPECT_EQ(DatenbankPfad, ordner("Daten/") + "zarfin_alt.mdb");
    EXPECT_EQ(HauptDatenbank.Name(), DatenbankPfad);
    ASSERT_FALSE(ZuletztGeöffneteListe.isEmpty()); // only an opening with the login records it
    EXPECT_EQ(ZuletztGeöffneteListe.front().datei, "zarfin_alt.mdb");
    EXPECT_EQ(ergebnis, QDialog::Accepted);
}

TEST_F(DateiSucheFenster, TheFileDialogClosesOnTheOpenDatabaseAndSwitchesToAnother) {
    // An empty answer stands for a cancelled file dialog, after which the window stays open.
    d->answerText(std::nullopt);
    fenster->commask_Click(2);
    EXPECT_EQ(d->shown().back().title, "Zarfin-Datenbank öffnen");
    EXPECT_FALSE(ergebnis);

    // Written in small letters, unlike the real file name: the comparison with the open database
    // ignores case, so the window closes without opening anything.
    d->answerText(wurzel.path() + "/zarfin.mdb");
    fenster->commask_Click(2);
    EXPECT_EQ(ergebnis, QDialog::Rejected);
    EXPECT_EQ(DatenbankPfad, wurzel.file("ZARFIN.MDB"));
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty()) << "the open database is not reopened";

    // Cleared so that the next result cannot be mistaken for the one just checked.
    ergebnis.reset();
    d->answerText(wurzel.file("Daten/Firma2023.MDB"));
    fenster->commask_Click(2);
    EXPECT_EQ(DatenbankPfad, wurzel.file("Daten/Firma2023.MDB"));
    EXPECT_EQ(HauptDatenbank.Name(), DatenbankPfad);
    EXPECT_EQ(ergebnis, QDialog::Accepted);
}

TEST_F(DateiSucheFenster, ARecentEntryWhoseFileIsGoneIsReported) {
    // The file of the first entry does not exist, while the second points to a copy made in SetUp.
    ZuletztGeöffneteListe = {{"weg.MDB", ordner(), "01.03.2024 10:00:00"},
                             {"Firma2023.MDB", ordner("Daten/"), "02.03.2024 10:00:00"}};
    auto wähle = [](int zeile) {
        // The history window is modal and blocks the click on button 4, so the choice is scheduled
        // first and made inside its event loop. The row is captured by value, as the timer fires
        // after this lambda has returned.
        QTimer::singleShot(0, [zeile] {
            auto* historie = qobject_cast<Historie*>(QApplication::activeModalWidget());
            ASSERT_NE(historie, nullptr);
            historie->Liste->setCurrentRow(zeile);
            historie->Aktivieren->click();
        });
    };
    wähle(0);
    fenster->commask_Click(4);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Die Zarfin-Datenbank aus der Historie ist leider nicht vorhanden!");
    EXPECT_EQ(DatenbankPfad, wurzel.file("ZARFIN.MDB"));
    // The missing file is only reported; database and window stay, so another entry can be chosen.
    EXPECT_FALSE(ergebnis);

    wähle(1);
    fenster->commask_Click(4);
    EXPECT_EQ(DatenbankPfad, wurzel.file("Daten/Firma2023.MDB"));
    EXPECT_EQ(ergebnis, QDialog::Accepted);
}

} // namespace
