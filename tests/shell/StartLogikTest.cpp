#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "shell/Druckjob.h"
#include "shell/Infotext.h"
#include "shell/StartHinweise.h"
#include "shell/Instanzsperre.h"
#include "shell/Kurzdatum.h"
#include "shell/Programmstart.h"
#include "shell/Vorversion.h"
#include "support/DruckmodulAufnahme.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QMap>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;

namespace {
using Aufnahme = test::DruckmodulAufnahme;

long option(const QList<std::pair<int, long>>& optionen, int nummer) {
    for (const auto& [n, wert] : optionen)
        if (n == nummer) return wert;
    ADD_FAILURE() << "option " << nummer << " not set";
    return 0;
}
} // namespace

TEST(Druckjob, WithoutAnEngineTheVersionStaysZero) {
    DruckmodulVersion = -1;
    DruckjobÖffnen();
    EXPECT_EQ(DruckmodulVersion, 0);
    DruckjobSchließen();
}

TEST(Druckjob, OptionsFollowTheWorkstationOptions) {
    for (int sofort : {1, 2}) {
        QList<std::pair<int, long>> optionen;
        DruckmodulEinsetzen(std::make_unique<Aufnahme>(optionen));
        ZeilenAbstandGenauer = true;
        SummenZeilenSofortBerechnen = false;
        VorschauSofortAnzeigeform = std::int16_t(sofort);
        DruckjobÖffnen();
        DruckjobSchließen();
        DruckmodulEinsetzen(nullptr);
        EXPECT_EQ(DruckmodulVersion, 27);
        ASSERT_EQ(optionen.size(), 13);
        EXPECT_EQ(optionen.front(), (std::pair<int, long>{70, 1252}));
        EXPECT_EQ(option(optionen, 79), -1);
        EXPECT_EQ(option(optionen, 107), 0);
        EXPECT_EQ(option(optionen, 135), sofort == 1 ? -1 : 0);
        EXPECT_EQ(optionen.back(), (std::pair<int, long>{99, 2}));
    }
}

TEST(Kurzdatum, TwoDigitYearsAreWidenedWhenTheUserAgrees) {
    struct Fall {
        const char* bild;
        bool gefragt;
        dialogs::Answer antwort;
        const char* geschrieben; // "" when nothing is written
    } fälle[] = {
        {"dd.MM.yyyy", false, dialogs::Answer::Yes, ""},
        {"dd.MM.YYYY", false, dialogs::Answer::Yes, ""},
        {"", false, dialogs::Answer::Yes, ""},
        {"d/M/yy", true, dialogs::Answer::Yes, "d/M/yyyy"},
        {"dd.MM.YY", true, dialogs::Answer::No, ""},
        {"dd.MM", true, dialogs::Answer::Yes, ""},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.bild);
        test::ScriptedDialogsScope d;
        if (f.gefragt) d->answer(f.antwort);
        QString geschrieben;
        KurzdatumPrüfen({[&] { return QString(f.bild); }, [&](const QString& b) {
                             geschrieben = b;
                             return true;
                         }});
        EXPECT_EQ(geschrieben, QString(f.geschrieben));
        EXPECT_EQ(d->showed("Ihr System ist auf 2-stellige Jahreszahlen"), f.gefragt);
        EXPECT_EQ(d->showed("erfolgreich geändert"), !geschrieben.isEmpty());
        if (f.gefragt) { EXPECT_EQ(d->shown().front().title, "Zarfin Jahr 2000-Prüfung"); }
    }
}

TEST(Kurzdatum, AFailedWriteIsNotReportedAsSuccess) {
    test::ScriptedDialogsScope d;
    d->answer(dialogs::Answer::Yes);
    KurzdatumPrüfen({[] { return QString("dd.MM.yy"); }, [](const QString&) { return false; }});
    EXPECT_EQ(d->shown().size(), 1u);
}

