/*
 * Tests how the next number is drawn, from a counter kept in the settings, from the free keys of a
 * table and from the highest value of a field. The counter tests write LetzteIdentNrR:, draw, and
 * read the setting back, because a draw also stores its result. Locking is tested twice: with a
 * second connection that holds the counter's record, and with two helper processes that draw from
 * one database file at the same time.
 */
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "KernDatenbank.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Workspace.h"
#include "support/Arbeitsplätze.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/VollerDatenträger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class NächsteNummern : public test::KernDatenbankTest {
protected:
    // Adds the articles through ArtikelSatz, the recordset that NächsteFreieNummer is then given
    // to probe.
    void artikel(const QStringList& nummern) {
        for (const QString& nummer : nummern) {
            ArtikelSatz.AddNew();
            ArtikelSatz.setValue("Nummer", nummer);
            ArtikelSatz.Update();
        }
    }
};

} // namespace

TEST_F(NächsteNummern, IdentNrFollowsTheStoredNumber) {
    struct Fall { QString gespeichert; bool nurZahl; QString neu; };
    // A digit overflow carries into the letters, RG9 to RH0, and lengthens the text when no place
    // is left, Z9 to AA0. With nurZahl the value is read as a number, so 007 gives 8 and blanks
    // around 41 do no harm; without it the width stays and 007 gives 008.
    const Fall fälle[] = {
        {"", true, "1"}, {"99", true, "100"}, {"RG9", false, "RH0"}, {"RE-0009", false, "RE-0010"},
        {"007", true, "8"}, {"007", false, "008"}, {"Z9", false, "AA0"}, {" 41 ", true, "42"},
    };
    for (const Fall& f : fälle) {
        if (!f.gespeichert.isEmpty()) EinstellungSchreiben("LetzteIdentNrR:", f.gespeichert);
        else EinstellungSchreiben("LetzteIdentNrR:", "");
        EXPECT_EQ(NächsteIdentNr("R", f.nurZahl), f.neu) << f.gespeichert.toStdString();
        EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), f.neu);
    }
    // G has a counter of its own that starts at 1; drawing from it leaves R at the 42 of the last
    // case.
    EXPECT_EQ(NächsteIdentNr("G", true), "1");
    EXPECT_EQ(NächsteIdentNr("G", true), "2");
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "42");
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST_F(NächsteNummern, IdentNrWithoutDatabaseGivesNothing) {
    schließen();
    EXPECT_EQ(NächsteIdentNr("R", true), "");
}

// A full disk is nobody holding the counter: the draw gives up at once with the
// disk's own error, draws nothing, and draws the next number once there is room.
// Another session's hold on the counter is still waited for, up to five seconds.
TEST_F(NächsteNummern, IdentNrWaitsOnlyForAnotherSessionsHold) {
    EinstellungSchreiben("LetzteIdentNrR:", "41");
    QElapsedTimer uhr;
    uhr.start();
    try {
        // Lives only inside the try block, so the exception that leaves the block also ends the
        // full disk before the later draw of 42.
        const test::VollerDatenträger voll;
        const QString nummer = NächsteIdentNr("R", true);
        ADD_FAILURE() << "drawn on a full disk: \"" << nummer.toStdString() << '"';
    } catch (const jet::JetError& fehler) {
        EXPECT_EQ(fehler.number(), jet::kDiskFull);
    }
    // Far below the five seconds of a lock wait, so a draw that retried on the full disk would be
    // noticed here.
    EXPECT_LT(uhr.elapsed(), 2000);
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "41");
    EXPECT_EQ(NächsteIdentNr("R", true), "42");

    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(pfad());
    // With pessimistic locking, Edit takes the lock at once and holds it until CancelUpdate. With
    // optimistic locking nothing would be held in between and the draw would succeed.
    jet::Recordset gehalten = andere.OpenRecordset("Einstellungen", jet::dbOpenTable, 0, jet::dbPessimistic);
    gehalten.setIndex("PrimaryKey");
    gehalten.Seek("=", {"LetzteIdentNrR:"});
    gehalten.Edit();
    test::ErwarteteFehlerprotokollEinträge(1);
    uhr.restart();
    EXPECT_EQ(NächsteIdentNr("R", true), "");
    // Allows 100 ms of tolerance below the full five seconds.
    EXPECT_GE(uhr.elapsed(), 4900);
    gehalten.CancelUpdate();
    andere.Close();
    // The draw that timed out used up no number, so 43 follows 42.
    EXPECT_EQ(NächsteIdentNr("R", true), "43");
}

