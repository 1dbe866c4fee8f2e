/*
 * Tests the print job set-up, the short-date check, the take-over of older settings, the one-run
 * lock, the info text and the start-up queries. Collaborators are passed in or swapped: a
 * recording print engine, scripted dialogs, reader and writer lambdas, and temporary folders.
 * Several tests work on process-wide state such as the installed engine, DruckmodulVersion,
 * LokalerOrdner, the error log and environment variables, so the order of setting and restoring
 * matters. The lock tests also switch to real users or start a second process, because a lock held
 * under one identity has to be seen from another.
 */
#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "shell/Druckjob.h"
#include "shell/Infotext.h"
#include "shell/StartHinweise.h"
#include "shell/Instanzsperre.h"
#include "shell/Kurzdatum.h"
#include "shell/Programmstart.h"
#include "shell/Vorversion.h"
#include "support/DruckmodulAufnahme.h"
#include "support/Halteprozess.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarfin;

namespace {
using Aufnahme = test::DruckmodulAufnahme;

// Returns the first value recorded for the number. A missing number fails the test but still
// returns 0, so an expectation of 0 cannot pass unnoticed on an option that was never set.
long option(const QList<std::pair<int, long>>& optionen, int nummer) {
    for (const auto& [n, wert] : optionen)
        if (n == nummer) return wert;
    ADD_FAILURE() << "option " << nummer << " not set";
    return 0;
}
} // namespace

TEST(Druckjob, WithoutAnEngineTheVersionStaysZero) {
    // Starts from -1 so that the 0 below can only come from DruckjobÖffnen.
    DruckmodulVersion = -1;
    DruckjobÖffnen();
    EXPECT_EQ(DruckmodulVersion, 0);
    DruckjobSchließen();
}

TEST(Druckjob, OptionsFollowTheWorkstationOptions) {
    // Both settings run through the same steps because only option 135 depends on them: 1 gives -1
    // and 2 gives 0.
    for (int sofort : {1, 2}) {
        QList<std::pair<int, long>> optionen;
        // The engine writes into the caller's list while the job is opened, so the list must
        // outlive it; it is declared first and the engine is taken out again before the list is
        // read.
        DruckmodulEinsetzen(std::make_unique<Aufnahme>(optionen));
        ZeilenAbstandGenauer = true;
        SummenZeilenSofortBerechnen = false;
        VorschauSofortAnzeigeform = std::int16_t(sofort);
        DruckjobÖffnen();
        DruckjobSchließen();
        DruckmodulEinsetzen(nullptr);
        // The version found on opening stays readable after the job is closed and the engine
        // removed.
        EXPECT_EQ(DruckmodulVersion, 27);
        // Stops here on a wrong count, since front() and back() below need a list that is not
        // empty.
        ASSERT_EQ(optionen.size(), 13);
        EXPECT_EQ(optionen.front(), (std::pair<int, long>{70, 1252}));
        EXPECT_EQ(option(optionen, 79), -1);
        EXPECT_EQ(option(optionen, 107), 0);
        EXPECT_EQ(option(optionen, 135), sofort == 1 ? -1 : 0);
        EXPECT_EQ(optionen.back(), (std::pair<int, long>{99, 2}));
    }
}

TEST(Kurzdatum, TwoDigitYearsAreWidenedWhenTheUserAgrees) {
    // One row per format: gefragt says whether the question is expected, and antwort is used only
    // if it is. Upper-case YYYY counts as four digits, "d/M/yy" becomes "d/M/yyyy", and "dd.MM" is
    // asked about but has no year to widen, so even Yes writes nothing.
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
        // The first lambda supplies the system's format, the second catches what would be written.
        // geschrieben stays empty if the writer is not called.
        KurzdatumPrüfen({[&] { return QString(f.bild); }, [&](const QString& b) {
                             geschrieben = b;
                             return true;
                         }});
        EXPECT_EQ(geschrieben, QString(f.geschrieben));
        EXPECT_EQ(d->showed("Ihr System ist auf 2-stellige Jahreszahlen"), f.gefragt);
        EXPECT_EQ(d->showed("erfolgreich geändert"), !geschrieben.isEmpty());
        // Guarded because front() needs at least one dialog, and none is shown in the rows without
        // a question.
        if (f.gefragt) { EXPECT_EQ(d->shown().front().title, "Zarfin Jahr 2000-Prüfung"); }
    }
}

TEST(Kurzdatum, AFailedWriteIsNotReportedAsSuccess) {
    test::ScriptedDialogsScope d;
    d->answer(dialogs::Answer::Yes);
    KurzdatumPrüfen({[] { return QString("dd.MM.yy"); }, [](const QString&) { return false; }});
    // Only the question was shown; a success message would have been the second dialog.
    EXPECT_EQ(d->shown().size(), 1u);
}

