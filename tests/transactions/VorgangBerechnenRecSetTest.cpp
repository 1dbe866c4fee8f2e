// Recalculation of stored transactions from their lines recordsets, each with
// the shipping terms of its own customer.
#include "transactions/VorgangBerechnenRecSet.h"
#include "Vorgangsdatenbank.h"
#include "Zeilen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"

#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Each test seeds customers, headers and lines, runs the recalculation and reads the stored rows
// back, so the expectations cover what reached the database as well as the returned sums. The
// header goes in before its lines, and neuBerechnen runs before kopf and zeilen are asked for
// results.
class VorgangBerechnenRecSetTest : public Vorgangsdatenbank {
protected:
    // VorgabeUSt is fixed at 1, so shipping is taxed at the rate of key 1. No totals are inserted;
    // the ones checked later are written by neuBerechnen.
    void vorgang(int nummer, const QString& kunde) {
        ausführen("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, VorgabeUSt) VALUES (?, 'R', ?, 1)", {nummer, kunde});
    }
    // Amounts left out are bound as empty variants. Each line starts with article "X", which shows
    // afterwards whether the pass cleared the article or left the line alone.
    void zeile(int vorgang, int nr, const char* art, const QVariant& netto = {}, const QVariant& brutto = {},
               const QVariant& menge = {}) {
        ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, GesamtPreisNetto, GesamtPreisBrutto, "
                  "Liefermenge, UStSchlüssel, ArtikelNr) VALUES (?, ?, ?, ?, ?, ?, 1, 'X')",
                  {vorgang, nr, QString::fromLatin1(art), netto, brutto, menge});
    }
    // Two invoices with the same lines (gaps in ZeilenNr); the first customer
    // has a threshold of 100.00 with a fixed charge of 5.00, the second none.
    void zweiRechnungen() {
        kunde("K1", 100.0, 5.0);
        kunde("K2");
        // The first pair spells out its type so that the braced second one can convert to it.
        for (const auto& [nummer, kundeNr] : {std::pair{1, "K1"}, {2, "K2"}}) {
            vorgang(nummer, kundeNr);
            zeile(nummer, 2, "A", 50.0, 59.5, 1);
            zeile(nummer, 5, "T");
            zeile(nummer, 9, "A", 30.0, 35.7, 1);
            // A "-" line carries its percentage in Liefermenge. It takes 10 % of the article line
            // directly above, 30.00 net and 35.70 gross, not of both articles: -3.00 and -3.57.
            // The sum line then comes to 50.00 + 30.00 - 3.00 = 77.00.
            zeile(nummer, 12, "-", {}, {}, 10);
            zeile(nummer, 20, "S");
        }
    }
    // Opens a new snapshot per call, so the value is the one stored at that moment.
    QVariant kopf(int nummer, const QString& feld) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(QString("SELECT * FROM Vorgang WHERE Nummer = %1").arg(nummer),
                                                         jet::dbOpenSnapshot);
        return rs.value(feld);
    }
    // The pass over each transaction's stored lines with its customer's shipping terms, the header saved.
    void neuBerechnen(std::initializer_list<int> nummern) {
        for (const int nummer : nummern) {
            jet::Recordset kopf = HauptDatenbank.OpenRecordset(
                QString("SELECT * FROM Vorgang WHERE Nummer = %1").arg(nummer), jet::dbOpenDynaset);
            // The order is part of the calculation: a percentage line works on what precedes it.
            // The recordset is a dynaset because the pass writes computed lines back through it.
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
                QString("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 ORDER BY ZeilenNr").arg(nummer),
                jet::dbOpenDynaset);
            const Vorgangssummen summen = VorgangBerechnenRecSet(zeilen, VersandangabenLesen(kopf), Berechnungseinstellungen{});
            // The totals are assigned between Edit and Update; without Update they would not reach
            // the table.
            kopf.Edit();
            VorgangssummenSchreiben(kopf, summen);
            kopf.Update();
        }
    }
    std::vector<Vorgangszeile> zeilen(int nummer) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            QString("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 ORDER BY ZeilenNr").arg(nummer), jet::dbOpenSnapshot);
        std::vector<Vorgangszeile> ergebnis;
        for (; !rs.Eof(); rs.MoveNext()) ergebnis.push_back(ZeileLesen(rs));
        return ergebnis;
    }
};

} // namespace

