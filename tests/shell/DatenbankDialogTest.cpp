/*
 * Runs the commands for a new, opened, saved-as or repaired database on real files in the
 * fixture's folder. Answers are queued in `d` before a command, because it runs to its end in one
 * call, and the dialogs it showed are read from `d` afterwards. DatenbankDialog takes a mode (0
 * open, 1 new, 2 save as) and the callbacks from umgebung(), which record the guard and hourglass
 * calls. DatenbankPfad and HauptDatenbank tell which database the program ended up with, and the
 * setting "Firma", read while the database is closed, tells whose content a file has.
 */
#include "shell/DatenbankDialog.h"

#include "Fremdsitzung.h"
#include "support/OffeneFirma.h"
#include "database/DatenbankSicherheitskopie.h"
#include "platform/jet/Constants.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/Workspace.h"
#include "platform/system/Permissions.h"
#include "shell/Programmstart.h"
#include "platform/zip/Zip.h"
#include "support/Einstellungsdatei.h"
#include "support/Fehlerprotokollprüfung.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

using namespace zarfin;
using dialogs::Answer;

namespace {

// The message about `datei`, which another workstation (the process `prozess` of this user) has open, after `was`.
QString anderswoGeöffnet(const QString& datei, const QString& was, qint64 prozess) {
    // Tests compare the whole text, so the user name comes from the effective user at run time and
    // the process number from the caller.
    return "Die Datei\r\r" + datei + "\r\r" + was + "\r\rNr: 3356\rBeschreibung: Die Datenbank '" + datei +
           "' ist von einem anderen Benutzer geöffnet und kann nicht exklusiv oder nicht neben einer exklusiven "
           "Sitzung geöffnet werden.\n\nDie Datenbank haben geöffnet: Benutzer „" + system::userNameOf(::geteuid()) +
           "“ (Prozess " + QString::number(prozess) + ").";
}

struct DatenbankDatei : test::OffeneFirma {
    // The right number passed on each guard call, in order; an empty list means the guard was not
    // asked.
    QList<long> wächterRechte;
    // What the guard answers; false ends the command before its file dialog.
    bool wächterErlaubt = true;
    QList<bool> sanduhr;
    QStringList hilfe;

    DateiBefehlUmgebung umgebung() {
        // The callbacks write into this fixture, so the environment must not outlive it. The
        // folder is the one where the template ZARF.MDB is expected.
        return {[this](long r) {
                    wächterRechte << r;
                    return wächterErlaubt;
                },
                [this](bool an) { sanduhr << an; }, dir.path()};
    }