class Vorversion : public ::testing::Test {
protected:
    void SetUp() override { LokalerOrdner = dir.path() + "/"; }
    // ZARFIN60 and ZARFIN40 left settings; 7 and 5 left none.
    static Einträge quelle(const QString& anwendung, const QString& abschnitt) {
        if (anwendung == "ZARFIN60" && abschnitt == "Window State")
            return {{"State", "2"}, {"Schriftart", "Arial"}};
        if (anwendung == "ZARFIN60" && abschnitt == "BackUp") return {{"Ziel", "A:\\"}};
        if (anwendung == "ZARFIN40" && abschnitt == "Window State") return {{"State", "0"}};
        return {};
    }
    test::TempDir dir;
    test::ScriptedDialogsScope d;
};

TEST_F(Vorversion, TheNewestVersionIsOfferedAndCopiedOnYes) {
    d->answer(dialogs::Answer::Yes);
    VorversionÜbernehmen(quelle);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Sollen Registrierungseinträge aus der Vorversion 6.0 übernommen werden?");
    EXPECT_EQ(IniLesen("Window State", "Schriftart", ""), "Arial");
    EXPECT_EQ(IniLesen("BackUp", "Ziel", ""), "A:\\");
}

TEST_F(Vorversion, NoCopiesNothingAndARegularExitEndsTheQuestion) {
    d->answer(dialogs::Answer::No);
    VorversionÜbernehmen(quelle);
    EXPECT_EQ(IniLesen("Window State", "Schriftart", "-"), "-");
    IniSchreiben("Window State", "VariableFontGröße", "1");
    VorversionÜbernehmen(quelle);
    VorversionÜbernehmen(KeineVorversion());
    EXPECT_EQ(d->shown().size(), 1u);
}

TEST(Instanzsperre, OneRunPerProgramFolder) {
    test::TempDir a, b;
    auto erste = std::make_unique<Instanzsperre>(a.path());
    EXPECT_TRUE(erste->erhalten());
    EXPECT_FALSE(Instanzsperre(a.path()).erhalten());
    EXPECT_TRUE(Instanzsperre(b.path()).erhalten());
    erste.reset();
    EXPECT_TRUE(Instanzsperre(a.path()).erhalten());
}

// Users of one program folder on one machine (real Unix users; the suite runs as
// root in CI) each have a run of their own, whatever their environment names them.
TEST(Instanzsperre, EachUserOfTheProgramFolderHasARunOfItsOwn) {
    QString grund;
    const std::optional<test::Benutzerkreis> benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    test::TempDir programm;
    std::optional<Instanzsperre> vonA;
    {
        test::AlsBenutzer als(benutzer->a, 077);
        vonA.emplace(programm.path());
        EXPECT_TRUE(vonA->erhalten());
    }
    test::AlsBenutzer als(benutzer->b, 077);
    EXPECT_TRUE(Instanzsperre(programm.path()).erhalten());
}

TEST(Infotext, TheProgramsOwnComponentsAndWhatIsKnownOfTheReportEngine) {
    const QString qt = "\nOberfläche: Qt " + QString::fromLatin1(qVersion());
    EXPECT_TRUE(Infotext(-1).startsWith("Zarfin Version: 19  Release: 2\n"));
    EXPECT_TRUE(Infotext(-1).endsWith("\nReport-/Druckmodul: noch nicht festgestellt." + qt));
    EXPECT_TRUE(Infotext(0).endsWith("\nReport-/Druckmodul: nicht feststellbar, Druckausgaben nicht möglich.\n"
                                     "Bitte die Installation prüfen/wiederholen." + qt));
    // The engine names itself; no bought print module is named.
    QList<std::pair<int, long>> optionen;
    DruckmodulEinsetzen(std::make_unique<Aufnahme>(optionen));
    EXPECT_TRUE(Infotext(27).endsWith("\nReport-/Druckmodul: Aufnahme-Druckmodul" + qt));
    EXPECT_FALSE(Infotext(27).contains("List & Label"));
}

TEST(StartHinweise, StatementsUseTodaysDateLiteral) {
    const QDate tag(2025, 5, 17);
    EXPECT_EQ(WiedervorlageVorgängeSQL(tag), "SELECT WVDatum FROM Vorgang WHERE WVDatum = #05-17-2025#");
    EXPECT_EQ(WiedervorlageKontakteSQL(tag), "SELECT * FROM Kontakte WHERE Wiedervorlage = #05-17-2025#");
    EXPECT_FALSE(AbfrageHatZeilen(GeburtstageSQL())) << "no database open";
}
