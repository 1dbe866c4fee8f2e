/*
 * Checks how the menu and toolbar layout is built, saved, loaded, reset and fitted with icons. A
 * test plays a program start by running a fresh Bar through starten; a second Bar in the same test
 * finds what the first one saved, since both use the temporary folder in the LokalerOrdner global.
 * A saved layout is the pair ZarfinMenu.cb2 and ZarfinMenu.chg, and the switches
 * MenüLayoutNichtSpeichern and OhneMenüLayout keep a save from writing it. The upgrade runs at
 * each of these starts, so the tests also watch when it adds its tools again.
 */
#include "shell/MenüLayout.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Benutzer.h"
#include "core/Ordner.h"
#include "platform/bars/Bar.h"
#include "platform/bars/BarLayoutFile.h"
#include "shell/MenüStandardlayout.h"
#include "shell/Programmstart.h"
#include "support/Schreibgrenze.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QIcon>
#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::bars;

namespace {
QStringList namen(Bar& bar, const QString& band) {
    QStringList result;
    for (const Tool& t : bar.band(band)->tools)
        result << t.name;
    return result;
}

class MenüLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        LokalerOrdner = dir.path() + "/";
        GrafikOrdner = dir.path() + "/Grafik/";
        IconHauptToolbarTextanzeige = 4;
    }
    // The load handler's order: built-in layout, files, upgrade.
    void starten(Bar& bar) {
        // The built-in layout stands when there are no saved files; saved ones take its place, as
        // a caption changed before a save shows. The upgrade comes last because it adds tools to
        // whatever layout was loaded.
        MenüStandardlayoutAufbauen(bar);
        MenüLayoutLaden(bar);
        MenüLayoutAktualisieren(bar);
    }
    test::TempDir dir;
};
} // namespace

TEST_F(MenüLayoutTest, FirstStartShowsTheBuiltInLayoutWithTheUpgrade) {
    Bar bar;
    starten(bar);
    QStringList bänder;
    for (Band* b : bar.bands())
        bänder << b->name;
    EXPECT_EQ(bänder, QStringList({"Menu Bar", "miDatei", "miReparatur", "miDatenimport", "miStammdaten",
                                   "miVorgang", "miFenster", "mi?", "msb", "mtbHauptleiste", "mpAnpassenText",
                                   "mpAnpassenGröße", "MDIListe"}));
    QStringList hilfe = namen(bar, "mi?");
    EXPECT_EQ(hilfe.mid(5),
              QStringList({"", "OptionenMenupersonalisiert", "OptionenMenuanpassen",
                           "OptionenWebupdate", "", "Benutzeranmeldung"}));
    EXPECT_EQ(bar.band("mi?")->tool("Benutzeranmeldung")->shortcuts, QStringList{"Control+Shift+B"});
    EXPECT_EQ(namen(bar, "miStammdaten").indexOf("miKunden-Sonderlisten"), 2);
    EXPECT_EQ(namen(bar, "miVorgang").last(), "Umsatzvergleich");
    QStringList datei = namen(bar, "miDatei");
    // Takes the six names after miDatenimport. Were that tool missing, indexOf would give -1 and
    // mid would start at 0, so the comparison would be with the first six tools of the menu.
    EXPECT_EQ(datei.mid(datei.indexOf("miDatenimport") + 1, 6),
              QStringList({"ErweitertesSicherheitskonzept", "Dateisuche", "Daten auslagern",
                           "Daten aufbereiten nach GDPdU", "Datenstrukturen anpassen", "miSeparator"}));
    EXPECT_EQ(namen(bar, "miDatenimport").indexOf("miausText"), 3);
    EXPECT_EQ(bar.band("miDatenimport")->tool("miausDatanormVersion5")->caption,
              "aus Datanorm Version 4.0/5.0");
    EXPECT_EQ(bar.band("miFenster")->tool("miFensterliste")->kind, ToolKind::WindowList);
    EXPECT_EQ(bar.band("msb")->toolAt(0)->name, "Hilfstext");
    EXPECT_EQ(bar.band("mtbHauptleiste")->tool("miBearbeiten")->id,
              bar.band("miVorgang")->tool("miBearbeiten")->id);
}

TEST_F(MenüLayoutTest, SavedLayoutComesBackAndTheUpgradeAddsNothingTwice) {
    Bar bar;
    starten(bar);
    // The built-in caption is "Ende", so finding "Schluss" after the second start proves that it
    // came from the file.
    bar.band("mtbHauptleiste")->tool("miEnde")->caption = "Schluss";
    MenüLayoutSpeichern(bar);
    ASSERT_TRUE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    ASSERT_TRUE(QFile::exists(dir.file("ZarfinMenu.chg")));

    Bar zweite;
    starten(zweite);
    EXPECT_EQ(zweite.band("mtbHauptleiste")->tool("miEnde")->caption, "Schluss");
    EXPECT_EQ(namen(zweite, "mi?"), namen(bar, "mi?"));
    EXPECT_EQ(namen(zweite, "miDatei"), namen(bar, "miDatei"));
}

