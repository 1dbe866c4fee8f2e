// The opening of a company database with the core services installed as at
// start-up: settings, exchange rates, number formats and the recent list reach
// the opening, and the closing stamps the structure version.
#include "core/ArbeitsplatzOptionen.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "core/Preise.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/Einstellungsdatei.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

// Gives each test its own folder with a template database, and scripted dialogs so that an
// unexpected question can be counted.
class KernDienste : public ::testing::Test {
protected:
    void SetUp() override {
        // neueDatenbank builds its files from this template, so it has to exist before a test body
        // runs.
        database::VorlageSchreiben(dir.file("ZARF.MDB"));
        ProgrammOrdner = dir.path() + "/";
        // Set anew for each test, so the other folder that one test chooses does not carry over to
        // the next.
        LokalerOrdner = ProgrammOrdner;
        HistorieMaximum = 10;
        KernDiensteEinrichten();
    }
    void TearDown() override {
        // Some tests close the database themselves. Whatever is still open is closed here, before
        // the temporary folder is removed along with the fixture's members.
        if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    }

    // A company database from the template, given its structure version
    // (none when empty) and without the customers' `Webadresse`, which the
    // upgrade adds when it runs.
    QString alteDatenbank(const QString& versionsInfo) {
        const QString pfad = neueDatenbank("ALT.MDB");
        // Uses a connection of its own and closes it before returning, so that the opening under
        // test starts from the finished file.
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
        db.TableDefs()["Kunden"].Fields().Delete("Webadresse");
        // With dbFailOnError a failed insert raises an error; otherwise the test would go on with
        // the wrong version.
        if (!versionsInfo.isEmpty())
            db.Execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('VersionsInfo', ?)", jet::dbFailOnError,
                       {versionsInfo});
        db.Close();
        return pfad;
    }
    QString neueDatenbank(const QString& name) {
        // Starts as true, so the check below also fails if the call never reports success. It is
        // an EXPECT because ASSERT cannot be used in a function that returns a value.
        bool fehlgeschlagen = true;
        DatenbankNeuAnlegen(dir.file("ZARF.MDB"), dir.file(name), fehlgeschlagen);
        EXPECT_FALSE(fehlgeschlagen);
        return dir.file(name);
    }
    // Tells whether the upgrade ran, since alteDatenbank took the field out. It asks the open
    // HauptDatenbank, so call it between opening and closing.
    static bool kundenHabenWebadresse() {
        return HauptDatenbank.TableDefs()["Kunden"].Fields().Contains("Webadresse");
    }

    test::TempDir dir;
    test::ScriptedDialogsScope dialoge;
};

} // namespace

TEST_F(KernDienste, ANewDatabaseOpensWithoutQuestionsAndIsStampedOnClose) {
    DatenbankPfad = neueDatenbank("NEU.MDB");
    // Emptied first, so that EUR can only have come from the opening.
    AktuelleHauptwährung.clear();
    DatenbankÖffnen(true);

    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(dialoge->shown().empty());
    EXPECT_EQ(AktuelleHauptwährung, "EUR");
    ASSERT_EQ(WechselkursTabelle.size(), 1);
    EXPECT_EQ(WechselkursTabelle[0].währung, "EUR");
    ASSERT_FALSE(ZuletztGeöffneteListe.isEmpty());
    EXPECT_EQ(ZuletztGeöffneteListe[0].datei, "NEU.MDB");
    // Reads the setting from the file while the database is still open: opening alone must leave
    // no version behind.
    EXPECT_EQ(test::EinstellungImDatei(DatenbankPfad, "VersionsInfo"), "") << "stamped only when closing";

    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(DatenbankPfad, "VersionsInfo"), "1902");
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(KernDienste, TheStructureVersionDecidesTheUpgrade) {
    struct Fall {
        QString versionsInfo;
        bool aktualisiert;
    };
    // The limit lies between 1806, which is upgraded, and 1807, which is not. A missing version
    // and one that is no number count as old.
    for (const Fall& fall : {Fall{"1806", true}, Fall{"1807", false}, Fall{"1902", false}, Fall{"", true},
                             Fall{"abc", true}}) {
        DatenbankPfad = alteDatenbank(fall.versionsInfo);
        DatenbankÖffnen(false);
        ASSERT_TRUE(HauptDatenbank.isOpen()) << qPrintable(fall.versionsInfo);
        EXPECT_EQ(kundenHabenWebadresse(), fall.aktualisiert) << qPrintable(fall.versionsInfo);
        // Closed directly and deleted, because the next pass creates ALT.MDB under the same name.
        HauptDatenbank.Close();
        HauptDatenbank = jet::Database();
        QFile::remove(DatenbankPfad);
    }
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(KernDienste, ErrorsTheOpeningPassesOverGoToTheWorkstationFolder) {
    // Version 1902 keeps the upgrade out of this test, and the missing table makes the loading of
    // the rates fail.
    DatenbankPfad = alteDatenbank("1902");
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(DatenbankPfad);
    db.TableDefs().Delete("Wechselkurse");
    db.Close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("Platz"));
    // Differs from the program folder, so finding the log there proves which of the two is used.
    // The path is given with backslashes and read back with slashes.
    LokalerOrdner = dir.path() + "\\Platz\\";

    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen()) << "the exchange rates are passed over";
    EXPECT_TRUE(dialoge->shown().empty());
    const QStringList zeilen = QString::fromUtf8(dir.read("Platz/Fehlerprotokoll.txt")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 2);
    // 3078 is Jet's error for a table it cannot find.
    for (const QString& zeile : zeilen) EXPECT_TRUE(zeile.contains("\tWechselkurseLaden\t3078\t")) << zeile.toStdString();
    test::ErwarteteFehlerprotokollEinträge(2);
}

TEST_F(KernDienste, StrukturtestUpgradesACurrentDatabase) {
    DatenbankPfad = alteDatenbank("1902");
    // By its version this database would be left alone, as the cases above show, so the field can
    // only return because the flag forces the upgrade.
    StrukturTestErzwingen = true;
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_TRUE(kundenHabenWebadresse());
}
