/*
 * Exercises the export of journal rows and their posting lines into a separate Jet database, from
 * the copying function up to the dialogs that ask for its path. Rows not yet flagged in the
 * company database go to the file at `ziel` and are flagged afterwards. imExport() reads that file
 * back and nichtExportiert() reads the flags, so a test sees both sides of the transfer. The two
 * tests with other users reopen HauptDatenbank on a copy in a shared folder and close it
 * themselves.
 */
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "posting/RechnungsbuchExport.h"
#include "support/Namenstausch.h"
#include "support/OffeneFirma.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zarfin::test {
namespace {

// Journal rows 1 and 2 wait for the export, row 3 went out before; each has two posting lines.
struct Export : OffeneFirma {
    // imExport() opens whatever this names, so a test that wants to read another export file has
    // to set it first.
    QString ziel;

    void SetUp() override
    {
        OffeneFirma::SetUp();
        ziel = dir.file("ZARFIN01.MDB");
        for (int nr : {1, 2, 3}) journalzeile(nr, nr == 3);
    }

    void sql(const QString& text, const QVariantList& werte = {}) { HauptDatenbank.Execute(text, jet::dbFailOnError, werte); }
    // Everything follows from `nr`: row 2 has VorgangNr 12, IdentNr R-2 and gross 201, and its
    // lines are 4 (account 10000, debit 201) and 5 (account 8400, credit 201).
    void journalzeile(int nr, bool exportiert)
    {
        sql("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, KundenNr, IdentNr, GesamtBrutto, Export, Währung) "
            "VALUES (?, ?, 'K1', ?, ?, ?, 'EUR')",
            {nr, 10 + nr, "R-" + QString::number(nr), 100.5 * nr, exportiert});
        for (int seite : {0, 1})
            sql("INSERT INTO Buchungszeilen (LfdNr, RgBuchNr, VorgangNr, Konto, Soll, Haben) VALUES (?, ?, ?, ?, ?, ?)",
                {2 * nr + seite, nr, 10 + nr, seite ? "8400" : "10000", seite ? 0 : 100.5 * nr, seite ? 100.5 * nr : 0});
    }

    // Reads the first column only, which is why the queries in imExport() join several fields into
    // one with &.
    static QStringList spalte(jet::Database& db, const QString& abfrage)
    {
        QStringList werte;
        jet::Recordset rs = db.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) werte << rs.value(0).toString();
        return werte;
    }
    QStringList nichtExportiert()
    {
        return spalte(HauptDatenbank, "SELECT LfdNr FROM Rechnungsbuch WHERE NOT Export ORDER BY LfdNr");
    }
    // The export database as the bookkeeping side opens it: journal numbers, then posting-line numbers.
    QStringList imExport()
    {
        // Opened read-only, and closed before returning so that this handle does not hold the file
        // during a following export.
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true);
        // Jet turns the amounts into text here, with a decimal comma: 100.5 reads as 100,5.
        QStringList zeilen = spalte(db, "SELECT LfdNr & '|' & IdentNr & '|' & GesamtBrutto FROM RechnungsBuch ORDER BY LfdNr");
        zeilen << spalte(db, "SELECT LfdNr & '>' & RgBuchNr FROM Buchungszeilen ORDER BY LfdNr");
        db.Close();
        return zeilen;
    }
};

