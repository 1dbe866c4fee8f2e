/*
 * Runs the maintenance of a company file on real files in the fixture's folder: repair with
 * compaction, the dated backup, conversion of an old format, and the structure and release of the
 * attached bookkeeping. A test prepares files and queues dialog answers first, because the
 * functions ask while they run, then checks the files, the dialogs shown and the log. Repair and
 * opening find their file through the global DatenbankPfad, while the release of the bookkeeping
 * works on the open HauptDatenbank. Conversion and bookkeeping check compare against a template,
 * so musterAnlegen has to run before them unless its absence is the case under test.
 */
#include "Firmendatenbank.h"

#include "database/BuchhaltungsVerknüpfung.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankUmstellen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/system/NewFile.h"
#include "platform/zip/Zip.h"
#include "support/Arbeitsplätze.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Fremdjournal.h"

#include <QFile>
#include <QFileInfo>

using namespace zarfin;
using dialogs::Answer;

namespace {

class Wartung : public test::Firmendatenbank {
protected:
    jet::Database öffnen(const QString& datei) { return jet::DBEngine::Workspaces(0).OpenDatabase(datei); }

    // A template with the tables the conversion compares.
    void musterAnlegen() {
        // The template has to bear this name in the company file's folder: the conversion looks
        // for it there, as its error message in ConversionWithoutTemplateLeavesTheFileAlone shows.
        const QString muster = dir.file("ZARF.MDB");
        test::FirmendatenbankAnlegen(muster, "0");
        jet::Database m = öffnen(muster);
        // The fixture's own Kunden has no Ort, so finding that field in another file later proves
        // that it came from the template.
        jet::TableDef kunden = m.TableDefs()["Kunden"];
        kunden.Fields().Append(kunden.CreateField("Ort", jet::dbText, 40));
        jet::TableDef texte = m.CreateTableDef("Formulartexte");
        for (const char* name : {"LfdNr", "BriefBetreff", "BriefText1", "BriefText2", "MahnBetreff", "MahnText1", "MahnText2"})
            texte.Fields().Append(texte.CreateField(name, QString(name) == "LfdNr" ? jet::dbLong : jet::dbMemo));
        m.TableDefs().Append(texte);
        jet::TableDef zeilen = m.CreateTableDef("Vorgangszeilen");
        zeilen.Fields().Append(zeilen.CreateField("LfdNr", jet::dbLong));
        zeilen.Fields().Append(zeilen.CreateField("ArtikelNr", jet::dbText, 20));
        m.TableDefs().Append(zeilen);
        m.Close();
    }
};

} // namespace

TEST_F(Wartung, RepairKeepsTheOldFileAndReportsBothSizes) {
    // An older backup of 11 bytes is already there. The size check below, over 100 bytes, shows
    // that the repair replaced it and did not stop at the existing name.
    dir.write("FIRMA.BAK", "von gestern");
    DatenbankPfad = pfad;
    EXPECT_EQ(DatenbankReparieren(), 0);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Komprimieren der aktuellen Datenbank durchgeführt!\n\nAlte Göße in Bytes: "));
    EXPECT_GT(QFileInfo(dir.file("FIRMA.BAK")).size(), 100);
    EXPECT_FALSE(QFile::exists(dir.file("FIRMA.TMP")));
    EXPECT_EQ(öffnen(pfad).Version(), "3.0");
    // The order is part of the check: repair comes before compaction, and the closing empty text
    // clears the status band.
    EXPECT_EQ(hilfen, (QStringList{pfad + " wird repariert...", pfad + " wird komprimiert...", ""}));
}

