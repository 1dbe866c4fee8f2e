/*
 * Runs the program start inside the test process, with a temporary folder as program folder, and
 * checks the globals, dialogs and files it leaves. A test may prepare INI entries or databases,
 * calls starten() with a command line, and ends the run with beenden(). The INI and the menu
 * layout are compared after that, since closing the main window is what saves them. Tests that
 * write the INI before a start set LokalerOrdner themselves.
 */
#include "shell/windows/Programmstart.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankDienste.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "shell/Instanzsperre.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "support/Einstellungsdatei.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class Programmstart : public ::testing::Test {
protected:
    void SetUp() override {
        // ZARF.MDB is the template: a start without a named or remembered database turns it into
        // ZARFIN.MDB.
        database::VorlageSchreiben(dir.file("ZARF.MDB"));
        QDir(dir.path()).mkdir("Grafik");
        // No real image, yet the start raises no message: the file has to exist, not to be
        // readable as an icon.
        dir.write("Grafik/Fehler.ico", "ico");
        // One flat colour, so a single pixel is enough to recognise the icon.
        dir.write("Grafik/Zarfin.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                                       R"(<rect width="16" height="16" fill="#1f5fa8"/></svg>)");
        KernDiensteEinrichten();
    }
    // The window goes first because closing it also closes the database; the second check covers a
    // database still open without a window.
    void TearDown() override {
        if (haupt) beenden();
        if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    }

    // Gives null when the start ends early; the window is kept in haupt so that TearDown can close
    // it if a test does not.
    MDIForm1* starten(const QString& befehlszeile = {}) {
        haupt = ProgrammStarten(befehlszeile, dir.path());
        return haupt;
    }
    void beenden() {
        haupt->close();
        // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
        // hand. Without this the window would still exist at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(haupt.isNull()) << "the main window deletes itself when closed";
    }
    // The default "<fehlt>" tells a missing key from one that is present but empty.
    QString ini(const QString& schlüssel) { return IniLesen("Window State", schlüssel, "<fehlt>"); }

    test::TempDir dir;
    test::ScriptedDialogsScope d;
    // A QPointer turns null when its object is deleted, which beenden() relies on to see that the
    // window is gone.
    QPointer<MDIForm1> haupt;
};

} // namespace