    void SetUp() override {
        OffeneFirma::SetUp();
        // Closed while the setting is written into the file itself. "Alt GmbH" marks this database
        // and its copies; one made from the template has an empty "Firma".
        DatenbankSchließen();
        test::EinstellungInDatei(firma, "Firma", "Alt GmbH");
        DatenbankÖffnen(false);
        Dienste().hilfeSetzen = [this](const QString& text) { hilfe << text; };
    }
    static QStringList liste() {
        QStringList namen;
        for (const ZuletztGeöffnet& z : ZuletztGeöffneteListe)
            namen << z.ordner + z.datei;
        return namen;
    }
    // Closes the database to read its file and then opens the same path again, so recordsets
    // opened before the call must not be used after it.
    QString firmaDerOffenen() {
        DatenbankSchließen();
        const QString wert = test::EinstellungImDatei(DatenbankPfad, "Firma");
        DatenbankÖffnen(false);
        return wert;
    }
};

TEST_F(DatenbankDatei, NewOpenSaveAsAndRepairAndTheRecentListAfterARestart) {
    // New: the proposal, then a database from the template that is opened with the login.
    hilfe.clear();
    d->answerText(dir.file("ZARFINNeu.MDB"));
    DatenbankDialog(1, umgebung());
    // A single dialog: nothing exists under the proposed name, so no replace question follows.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].kind, "saveFile");
    EXPECT_EQ(d->shown()[0].title, "Neue Zarfin-Datenbank erstellen");
    EXPECT_EQ(d->shown()[0].text, dir.file("ZARFINNeu.MDB"));
    EXPECT_EQ(DatenbankPfad, dir.file("ZARFINNeu.MDB"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    // An empty name shows that the content came from the template and not from the database that
    // was open before.
    EXPECT_EQ(firmaDerOffenen(), "");
    EXPECT_EQ(hilfe.first(), "Datenbank wird gespeichert...");
    EXPECT_TRUE(hilfe.last().isEmpty());
    EXPECT_EQ(sanduhr, (QList<bool>{true, false}));

    // Open: the dialog starts on the open database.
    d->clear();
    d->answerText(firma);
    DatenbankDialog(0, umgebung());
    EXPECT_EQ(d->shown()[0].kind, "openFile");
    EXPECT_EQ(d->shown()[0].title, "Zarfin-Datenbank öffnen");
    EXPECT_EQ(d->shown()[0].text, dir.file("ZARFINNeu.MDB"));
    EXPECT_EQ(DatenbankPfad, firma);
    EXPECT_EQ(firmaDerOffenen(), "Alt GmbH");

    // Save as: the copy is the open database, the original stays; no login, no list entry.
    const QByteArray original = dir.read("ZARFIN.MDB");
    d->clear();
    d->answerText(dir.file("Kopie.MDB"));
    DatenbankDialog(2, umgebung());
    EXPECT_EQ(d->shown()[0].title, "Zarfin-Datenbank speichern unter anderem Namen");
    EXPECT_EQ(DatenbankPfad, dir.file("Kopie.MDB"));
    EXPECT_EQ(firmaDerOffenen(), "Alt GmbH");
    // The copy is closed before the comparison, so a late write that landed in the original would
    // show too.
    DatenbankSchließen();
    EXPECT_EQ(dir.read("ZARFIN.MDB"), original);
    DatenbankÖffnen(false);

    // Repair: confirmed, compacted, reopened without the login.
    d->clear();
    d->answer(Answer::Yes);
    DatenbankReparaturBefehl();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].text, "Möchten Sie die Reparatur der aktuellen Datenbank:\r\r" +
                                      dir.file("Kopie.MDB") + "\r\rjetzt durchführen?");
    EXPECT_EQ(d->shown()[0].title, ProgrammTitel);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Komprimieren der aktuellen Datenbank durchgeführt!"));
    EXPECT_TRUE(QFile::exists(dir.file("Kopie.BAK")));
    EXPECT_TRUE(HauptDatenbank.isOpen());

    // A restart: the options are saved and loaded again.
    EXPECT_EQ(liste(), (QStringList{firma, dir.file("ZARFINNeu.MDB")}));
    // Newest first: `firma` was opened after ZARFINNeu.MDB, and Kopie.MDB is absent because save
    // as adds no entry. The list is emptied between saving and loading, so the same result
    // afterwards can only come from the stored options.
    ArbeitsplatzOptionenSpeichern(HauptfensterZustand(), DatenbankPfad);
    ZuletztGeöffneteListe.clear();
    ArbeitsplatzOptionenLaden(768);
    EXPECT_EQ(liste(), (QStringList{firma, dir.file("ZARFINNeu.MDB")}));
    // One guard call for each of the three DatenbankDialog calls; the repair takes no environment
    // and adds none.
    EXPECT_EQ(wächterRechte, (QList<long>{-1, -1, -1}));
}

TEST_F(DatenbankDatei, CancelAndTheOpenDatabaseItselfChangeNothing) {
    struct Fall {
        int modus;
        std::optional<QString> antwort;
        QString meldung;
    };
    const QString gleich = "Der gewählte Dateiname wird für die aktuell benutzte Datenbank verwendet!\r"
                           "Bitte wiederholen Sie die Aktion und geben einen anderen Dateinamen an.";
    // Both std::nullopt and a null string count as cancelled. "zarfin.mdb" differs from ZARFIN.MDB
    // only in case and is still taken for the open database: opening it again ends silently, while
    // new and save as refuse it with `gleich`.
    const Fall fälle[] = {
        {0, std::nullopt, ""}, {0, dir.file("zarfin.mdb"), ""},
        {1, std::nullopt, ""}, {1, dir.file("zarfin.mdb"), gleich},
        {2, QString(), ""},    {2, dir.file("ZARFIN.mdb"), gleich},
        // The open database typed without ".MDB", and reached through a link.
        {1, dir.file("ZARFIN"), gleich}, {2, dir.file("Verweis.MDB"), gleich},
    };
    // The link must exist before its case runs. By its name alone it would pass for another file,
    // and writing through it would hit the open database.
    ASSERT_TRUE(QFile::link(firma, dir.file("Verweis.MDB")));
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.modus);
        d->clear();
        d->answerText(f.antwort);
        DatenbankDialog(f.modus, umgebung());
        ASSERT_EQ(d->shown().size(), f.meldung.isEmpty() ? 1u : 2u);
        if (!f.meldung.isEmpty()) { EXPECT_EQ(d->shown()[1].text, f.meldung); }
        EXPECT_EQ(DatenbankPfad, firma);
        EXPECT_TRUE(HauptDatenbank.isOpen());
        // No hourglass means that the command ended before any work on files began.
        EXPECT_TRUE(sanduhr.isEmpty());
    }
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty());
    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(firma, "Firma"), "Alt GmbH");
}

