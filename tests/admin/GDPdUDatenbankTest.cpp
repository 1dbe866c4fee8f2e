/*
 * Builds GDPdU exports from the test company and checks the file produced, the messages shown and
 * the state of the company afterwards. Each test prepares the company, calls erzeugen from the
 * fixture and opens the result read-only. wiederGeöffnet then confirms that the company is open
 * again with its data untouched, after a success as well as after a failure. Tests that change the
 * company file directly close it first, and those that build more than once clear the recorded
 * messages before the next build.
 */
#include "GDPdUExport.h"

#include "admin/GDPdUAufbereitung.h"
#include "database/DatenbankZustand.h"
#include "platform/jet/Workspace.h"
#include "platform/log/ErrorLog.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace zarfin;

namespace {

// Adds the questions these tests ask again and again: which tables an export has, which messages
// appeared and whether the company is back in its old state.
class GDPdUBau : public test::GDPdUExport {
protected:
    // Opened read-only, so that looking at the export cannot change it.
    jet::Database exportÖffnen(const QString& ziel) { return jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true); }
    static QStringList tabellen(const jet::Database& db) {
        QStringList namen;
        for (const jet::TableDef& t : db.TableDefs()) namen.append(t.Name());
        return namen;
    }
    QString letzteMeldung() { return d->shown().empty() ? QString() : d->shown().back().text; }
    // The first box whose text starts so; empty when none did.
    QString meldungMit(const QString& anfang) {
        for (const auto& box : d->shown())
            if (box.text.startsWith(anfang)) return box.text;
        return {};
    }
    bool erfolgGemeldet() { return d->showed("Erzeugen und komprimieren der GDPdU-Datenbank durchgeführt!"); }
    // Holds after success and failure alike. It expects exactly one interactive reopening, so a
    // test with several builds has to set prompts back to 0 before each of them.
    void wiederGeöffnet() {
        EXPECT_TRUE(HauptDatenbank.isOpen());
        EXPECT_EQ(DatenbankPfad, firma);
        EXPECT_EQ(prompts, 1) << "reopened interactively";
        EXPECT_EQ(test::Spalte(HauptDatenbank, "SELECT Count(*) FROM Vorgang"), QStringList{"5"});
        // The gaps in 3, 7, 9, 12 have to remain here. If they were closed, the renumbering meant
        // for the export would have hit the company.
        EXPECT_EQ(test::Spalte(HauptDatenbank, "SELECT LfdNr FROM Rechnungsbuch ORDER BY LfdNr"),
                  QStringList({"3", "7", "9", "12"}));
        EXPECT_TRUE(HauptDatenbank.TableDefs().Contains("Zahlungen"));
    }
};

} // namespace