// Run by AnotherWorkstationOpeningBeforeTheRenamesWritesIntoTheCompactedFileOrIsRefused:
// the other workstation opens the file and adds customer 7; a refusal must be the
// one of a file held exclusively.
TEST(WartungArbeitsplatz, DISABLED_Helfer) {
    const QString datei = test::ArbeitsplatzFirma();
    if (datei.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    try {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(datei);
        db.Execute("INSERT INTO Kunden (OPKontoNr, Name) VALUES (7, 'Zweiter Arbeitsplatz')", jet::dbFailOnError);
        db.Close();
    } catch (const jet::JetError& fehler) {
        EXPECT_EQ(fehler.number(), jet::kExclusive) << fehler.description().toStdString();
    }
}

// The other workstation comes in once the compaction has closed the file, before the
// renames (the repair reports its progress there): its customer is in the compacted
// file or it was refused, never in the ".BAK".
TEST_F(Wartung, AnotherWorkstationOpeningBeforeTheRenamesWritesIntoTheCompactedFileOrIsRefused) {
    struct AndererArbeitsplatz : Fortschritt {
        QString firma;
        int versuche = 0;
        void melden(const QString&) override {
            // The repair reports progress several times. Counting before the helper starts limits
            // it to one run, at the first report.
            if (versuche == 0) {
                ++versuche;
                test::ArbeitsplätzeGleichzeitig("WartungArbeitsplatz.DISABLED_Helfer", firma, 1);
            }
        }
    } anderer;
    anderer.firma = pfad;
    Dienste().fortschritt = &anderer;
    DatenbankPfad = pfad;
    EXPECT_EQ(DatenbankReparieren(), 0);
    // The service holds a bare pointer to the local object, so it must be reset before the test
    // ends. The check above is an EXPECT, which goes on after a failure and cannot skip this line.
    Dienste().fortschritt = nullptr;
    // Without this the test would also pass if no progress was reported and the other workstation
    // never came.
    EXPECT_EQ(anderer.versuche, 1);
    const auto kunde7 = [this](const QString& datei) {
        jet::Database db = öffnen(datei);
        const int anzahl = db.OpenRecordset("SELECT Count(*) FROM Kunden WHERE OPKontoNr = 7").value(0).toInt();
        db.Close();
        return anzahl;
    };
    EXPECT_EQ(kunde7(dir.file("FIRMA.BAK")), 0) << "written into the old file, lost to the company";
    // 1 if the helper's insert went through, 0 if it was refused; both are allowed.
    EXPECT_LE(kunde7(pfad), 1);
}

TEST_F(Wartung, RepairOfACutFileTellsWhatWasSaved) {
    {
        // The inner block closes the file before the repair opens it.
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.resize(datei.size() - 1));
    }
    DatenbankPfad = pfad;
    EXPECT_EQ(DatenbankReparieren(), 0);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.contains("\n\nDie Datenbank war beschädigt und wurde aus den lesbaren Daten neu aufgebaut.\n"
                                                  "Die beschädigte Datei liegt unter: " + pfad + ".defekt\n"))
        << qPrintable(dialoge->shown()[0].text);
    // This fits the total line of ReparaturMeldung, which has the form "Datensätze insgesamt:
    // 4.270 gerettet, 0 verloren".
    EXPECT_TRUE(dialoge->shown()[0].text.contains(" gerettet, 0 verloren")) << "a file cut by one byte loses nothing";
    EXPECT_TRUE(öffnen(pfad).TableDefs().Contains("Einstellungen"));
}

// ReparaturPfadeVon gives no names for a path without ".mdb", so there is nowhere to compact to.
// The repair itself still counts as done and returns 0; the message gives the reason in place of
// the sizes.
TEST_F(Wartung, RepairWithoutMdbRepairsOnly) {
    const QString dat = dir.file("FIRMA.DAT");
    QFile::copy(pfad, dat);
    DatenbankPfad = dat;
    EXPECT_EQ(DatenbankReparieren(), 0);
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_EQ(dialoge->shown()[0].text, "Der Name der aktuellen Datenbank ist nicht korrekt! Die Endung muß .MDB sein\n" + dat);
    EXPECT_FALSE(QFile::exists(dir.file("FIRMA.TMP")));
}

