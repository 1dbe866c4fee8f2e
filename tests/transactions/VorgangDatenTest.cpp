// Keys of new transactions and deleting them: numbers are never handed out
// twice, posted transactions stay, rows gone meanwhile are reported.
#include "transactions/VorgangDaten.h"
#include "Vorgangsdatenbank.h"
#include "database/HauptDatenbank.h"
#include "support/Fehlerprotokollprüfung.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Workspace.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Checks numbering, creation, deletion and clean-up of Vorgang rows against the open
// HauptDatenbank. The tests seed rows with plain SQL, call the function under test, then read the
// tables back through new snapshots, so the stored state counts and not just the return value.
// Expected keys and row counts are absolute, so every test relies on starting with an empty
// Vorgang table. The clean-up test also opens the same database a second time to play a session
// that holds a row.
class VorgangDatenTest : public Vorgangsdatenbank {
protected:
    // Reads the first column of the first row without testing Eof. That holds for Count(*)
    // queries, which give one row even when nothing matches.
    int anzahl(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.value(0).toInt();
    }
};

TEST_F(VorgangDatenTest, NeueNummerÜberspringtGelöschteMitJournalzeilen) {
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 1);
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (4, 'R')");
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (7, 'R')");
    // The highest number counts, not the first gap: with 4 and 7 present the next is 8, not 5.
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 8);
    // The journal still names 7 after the transaction was deleted.
    ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr) VALUES (7, 'K1')");
    ausführen("DELETE FROM Vorgang WHERE Nummer = 7");
    // Vorgang alone now ends at 4 and would give 5; the journal line for 7 keeps the result at 8.
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 8);
}

TEST_F(VorgangDatenTest, NeuerVorgangWirdSofortGespeichertMitUrheber) {
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (3, 'R')");
    const QDateTime zeit(QDate(2026, 12, 14), QTime(9, 30));
    // The single currency "EUR" fills both Währung and Hauptwährung, as the checks below show.
    EXPECT_EQ(NeuenVorgangAnlegen(HauptDatenbank, {"EUR", "PC1", "anna", zeit}), 4);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = 4", jet::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("Währung").toString(), "EUR");
    EXPECT_EQ(rs.value("Hauptwährung").toString(), "EUR");
    EXPECT_EQ(rs.value("SystemComputerName").toString(), "PC1");
    EXPECT_EQ(rs.value("SystemAnwenderName").toString(), "anna");
    EXPECT_EQ(rs.value("SystemAktuelleZeit").toDateTime(), zeit);
}

TEST_F(VorgangDatenTest, LöschenEntferntKopfUndZeilenVerweigertVerbuchteUndMeldetFehlende) {
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, Verbucht) VALUES (1, 'R', False)");
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, Verbucht) VALUES (2, 'R', True)");
    // Both transactions get a line, so the counts below show that only the lines of the deleted
    // one went.
    for (int vorgang : {1, 2}) ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (?, 1)", {vorgang});

    // The order matters: the same number 1 first gives Gelöscht and then Fehlt, because its row is
    // gone by the second call.
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 2), LöschErgebnis::Verbucht);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 1), LöschErgebnis::Gelöscht);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 1), LöschErgebnis::Fehlt);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgang"), 1);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = 1"), 0);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = 2"), 1);

    // Only the posted transaction 2 is left here, so the query needs no WHERE and stands on that
    // row.
    jet::Recordset verbucht = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenSnapshot);
    EXPECT_TRUE(VorgangLöschenVerweigert(verbucht).startsWith("Der Vorgang ist verbucht"));
}

// "Neu" stores an empty row at once; one a crash left behind goes at the next
// opening with its lines, unless another session holds it (it is being entered
// there) or another workstation made it. Saved transactions stay.
TEST_F(VorgangDatenTest, UngespeicherteNeueVorgängeDiesesArbeitsplatzesGehenGehalteneBleiben) {
    const VorgangUrheber ich{"EUR", "PC1", "anna", {}};
    const int verlassen = NeuenVorgangAnlegen(HauptDatenbank, ich);
    ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (?, 1)", {verlassen});
    const int gehalten = NeuenVorgangAnlegen(HauptDatenbank, ich);
    const int fremd = NeuenVorgangAnlegen(HauptDatenbank, {"EUR", "PC2", "bernd", {}});
    // Same workstation and user as the abandoned row, but with kind and document number filled, so
    // it counts as saved and must survive.
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, SystemComputerName, SystemAnwenderName) "
              "VALUES (9, 'R', 'R-1', 'PC1', 'anna')");
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(HauptDatenbank.Name());
    jet::Recordset sperre = andere.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(gehalten),
                                                 jet::dbOpenDynaset, 0, jet::dbPessimistic);
    // With dbPessimistic the lock is taken by Edit and kept until Update or CancelUpdate, so the
    // row is held during the clean-up call below.
    sperre.Edit();

    // Of the four rows only the abandoned one goes; the held, the foreign and the saved row make
    // up the 3 counted below.
    EXPECT_EQ(UngespeicherteVorgängeEntfernen(HauptDatenbank, ich), 1);
    test::ErwarteteFehlerprotokollEinträge(1); // the held one is noted
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgang WHERE Nummer = " + QString::number(verlassen)), 0);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(verlassen)), 0);
    EXPECT_EQ(anzahl(QString("SELECT Count(*) FROM Vorgang WHERE Nummer IN (%1, %2, 9)").arg(gehalten).arg(fremd)), 3);

    // The lock has to be released before the second clean-up, which then removes the formerly held
    // row and leaves the foreign one and number 9.
    sperre.CancelUpdate();
    andere.Close();
    EXPECT_EQ(UngespeicherteVorgängeEntfernen(HauptDatenbank, ich), 1) << "given up by the other program";
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgang"), 2);
}

} // namespace