TEST_F(Export, CopiesUnexportedRowsWithTheirLinesOnceAndMarksThem)
{
    // Two waiting rows with two lines each make 4 posting lines; row 3 must appear nowhere because
    // its flag was already set.
    RechnungsbuchExportErgebnis e = RechnungsbuchInExportdatenbank(ziel);
    ASSERT_FALSE(e.fehler) << e.text.toStdString();
    EXPECT_EQ(e.rechnungen, 2);
    EXPECT_EQ(e.buchungszeilen, 4);
    const QStringList erster{"1|R-1|100,5", "2|R-2|201", "2>1", "3>1", "4>2", "5>2"};
    EXPECT_EQ(imExport(), erster);
    EXPECT_EQ(nichtExportiert(), QStringList());

    // The new file carries every field of the company tables, and no keys of its own.
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true);
    // The lists are compared in order, so the fields must also stand in the same sequence. Jet
    // ignores case in names, hence Rechnungsbuch finds the table that imExport() queries as
    // RechnungsBuch.
    for (const char* tabelle : {"Rechnungsbuch", "Buchungszeilen"}) {
        QStringList hier, dort;
        for (const jet::Field& f : HauptDatenbank.TableDefs()[tabelle].Fields()) hier << f.Name();
        for (const jet::Field& f : db.TableDefs()[tabelle].Fields()) dort << f.Name();
        EXPECT_EQ(dort, hier) << tabelle;
        EXPECT_EQ(db.TableDefs()[tabelle].Indexes().Count(), 0) << tabelle;
    }
    db.Close();

    // With all rows flagged there is nothing left to take. The flag alone prevents a second copy,
    // since the file has no key that would reject duplicates.
    e = RechnungsbuchInExportdatenbank(ziel);
    EXPECT_FALSE(e.fehler);
    EXPECT_EQ(e.rechnungen, 0);
    EXPECT_EQ(imExport(), erster);

    journalzeile(4, false);
    e = RechnungsbuchInExportdatenbank(ziel);
    EXPECT_EQ(e.rechnungen, 1);
    EXPECT_EQ(imExport(), (QStringList{"1|R-1|100,5", "2|R-2|201", "4|R-4|402", "2>1", "3>1", "4>2", "5>2", "8>4", "9>4"}));
}