TEST_F(DatenbankDatei, ARefusedRightOrGuardEndsBeforeTheDialog) {
    BenutzerverwaltungAktiv = true;
    // All rights are granted and then one is withdrawn per pass; the index of the right equals the
    // mode. It is given back at the end of the pass, so each refusal has a single cause.
    AngemeldeterBenutzer.Rechte = QList<bool>(AnzahlRechte, true);
    for (int modus : {0, 1, 2}) {
        SCOPED_TRACE(modus);
        AngemeldeterBenutzer.Rechte[modus] = false;
        d->clear();
        DatenbankDialog(modus, umgebung());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->showed("Diese Aktion ist über die Benutzerverwaltung"));
        AngemeldeterBenutzer.Rechte[modus] = true;
    }
    // The guard was not asked in any of the three passes, so the user's right is checked first.
    EXPECT_TRUE(wächterRechte.isEmpty());
    wächterErlaubt = false;
    d->clear();
    DatenbankDialog(1, umgebung());
    // A guard that says no ends the command without a message of the command's own.
    EXPECT_TRUE(d->shown().empty());
    EXPECT_EQ(wächterRechte, QList<long>{-1});
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

TEST_F(DatenbankDatei, WithoutDatabaseTheDialogsStartInTheProgramFolderWithoutAName) {
    DatenbankSchließen();
    // The proposal is derived from the path of the current database, so closing alone would not be
    // enough; the path has to be empty too.
    DatenbankPfad.clear();
    for (int modus : {1, 2}) {
        d->clear();
        d->answerText(std::nullopt);
        DatenbankDialog(modus, umgebung());
        EXPECT_EQ(d->shown()[0].text, ProgrammOrdner);
    }
    // "Neu" goes between base name and extension, the folder stays as it is, and the extension
    // comes out as ".MDB" even when the old one is in small letters.
    EXPECT_EQ(NeuerDatenbankVorschlag("C:\\Firma\\ZARFIN.mdb"), "C:\\Firma\\ZARFINNeu.MDB");
}