// A journal beside the file with a transaction not yet rolled back belongs to the file as
// it is: neither the repair nor the compacted file takes the file's place, where the
// journal would be played into the new one, and the reason names the journal.
TEST_F(Wartung, AnUnfinishedJournalKeepsTheDatabaseInPlace) {
    const auto pfade = ReparaturPfadeVon(pfad);
    ASSERT_TRUE(pfade);
    system::NewFile kompaktiert(pfad);
    // Compacted before the journal is written, so that this step reads a file with no transaction
    // pending and only the exchange meets the journal.
    jet::DBEngine::CompactDatabase(pfad, kompaktiert);
    const QString journal = dir.write("FIRMA.MDB-journal", test::HeissesJournal(pfad));
    const QByteArray vorher = dir.read("FIRMA.MDB");
    const QString grund = KompaktierteDateiEinsetzen(pfad, pfade->kopie, kompaktiert);
    EXPECT_TRUE(grund.startsWith(journal + " ist eine Datei") && grund.contains("nicht in die Datenbank zurückgespielt"))
        << grund.toStdString();

    // The second half takes the whole way through DatenbankReparieren. The reason now comes back
    // through the pointer, and the byte comparison below covers both attempts.
    DatenbankPfad = pfad;
    QString beschreibung;
    EXPECT_EQ(DatenbankReparieren(&beschreibung), 3051);
    EXPECT_TRUE(beschreibung.startsWith(journal + " ist eine Datei")) << beschreibung.toStdString();
    EXPECT_EQ(dir.read("FIRMA.MDB"), vorher);
    EXPECT_FALSE(QFile::exists(pfade->kopie));
    EXPECT_FALSE(QFile::exists(pfad + ".defekt"));
}

TEST_F(Wartung, FailedRenameKeepsTheDatabaseUnderItsName) {
    const auto pfade = ReparaturPfadeVon(pfad);
    ASSERT_TRUE(pfade);
    // The folder "fehlt" does not exist, so there is no compacted file. KompaktierteDateiEinsetzen
    // returns the reason for a failure, hence a text that is not empty means it failed.
    system::NewFile nirgends(dir.file("fehlt/FIRMA.MDB"));
    EXPECT_FALSE(KompaktierteDateiEinsetzen(pfad, pfade->kopie, nirgends).isEmpty()) << "no compacted file to put in place";
    EXPECT_TRUE(QFile::exists(pfad));
    // Whichever step fails, the company file must end under its own name and not under the
    // backup's.
    EXPECT_FALSE(QFile::exists(pfade->kopie));

    DatenbankPfad = dir.file("WEG.MDB");
    QString beschreibung;
    EXPECT_NE(DatenbankReparieren(&beschreibung), 0);
    EXPECT_TRUE(beschreibung.contains("WEG.MDB"));
    // A failed repair shows nothing itself: the caller gets a number other than 0 and the
    // description, and decides what to tell the user.
    EXPECT_TRUE(dialoge->shown().empty());
}

TEST_F(Wartung, OpeningTakesTheDatedBackupAsZipOfAConsistentCopy) {
    ErweiterteSicherungAktiv = true;
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    const QString archiv = SicherungsPfad(pfad, QDate::currentDate());
    QList<zip::ZipEntry> einträge;
    ASSERT_TRUE(zip::listEntries(archiv, einträge).ok());
    ASSERT_EQ(einträge.size(), 1);
    // The entry carries the bare file name without folders, so unpacking puts the file straight
    // into the chosen folder.
    EXPECT_EQ(einträge[0].name, "FIRMA.MDB");
    ASSERT_TRUE(zip::extractAll(archiv, dir.file("aus")).ok());
    // Opening the unpacked file and finding a table in it shows that the archive holds a usable
    // database, although the company file was open meanwhile.
    jet::Database kopie = öffnen(dir.file("aus/FIRMA.MDB"));
    EXPECT_TRUE(kopie.TableDefs().Contains("Einstellungen"));
    kopie.Close();
}