// Folder and name of the export file are company settings, a colleague's word: a new file in a
// private folder of a's (0700) and a's existing file there (0644) are refused with the reason;
// nothing is made there, nothing changes, and the journal rows stay unexported.
TEST_F(Export, AFileNotEveryUserOfTheCompanyFileReachesIsNeitherMadeNorWritten)
{
    QString grund;
    const auto benutzer = UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const GeteilterOrdner ordner(*benutzer);
    QTemporaryDir heim(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString gemeinsam = ordner.datei("FIRMA.MDB"), vorhanden = heim.filePath("ZARFIN02.MDB");
    // This export only produces a valid file to copy to `vorhanden`. Clearing the flag on all rows
    // afterwards, row 3 included, is why three numbers are expected at the end.
    ASSERT_FALSE(RechnungsbuchInExportdatenbank(ziel).fehler);
    sql("UPDATE Rechnungsbuch SET Export = False");
    // Closed before its file is copied; the copy then serves as HauptDatenbank for the rest of the
    // test.
    HauptDatenbank.Close();
    ASSERT_TRUE(QFile::copy(firma, gemeinsam));
    ASSERT_TRUE(QFile::copy(ziel, vorhanden));
    Zuweisen(vorhanden, benutzer->a.uid, benutzer->a.gruppe, 0644);
    Zuweisen(heim.path(), benutzer->a.uid, benutzer->a.gruppe, 0700);
    Zuweisen(gemeinsam, benutzer->a.uid, benutzer->team, 0660);
    QFile datei(vorhanden);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // Read before `a` is created and compared after the refusals: equal bytes show that not even a
    // partial write reached the file.
    const QByteArray vorher = datei.readAll();
    datei.close();
    const AlsBenutzer a(benutzer->a, 022);
    HauptDatenbank = jet::DBEngine::Workspaces(0).OpenDatabase(gemeinsam);
    // The first path does not exist yet and the second does, so creating and opening must both be
    // refused, with the same number and a text naming the folder.
    for (const QString& pfad : {heim.filePath("ZARFIN01.MDB"), vorhanden}) {
        SCOPED_TRACE(pfad.toStdString());
        const RechnungsbuchExportErgebnis e = RechnungsbuchInExportdatenbank(pfad);
        EXPECT_TRUE(e.fehler);
        EXPECT_EQ(e.nummer, jet::kCannotOpenFile);
        EXPECT_TRUE(e.text.contains("Der Benutzer „zarfin_b“ darf die Firmendatei ändern, den Ordner " + heim.path()))
            << e.text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(heim.filePath("ZARFIN01.MDB")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), vorher);
    EXPECT_EQ(nichtExportiert(), QStringList({"1", "2", "3"}));
    // Closed while `a` is still in scope, since `a` is destroyed only when the function ends.
    HauptDatenbank.Close();
}

// The shared export file below root's link (a share linked into place) takes the rows as
// it would by its own folder; the same file through b's link is refused and named.
TEST_F(Export, AFileBelowRootsLinkTakesTheRowsAndOneThroughAColleaguesLinkDoesNot)
{
    QString grund;
    const auto benutzer = UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const GeteilterOrdner ordner(*benutzer);
    QTemporaryDir verweise(QStringLiteral("/tmp/zarfin-verweis-XXXXXX"));
    Zuweisen(verweise.path(), 0, 0, 0755);
    const QString vonRoot = verweise.filePath("firma"), vonB = ordner.datei("b-firma");
    ASSERT_TRUE(QFile::link(ordner.pfad(), vonRoot));
    Verknüpfen(benutzer->b, vonB, ordner.pfad());
    // `export_` and the ZARFIN01.MDB reached through `vonRoot` or `vonB` are one and the same
    // file; only the way to it differs.
    const QString gemeinsam = vonRoot + "/FIRMA.MDB", export_ = ordner.datei("ZARFIN01.MDB");
    ASSERT_FALSE(RechnungsbuchInExportdatenbank(ziel).fehler);
    // Row 3 keeps its flag, so two rows with four lines are due.
    sql("UPDATE Rechnungsbuch SET Export = False WHERE LfdNr < 3");
    HauptDatenbank.Close();
    ASSERT_TRUE(QFile::copy(firma, gemeinsam));
    ASSERT_TRUE(QFile::copy(ziel, export_));
    Zuweisen(gemeinsam, benutzer->a.uid, benutzer->team, 0660);
    Zuweisen(export_, benutzer->a.uid, benutzer->team, 0660);
    const AlsBenutzer a(benutzer->a, 022);
    HauptDatenbank = jet::DBEngine::Workspaces(0).OpenDatabase(gemeinsam);
    // The refused path comes first: had it marked the rows, the export through `vonRoot` would
    // count 0 instead of 2.
    const RechnungsbuchExportErgebnis abgewiesen = RechnungsbuchInExportdatenbank(vonB + "/ZARFIN01.MDB");
    EXPECT_TRUE(abgewiesen.fehler);
    EXPECT_TRUE(abgewiesen.text.contains(vonB + " ist eine symbolische Verknüpfung")) << abgewiesen.text.toStdString();
    EXPECT_EQ(nichtExportiert(), (QStringList{"1", "2"}));
    ziel = vonRoot + "/ZARFIN01.MDB";
    const RechnungsbuchExportErgebnis e = RechnungsbuchInExportdatenbank(ziel);
    EXPECT_FALSE(e.fehler) << e.nummer << e.text.toStdString();
    EXPECT_EQ(nichtExportiert(), QStringList());
    EXPECT_EQ(e.rechnungen, 2);
    EXPECT_EQ(e.buchungszeilen, 4);
    HauptDatenbank.Close();
}

TEST_F(Export, WithNothingToExportTheFileIsStillMade)
{
    sql("UPDATE Rechnungsbuch SET Export = True");
    const RechnungsbuchExportErgebnis e = RechnungsbuchInExportdatenbank(ziel);
    EXPECT_FALSE(e.fehler);
    EXPECT_EQ(e.rechnungen, 0);
    // Querying the two tables would fail if the file or either table were missing, so the empty
    // list also shows that they were created.
    EXPECT_EQ(imExport(), QStringList());
}

// The bookkeeping side may take the file away after reading it; the next
// export makes a new one instead of writing into the old.
TEST_F(Export, ARemovedFileIsMadeAgain)
{
    { const auto e = RechnungsbuchInExportdatenbank(ziel); ASSERT_FALSE(e.fehler) << e.nummer << e.text.toStdString(); }
    // Rows 1 and 2 stay flagged in the company database, so the new file holds row 4 alone; a
    // removed file is not filled up again with earlier rows.
    ASSERT_TRUE(QFile::remove(ziel));
    journalzeile(4, false);
    { const auto e = RechnungsbuchInExportdatenbank(ziel); ASSERT_FALSE(e.fehler) << e.nummer << e.text.toStdString(); }
    EXPECT_EQ(imExport(), (QStringList{"4|R-4|402", "8>4", "9>4"}));
}

TEST_F(Export, OlderFileGetsTheCurrencyFieldsItLacks)
{
    {
        // An export file without Hauptwährung and Kostenstelle, and with währung in lower case. It
        // is closed before the export opens it.
        jet::Database alt = jet::DBEngine::Workspaces(0).CreateDatabase(ziel);
        alt.Execute("CREATE TABLE RechnungsBuch (LfdNr LONG, VorgangNr LONG, KundenNr TEXT(20), IdentNr TEXT(20), "
                    "Gutschrift BIT, VorgangsDatum DATETIME, FälligDatum DATETIME, GesamtNetto CURRENCY, "
                    "GesamtBrutto CURRENCY, Zahlung CURRENCY, Rest CURRENCY, Export BIT, Mahnstufe SHORT, "
                    "Mahnsperre BIT, UStIdNr TEXT(20), währung TEXT(5))");
        alt.Execute("CREATE TABLE Buchungszeilen (LfdNr LONG, RgBuchNr LONG, VorgangNr LONG, Buchungstext TEXT(60), "
                    "Konto TEXT(20), Soll CURRENCY, Haben CURRENCY)");
        alt.Execute("INSERT INTO RechnungsBuch (LfdNr, IdentNr) VALUES (90, 'ALT')");
        alt.Close();
    }
    { const auto e = RechnungsbuchInExportdatenbank(ziel); ASSERT_FALSE(e.fehler) << e.nummer << e.text.toStdString(); }
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true);
    const jet::TableDef tabelle = db.TableDefs()["RechnungsBuch"];
    EXPECT_EQ(tabelle.Fields()["Hauptwährung"].Type(), jet::dbText);
    EXPECT_EQ(tabelle.Fields()["Hauptwährung"].Size(), 5);
    EXPECT_EQ(tabelle.Fields()["Kostenstelle"].Type(), jet::dbDouble);
    // The lookup ignores case and returns the stored spelling, which shows that the existing field
    // was kept under its own name.
    EXPECT_EQ(tabelle.Fields()["Währung"].Name(), "währung");
    db.Close();
    // Row 90 has no gross amount, and & turns Null into empty text, which gives "90|ALT|". mid(0,
    // 3) leaves out the posting lines.
    EXPECT_EQ(imExport().mid(0, 3), (QStringList{"1|R-1|100,5", "2|R-2|201", "90|ALT|"}));
}