TEST_F(VorgangBerechnenRecSetTest, EachInvoiceWithItsOwnCustomersShippingTerms) {
    zweiRechnungen();
    neuBerechnen({1, 2});

    for (const int nummer : {1, 2}) {
        const std::vector<Vorgangszeile> z = zeilen(nummer);
        // Asserted, not just expected, because the indexes up to 4 below rely on it.
        ASSERT_EQ(z.size(), 5u);
        EXPECT_EQ(z[3].ZeilenNr, 12);
        EXPECT_EQ(z[3].GesamtPreisNetto, betrag("-3.00"));
        EXPECT_EQ(z[3].GesamtPreisBrutto, betrag("-3.57"));
        // The percentage line has lost the "X" it was inserted with.
        EXPECT_EQ(z[3].ArtikelNr, "");
        EXPECT_EQ(z[4].GesamtPreisNetto, betrag("77.00"));
        EXPECT_EQ(z[4].GesamtPreisBrutto, betrag("91.63"));
        EXPECT_EQ(z[1].ArtikelNr, "X"); // text and article lines are only read
    }
    // 77.00 net, VAT 14.63; the first customer's fixed charge 5.00 + 0.95 below his threshold.
    EXPECT_DOUBLE_EQ(kopf(1, "Netto1").toDouble(), 82.00);
    EXPECT_DOUBLE_EQ(kopf(1, "USt1").toDouble(), 15.58);
    EXPECT_DOUBLE_EQ(kopf(1, "GesamtBrutto").toDouble(), 97.58);
    EXPECT_DOUBLE_EQ(kopf(1, "VersandBrutto").toDouble(), 5.95);
    EXPECT_DOUBLE_EQ(kopf(2, "Netto1").toDouble(), 77.00);
    EXPECT_DOUBLE_EQ(kopf(2, "GesamtBrutto").toDouble(), 91.63);
    EXPECT_DOUBLE_EQ(kopf(2, "VersandNetto").toDouble(), 0);
    // The "-" line does not raise this flag; it follows the Rabatt value of the lines, which none
    // has here.
    EXPECT_EQ(kopf(2, "RabattVorhanden").toBool(), false);
}

// Goods worth 0.00 lie below the threshold of 100.00, so the fixed charge applies even without
// lines: 5.00 + 19 % = 5.95.
TEST_F(VorgangBerechnenRecSetTest, EmptyDocumentHoldsTheShippingAlone) {
    kunde("K1", 100.0, 5.0);
    vorgang(3, "K1");
    neuBerechnen({3});
    EXPECT_DOUBLE_EQ(kopf(3, "Netto1").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(kopf(3, "GesamtBrutto").toDouble(), 5.95);
    EXPECT_DOUBLE_EQ(kopf(3, "GesamtEK").toDouble(), 0);
}

TEST_F(VorgangBerechnenRecSetTest, TheCallersLineKeepsItsPosition) {
    zweiRechnungen();
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgangszeilen WHERE VorgangNr = 2 ORDER BY ZeilenNr",
                                                     jet::dbOpenDynaset);
    // From the first row this leads to the third, the article with ZeilenNr 9.
    rs.Move(2);
    const QByteArray vorher = rs.Bookmark();
    // The totals still cover the whole document although the recordset stands in its middle. Empty
    // shipping terms add nothing, which leaves 77.00 and 14.63.
    const Vorgangssummen s = VorgangBerechnenRecSet(rs, {}, Berechnungseinstellungen{});
    EXPECT_EQ(rs.Bookmark(), vorher);
    EXPECT_EQ(s.GesamtNetto, geld("77.00"));
    EXPECT_EQ(s.GesamtUSt, geld("14.63"));
}