// A disk that fills up at the end of a run: the files saved before stay as
// they were, and the file that could not be written is named.
TEST_F(MenüLayoutTest, AFailedSaveKeepsTheSavedLayout) {
    Bar bar;
    starten(bar);
    bar.band("mtbHauptleiste")->tool("miEnde")->caption = "Schluss";
    EXPECT_EQ(MenüLayoutSpeichern(bar), "");
    const QByteArray layout = dir.read("ZarfinMenu.cb2"), änderungen = dir.read("ZarfinMenu.chg");
    bar.band("mtbHauptleiste")->tool("miEnde")->caption = "Aus";
    QString datei;
    {
        // The limit lives only as long as this block, so it hits the one save and not the reads
        // and the restart that follow.
        test::Schreibgrenze vollePlatte(100);
        datei = MenüLayoutSpeichern(bar);
    }
    EXPECT_EQ(datei, dir.file("ZarfinMenu.cb2"));
    EXPECT_EQ(dir.read("ZarfinMenu.cb2"), layout);
    EXPECT_EQ(dir.read("ZarfinMenu.chg"), änderungen);
    Bar zweite;
    starten(zweite);
    EXPECT_EQ(zweite.band("mtbHauptleiste")->tool("miEnde")->caption, "Schluss");
}

TEST_F(MenüLayoutTest, HelpToolsComeBackOnlyWhenTheCustomiseToolIsMissing) {
    Bar bar;
    starten(bar);
    Band& stammdaten = *bar.band("miStammdaten");
    // With OptionenMenuanpassen still in the help menu the upgrade takes its work as done, so a
    // tool the user removed stays away.
    std::erase_if(stammdaten.tools, [](const Tool& t) { return t.name == "miKunden-Sonderlisten"; });
    MenüLayoutSpeichern(bar);
    Bar zweite;
    starten(zweite);
    EXPECT_FALSE(zweite.band("miStammdaten")->has("miKunden-Sonderlisten"));

    // Without this tool the upgrade adds its tools again: miKunden-Sonderlisten returns, and
    // OptionenWebupdate, which was not removed, then stands in the help menu twice.
    std::erase_if(zweite.band("mi?")->tools, [](const Tool& t) { return t.name == "OptionenMenuanpassen"; });
    MenüLayoutSpeichern(zweite);
    Bar dritte;
    starten(dritte);
    EXPECT_TRUE(dritte.band("miStammdaten")->has("miKunden-Sonderlisten"));
    EXPECT_EQ(namen(dritte, "mi?").count("OptionenWebupdate"), 2);
}

TEST_F(MenüLayoutTest, NoMenuSwitchesKeepTheFilesAsTheyAre) {
    Bar bar;
    starten(bar);
    MenüLayoutNichtSpeichern = true;
    MenüLayoutSpeichern(bar);
    EXPECT_FALSE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    // Cleared so that the next save does write; the caption changed after it must then not reach
    // the files.
    MenüLayoutNichtSpeichern = false;
    MenüLayoutSpeichern(bar);
    OhneMenüLayout = true;
    bar.band("mtbHauptleiste")->tool("miEnde")->caption = "nicht gespeichert";
    MenüLayoutSpeichern(bar);
    Bar zweite;
    starten(zweite);
    EXPECT_EQ(zweite.band("mtbHauptleiste")->tool("miEnde")->caption, "Ende");
}

TEST_F(MenüLayoutTest, ToolbarSettingsFollowTheWorkstationOptions) {
    // The two names differ in case and both must be found, with the spelling on disk in the
    // resulting path. Only that path is compared, so the content need not be an icon.
    dir.write("Grafik/VORGANG16.ICO", "x");
    dir.write("Grafik/vorgang32.ico", "x");
    Bar bar;
    starten(bar);
    IconHauptToolbarKlein = true;
    IconHauptToolbarTextanzeige = 0;
    ToolbarGrundeinstellung(bar, false);
    // The same tool gets the 16 file in the toolbar, as IconHauptToolbarKlein is set, but the 32
    // file in the menu.
    EXPECT_EQ(bar.band("mtbHauptleiste")->tool("miBearbeiten")->picture, dir.file("Grafik/VORGANG16.ICO"));
    EXPECT_EQ(bar.band("miVorgang")->tool("miBearbeiten")->picture, dir.file("Grafik/vorgang32.ico"));
    EXPECT_EQ(bar.band("mtbHauptleiste")->tool("miBearbeiten")->style, StyleIcon);
    EXPECT_TRUE(bar.band("mpAnpassenText")->toolAt(0)->checked);
    EXPECT_TRUE(bar.band("mpAnpassenGröße")->toolAt(0)->checked);
    EXPECT_FALSE(bar.band("mpAnpassenGröße")->toolAt(1)->checked);
    EXPECT_EQ(bar.text(9), "Sind Sie sicher, dass Sie die Symbolleiste löschen wollen?");
    EXPECT_EQ(bar.band("mi?")->tool("miDirekthilfe")->shortcuts, QStringList{"Shift+F1"});
}