TEST_F(DatenbankDatei, NewNeedsTheTemplateAndReplacesAnExistingFile) {
    // With the template renamed away, its absence is reported before a file name is asked for, so
    // one message is all that appears.
    QFile::rename(dir.file("ZARF.MDB"), dir.file("ZARF.ALT"));
    DatenbankDialog(1, umgebung());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].text,
              "Für eine neue Zarfin-Datenbank wird diese Vorgabe-Datei im Programmverzeichnis benötigt:\r\r" +
                  dir.file("ZARF.MDB") + "\r\rBitte das Programm erneut installieren");
    EXPECT_TRUE(HauptDatenbank.isOpen());

    // The question is the command's own, in German; the file dialog asks nothing.
    QFile::rename(dir.file("ZARF.ALT"), dir.file("ZARF.MDB"));
    dir.write("Alt.MDB", "keine Datenbank");
    const QString frage = "Die Datei\r\r" + dir.file("Alt.MDB") + "\r\rist bereits vorhanden. Möchten Sie sie ersetzen?";
    // No comes first because it must leave the file as it is, so that Yes meets the same question;
    // the other way round the file would already be replaced.
    for (const Answer antwort : {Answer::No, Answer::Yes}) {
        d->clear();
        d->answerText(dir.file("Alt.MDB"));
        d->answer(antwort);
        DatenbankDialog(1, umgebung());
        ASSERT_GE(d->shown().size(), 2u);
        EXPECT_FALSE(d->shown()[0].confirmOverwrite);
        EXPECT_EQ(d->shown()[1].text, frage);
        EXPECT_TRUE(HauptDatenbank.isOpen());
    }
    EXPECT_EQ(DatenbankPfad, dir.file("Alt.MDB"));
    // One entry after two passes: the refused replacement added nothing to the list.
    EXPECT_EQ(liste(), QStringList{dir.file("Alt.MDB")});

    // A name without ".MDB" gets it: the backup and the repair need it.
    d->clear();
    d->answerText(dir.file("Firma2"));
    DatenbankDialog(1, umgebung());
    EXPECT_EQ(DatenbankPfad, dir.file("Firma2.MDB"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(QFile::exists(dir.file("Firma2")));
}

// A link under the chosen name, leading nowhere: the question says what stands there.
TEST_F(DatenbankDatei, TheReplaceQuestionNamesALinkUnderTheName) {
    const QString ziel = dir.file("Link.MDB");
    // QFile::exists() follows links and returns false for one that leads nowhere, so this name
    // would look free unless the link itself is examined.
    ASSERT_TRUE(QFile::link(dir.file("nirgends/FIRMA.MDB"), ziel));
    d->answerText(ziel);
    d->answer(Answer::No);
    DatenbankDialog(1, umgebung());
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Die Datei\r\r" + ziel + "\r\rist bereits vorhanden. Unter dem Namen steht "
                                              "eine symbolische Verknüpfung auf „" + dir.file("nirgends/FIRMA.MDB")))
        << d->shown()[1].text.toStdString();
    // The text between the link's target and this ending is left open.
    EXPECT_TRUE(d->shown()[1].text.endsWith("). Möchten Sie sie ersetzen?"));
    EXPECT_TRUE(QFileInfo(ziel).isSymLink());
}

TEST_F(DatenbankDatei, NewAndSaveAsReplaceNoDatabaseThatAnotherWorkstationHasOpen) {
    const QString andere = dir.file("Andere.MDB");
    ASSERT_TRUE(QFile::copy(firma, andere));
    test::Fremdsitzung sitzung(andere);
    // Without this check the test would prove nothing if the other process had failed to open the
    // file.
    ASSERT_TRUE(sitzung.hältOffen());
    const QByteArray vorher = dir.read("Andere.MDB");
    for (int modus : {1, 2}) {
        SCOPED_TRACE(modus);
        d->clear();
        d->answerText(andere);
        d->answer(Answer::Yes);
        DatenbankDialog(modus, umgebung());
        // File dialog, replace question, refusal: the other session is reported even though the
        // user has agreed to replace the file.
        ASSERT_EQ(d->shown().size(), 3u);
        EXPECT_EQ(d->shown()[2].text, anderswoGeöffnet(andere, "kann nicht ersetzt werden.", sitzung.prozess()));
        EXPECT_EQ(DatenbankPfad, firma);
        EXPECT_TRUE(HauptDatenbank.isOpen());
        EXPECT_EQ(dir.read("Andere.MDB"), vorher);
    }
}