TEST_F(Wartung, ConversionMergesTheTemplateAndKeepsTexts) {
    musterAnlegen();
    QFile::remove(pfad);
    test::FirmendatenbankAnlegen(pfad, "1700", jet::dbVersion20);
    {
        jet::Database f = öffnen(pfad);
        // This table differs from the template in two ways: BriefBetreff is a text of 50
        // characters instead of a memo, and four of the memo fields are missing. The conversion
        // has to change the type, add the fields and keep the row.
        jet::TableDef texte = f.CreateTableDef("Formulartexte");
        texte.Fields().Append(texte.CreateField("LfdNr", jet::dbLong));
        texte.Fields().Append(texte.CreateField("BriefBetreff", jet::dbText, 50));
        texte.Fields().Append(texte.CreateField("MahnText1", jet::dbMemo));
        f.TableDefs().Append(texte);
        f.Execute("INSERT INTO Formulartexte (LfdNr, BriefBetreff, MahnText1) VALUES (1, 'Ihr Auftrag', 'Bitte zahlen')",
                  jet::dbFailOnError);
        f.Close();
    }
    DatenbankUmstellen();

    jet::Database f = öffnen(pfad);
    EXPECT_EQ(f.Version(), "3.0");
    EXPECT_TRUE(f.TableDefs().Contains("Vorgangszeilen"));
    // musterAnlegen creates no index on Vorgangszeilen, so this one is added by the conversion and
    // not copied from the template.
    EXPECT_TRUE(f.TableDefs()["Vorgangszeilen"].Indexes().Contains("ArtikelNr"));
    EXPECT_TRUE(f.TableDefs()["Kunden"].Fields().Contains("Ort"));
    jet::TableDef texte = f.TableDefs()["Formulartexte"];
    for (const char* name : {"BriefBetreff", "BriefText1", "BriefText2", "MahnBetreff", "MahnText1", "MahnText2"})
        EXPECT_EQ(texte.Fields()[name].Type(), jet::dbMemo) << name;
    jet::Recordset rs = f.OpenRecordset("SELECT BriefBetreff, MahnText1 FROM Formulartexte", jet::dbOpenSnapshot);
    EXPECT_EQ(rs.value("BriefBetreff").toString(), "Ihr Auftrag");
    EXPECT_EQ(rs.value("MahnText1").toString(), "Bitte zahlen");
    rs.Close();
    f.Close();
    EXPECT_TRUE(QFile::exists(dir.file("FIRMA.BAK")));
}

TEST_F(Wartung, ConversionWithoutTemplateLeavesTheFileAlone) {
    const QByteArray vorher = dir.read("FIRMA.MDB");
    DatenbankUmstellen();
    ASSERT_EQ(dialoge->shown().size(), 1u);
    EXPECT_TRUE(dialoge->shown()[0].text.startsWith("Fehler beim Öffnen der Muster-Datenbank!\n" + dir.file("ZARF.MDB") + "\nNr: "));
    // Equal bytes show that the missing template is noticed before anything is written to the
    // company file.
    EXPECT_EQ(dir.read("FIRMA.MDB"), vorher);
}

TEST_F(Wartung, OldFormatYesConvertsAndOpensFromTheBackupStep) {
    musterAnlegen();
    QFile::remove(pfad);
    test::FirmendatenbankAnlegen(pfad, "1902", jet::dbVersion20);
    ErweiterteSicherungAktiv = true;
    // The one Yes covers the whole run: conversion, opening in the new format, and then the dated
    // backup, with no second call.
    dialoge->answer(Answer::Yes);
    DatenbankÖffnen(false);
    ASSERT_TRUE(HauptDatenbank.isOpen());
    EXPECT_EQ(HauptDatenbank.Version(), "3.0");
    EXPECT_TRUE(HauptDatenbank.TableDefs().Contains("Formulartexte"));
    EXPECT_TRUE(QFile::exists(SicherungsPfad(pfad, QDate::currentDate())));
}

TEST_F(Wartung, OldFormatYesWithoutTemplateAsksAgain) {
    QFile::remove(pfad);
    test::FirmendatenbankAnlegen(pfad, "1902", jet::dbVersion20);
    dialoge->answer(Answer::Yes);
    // The failed conversion leads back to the same question, so a second answer is needed to end
    // the loop. The check for 0 pending replies proves that both were asked for.
    dialoge->answer(Answer::No);
    DatenbankÖffnen(false);
    EXPECT_TRUE(dialoge->showed("Fehler beim Öffnen der Muster-Datenbank!"));
    EXPECT_EQ(dialoge->pendingReplies(), 0u);
    EXPECT_FALSE(HauptDatenbank.isOpen());
}