// Run by TwoProcessesDrawDistinctNumbers in two processes of this program: a
// workstation that saves a document after each number it draws.
TEST(IdentNrZiehen, DISABLED_Helfer) {
    // Empty in a normal test run, where nobody has assigned a workstation file; the helper then
    // skips itself.
    const QString datei = test::ArbeitsplatzFirma();
    if (datei.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    // Opening may fail while the other process is opening the same file. Failures with versuch 0
    // to 9 are tolerated, the eleventh ends the helper.
    for (int versuch = 0; !EinstellungenSatz.isOpen(); ++versuch) {
        try {
            HauptDatenbank = HauptArbeitsbereich.OpenDatabase(datei);
            EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
            EinstellungenSatz.setIndex("PrimaryKey");
        } catch (const jet::JetError&) {
            ASSERT_LT(versuch, 10);
        }
    }
    QStringList nummern;
    for (int i = 0; i < 500; ++i) {
        nummern << NächsteIdentNr("R", true);
        QThread::msleep(2);
    }
    EinstellungenSatz.Close();
    HauptDatenbank.Close();
    // One file per process beside the database, nummern0.txt and nummern1.txt, which the parent
    // test reads.
    QFile aus(QFileInfo(datei).dir().filePath(QString("nummern%1.txt").arg(test::ArbeitsplatzNr())));
    ASSERT_TRUE(aus.open(QIODevice::WriteOnly));
    aus.write(nummern.join('\n').toUtf8());
}

TEST_F(NächsteNummern, TwoProcessesDrawDistinctNumbers) {
    // This process gives up its own connection before the helpers open the file.
    schließen();
    test::ArbeitsplätzeGleichzeitig("IdentNrZiehen.DISABLED_Helfer", pfad());
    QSet<QString> alle;
    for (int n = 0; n < 2; ++n) {
        const QStringList nummern = QString::fromUtf8(dir.read(QString("nummern%1.txt").arg(n))).split('\n');
        EXPECT_EQ(nummern.size(), 500);
        for (const QString& nummer : nummern) alle.insert(nummer);
    }
    // The set swallows duplicates, so 2 times 500 draws reach 1000 entries only if no number was
    // given out twice. An empty entry would be a draw that gave up waiting, and counting from 1
    // without a loss ends at 1000.
    EXPECT_EQ(alle.size(), 1000);
    EXPECT_FALSE(alle.contains(""));
    EXPECT_TRUE(alle.contains("1000"));
}

TEST_F(NächsteNummern, FreieNummerProbesThePrimaryKey) {
    QString start;
    // Without articles and without a start the count begins at 1, filled with zeros to five
    // places; a width of 0 means no filling.
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 5, start).toString(), "00001");
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 0, start).toString(), "1");

    artikel({"00041", "00043", "300"});
    // last key in primary-key order is "300"
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 5, start).toString(), "00301");
    // A given start takes the place of the last key and keeps its own width: 200 leads to 201, not
    // 00201.
    start = "200";
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 5, start).toString(), "201");
    EXPECT_EQ(start, "201");
    start = "00040";
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 5, start).toString(), "00042"); // 00041 taken
    // start is left at the first candidate that was probed, 00041, not at the free number 00042
    // that was returned.
    EXPECT_EQ(start, "00041");
}

TEST_F(NächsteNummern, FreieNummerPutsAZeroInFrontAfter101TakenKeys) {
    QStringList nummern;
    // Fills 00042 to 00142, which makes 101 taken keys directly after the start. 00143 itself
    // would be free, but the result already has the additional zero.
    for (int n = 42; n <= 142; ++n) nummern << QString("%1").arg(n, 5, 10, QChar('0'));
    artikel(nummern);
    QString start = "00041";
    EXPECT_EQ(NächsteFreieNummer(ArtikelSatz, "Nummer", 5, start).toString(), "000143");
}

TEST_F(NächsteNummern, NummerAusFeldLeavesTheRecordWhereItIs) {
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset("SELECT * FROM Stückliste ORDER BY LfdNr", jet::dbOpenDynaset);
    EXPECT_EQ(NächsteNummerAusFeld(zeilen, "LfdNr").toInt(), 1);
    // The gap shows that the highest value counts: 7 leads to 8, while the current record with 3
    // would lead to 4.
    for (int n : {3, 7}) {
        zeilen.AddNew();
        zeilen.setValue("HauptArtikelNr", "H");
        zeilen.setValue("LfdNr", n);
        zeilen.Update();
    }
    // Rebuilds the dynaset in LfdNr order, so MoveFirst lands on 3 and a moved record position
    // would show up below.
    zeilen.Requery();
    zeilen.MoveFirst();
    EXPECT_EQ(NächsteNummerAusFeld(zeilen, "LfdNr").toInt(), 8);
    EXPECT_EQ(zeilen.value("LfdNr").toInt(), 3);
    zeilen.Close();
}
