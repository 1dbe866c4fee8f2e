// The archive beside the company file: its name, its creation from the
// template with every table empty, the query of the rows to move, and moving
// transactions with their lines and contacts out and back in one transaction
// over both files.
#include "admin/Datenauslagerung.h"
#include "core/Ordner.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"
#include "support/Abfragewerte.h"
#include "support/Einfuegesperre.h"
#include "support/Einstellungsdatei.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "support/Unixbenutzer.h"

#include <optional>

namespace zarfin {
namespace {

// The replacement ignores case and runs over the whole path, so a folder named alt.mdb changes
// along with the file name. Without a match there is no path at all, which keeps the archive from
// getting the name of the company file itself.
TEST(Archivpfad, EveryMdbIsReplacedAndANameWithoutOneIsRefused) {
    EXPECT_EQ(ArchivPfad("C:\\Daten\\ZARFIN.MDB"), "C:\\Daten\\ZARFIN.EXTERN.BAK");
    EXPECT_EQ(ArchivPfad("/srv/firma.mdb"), "/srv/firma.EXTERN.BAK");
    EXPECT_EQ(ArchivPfad("/srv/alt.mdb/firma.Mdb"), "/srv/alt.EXTERN.BAK/firma.EXTERN.BAK");
    EXPECT_EQ(ArchivPfad("/srv/firma.db"), std::nullopt);
}

TEST(Auslagerungsabfrage, ConditionsFollowTheInputs) {
    using D = Auslagerungsdaten;
    using R = Auslagerungsrichtung;
    const QDate von(2019, 1, 1), bis(2019, 12, 31);
    // Dates are written month first between # signs, as Jet SQL expects. The number after the
    // dates picks the kind: 1 becomes 'R' here and 6 becomes 'B' below.
    EXPECT_EQ(AuslagerungsAbfrage({D::Vorgänge, R::Auslagern, von, bis, 1, false}),
              "SELECT * FROM Vorgang WHERE (Vorgangsdatum >= #01-01-2019#) AND (Vorgangsdatum <= #12-31-2019#) AND "
              "(Vorgangsart = 'R') ORDER BY Vorgangsdatum");
    // A missing date drops its condition altogether, leaving the kind as the sole filter.
    EXPECT_EQ(AuslagerungsAbfrage({D::Vorgänge, R::Einstellen, std::nullopt, std::nullopt, 6, false}),
              "SELECT * FROM Vorgang WHERE (Vorgangsart = 'B') ORDER BY Vorgangsdatum");
    // Contacts have no kind, so the 3 is ignored, and they are filtered and sorted by their own
    // date column.
    EXPECT_EQ(AuslagerungsAbfrage({D::Kontakte, R::Auslagern, std::nullopt, bis, 3, true}),
              "SELECT * FROM Kontakte WHERE (Datum <= #12-31-2019#) ORDER BY Datum");
    // Without a direction or a kind of data the query is empty text, even though both dates are
    // given.
    EXPECT_EQ(AuslagerungsAbfrage({D::Vorgänge, R::Keine, von, bis, 0, false}), "");
    EXPECT_EQ(AuslagerungsAbfrage({D::Keine, R::Auslagern, von, bis, 0, false}), "");
}

// A company with known rows and an open, still empty archive beside it. The tests compare both
// files through wert and imArchiv, which return fields joined by | and rows by ;.
struct Archiv : test::OffeneFirma {
    QString archivPfad;
    jet::Database archiv;