// gtest builds a new fixture for each test, so every test gets its own folder and dialog script,
// and settings copied by one are not found by the next.
class Vorversion : public ::testing::Test {
protected:
    void SetUp() override { LokalerOrdner = dir.path() + "/"; }
    // ZARFIN60 and ZARFIN40 left settings; 7 and 5 left none.
    static Einträge quelle(const QString& anwendung, const QString& abschnitt) {
        // Stands in for the old settings store: application and section go in, entries come out,
        // and an empty list means there is nothing. Two versions have entries so that the choice
        // between them can be tested.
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
    // Exactly one question: once 6.0 is found, 4.0 is not offered as well.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text, "Sollen Registrierungseinträge aus der Vorversion 6.0 übernommen werden?");
    EXPECT_EQ(IniLesen("Window State", "Schriftart", ""), "Arial");
    EXPECT_EQ(IniLesen("BackUp", "Ziel", ""), "A:\\");
}

TEST_F(Vorversion, NoCopiesNothingAndARegularExitEndsTheQuestion) {
    d->answer(dialogs::Answer::No);
    VorversionÜbernehmen(quelle);
    // The default "-" tells a missing entry from one that is present but empty.
    EXPECT_EQ(IniLesen("Window State", "Schriftart", "-"), "-");
    // After No it is this entry, not the answer, that keeps the next calls silent; the dialog
    // count therefore stays at 1 although quelle still offers settings.
    IniSchreiben("Window State", "VariableFontGröße", "1");
    VorversionÜbernehmen(quelle);
    VorversionÜbernehmen(KeineVorversion());
    EXPECT_EQ(d->shown().size(), 1u);
}

TEST(Instanzsperre, OneRunPerProgramFolder) {
    test::TempDir a, b;
    // Held by pointer so that the lock can be released in the middle of the test. The other locks
    // are temporaries and are gone at the end of their own statement.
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
    // Declared outside the block so that a's lock is still held when b tries the same folder.
    std::optional<Instanzsperre> vonA;
    {
        test::AlsBenutzer als(benutzer->a, 077);
        vonA.emplace(programm.path());
        EXPECT_TRUE(vonA->erhalten());
    }
    test::AlsBenutzer als(benutzer->b, 077);
    EXPECT_TRUE(Instanzsperre(programm.path()).erhalten());
}

// The temporary folder of a test of its own, sticky and open to everybody as /tmp is,
// named by TMPDIR while the object lives.
class EigenesTmp {
public:
    explicit EigenesTmp(const test::Benutzerkreis& kreis) : ordner_(kreis), alt_(qgetenv("TMPDIR")) {
        // Sticky with write access for all: everyone may create names here, but an ordinary user
        // cannot remove those of another.
        test::Zuweisen(ordner_.pfad(), 0, 0, 01777);
        qputenv("TMPDIR", QFile::encodeName(ordner_.pfad()));
    }
    ~EigenesTmp() {
        // An empty saved value is treated as unset. This body runs before the members are
        // destroyed, so TMPDIR no longer names the folder when it goes.
        if (alt_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", alt_);
    }
    QString pfad() const { return ordner_.pfad(); }

private:
    test::GeteilterOrdner ordner_;
    QByteArray alt_;
};

// Whatever b puts into the temporary folder keeps a's program from starting no
// longer, and waits on nothing: a pipe or a file under the name the one-run lock
// had, a folder or a link under the name of a's own lock folder (then a's run
// starts unchecked and the log says why), b's folder named as a's runtime folder.
TEST(Instanzsperre, NothingAnotherUserPutsKeepsARunFromStarting) {
    QString grund;
    const std::optional<test::Benutzerkreis> benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const EigenesTmp tmp(*benutzer);
    const test::GeteilterOrdner programm(*benutzer);
    // The name is "zarfin-", the first 20 of the 40 hex digits of the SHA-1 over "user|folder",
    // and ".lock". cleanPath makes different spellings of one path give the same name.
    const QString alterName = tmp.pfad() + "/zarfin-" +
                              QCryptographicHash::hash((benutzer->a.name + '|' + QDir::cleanPath(programm.pfad())).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(20) +
                              ".lock";
    const QString eigenerOrdner = tmp.pfad() + "/zarfin-" + QString::number(benutzer->a.uid);
    // Takes and releases the lock as user a. The time limit catches a start that waits on
    // something, which the result alone would not show.
    const auto startet = [&] {
        QElapsedTimer dauer;
        dauer.start();
        test::AlsBenutzer als(benutzer->a, 022);
        const bool erhalten = Instanzsperre(programm.pfad()).erhalten();
        EXPECT_LT(dauer.elapsed(), 1000);
        return erhalten;
    };
    {
        test::AlsBenutzer als(benutzer->b, 022);
        // Opening a pipe normally blocks until the other end is opened, so a start that touched
        // this name could hang.
        ASSERT_EQ(::mkfifo(QFile::encodeName(alterName).constData(), 0666), 0);
    }
    EXPECT_TRUE(startet());
    QFile::remove(alterName);
    {
        test::AlsBenutzer als(benutzer->b, 022);
        QFile leer(alterName);
        ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(startet());
    // Names from the old scheme leave no trace in the log. The count of 2 further down also relies
    // on this empty start.
    EXPECT_TRUE(errorlog::entries().isEmpty());

    // b's folder in the runtime folder's place is not a's.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    {
        test::AlsBenutzer als(benutzer->b, 077);
        ASSERT_TRUE(QDir().mkdir(tmp.pfad() + "/laufzeit-b"));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.pfad() + "/laufzeit-b"));
    {
        test::AlsBenutzer als(benutzer->a, 022);
        std::optional<Instanzsperre> erste(std::in_place, programm.pfad());
        EXPECT_TRUE(erste->erhalten());
        // The refusal shows that the fallback folder really locks; an unchecked start would have
        // returned true here.
        EXPECT_FALSE(Instanzsperre(programm.pfad()).erhalten()) << "a's own lock folder serves instead";
    }
    // Restored before the assertions that follow, since a failing ASSERT leaves the test at once.
    if (runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_TRUE(QDir(eigenerOrdner).exists());
    EXPECT_EQ(QFileInfo(eigenerOrdner).ownerId(), benutzer->a.uid);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(eigenerOrdner).constData(), &info), 0);
    // The mask includes the setuid, setgid and sticky bits, so exactly 0700 is required, with
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // b holds the name of a's lock folder: a's run starts unchecked, and says why.
    ASSERT_TRUE(QDir(eigenerOrdner).removeRecursively());
    for (const bool verknüpfung : {false, true}) {
        SCOPED_TRACE(verknüpfung ? "Verknüpfung" : "Ordner");
        {
            test::AlsBenutzer als(benutzer->b, 022);
            ASSERT_TRUE(verknüpfung ? QFile::link(tmp.pfad() + "/laufzeit-b", eigenerOrdner) : QDir().mkdir(eigenerOrdner));
        }
        EXPECT_TRUE(startet());
        EXPECT_TRUE(startet());
        // Each unchecked start logs its own entry, hence two. Clearing the log below lets the
        // second pass count from zero again.
        ASSERT_EQ(errorlog::entries().size(), 2);
        EXPECT_EQ(errorlog::entries().last().text,
                  eigenerOrdner + " ist " + system::describeName(eigenerOrdner) +
                      "; der Start wird nicht auf einen zweiten Lauf geprüft.");
        errorlog::clear();
        // The link goes first: remove() deletes the link itself and fails on a folder, which the
        // next line then handles. The other way round, the recursive removal could reach through
        // the link into b's folder.
        QFile::remove(eigenerOrdner);
        QDir(eigenerOrdner).removeRecursively();
    }
    // Nothing was written into b's folder, neither as runtime folder nor through the link.
    EXPECT_TRUE(QDir(tmp.pfad() + "/laufzeit-b").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A run that dies leaves its lock file behind, but holds it no more.
TEST(Instanzsperre, ARunThatDiedHoldsNothing) {
    test::TempDir programm;
    // Lives outside the lambda so that the lock is still held in the other process after the
    // lambda has returned.
    std::optional<Instanzsperre> lauf;
    const pid_t prozess = test::Halteprozess([&] {
        lauf.emplace(programm.path());
        return lauf->erhalten();
    });
    ASSERT_GT(prozess, 0);
    EXPECT_FALSE(Instanzsperre(programm.path()).erhalten());
    test::ProzessBeenden(prozess);
    EXPECT_TRUE(Instanzsperre(programm.path()).erhalten());
}

TEST(Infotext, TheProgramsOwnComponentsAndWhatIsKnownOfTheReportEngine) {
    const QString qt = "\nOberfläche: Qt " + QString::fromLatin1(qVersion());
    // -1 means the engine has not been looked for yet, 0 that none was found; with a positive
    // version the text takes the name from the installed engine.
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
    // A day above 12 exposes swapped fields: 17 May 2025 must become #05-17-2025#, month first.
    const QDate tag(2025, 5, 17);
    EXPECT_EQ(WiedervorlageVorgängeSQL(tag), "SELECT WVDatum FROM Vorgang WHERE WVDatum = #05-17-2025#");
    EXPECT_EQ(WiedervorlageKontakteSQL(tag), "SELECT * FROM Kontakte WHERE Wiedervorlage = #05-17-2025#");
    EXPECT_FALSE(AbfrageHatZeilen(GeburtstageSQL())) << "no database open";
}
