/*
 * Runs the recordset helpers against a real table of order lines: exchanging a line with its
 * neighbour, filling a text template from the current record, summing columns and counting
 * records. The fixture inserts the lines and opens them in line order, a helper works on that
 * recordset, and the result is read back from the database or the cursor. Where the cursor stands
 * before and after a call is part of what is checked.
 */
#include "core/DatensatzHilfen.h"
#include "KernDatenbank.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "support/Fehlerprotokollprüfung.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

class DatensatzHilfen : public test::KernDatenbankTest {
protected:
    void zeilen(const QList<std::pair<int, QString>>& werte) {
        for (const auto& [nr, artikel] : werte)
            HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, ArtikelNr, Bestellmenge) VALUES (1, ?, ?, ?)",
                                   0, {nr, artikel, nr * 1.5});
    }
    // The order by ZeilenNr decides which record is the neighbour above or below when a line is
    // moved.
    jet::Recordset vorgang() {
        return HauptDatenbank.OpenRecordset("SELECT * FROM Vorgangszeilen WHERE VorgangNr = 1 ORDER BY ZeilenNr",
                                            jet::dbOpenDynaset);
    }
    // Opens a recordset of its own, so it sees what is stored and does not disturb the cursor
    // under test.
    QStringList artikelInReihe() {
        QStringList liste;
        jet::Recordset satz = vorgang();
        for (; !satz.Eof(); satz.MoveNext()) liste << satz.value("ArtikelNr").toString();
        satz.Close();
        return liste;
    }
};

} // namespace

TEST_F(DatensatzHilfen, ZeileVerschiebenExchangesContentsAndKeepsLineNumbers) {
    zeilen({{1, "A"}, {2, "B"}, {3, "C"}});
    jet::Recordset satz = vorgang();
    satz.MoveNext();
    // true moves up, false down. The line numbers stay in place and the remaining contents change
    // sides, which is why the order reads B, A, C afterwards.
    EXPECT_TRUE(ZeileVerschieben(satz, satz.Bookmark(), true, "ZeilenNr"));
    EXPECT_EQ(artikelInReihe(), (QStringList{"B", "A", "C"}));

    satz.Requery();
    satz.MoveLast();
    EXPECT_FALSE(ZeileVerschieben(satz, satz.Bookmark(), false, "ZeilenNr")); // last line down
    satz.MoveFirst();
    // The name of the line number field is accepted in any case.
    EXPECT_FALSE(ZeileVerschieben(satz, satz.Bookmark(), true, "zeilennr")); // first line up
    EXPECT_TRUE(ZeileVerschieben(satz, satz.Bookmark(), false, "zeilennr"));
    EXPECT_EQ(artikelInReihe(), (QStringList{"A", "B", "C"}));
    satz.Close();
}

TEST_F(DatensatzHilfen, ZeileVerschiebenChangesNothingWhenTheNeighbourIsLocked) {
    zeilen({{1, "A"}, {2, "B"}});
    jet::Recordset satz = vorgang();
    jet::Database zweite = HauptArbeitsbereich.OpenDatabase(pfad());
    // Pessimistic locking takes the lock at Edit, not at Update, so the line is held without being
    // changed.
    jet::Recordset andere =
        zweite.OpenRecordset("SELECT * FROM Vorgangszeilen WHERE ZeilenNr = 1", jet::dbOpenDynaset, 0, jet::dbPessimistic);
    andere.Edit(); // holds the lock of line 1
    satz.MoveLast();
    EXPECT_FALSE(ZeileVerschieben(satz, satz.Bookmark(), true, "ZeilenNr"));
    andere.CancelUpdate();
    andere.Close();
    zweite.Close();
    EXPECT_EQ(artikelInReihe(), (QStringList{"A", "B"}));
    // A refused exchange must not leave a transaction open on the shared workspace.
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
    satz.Close();
    test::ErwarteteFehlerprotokollEinträge(1); // the refused write
}

TEST_F(DatensatzHilfen, DatensatzTextThroughATemplate) {
    zeilen({{1, "A{ZeilenNr}"}, {2, "B"}});
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET EinzelPreisNetto = -2.5 WHERE ZeilenNr = 2");
    jet::Recordset satz = vorgang();
    struct Fall { QString vorlage, text; };
    const Fall fälle[] = {
        {"{Bestellmenge}<crlf>{ArtikelNr}", " 1.5\r\nA{ZeilenNr}"},
        {"Nr {  zeilennr } / {ZEILENNR}", "Nr  1 /  1"},
        {"{Fehlt}x{", "x{"},
        {"{ArtikelNr} {Bestellmenge", "A{ZeilenNr} {Bestellmenge"},
        {"{EinzelPreisNetto}", " 0"},
    };
    // Field names ignore case and surrounding blanks, an unknown field becomes empty, and a brace
    // that is never closed stays as text. An inserted value is not expanded again, so the article
    // "A{ZeilenNr}" survives. Numbers that are not negative get a leading blank in place of the
    // sign: " 1.5", but "-2.5".
    for (const Fall& f : fälle) EXPECT_EQ(DatensatzText(f.vorlage, satz), f.text) << f.vorlage.toStdString();
    satz.MoveNext();
    EXPECT_EQ(DatensatzText("{EinzelPreisNetto}|{Bestellmenge}", satz), "-2.5| 3");
    // An empty template lists the field values, each followed by CR LF, and here without the
    // leading blank before numbers.
    const QString ohneVorlage = DatensatzText("", satz);
    EXPECT_TRUE(ohneVorlage.startsWith("1\r\n2\r\n\r\nB\r\n")) << ohneVorlage.toStdString();
    satz.Close();
}

TEST_F(DatensatzHilfen, SpaltenSummenOfDecimalColumnsOnly) {
    jet::Recordset leer = vorgang();
    const std::optional<QList<Spaltensumme>> keine = SpaltenSummen(leer);
    ASSERT_TRUE(keine);
    // Without records the result still exists, with every listed sum at 0.
    for (const Spaltensumme& s : *keine) EXPECT_EQ(s.summe, 0) << s.feld.toStdString();
    leer.Close();
    zeilen({{1, "A"}, {2, "B"}, {3, "C"}});
    jet::Recordset satz = vorgang();
    satz.MoveNext();
    QMap<QString, double> summen;
    const std::optional<QList<Spaltensumme>> gelesen = SpaltenSummen(satz);
    ASSERT_TRUE(gelesen);
    for (const Spaltensumme& s : *gelesen) summen[s.feld] = s.summe;
    EXPECT_EQ(summen.value("Bestellmenge"), 9.0);
    EXPECT_FALSE(summen.contains("ZeilenNr"));
    EXPECT_FALSE(summen.contains("VorgangNr"));
    EXPECT_EQ(satz.value("ZeilenNr").toInt(), 2);
    // The optional predicate picks columns by field name; just the accepted one is returned.
    const std::optional<QList<Spaltensumme>> gezeigt =
        SpaltenSummen(satz, [](const QString& feld) { return feld == "Bestellmenge"; });
    ASSERT_TRUE(gezeigt);
    ASSERT_EQ(gezeigt->size(), 1);
    EXPECT_EQ(gezeigt->front().summe, 9.0);

    DatensätzeZählen(satz);
    EXPECT_EQ(satz.RecordCount(), 3);
    // Unlike SpaltenSummen, counting does not restore the position: it leaves the cursor on the
    // first record.
    EXPECT_EQ(satz.value("ZeilenNr").toInt(), 1);
    satz.Close();
}