    void SetUp() override {
        OffeneFirma::SetUp();
        // Numbers 1 and 2 are the invoices of 2019. Number 3 has the right year but another kind,
        // and number 4 the right kind but the next year, so each of the two conditions has a row
        // to keep out.
        for (const char* v : {"1, 'R', 'R-1', #03-01-2019#", "2, 'R', 'R-2', #06-01-2019#", "3, 'A', 'A-3', #06-01-2019#",
                              "4, 'R', 'R-4', #02-01-2020#"})
            sql(QString("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Vorgangsdatum, Währung) VALUES (%1, 'EUR')").arg(v));
        for (const char* z : {"1, 1, 'eins'", "1, 2, 'zwei'", "2, 1, 'drei'", "3, 1, 'vier'"})
            sql(QString("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Bezeichnung) VALUES (%1)").arg(z));
        sql("INSERT INTO Rechnungsbuch (VorgangNr, IdentNr, Währung) VALUES (1, 'R-1', 'EUR')");
        sql("INSERT INTO Kontakte (KundenNr, Datum, Kurzhinweis) VALUES ('K1', #05-05-2019#, 'Anruf')");
        archivPfad = *ArchivPfad(firma);
        const Archivöffnung a = ArchivÖffnen(dir.file("ZARF.MDB"), archivPfad, false);
        // A failed assertion here skips the test body, but TearDown still runs. That is why
        // TearDown asks whether the archive is open before closing it.
        ASSERT_TRUE(a.meldung.isEmpty()) << a.meldung.toStdString();
        archiv = a.archiv;
    }
    void TearDown() override {
        if (archiv.isOpen()) archiv.Close();
        OffeneFirma::TearDown();
    }
    // dbFailOnError makes a rejected statement raise an error, so a broken setup row cannot go
    // unnoticed.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    QString imArchiv(const QString& abfrage) { return test::Abfragewerte(abfrage, archiv); }
    // Kind 1 stands for 'R', so with the rows above this selects numbers 1 and 2 in either
    // direction.
    static Auslagerungsauswahl rechnungen2019(Auslagerungsrichtung r, bool löschen) {
        return {Auslagerungsdaten::Vorgänge, r, QDate(2019, 1, 1), QDate(2019, 12, 31), 1, löschen};
    }
};

TEST_F(Archiv, TheArchiveIsMadeFromTheTemplateWithEveryTableEmpty) {
    ASSERT_TRUE(QFile::exists(archivPfad));
    for (const jet::TableDef& t : archiv.TableDefs()) {
        // System tables describe the file itself and hold rows even in an empty database.
        if (t.Attributes() & jet::dbSystemObject) continue;
        EXPECT_EQ(imArchiv("SELECT COUNT(*) FROM " + t.Name()), "0") << t.Name().toStdString();
    }
}

TEST_F(Archiv, MovingOutWithDeletionAndBackKeepsNumbersAndLines) {
    const Auslagerungsauswahl aus = rechnungen2019(Auslagerungsrichtung::Auslagern, true);
    // The preview has to be taken before the move, since the move deletes the rows it counts.
    EXPECT_EQ(AuslagerungsVorschau(aus, archiv).RecordCount(), 2);
    Auslagerungsergebnis e = DatenVerschieben(aus, archiv);
    ASSERT_TRUE(e.erledigt) << e.meldung.toStdString();
    EXPECT_EQ(e.meldung, "Es wurden 2 Vorgänge ausgelagert und anschließend gelöscht.\r\rEs wird empohlen, die Funktion "
                         "Stammdaten / Datenbank komprimieren/reparieren\raufzurufen, damit die Dateigröße auch "
                         "physikalisch reduziert wird.");
    EXPECT_EQ(imArchiv("SELECT Nummer, IdentNr FROM Vorgang ORDER BY Nummer"), "1|R-1;2|R-2");
    // Sorted by text, not by number, hence drei before eins. Number 1 brings two lines and number
    // 2 one.
    EXPECT_EQ(imArchiv("SELECT VorgangNr, Bezeichnung FROM Vorgangszeilen ORDER BY Bezeichnung"), "2|drei;1|eins;1|zwei");
    // The lines go with their headers; the journal row stays.
    EXPECT_EQ(wert("SELECT Nummer FROM Vorgang ORDER BY Nummer"), "3;4");
    EXPECT_EQ(wert("SELECT VorgangNr FROM Vorgangszeilen"), "3");
    EXPECT_EQ(wert("SELECT VorgangNr FROM Rechnungsbuch"), "1");

    // Back in without deletion: free numbers are kept, so the journal row finds its header again.
    e = DatenVerschieben(rechnungen2019(Auslagerungsrichtung::Einstellen, false), archiv);
    ASSERT_TRUE(e.erledigt) << e.meldung.toStdString();
    EXPECT_EQ(e.meldung, "Es wurden 2 Vorgänge eingestellt.");
    EXPECT_EQ(wert("SELECT Nummer, IdentNr FROM Vorgang ORDER BY Nummer"), "1|R-1;2|R-2;3|A-3;4|R-4");
    EXPECT_EQ(wert("SELECT VorgangNr, Bezeichnung FROM Vorgangszeilen ORDER BY Bezeichnung"), "2|drei;1|eins;3|vier;1|zwei");
    // Nothing was to be deleted, so the archive still holds both headers, which the next move
    // needs.
    EXPECT_EQ(imArchiv("SELECT COUNT(*) FROM Vorgang"), "2");

    // A second time the numbers are taken: new ones, and the lines follow them.
    e = DatenVerschieben(rechnungen2019(Auslagerungsrichtung::Einstellen, true), archiv);
    ASSERT_TRUE(e.erledigt);
    EXPECT_EQ(e.meldung, "Es wurden 2 Vorgänge eingestellt und anschließend gelöscht.\r\r");
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Vorgang WHERE IdentNr = 'R-1'"), "2");
    // Numbers 1 to 4 are in use, so the join above 4 finds the newly numbered headers. The three
    // lines, two of R-1 and one of R-2, count only if their VorgangNr was changed along with the
    // header.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Vorgangszeilen, Vorgang WHERE Vorgangszeilen.VorgangNr = Vorgang.Nummer AND "
                   "Vorgang.Nummer > 4"),
              "3");
    // Two counts are joined as text: "00" means no headers and no lines.
    EXPECT_EQ(imArchiv("SELECT COUNT(*) FROM Vorgang") + imArchiv("SELECT COUNT(*) FROM Vorgangszeilen"), "00");
}