TEST_F(Wartung, BookkeepingCheckMovesNotesIntoMemo) {
    musterAnlegen();
    const QString buchhaltung = dir.file("BELVAN.MDB");
    {
        jet::Database b = jet::DBEngine::Workspaces(0).CreateDatabase(buchhaltung);
        jet::TableDef t = b.CreateTableDef("Personenkonten");
        t.Fields().Append(t.CreateField("OPKontoNr", jet::dbLong));
        t.Fields().Append(t.CreateField("Bemerkung", jet::dbText, 100));
        // Lower case on purpose: the template's "Name" cannot be added beside it. That refusal
        // costs one log entry, but the check goes on and still returns true.
        t.Fields().Append(t.CreateField("name", jet::dbText, 30));
        b.TableDefs().Append(t);
        b.Execute("INSERT INTO Personenkonten (OPKontoNr, Bemerkung) VALUES (7, 'zahlt spät')", jet::dbFailOnError);
        b.Close();
    }
    EXPECT_TRUE(BuchhaltungStrukturPrüfen(buchhaltung));

    jet::Database b = öffnen(buchhaltung);
    jet::TableDef t = b.TableDefs()["Personenkonten"];
    EXPECT_EQ(t.Fields()["Bemerkung"].Type(), jet::dbMemo);
    // Bemerkung was the second of three fields and is now the last: the memo is a new field at the
    // end that took over the text and the name. Bemerkung2 must not be left behind.
    EXPECT_EQ(t.Fields()[t.Fields().Count() - 1].Name(), "Bemerkung");
    EXPECT_FALSE(t.Fields().Contains("Bemerkung2"));
    EXPECT_TRUE(t.Fields().Contains("Ort"));
    EXPECT_TRUE(t.Fields()["Ort"].AllowZeroLength());
    jet::Recordset rs = b.OpenRecordset("SELECT Bemerkung FROM Personenkonten", jet::dbOpenSnapshot);
    EXPECT_EQ(rs.value("Bemerkung").toString(), "zahlt spät");
    rs.Close();
    b.Close();
    test::ErwarteteFehlerprotokollEinträge(1); // "name" refuses the template's "Name"
}

TEST_F(Wartung, BookkeepingCheckFailsWithoutAccountsOrTemplate) {
    const QString buchhaltung = dir.file("BELVAN.MDB");
    jet::DBEngine::Workspaces(0).CreateDatabase(buchhaltung).Close();
    EXPECT_FALSE(BuchhaltungStrukturPrüfen(pfad)) << "no template";
    musterAnlegen();
    EXPECT_FALSE(BuchhaltungStrukturPrüfen(buchhaltung)) << "no Personenkonten";
    // The first call failed for want of a template and so must not have added the field to Kunden.
    EXPECT_FALSE(öffnen(pfad).TableDefs()["Kunden"].Fields().Contains("Ort"));
    test::ErwarteteFehlerprotokollEinträge(2);
}

TEST_F(Wartung, ReleaseDeletesOrphanPricesOnYesAndRestoresTheRelation) {
    {
        jet::Database f = öffnen(pfad);
        // The relation has to go first, so that a price for customer 2 can be stored although only
        // customer 1 exists.
        f.Relations().Delete("KundenSonderpreise");
        f.Execute("INSERT INTO Kunden (OPKontoNr) VALUES (1)", jet::dbFailOnError);
        f.Execute("INSERT INTO Sonderpreise (OPKontoNr, ArtikelNr) VALUES (1, 'A')", jet::dbFailOnError);
        f.Execute("INSERT INTO Sonderpreise (OPKontoNr, ArtikelNr) VALUES (2, 'B')", jet::dbFailOnError);
        f.Close();
    }
    HauptDatenbank = öffnen(pfad);
    // No keeps the price of customer 2, so restoring the relation is refused and logged. Yes in
    // the second run deletes 'B', leaves 'A' of customer 1, and the relation can be created.
    dialoge->answer(Answer::No);
    BuchhaltungVerbindungAuflösen();
    EXPECT_FALSE(HauptDatenbank.Relations().Contains("KundenSonderpreise")) << "an orphan price blocks the relation";

    dialoge->answer(Answer::Yes);
    BuchhaltungVerbindungAuflösen();
    EXPECT_EQ(dialoge->shown()[1].title, "Verbindung nach Belvan auflösen");
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT ArtikelNr FROM Sonderpreise", jet::dbOpenSnapshot);
    // RecordCount of a Jet snapshot covers the rows visited so far, so the count is complete only
    // after the last row has been reached.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Close();
    EXPECT_TRUE(HauptDatenbank.Relations().Contains("KundenSonderpreise"));
    test::ErwarteteFehlerprotokollEinträge(1); // the relation refused while the orphan was there
}