TEST_F(DatenbankDatei, WithTheExtendedBackupAReplacedDatabaseGoesIntoTheDaysSafetyCopy) {
    const QString andere = dir.file("Andere.MDB");
    ASSERT_TRUE(QFile::copy(firma, andere));
    ErweiterteSicherungAktiv = true;
    d->answerText(andere);
    d->answer(Answer::Yes);
    DatenbankDialog(1, umgebung());
    // Just the file dialog and the question; a third entry would be an error, hence the texts in
    // the output.
    EXPECT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(DatenbankPfad, andere);
    DatenbankSchließen();
    EXPECT_EQ(test::EinstellungImDatei(andere, "Firma"), "");

    const QString sicherung = SicherungsPfad(andere, QDate::currentDate());
    // Unpacked into a folder of its own, because the entry has the same name as the new database
    // and would otherwise overwrite it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("entpackt"));
    ASSERT_TRUE(zip::extractEntry(sicherung, "Andere.MDB", dir.file("entpackt")).ok());
    // The new file has an empty "Firma", so "Alt GmbH" proves that the copy was taken before the
    // replacement.
    EXPECT_EQ(test::EinstellungImDatei(dir.file("entpackt/Andere.MDB"), "Firma"), "Alt GmbH");
}

TEST_F(DatenbankDatei, AFileThatIsNoCompanyDatabaseIsNotOpenedAndTheOpenOneStays) {
    // With the extended backup on, a refused file could leave a safety copy behind; the file lists
    // compared at the end show that it does not.
    ErweiterteSicherungAktiv = true;
    dir.write("Text.MDB", "Kein Datenbankinhalt\r\n");
    dir.write("Leer.MDB", "");
    // The first 3000 bytes of a real database: it begins like one but breaks off, so looking at
    // the start alone would not be enough to refuse it.
    dir.write("Halb.MDB", dir.read("ZARFIN.MDB").left(3000));
    const QStringList vorher = QDir(dir.path()).entryList(QDir::Files);
    for (const char* name : {"Text.MDB", "Leer.MDB", "Halb.MDB"}) {
        SCOPED_TRACE(name);
        d->clear();
        d->answerText(dir.file(name));
        DatenbankDialog(0, umgebung());
        ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
        EXPECT_EQ(d->shown()[1].text,
                  "Die Datei\r\r" + dir.file(name) + "\r\rist keine Zarfin-Datenbank und wird nicht geöffnet.");
        EXPECT_EQ(DatenbankPfad, firma);
        EXPECT_TRUE(HauptDatenbank.isOpen());
    }
    QStringList nachher = QDir(dir.path()).entryList(QDir::Files);
    nachher.removeOne(QStringLiteral("Fehlerprotokoll.txt")); // the refusals are logged
    EXPECT_EQ(nachher, vorher);
}

// A company database that another workstation holds alone (compacting it, or opened
// exclusively) is not called "no company database": the user learns it is in use.
TEST_F(DatenbankDatei, ADatabaseAnotherWorkstationHoldsAloneIsToldAsInUse) {
    const QString andere = dir.file("Andere.MDB");
    ASSERT_TRUE(QFile::copy(firma, andere));
    // The claim lasts until the end of the test and is held by this very process, which is why the
    // expected message names the own process number.
    jet::FileClaim anspruch(andere);
    d->answerText(andere);
    DatenbankDialog(0, umgebung());
    ASSERT_EQ(d->shown().size(), 2u) << d->texts().join(" | ").toStdString();
    EXPECT_EQ(d->shown()[1].text, anderswoGeöffnet(andere, "kann nicht geöffnet werden.", QCoreApplication::applicationPid()));
    EXPECT_EQ(DatenbankPfad, firma);
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

// A copy of the company's data is no wider open than the company file, whatever the umask.
TEST_F(DatenbankDatei, SaveAsGivesTheCopyTheCompanyFilesAccess) {
    ASSERT_TRUE(QFile::setPermissions(firma, QFile::ReadOwner | QFile::WriteOwner));
    d->answerText(dir.file("Kopie.MDB"));
    // With mask 022 a file created with the usual 0666 gets 0644, readable for everyone, whereas
    // the company file has 0600. The mask applies to the whole process, so the old one is put back
    // right after the command.
    const mode_t maske = ::umask(022);
    DatenbankDialog(2, umgebung());
    ::umask(maske);
    EXPECT_EQ(DatenbankPfad, dir.file("Kopie.MDB"));
    // On Unix, Qt also reports the current user's own access in the User flags. They are masked
    // out, leaving owner, group and others to compare.
    EXPECT_EQ(QFile::permissions(DatenbankPfad) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DatenbankDatei, AFailedCopyLeavesNoFileReopensTheOldDatabaseAndSaysWhy) {
    // Announces the one log entry that the failing copy will write.
    test::ErwarteteFehlerprotokollEinträge(1);
    // The folder "fehlt" does not exist, so the target cannot be created. The message must give
    // number and description; what follows them is left open.
    d->answerText(dir.file("fehlt/Kopie.MDB"));
    DatenbankDialog(2, umgebung());
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Die Datenbank konnte nicht gespeichert werden unter\r\r" +
                                              dir.file("fehlt/Kopie.MDB") + "\r\rFehler: 3051\rBeschreibung: Die Datei " +
                                              dir.file("fehlt/Kopie.MDB") + " kann nicht angelegt werden"))
        << d->shown()[1].text.toStdString();
    EXPECT_EQ(DatenbankPfad, firma);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    EXPECT_FALSE(QFile::exists(dir.file("fehlt/Kopie.MDB")));
}