TEST_F(MenüLayoutTest, ResetAsksDeletesTheFilesAndStopsSaving) {
    Bar bar;
    starten(bar);
    MenüLayoutSpeichern(bar);
    test::ScriptedDialogsScope d;
    // Without the right to customise the menus it is refused before it asks.
    BenutzerverwaltungAktiv = true;
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    AngemeldeterBenutzer.Rechte[73] = false;
    MenüsystemZurücksetzen();
    // The rights check is switched off again, or the next calls would be refused too and not reach
    // the question.
    BenutzerverwaltungAktiv = false;
    AngemeldeterBenutzer = {};
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung")) << d->texts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.chg")));
    d->answer(dialogs::Answer::No);
    MenüsystemZurücksetzen();
    EXPECT_TRUE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    EXPECT_FALSE(OhneMenüLayout);

    d->answer(dialogs::Answer::Yes);
    MenüsystemZurücksetzen();
    EXPECT_FALSE(QFile::exists(dir.file("ZarfinMenu.cb2")));
    EXPECT_FALSE(QFile::exists(dir.file("ZarfinMenu.chg")));
    EXPECT_TRUE(OhneMenüLayout);
    EXPECT_EQ(d->shown().back().title, "Zarfin -> Menüsystem zurücksetzen");
    // The bar still holds its full layout, so without OhneMenüLayout this save would bring the
    // deleted files back.
    MenüLayoutSpeichern(bar);
    EXPECT_FALSE(QFile::exists(dir.file("ZarfinMenu.cb2")));
}

TEST_F(MenüLayoutTest, SystemPopupsGetTheirGermanEntries) {
    Bar bar;
    starten(bar);
    ASSERT_TRUE(bar.openBand(SysCustomize, "mtbHauptleiste"));
    MenüBandÖffnen(bar, SysCustomize, 1);
    EXPECT_EQ(bar.band(SysCustomize)->tool("mTextanpassen")->id, 8003);
    EXPECT_EQ(bar.band(SysCustomize)->tool("Textanzeige")->subBand, "mpAnpassenText");

    // Filled by hand with seven tools, because MenüBandÖffnen finds these entries by position: 2
    // becomes "Größe ändern" and 6 gets Control+F4.
    Band& mdi = bar.addBand("SysMDI", BandKind::Popup);
    for (int i = 0; i < 7; ++i)
        mdi.add(i, QString::number(i));
    MenüBandÖffnen(bar, "SysMDI", 2);
    EXPECT_EQ(mdi.toolAt(2)->caption, "Größe ändern");
    EXPECT_EQ(mdi.toolAt(6)->shortcuts, QStringList{"Control+F4"});
    EXPECT_FALSE(mdi.has("Nächstes Fenster"));
    // The last argument decides: 2 adds no "Nächstes Fenster", 3 does.
    MenüBandÖffnen(bar, "SysMDI", 3);
    EXPECT_EQ(mdi.tool("Nächstes Fenster")->shortcuts, QStringList{"Control+F6"});
}

TEST_F(MenüLayoutTest, EveryToolThatNamesAnIconShowsOneInBothSizes) {
    Bar bar;
    MenüStandardlayoutAufbauen(bar);
    std::vector<Band*> bänder = bar.bands();
    bänder.push_back(&bar.library());
    int geprüft = 0;
    for (const Band* band : bänder)
        for (const Tool& t : band->tools) {
            if (t.tag.isEmpty()) continue;
            for (const char* größe : {"16.ico", "32.ico"}) {
                SCOPED_TRACE((band->name + " " + t.name + " " + t.tag + " " + größe).toStdString());
                // GrafikOrdner holds nothing in this test, so the path must lead to an icon from
                // another place. The size is read from the name: "16.ico" gives 16 pixels.
                const QString datei = iconFile(GrafikOrdner, t.tag, größe);
                const int pixel = QString(größe).left(2).toInt();
                EXPECT_FALSE(QIcon(datei).pixmap(pixel, pixel).isNull());
            }
            ++geprüft;
        }
    // Guards against a loop that passes because it found no tools with a tag. A tool counts once
    // per band it is in, not per size.
    EXPECT_GT(geprüft, 40);
}