TEST_F(GDPdUBau, TheExportHoldsThePeriodAndAGaplessJournalKey) {
    const QString ziel = dir.file("EXPORT_2024.MDB");
    // A copy of the company's data is no wider open than the company file, whatever the umask.
    ASSERT_TRUE(QFile::setPermissions(firma, QFile::ReadOwner | QFile::WriteOwner));
    // With this umask a new file would normally be readable by everyone (0644), so the narrow
    // rights checked below have to come from the export itself.
    const mode_t maske = ::umask(022);
    // The result is kept and not asserted at once: a failed ASSERT leaves the test, and the old
    // umask would not be restored.
    const bool erzeugt = erzeugen(ziel);
    ::umask(maske);
    ASSERT_TRUE(erzeugt) << letzteMeldung().toStdString();
    // Qt reports the rights of the current user in addition to those of the owner. They are masked
    // out, leaving read and write for the owner as the only rights allowed.
    EXPECT_EQ(QFile::permissions(ziel) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(letzteMeldung(), "Erzeugen und komprimieren der GDPdU-Datenbank durchgeführt!\r\rDateiname: " + ziel +
                                   "\rGröße in Bytes: " + QLocale().toString(QFileInfo(ziel).size()) +
                                   "\rBeschreibung (index.xml): " + dir.file("EXPORT_2024") +
                                   "\r\rDen Ordner mit der Beschreibung index.xml können Sie auf ein externes "
                                   "Speichermedium kopieren\rund dem Prüfer übergeben. Bitte weisen Sie darauf hin, dass "
                                   "in IDEA der Import\rüber die Beschreibungsdatei index.xml erfolgt.");
    wiederGeöffnet();
    // The temporary file of the build has the export's name with the extension TMP and must be
    // gone after a success.
    EXPECT_FALSE(QFile::exists(dir.file("EXPORT_2024.TMP")));
    EXPECT_TRUE(QFile::exists(dir.file("EXPORT_2024/index.xml")));

    jet::Database e = exportÖffnen(ziel);
    const auto nummern = [&](const QString& sql) { return test::Spalte(e, sql); };
    EXPECT_EQ(nummern("SELECT IdentNr FROM Vorgang ORDER BY Nummer"), QStringList({"R-1", "G-1", "R-X"}))
        << "the period's invoices and credit notes, and the one without a date";
    // Both remaining lines belong to the invoice, so no line is left without its transaction.
    EXPECT_EQ(nummern("SELECT VorgangNr FROM Vorgangszeilen"), QStringList({QString::number(rechnung), QString::number(rechnung)}));
    EXPECT_EQ(nummern("SELECT OPKontoNr FROM Kunden ORDER BY OPKontoNr"), QStringList({"10", "20"}));
    EXPECT_EQ(nummern("SELECT Nummer FROM Artikel"), QStringList{"A1"}) << "only articles of article lines";
    EXPECT_EQ(nummern("SELECT OPKontoNr FROM LieferantenRabatte"), QStringList{"10"}) << "cascaded with its customer";
    // The company numbers its four journal rows 3, 7, 9 and 12. The three in the export run 7, 8,
    // 9 without a gap.
    EXPECT_EQ(nummern("SELECT LfdNr & ':' & IdentNr FROM Rechnungsbuch ORDER BY LfdNr"),
              QStringList({"7:R-1", "8:G-1", "9:R-1b"}));

    jet::TableDef journal = e.TableDefs()["Rechnungsbuch"];
    // The last field of the table, because the rebuilt key column stands at the end and not in its
    // old place.
    jet::Field lfdNr = journal.Fields()[journal.Fields().Count() - 1];
    EXPECT_EQ(lfdNr.Name(), "LfdNr");
    EXPECT_EQ(lfdNr.Type(), jet::dbLong);
    EXPECT_TRUE(lfdNr.Required());
    // An AutoNumber in the company, an ordinary required Long here, since the numbers are now
    // assigned by the build.
    EXPECT_FALSE(lfdNr.Attributes() & jet::dbAutoIncrField);
    jet::Index schlüssel = journal.Indexes()["PrimaryKey"];
    EXPECT_TRUE(schlüssel.Unique());
    EXPECT_TRUE(schlüssel.Required());
    // The index is called PrimaryKey and is unique and required, yet it does not carry the primary
    // flag. Code that looks for the key by that flag would miss it.
    EXPECT_FALSE(schlüssel.Primary());
    EXPECT_EQ(schlüssel.Fields().Count(), 1);
    EXPECT_TRUE(journal.Indexes().Contains("KundenNr")) << "the other indexes stay";

    const QStringList da = tabellen(e);
    // Both directions are checked: the listed tables are gone, and the ones the auditor needs have
    // not gone with them.
    for (const QString& weg : GDPdUWegfallendeTabellen) EXPECT_FALSE(da.contains(weg)) << weg.toStdString();
    for (const char* bleibt : {"Vorgang", "Vorgangszeilen", "Kunden", "Artikel", "Rechnungsbuch", "LieferantenRabatte",
                               "VertreterSchlüssel", "ProtokollKunden"})
        EXPECT_TRUE(da.contains(bleibt)) << bleibt;
    // The journal's relations to its lines and payments are gone, while the one between
    // transactions and their lines stays.
    EXPECT_FALSE(e.Relations().Contains("RgBuchmitZeilen"));
    EXPECT_FALSE(e.Relations().Contains("RgBuchmitZahlungen"));
    EXPECT_TRUE(e.Relations().Contains("VorgangVorgangszeilen"));
    EXPECT_TRUE(e.QueryDefNames().isEmpty());
    e.Close();
    errorlog::clear();
}

TEST_F(GDPdUBau, WithEveryOptionOffTheJournalKeepsItsKeyAndItsTables) {
    GDPdUDatenbereiche bereiche;
    // Selection 0 together with the switches set to false turns off the filters, so the export is
    // expected to keep more rows than in the test before.
    bereiche.vorgangsAuswahl = 0;
    bereiche.kundenAuswahl = 0;
    bereiche.artikel = false;
    bereiche.rechnungsbuch = false;
    const QString ziel = dir.file("ALLES.MDB");
    ASSERT_TRUE(erzeugen(ziel, bereiche)) << letzteMeldung().toStdString();
    wiederGeöffnet();
    jet::Database e = exportÖffnen(ziel);
    // L-1 is included now, which the filtered export leaves out. All customers, articles and
    // journal rows stay as well.
    EXPECT_EQ(test::Spalte(e, "SELECT IdentNr FROM Vorgang ORDER BY Nummer"), QStringList({"R-1", "G-1", "L-1", "R-X"}));
    EXPECT_EQ(test::Spalte(e, "SELECT Count(*) FROM Kunden"), QStringList{"3"});
    EXPECT_EQ(test::Spalte(e, "SELECT Count(*) FROM Artikel"), QStringList{"3"});
    EXPECT_EQ(test::Spalte(e, "SELECT LfdNr FROM Rechnungsbuch ORDER BY LfdNr"), QStringList({"3", "7", "9", "12"}));
    // Without the journal option the key is not rebuilt: it keeps its gaps and is still an
    // AutoNumber.
    EXPECT_TRUE(e.TableDefs()["Rechnungsbuch"].Fields()["LfdNr"].Attributes() & jet::dbAutoIncrField);
    EXPECT_TRUE(e.Relations().Contains("RgBuchmitZeilen"));
    // Their relations keep the payments and posting lines.
    const QStringList da = tabellen(e);
    EXPECT_TRUE(da.contains("Zahlungen"));
    EXPECT_TRUE(da.contains("Buchungszeilen"));
    // These two go even with every option off, so their removal does not depend on the choices.
    EXPECT_FALSE(da.contains("Sonderpreise"));
    EXPECT_FALSE(da.contains("Einstellungen"));
    e.Close();
    errorlog::clear();
}

// Covers a company whose customers live in another database. An export has to be complete in
// itself, so the attached table must become a local one.
TEST_F(GDPdUBau, AttachedCustomersBecomeALocalTableOrStopTheBuild) {
    const QString buchhaltung = dir.file("BELVAN.MDB");
    // The company file is changed through a connection of its own below, so the program lets go of
    // it first.
    DatenbankSchließen();
    {
        jet::Database b = jet::DBEngine::Workspaces(0).CreateDatabase(buchhaltung);
        jet::TableDef t = b.CreateTableDef("Personenkonten");
        t.Fields().Append(t.CreateField("OPKontoNr", jet::dbText, 20));
        t.Fields().Append(t.CreateField("Suchname", jet::dbText, 50));
        b.TableDefs().Append(t);
        for (const char* k : {"10", "20", "30"})
            b.Execute("INSERT INTO Personenkonten (OPKontoNr, Suchname) VALUES (?, 'Konto')", jet::dbFailOnError, {k});
        b.Close();
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        // The relations of Kunden go first, then the local table is renamed, and only then is the
        // name free for the attached one.
        f.Relations().Delete("KundenSonderpreise");
        f.Relations().Delete("KundenLieferantenRabatte");
        f.TableDefs()["Kunden"].setName("Kunden_Alt");
        f.TableDefs().Append(f.CreateTableDef("Kunden", jet::dbAttachedTable, "Personenkonten", ";DATABASE=" + buchhaltung));
        f.Close();
    }
    const QString ziel = dir.file("ANGEHAENGT.MDB");
    ASSERT_TRUE(erzeugen(ziel)) << letzteMeldung().toStdString();
    EXPECT_TRUE(erfolgGemeldet());
    {
        jet::Database e = exportÖffnen(ziel);
        // A table still attached would point to a file that the auditor does not get.
        EXPECT_FALSE(e.TableDefs()["Kunden"].Attributes() & jet::dbAttachedTable);
        EXPECT_FALSE(e.TableDefs().Contains("Kunden_Alt"));
        // Account 30 exists in the attached table but is missing here, so the customer selection
        // works on the copied rows too.
        EXPECT_EQ(test::Spalte(e, "SELECT OPKontoNr FROM Kunden ORDER BY OPKontoNr"), QStringList({"10", "20"}));
        e.Close();
    }

    // A make-table that fails must not drop the customers: the build stops.
    DatenbankSchließen();
    {
        jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
        // A table called Kunden_Neu is already there when the build wants to create its own. That
        // is Jet error 3010, the number expected in the message below.
        jet::TableDef t = f.CreateTableDef("Kunden_Neu");
        t.Fields().Append(t.CreateField("Alt", jet::dbText, 10));
        f.TableDefs().Append(t);
        f.Close();
    }
    // Removes the success message of the first build, which would otherwise make erfolgGemeldet
    // true.
    d->clear();
    EXPECT_FALSE(erzeugen(ziel));
    EXPECT_FALSE(meldungMit("Beim Aufbereiten der GDPdU-Datenbank ist ein Fehler aufgetreten:\r\rDateiname: " + ziel +
                            "\rFehler: 3010\rBeschreibung: ")
                     .isEmpty())
        << d->texts().join("|").toStdString();
    EXPECT_FALSE(erfolgGemeldet());
    EXPECT_FALSE(QFile::exists(ziel)) << "no half-made export is left";
    jet::Database f = jet::DBEngine::Workspaces(0).OpenDatabase(firma, false, true);
    // The company keeps both the renamed table and the attachment: the failed build changed only
    // its copy.
    EXPECT_TRUE(f.TableDefs().Contains("Kunden_Alt"));
    EXPECT_TRUE(f.TableDefs()["Kunden"].Attributes() & jet::dbAttachedTable);
    f.Close();
    errorlog::clear();
}

// One case for each stage of the build: copying, preparing, compacting and describing. Each has
// its own message, and none may be followed by the one for success.
TEST_F(GDPdUBau, EachFailureIsShownAndNoSuccessFollows) {
    struct Fall {
        const char* name;
        QString ziel;
        std::function<void()> vorbereiten;
        QString meldung;
        bool exportBleibt;
    };
    const QString ziel = dir.file("FEHLER.MDB");
    // The cases depend on their order. Compaction removes the trigger left by renumbering, and
    // description removes the folder left by compaction, so moving or skipping one would break the
    // next.
    const Fall fälle[] = {
        {"copy", dir.file("fehlt/EXPORT.MDB"), [] {}, "Beim Umkopieren der GDPdU-Datenbank ist ein Fehler aufgetreten:", false},
        {"renumbering", ziel,
         [&] {
             // The trigger goes into the company file, which is closed for it and opened again,
             // and reaches the export with the copy. It aborts the update of the journal row G-1,
             // so the copying succeeds and the renumbering fails.
             DatenbankSchließen();
             RohAusführen(firma, "CREATE TRIGGER sperre BEFORE UPDATE ON Rechnungsbuch WHEN OLD.IdentNr = 'G-1' "
                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
             DatenbankÖffnen(false);
         },
         "Beim Aufbereiten der GDPdU-Datenbank ist ein Fehler aufgetreten:", false},
        {"compaction", ziel,
         [&] {
             DatenbankSchließen();
             RohAusführen(firma, "DROP TRIGGER sperre");
             DatenbankÖffnen(false);
             // A folder that is not empty now occupies the name of the temporary file, so the
             // compaction cannot write there.
             QDir().mkpath(dir.file("FEHLER.TMP/voll"));
         },
         "Beim Komprimieren der GDPdU-Datenbank ist ein Fehler aufgetreten:", true},
        {"description", ziel,
         [&] {
             QDir(dir.file("FEHLER.TMP")).removeRecursively();
             // A plain file with the name of the description folder, so that the folder cannot be
             // created.
             QFile datei(dir.file("FEHLER"));
             datei.open(QIODevice::WriteOnly);
         },
         "Beim Schreiben der Beschreibungsdateien (index.xml) ist ein Fehler aufgetreten:", true},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.vorbereiten();
        d->clear();
        // wiederGeöffnet expects exactly one prompt, and the reopening in the preparation or the
        // previous case must not count towards it.
        prompts = 0;
        EXPECT_FALSE(erzeugen(fall.ziel));
        EXPECT_TRUE(letzteMeldung().startsWith(fall.meldung + "\r\rDateiname: " + fall.ziel + "\rFehler: "))
            << letzteMeldung().toStdString();
        EXPECT_FALSE(erfolgGemeldet());
        // An export that failed before it was fully prepared is deleted. After a failed compaction
        // or description the data is complete, so the file stays.
        EXPECT_EQ(QFile::exists(fall.ziel), fall.exportBleibt);
        wiederGeöffnet();
    }
    errorlog::clear();
}