TEST_F(Programmstart, AFirstStartMakesTheDefaultDatabaseAndExitWritesTheWorkstationFiles) {
    ASSERT_NE(starten(), nullptr);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(DatenbankPfad, dir.file("ZARFIN.MDB"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(haupt->windowTitle(), "Zarfin 19");
    // The program's icon, not the toolkit's.
    EXPECT_EQ(haupt->windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor("#1f5fa8"));
    EXPECT_EQ(haupt->Hilfe(), "Bereit");
    EXPECT_EQ(StartDatum, QDate::currentDate());

    beenden();
    EXPECT_FALSE(HauptDatenbank.isOpen());
    EXPECT_EQ(ini("MDB-Datei"), dir.file("ZARFIN.MDB"));
    // The entry is the path, a semicolon and further text that is not compared.
    EXPECT_TRUE(ini("HistorieDatei1").startsWith(dir.file("ZARFIN.MDB") + ";"));
    EXPECT_NE(ini("VariableFontGröße"), "<fehlt>");
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.chg")));
    // Read from the file after the run has closed it, so the value is known to be stored.
    EXPECT_EQ(test::EinstellungImDatei(dir.file("ZARFIN.MDB"), "VersionsInfo"), "1902");
}

TEST_F(Programmstart, AnMdbSwitchOpensThatFileAndCopiesNoTemplate) {
    // The copy has its own name, so a ZARFIN.MDB in the folder could come from nothing but the
    // template.
    ASSERT_TRUE(QFile::copy(dir.file("ZARF.MDB"), dir.file("FIRMA.MDB")));
    ASSERT_NE(starten("/MDB:" + dir.file("FIRMA.MDB") + " /NOMULTI"), nullptr);
    EXPECT_EQ(DatenbankPfad, dir.file("FIRMA.MDB"));
    EXPECT_TRUE(ExklusivÖffnen);
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.MDB")));
    beenden();
    // A file given by switch is also remembered for the next start.
    EXPECT_EQ(ini("MDB-Datei"), dir.file("FIRMA.MDB"));
}

TEST_F(Programmstart, ADatabasePathOutsideCodePage1252SurvivesARestart) {
    // Letters such as Ł, ź and Ć do not exist in code page 1252, so a path stored in it would come
    // back altered and the file would not be found.
    const QString pfad = dir.file(QString::fromUtf8("Łódź Firma/Kraków Ćma.MDB"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8("Łódź Firma")));
    ASSERT_TRUE(QFile::copy(dir.file("ZARF.MDB"), pfad));
    ASSERT_NE(starten("/MDB:" + pfad), nullptr);
    beenden();

    // Both starts share one process. Clearing the global makes sure the second one gets the path
    // from the INI and not from the first run.
    DatenbankPfad.clear();
    ASSERT_NE(starten(), nullptr);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(DatenbankPfad, pfad);
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

TEST_F(Programmstart, ADueUpdateCheckIsOfferedAfterTheOpeningAndTheStartGoesOn) {
    LokalerOrdner = dir.path() + "/";
    IniSchreiben("WebUpdate", "AutoPrüfung", "7");
    // Years back, so the check is due on whatever day the test runs.
    IniSchreiben("WebUpdate", "Zuletztgeprüftam", "01.01.2020");
    // Yes leads to a second message, that no update source is set up; neither that nor the
    // question stops the start.
    d->answer(dialogs::Answer::Yes);
    ASSERT_NE(starten(), nullptr);
    ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die automatische Update-Prüfung ist eingeschaltet"));
    EXPECT_TRUE(d->showed("keine Update-Quelle eingerichtet"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(haupt->isVisible());
}

TEST_F(Programmstart, AMissingRememberedDatabaseIsAskedAbout) {
    LokalerOrdner = dir.path() + "/";
    IniSchreiben("Window State", "MDB-Datei", dir.file("WEG.MDB"));
    // Taken after the entry is written, so the comparison shows that a cancelled start leaves the
    // INI byte for byte as it was.
    const QByteArray vorher = dir.read("ZARFIN.INI");

    d->answer(dialogs::Answer::Cancel);
    EXPECT_EQ(starten(), nullptr);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed(dir.file("WEG.MDB")));
    EXPECT_TRUE(d->showed(dir.file("ZARFIN.MDB")));
    EXPECT_TRUE(StartAbgebrochen);
    EXPECT_EQ(dir.read("ZARFIN.INI"), vorher);
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.MDB")));

    // The INI still names WEG.MDB, so the same question comes again. Ok takes the default database
    // and StartAbgebrochen is false again.
    d->answer(dialogs::Answer::Ok);
    ASSERT_NE(starten(), nullptr);
    EXPECT_EQ(DatenbankPfad, dir.file("ZARFIN.MDB"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(StartAbgebrochen);
}

TEST_F(Programmstart, MenuSwitchesKeepTheLayoutFiles) {
    // A first run saves a changed caption; NOSPEICHERNMENU reads it but does not save;
    // NOMENU neither reads nor saves.
    ASSERT_NE(starten(), nullptr);
    haupt->ActiveBar21.band("miDatei")->tool("miEnde")->caption = "Schluss";
    beenden();
    const QByteArray layout = dir.read("ZarfinMenu.cb2");
    const QByteArray änderungen = dir.read("ZarfinMenu.chg");

    ASSERT_NE(starten("/NOSPEICHERNMENU"), nullptr);
    EXPECT_EQ(haupt->ActiveBar21.band("miDatei")->tool("miEnde")->caption, "Schluss");
    // A second change gives the run something to save. Without it the files would stay the same
    // even if the switch were ignored.
    haupt->ActiveBar21.band("miDatei")->tool("miEnde")->caption = "Aus";
    beenden();
    EXPECT_EQ(dir.read("ZarfinMenu.cb2"), layout);
    EXPECT_EQ(dir.read("ZarfinMenu.chg"), änderungen);

    // The switch is understood without a slash too. The files still say "Schluss", so a different
    // caption shows that they were not read.
    ASSERT_NE(starten("NOMENU"), nullptr);
    EXPECT_NE(haupt->ActiveBar21.band("miDatei")->tool("miEnde")->caption, "Schluss");
    beenden();
    EXPECT_EQ(dir.read("ZarfinMenu.cb2"), layout);
    EXPECT_EQ(dir.read("ZarfinMenu.chg"), änderungen);
}

// A menu layout file that cannot be written at the end of a run (a folder
// stands at its name) is named in a message, as the workstation's INI is, with
// the folder as the reason.
TEST_F(Programmstart, AMenuLayoutThatCannotBeSavedIsNamed) {
    // Opening a folder for writing fails whatever rights the test runs with, which removing write
    // permission would not ensure.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ZarfinMenu.cb2"));
    ASSERT_NE(starten(), nullptr);
    beenden();
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join(" | ").toStdString();
    const QString text = d->shown()[0].text;
    // The words inside the inner brackets are left open; the last condition rules out write
    // protection as the stated reason.
    EXPECT_TRUE(text.startsWith("Die Menüeinstellungen dieses Arbeitsplatzes konnten nicht gespeichert werden, da die "
                                "Datei\r\r" + dir.file("ZarfinMenu.cb2") +
                                "\r\rnicht geschrieben werden kann (Unter dem Namen steht ein Ordner (") &&
                text.endsWith(")).") && !text.contains("schreibgeschützt"))
        << text.toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.chg")));
}

TEST_F(Programmstart, ASecondRunEndsAtOnceWithoutTouchingAFile) {
    // Holds the lock until the test ends. The path is cleaned and closed with a slash, and the
    // start has to arrive at the same folder to meet this lock.
    Instanzsperre erste(QDir::cleanPath(dir.path()) + "/");
    ASSERT_TRUE(erste.erhalten());
    EXPECT_EQ(starten(), nullptr);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text,
              "Das Programm Zarfin ist bereits aktiviert!\rBitte das Programm vom Task-Manager/Startleiste aus "
              "aktivieren.");
    // With neither file there, the run must have ended before the template was copied or the INI
    // written.
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.MDB")));
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.INI")));
}

TEST_F(Programmstart, MissingIconsAreReportedAndTheStartGoesOn) {
    QFile::remove(dir.file("Grafik/Fehler.ico"));
    ASSERT_NE(starten(), nullptr);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Der momentane Aufrufpfad ist: " + QDir::cleanPath(dir.path())));
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

TEST_F(Programmstart, ContactsDueTodayAreAnnouncedWithoutAQuestion) {
    ASSERT_TRUE(QFile::copy(dir.file("ZARF.MDB"), dir.file("ZARFIN.MDB")));
    {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(dir.file("ZARFIN.MDB"));
        // Jet reads a date between # signs month first, so 1 March 2024 becomes #03-01-2024#.
        db.Execute("INSERT INTO Kontakte (KundenNr, Wiedervorlage) VALUES ('1', " +
                       QDate::currentDate().toString("#MM-dd-yyyy#") + ")",
                   jet::dbFailOnError);
        db.Close();
    }
    LokalerOrdner = dir.path() + "/";
    IniSchreiben("Window State", "WVPrüfen", "-1");
    QStringList aufrufe;
    // Records command and search text joined by a bar; "Wiedervorlage|" therefore means an empty
    // search.
    BefehlRegistrieren("Kontakte", [&](const Befehlsaufruf& a) { aufrufe << a.werkzeug + "|" + a.suche; });
    ASSERT_NE(starten(), nullptr);
    EXPECT_TRUE(d->shown().empty()) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(aufrufe, QStringList{"Wiedervorlage|"}) << "the journal of today's follow-ups opens";
    EXPECT_EQ(haupt->Hilfe(), "Bereit");
    // The handler refers to the local list, so it is replaced by an empty one before the list goes
    // out of scope.
    BefehlRegistrieren("Kontakte", {});
    beenden();
}