// A file that cannot take the rows: nothing is copied into it and nothing is marked.
TEST_F(Export, AFailureCopiesAndMarksNothing)
{
    const struct {
        const char* fall;
        QByteArray inhalt;
        const char* tabellen;
    } fälle[] = {
        {"no database", "kein Datenbankinhalt", nullptr},
        {"no posting lines", {}, "CREATE TABLE RechnungsBuch (LfdNr LONG, IdentNr TEXT(20))"},
        // The journal rows go in; the posting lines fail, and the rows go out again.
        {"posting lines lack a field",
         {},
         "CREATE TABLE RechnungsBuch (LfdNr LONG, VorgangNr LONG, KundenNr TEXT(20), IdentNr TEXT(20), Gutschrift BIT, "
         "VorgangsDatum DATETIME, FälligDatum DATETIME, GesamtNetto CURRENCY, GesamtBrutto CURRENCY, Zahlung CURRENCY, "
         "Rest CURRENCY, Export BIT, Mahnstufe SHORT, Mahnsperre BIT, UStIdNr TEXT(20));"
         "CREATE TABLE Buchungszeilen (LfdNr LONG, RgBuchNr LONG)"},
    };
    for (const auto& f : fälle) {
        // &f - fälle is the index of the case, giving ZARFIN0.MDB to ZARFIN2.MDB, so no case meets
        // the file of another.
        ziel = dir.file(QString("ZARFIN%1.MDB").arg(&f - fälle));
        if (f.tabellen) {
            jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(ziel);
            // Jet executes one statement per call, so the text is split at its semicolons.
            for (const QString& anweisung : QString(f.tabellen).split(';')) db.Execute(anweisung);
            db.Close();
        } else {
            QFile datei(ziel);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(f.inhalt);
        }
        const RechnungsbuchExportErgebnis e = RechnungsbuchInExportdatenbank(ziel);
        EXPECT_TRUE(e.fehler) << f.fall;
        EXPECT_NE(e.nummer, 0) << f.fall;
        // The cases share the fixture's rows; each finds 1 and 2 waiting only because the one
        // before it marked nothing.
        EXPECT_EQ(nichtExportiert(), (QStringList{"1", "2"})) << f.fall;
        if (f.tabellen) {
            jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true);
            EXPECT_EQ(spalte(db, "SELECT Count(*) FROM RechnungsBuch"), QStringList{"0"}) << f.fall;
            db.Close();
        }
    }
}

