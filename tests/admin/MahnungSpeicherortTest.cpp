/*
 * Checks how dunning values and the four storage folders are saved and loaded, and how files are
 * copied when a folder moves. Values travel from a plain struct through numbered save steps into
 * stored settings and back through the load function. Folders are passed as an old and a new list:
 * saving sets the global folder variables and writes INI keys, so tests that depend on the
 * starting folders set those globals first. Copying is a separate call that returns counts and
 * names, from which the message is built.
 */
#include "admin/MahnungSpeicherort.h"

#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "shell/Druckjob.h"
#include "support/DruckmodulAufnahme.h"
#include "support/OffeneFirma.h"
#include "support/Schreibgrenze.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace zarfin {
namespace {

using MahnungSpeicherort = test::OffeneFirma;

// Saving is spread over numbered steps starting at 1. Running all of them in ascending order
// spares the tests from knowing which step writes which value.
void alleSchritte(const MahnungWerte& w) {
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) MahnungSpeichern(w, Speicherschritt(n));
}

TEST_F(MahnungSpeicherort, DunningValuesInTheLocaleAndEmptyInputsAsZero) {
    MahnungWerte w = MahnungLaden();
    EXPECT_FALSE(w.gebühr[0]) << "no key leaves the input as it was";
    EXPECT_FALSE(w.mahnstufeErhöhen);
    EXPECT_EQ(w.bemerkungEinsetzen, 0);
    // The missing second fee is stored as "0", not left out, and 2.5 is stored with a decimal
    // comma.
    w.gebühr = {2.5, std::nullopt, 10, 15.75};
    w.zinssatz = 8.12;
    w.liefersperreAb = 3;
    w.mahnstufeErhöhen = true;
    w.bemerkungEinsetzen = 2;
    alleSchritte(w);
    EXPECT_EQ(EinstellungLesen("MahnwesenMahngebührStufe1:"), "2,5");
    EXPECT_EQ(EinstellungLesen("MahnwesenMahngebührStufe2:"), "0");
    EXPECT_EQ(EinstellungLesen("MahnwesenVerzugszinsen:"), "8,12");
    EXPECT_EQ(EinstellungLesen("MahnwesenLiefersperreabMahnstufe:"), "3");
    EXPECT_EQ(EinstellungLesen("VorgabeEinstellungMahnstufeErhöhen"), "1");
    EXPECT_EQ(EinstellungLesen("MahnangabenBeimKundenEinsetzen"), "2");
    const MahnungWerte geladen = MahnungLaden();
    // 2.5 and 15.75 have exact binary forms, so plain equality holds after the trip through text.
    EXPECT_EQ(geladen.gebühr[0], 2.5);
    EXPECT_EQ(geladen.gebühr[3], 15.75);
    EXPECT_EQ(geladen.liefersperreAb, 3);
}

TEST_F(MahnungSpeicherort, LocalFolderKeyGoesToTheProgramFolderAndTheOthersToTheNewLocalOne) {
    ReportOrdner = DruckerOrdner = GlobalerOrdner = ProgrammOrdner;
    const Speicherorte alt = SpeicherorteLaden();
    QDir(dir.path()).mkdir("lokal");
    QDir(dir.path()).mkdir("berichte");
    Speicherorte neu = alt;
    // Index 2 is the local folder, 0 the report folder and 1 the printer folder.
    neu[2] = dir.path() + "/lokal/";
    neu[0] = dir.path() + "/berichte/";
    SpeicherorteSpeichern(alt, neu);
    EXPECT_EQ(LokalerOrdner, neu[2]);
    EXPECT_EQ(ReportOrdner, neu[0]);
    EXPECT_EQ(IniLesen("Window State", "VerzeichnisZusatzdateienReport", "?"), neu[0]) << "in the new local INI";
    // The global folder did not change, yet its key is written to the new INI too; a missing key
    // would return the default "?".
    EXPECT_EQ(IniLesen("Window State", "VerzeichnisZusatzdateienGlobal", "?"), ProgrammOrdner);
    const QString programmIni = QString::fromLatin1(dir.read("ZARFIN.INI"));
    EXPECT_TRUE(programmIni.contains("VerzeichnisZusatzdateienLokal=" + neu[2]));
    EXPECT_FALSE(programmIni.contains("VerzeichnisZusatzdateienReport")) << "the other keys stay out of the program folder's INI";
}

