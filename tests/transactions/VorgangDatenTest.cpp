// Keys of new transactions and deleting them: numbers are never handed out
// twice, posted transactions stay, rows gone meanwhile are reported.
#include "transactions/VorgangDaten.h"
#include "Vorgangsdatenbank.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

class VorgangDatenTest : public Vorgangsdatenbank {
protected:
    int anzahl(const QString& sql) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot);
        return rs.value(0).toInt();
    }
};

TEST_F(VorgangDatenTest, NeueNummerÜberspringtGelöschteMitJournalzeilen) {
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 1);
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (4, 'R')");
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (7, 'R')");
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 8);
    // The journal still names 7 after the transaction was deleted.
    ausführen("INSERT INTO Rechnungsbuch (VorgangNr, KundenNr) VALUES (7, 'K1')");
    ausführen("DELETE FROM Vorgang WHERE Nummer = 7");
    EXPECT_EQ(NeueVorgangNummer(HauptDatenbank), 8);
}

TEST_F(VorgangDatenTest, NeuerVorgangWirdSofortGespeichertMitUrheber) {
    ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (3, 'R')");
    const QDateTime zeit(QDate(2026, 12, 14), QTime(9, 30));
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
    for (int vorgang : {1, 2}) ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (?, 1)", {vorgang});

    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 2), LöschErgebnis::Verbucht);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 1), LöschErgebnis::Gelöscht);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, 1), LöschErgebnis::Fehlt);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgang"), 1);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = 1"), 0);
    EXPECT_EQ(anzahl("SELECT Count(*) FROM Vorgangszeilen WHERE VorgangNr = 2"), 1);

    jet::Recordset verbucht = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenSnapshot);
    EXPECT_TRUE(VorgangLöschenVerweigert(verbucht).startsWith("Der Vorgang ist verbucht"));
}

} // namespace