TEST_F(Export, AsksForTheFolderAndTheFileThenExports)
{
    // Answers are used in the order they are queued. Of the first only the folder is kept and of
    // the second only the file name, so /anderswo is dropped and the target is ZARFIN01.MDB in the
    // test folder.
    d->answerText(dir.file("BELV01.MDB"));
    d->answerText("/anderswo/ZARFIN01.MDB");
    d->answer(dialogs::Answer::Yes);
    // Starts at a value that is neither 0 nor -1, so the check proves that the call sets it.
    int ergebnis = 1;
    RechnungsbuchExportieren(ergebnis);
    EXPECT_EQ(ergebnis, 0);
    EXPECT_EQ(EinstellungLesen("ExportVerzeichnisBelvan:"), dir.path() + "/");
    EXPECT_EQ(EinstellungLesen("ExportDateiBelvan:"), "ZARFIN01.MDB");
    EXPECT_EQ(nichtExportiert(), QStringList());
    EXPECT_EQ(imExport().size(), 6);

    const auto& shown = d->shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, "message");
    EXPECT_TRUE(shown[0].text.startsWith("Nachfolgend werden 2 Angaben für den Export abgefragt:\r\r"));
    EXPECT_EQ(shown[1].kind, "openFile");
    EXPECT_EQ(shown[1].title, "Rechnungsbuch-Export, Auswahl der Belvan Datenbank");
    EXPECT_EQ(shown[1].text, dir.path() + "/");
    EXPECT_EQ(shown[2].kind, "saveFile");
    EXPECT_EQ(shown[2].text, dir.path() + "/");
    // An existing export file is added to and not replaced, so the file dialog must not ask about
    // overwriting.
    EXPECT_FALSE(shown[2].confirmOverwrite);
    EXPECT_TRUE(shown[3].text.startsWith("Möchten Sie das Rechnungsbuch in diese Datenbank exportieren: \r\r" + ziel +
                                         "\r\rBitte mit Ja bestätigen,\r"));
}

TEST_F(Export, NoAsksAgainAndCancelEndsWithoutWriting)
{
    // With both settings stored the call goes straight to the final question, and Cancel there
    // leaves them as they are.
    ASSERT_TRUE(EinstellungSchreiben("ExportVerzeichnisBelvan:", dir.path() + "/"));
    ASSERT_TRUE(EinstellungSchreiben("ExportDateiBelvan:", "ZARFIN01.MDB"));
    d->answer(dialogs::Answer::Cancel);
    int ergebnis = 0;
    RechnungsbuchExportieren(ergebnis);
    EXPECT_EQ(ergebnis, -1);
    EXPECT_EQ(EinstellungLesen("ExportDateiBelvan:"), "ZARFIN01.MDB");

    // No clears both settings and starts the selection again; std::nullopt then stands for a
    // dismissed file dialog.
    d->answer(dialogs::Answer::No);
    d->answerText(std::nullopt);
    RechnungsbuchExportieren(ergebnis);
    EXPECT_EQ(ergebnis, -1);
    EXPECT_EQ(EinstellungLesen("ExportVerzeichnisBelvan:"), "");
    EXPECT_EQ(EinstellungLesen("ExportDateiBelvan:"), "");
    EXPECT_FALSE(QFile::exists(ziel));
    EXPECT_EQ(nichtExportiert(), (QStringList{"1", "2"}));
    // One question in the first call; the question, the introductory message and the folder dialog
    // in the second.
    EXPECT_EQ(d->shown().size(), 4u);
}

TEST_F(Export, AnErrorIsReportedAndLeavesTheResultTrue)
{
    ASSERT_TRUE(EinstellungSchreiben("ExportVerzeichnisBelvan:", dir.path() + "/"));
    ASSERT_TRUE(EinstellungSchreiben("ExportDateiBelvan:", "ZARFIN01.MDB"));
    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("kein Datenbankinhalt");
    // Closed so that the text is in the file before the export tries to open it as a database.
    datei.close();
    d->answer(dialogs::Answer::Yes);
    int ergebnis = 0;
    RechnungsbuchExportieren(ergebnis);
    // An error gives the same -1 as a cancel, so the result alone does not tell the two apart; the
    // message does.
    EXPECT_EQ(ergebnis, -1);
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_TRUE(d->shown()[1].text.startsWith("Fehler beim Erzeugen der Exportdatei!\rNr: 3"));
    EXPECT_TRUE(d->shown()[1].text.contains("\rBeschreibung: "));
}

} // namespace
} // namespace zarfin::test