TEST_F(DatenbankDatei, RepairWithoutDatabaseAsksForTheFile) {
    DatenbankSchließen();
    DatenbankPfad.clear();
    d->answerText(std::nullopt);
    DatenbankReparaturBefehl();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "Auswahl der zu reparierenden Zarfin-Datenbank");
    EXPECT_EQ(d->shown()[0].text, ProgrammOrdner);
    // Cancelling the file choice leaves the program without a database, as it was before.
    EXPECT_FALSE(HauptDatenbank.isOpen());

    d->answerText(firma);
    DatenbankReparaturBefehl();
    EXPECT_TRUE(d->showed("Komprimieren der aktuellen Datenbank durchgeführt!"));
    EXPECT_EQ(DatenbankPfad, firma);
    EXPECT_TRUE(HauptDatenbank.isOpen());
    // The repair sets the path and opens the file, yet adds no entry to the recent list.
    EXPECT_TRUE(ZuletztGeöffneteListe.isEmpty());
}

TEST_F(DatenbankDatei, RepairSaysNoThenNothingAndShowsAFailureWithNumberAndText) {
    d->answer(Answer::No);
    DatenbankReparaturBefehl();
    EXPECT_EQ(d->shown().size(), 1u);
    // No backup after a No: it is made only once the repair is confirmed.
    EXPECT_FALSE(QFile::exists(dir.file("ZARFIN.BAK")));

    // An old backup that cannot be removed stops the compaction.
    dir.write("ZARFIN.BAK/fest", "x");
    d->clear();
    // ZARFIN.BAK is now a folder with a file in it, which deleting it as a file cannot remove. The
    // compaction stops there, and the database must be open again afterwards.
    d->answer(Answer::Yes);
    DatenbankReparaturBefehl();
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Bei der Reparatur sind Fehler aufgetreten!\rProgrammende wird "
                                              "empfohlen!\r\rNr: 75\rBeschreibung: "));
    EXPECT_TRUE(d->shown()[1].text.contains("ZARFIN.BAK"));
    EXPECT_TRUE(HauptDatenbank.isOpen());
}

TEST_F(DatenbankDatei, RepairFillsMissingArticleNumbersOnlyWithTheXpCheck) {
    for (bool xp : {false, true}) {
        SCOPED_TRACE(xp);
        // The table is emptied first, so the row inserted next, with Null as its number, is the
        // only one the query below can find.
        HauptDatenbank.Execute("DELETE * FROM Vorgangszeilen", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (ArtikelNr) VALUES (Null)", jet::dbFailOnError);
        XPDesignPrüfung = xp;
        d->clear();
        d->answer(Answer::Yes);
        DatenbankReparaturBefehl();
        // Opened after the repair, because that closes the database and opens it again.
        jet::Recordset rs =
            HauptDatenbank.OpenRecordset("SELECT ArtikelNr FROM Vorgangszeilen", jet::dbOpenSnapshot);
        ASSERT_FALSE(rs.Eof());
        // Without the check the number stays Null, with it a value is filled in: `xp` false
        // expects true here, `xp` true expects false.
        EXPECT_EQ(rs.value("ArtikelNr").isNull(), !xp);
        // Closed before the next pass, whose repair needs the file to itself.
        rs.Close();
    }
}

} // namespace