TEST_F(MahnungSpeicherort, PrinterFolderReachesTheRunningJobOnlyWhenItChanged) {
    QList<std::pair<int, long>> optionen;
    QStringList ordner;
    DruckmodulEinsetzen(std::make_unique<test::DruckmodulAufnahme>(optionen, &ordner));
    ReportOrdner = DruckerOrdner = GlobalerOrdner = ProgrammOrdner;
    DruckjobÖffnen();
    // Forgets the folders recorded while the job was opened, so that entries found later come from
    // saving alone.
    ordner.clear();
    QDir(dir.path()).mkdir("drucker");
    QDir(dir.path()).mkdir("berichte");
    const Speicherorte alt = SpeicherorteLaden();

    Speicherorte neu = alt;
    neu[0] = dir.path() + "/berichte/";
    SpeicherorteSpeichern(alt, neu);
    EXPECT_TRUE(ordner.isEmpty()) << "only the report folder changed";
    EXPECT_EQ(IniLesen("Window State", "VerzeichnisZusatzdateienDrucker", "?"), alt[1]) << "all three keys are written";

    neu = alt;
    // Folder names are compared without regard to case, so this counts as unchanged and the job is
    // not told.
    neu[1] = alt[1].toUpper();
    SpeicherorteSpeichern(alt, neu);
    EXPECT_TRUE(ordner.isEmpty()) << "the same folder in other letter case";

    neu[1] = dir.path() + "/drucker/";
    SpeicherorteSpeichern(alt, neu);
    EXPECT_EQ(ordner, QStringList({neu[1]}));
    EXPECT_EQ(DruckerOrdner, neu[1]);
    EXPECT_EQ(IniLesen("Window State", "VerzeichnisZusatzdateienDrucker", "?"), neu[1]);
}

TEST_F(MahnungSpeicherort, CopyCountsTheCopiesNamesTheFailuresAndSkipsTheSameFolder) {
    QDir(dir.path()).mkdir("alt");
    QDir(dir.path()).mkdir("neu");
    const QString alt = dir.path() + "/alt/";
    const QString neu = dir.path() + "/neu/";
    for (const char* datei : {"ZarfinTabellenLayout.GRD", "MaskeKunden.txt", "Maske.doc", "andere.TXT"})
        dir.write(QString("alt/") + datei, "x");
    dir.write("neu/MaskeKunden.txt", "alt und überschrieben");
    Umkopiert e = SpeicherortUmkopieren(3, alt, neu);
    // Of the four files only the layout file and MaskeKunden.txt belong to folder 3; Maske.doc has
    // another extension and andere.TXT another beginning.
    EXPECT_EQ(e.kopiert, 2);
    EXPECT_TRUE(e.fehlgeschlagen.isEmpty());
    EXPECT_EQ(dir.read("neu/MaskeKunden.txt"), "x") << "overwritten";
    EXPECT_EQ(UmkopiertMeldung(e), "Es wurden 2 Dateien umkopiert.");

    // A file that cannot be written where it goes: a folder of its name.
    QDir(dir.path()).mkpath("neu2/ZarfinTabellenLayout.GRD");
    e = SpeicherortUmkopieren(3, alt, dir.path() + "/neu2/");
    EXPECT_EQ(e.kopiert, 1);
    EXPECT_EQ(e.fehlgeschlagen, QStringList({"ZarfinTabellenLayout.GRD"}));
    EXPECT_TRUE(UmkopiertMeldung(e).contains("Nicht kopiert werden konnten:\rZarfinTabellenLayout.GRD"));

    // A disk that fills up: the file already there stays as it was.
    dir.write("alt/MaskeKunden.txt", QByteArray(1000, 'x'));
    {
        // 100 bytes are too few for the 1000-byte file but enough for the one-byte layout. The
        // inner block lifts the limit before the checks run.
        test::Schreibgrenze vollePlatte(100);
        e = SpeicherortUmkopieren(3, alt, neu);
    }
    EXPECT_EQ(e.fehlgeschlagen, QStringList({"MaskeKunden.txt"}));
    EXPECT_EQ(dir.read("neu/MaskeKunden.txt"), "x");

    e = SpeicherortUmkopieren(3, alt, alt);
    EXPECT_TRUE(e.gleicherOrdner);
    EXPECT_EQ(e.kopiert, 0);
    EXPECT_EQ(UmkopiertMeldung(SpeicherortUmkopieren(0, alt, neu)), "") << "nothing found, nothing shown";
}

// A shared folder's file that one user's copy replaces stays every user's (real
// Unix users; the suite runs as root in CI).
TEST(SpeicherortUmkopieren, AReplacedFileStaysTheFileOfEveryUser) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    // A skip raised inside the helper leaves only the helper. Without this return the test would
    // go on to use empty optionals.
    if (IsSkipped()) return;
    const QString alt = ordner->datei("alt/"), neu = ordner->datei("neu/"), layout = "ZarfinTabellenLayout.GRD";
    ASSERT_TRUE(QDir().mkpath(alt) && QDir().mkpath(neu));
    for (const QString& datei : {alt + layout, neu + layout}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datei.startsWith(alt) ? "neu" : "alt");
    }
    test::Zuweisen(neu, 0, benutzer->team, 0770);
    // The target belongs to one user and the copy runs as another with umask 077. A newly created
    // file would come out closed to the group, and the owner of the old one would be locked out.
    test::Zuweisen(neu + layout, benutzer->b.uid, benutzer->team, 0660);
    {
        test::AlsBenutzer als(benutzer->a, 077);
        EXPECT_EQ(SpeicherortUmkopieren(3, alt, neu).kopiert, 1);
    }
    EXPECT_EQ(test::LesenAls(benutzer->b, neu + layout), "neu");
    EXPECT_TRUE(test::SchreibenAls(benutzer->b, neu + layout, "von b"));
}

} // namespace
} // namespace zarfin