TEST_F(Archiv, ContactsMoveWithoutAKind) {
    const Auslagerungsergebnis e =
        DatenVerschieben({Auslagerungsdaten::Kontakte, Auslagerungsrichtung::Auslagern, std::nullopt, std::nullopt, 4, false}, archiv);
    ASSERT_TRUE(e.erledigt);
    EXPECT_EQ(e.meldung, "Es wurden 1 Kontakte ausgelagert.");
    EXPECT_EQ(imArchiv("SELECT KundenNr, Kurzhinweis FROM Kontakte"), "K1|Anruf");
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Kontakte"), "1");
}

TEST_F(Archiv, AFailureOnTheLastRecordLeavesBothFilesUnchanged) {
    // The line 'drei' belongs to R-2, the later of the two invoices. R-1 and its lines have
    // therefore already been handled when the insert fails, and the rollback has real work to
    // undo.
    test::einfügenScheitertBei(archivPfad, "Vorgangszeilen", "NEW.Bezeichnung = 'drei'");
    const Auslagerungsergebnis e = DatenVerschieben(rechnungen2019(Auslagerungsrichtung::Auslagern, true), archiv);
    EXPECT_FALSE(e.erledigt);
    EXPECT_TRUE(e.meldung.startsWith("Fehler bei der Verarbeitung der Daten, die bisherigen Aktionen werden wieder "
                                     "zurückgesetzt.\rFehler: "))
        << e.meldung.toStdString();
    EXPECT_TRUE(e.meldung.contains("\rBeschreibung: "));
    EXPECT_EQ(imArchiv("SELECT COUNT(*) FROM Vorgang") + imArchiv("SELECT COUNT(*) FROM Vorgangszeilen"), "00");
    // Four headers and four lines, the full set from SetUp.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Vorgang") + wert("SELECT COUNT(*) FROM Vorgangszeilen"), "44");
    test::ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
// The archive one user makes beside a company that its group shares is the
// group's (real Unix users; the suite runs as root in CI).
TEST(ArchivÖffnen, AnArchiveInAFolderItsGroupSharesIsTheGroups) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    // The helper can mark the test as skipped but cannot leave it; without this return the empty
    // optionals would be used below.
    if (IsSkipped()) return;
    database::VorlageSchreiben(ordner->datei("ZARF.MDB"));
    const QString archivPfad = ordner->datei("FIRMA.EXTERN.BAK");
    {
        // With umask 022 a new file normally gets no write permission for the group, so the
        // archive becomes writable for b only if ArchivÖffnen sees to it.
        test::AlsBenutzer als(benutzer->a, 022);
        Archivöffnung a = ArchivÖffnen(ordner->datei("ZARF.MDB"), archivPfad, false);
        ASSERT_TRUE(a.meldung.isEmpty()) << a.meldung.toStdString();
        a.archiv.Close();
    }
    // The block above has ended, so a's connection is closed and b takes over. Writing a setting
    // proves more than opening would, as it needs write permission.
    test::AlsBenutzer als(benutzer->b, 022);
    EXPECT_NO_THROW(test::EinstellungInDatei(archivPfad, "Firma", "von b"));
}

} // namespace zarfin
