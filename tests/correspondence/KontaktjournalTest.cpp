// The contact journal's logic: which rows each mode lists and in which order,
// the customer line, the columns by mode and the calendar's marking rules.
#include "correspondence/Kontaktjournal.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"

namespace zarfin::test {
namespace {

struct Kontaktjournal : OffeneFirma {
    // Dates are stored at midnight, and a null follow-up date is stored as Null, so that such a
    // row has no follow-up at all. The values are passed as parameters, which lets a number such
    // as O'Neil keep its apostrophe.
    void kontakt(const QString& kunde, const QDate& datum, const QVariant& wv, const QString& verfasser) {
        HauptDatenbank.Execute("INSERT INTO Kontakte (KundenNr, Datum, Wiedervorlage, Verfasser) VALUES (?, ?, ?, ?)",
                               jet::dbFailOnError,
                               {kunde, QDateTime(datum, QTime(0, 0)),
                                wv.isNull() ? QVariant() : QVariant(QDateTime(wv.toDate(), QTime(0, 0))), verfasser});
    }
    // Rows are listed just as the recordset delivers them, without sorting here, so the
    // comparisons also check the order that the statement itself asks for.
    QStringList zeilen(const QString& sql) {
        QStringList z;
        jet::Recordset rs = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext())
            z << rs.value("KundenNr").toString() + " " + rs.value("Datum").toDate().toString("dd.MM.") + " " +
                     rs.value("Verfasser").toString();
        return z;
    }
};

TEST_F(Kontaktjournal, EachModeListsItsRowsNewestFirstAndNumbersStayValues) {
    const QDate wv(2026, 12, 15);
    kontakt("10001", {2026, 12, 1}, wv, "B");
    kontakt("10001", {2026, 12, 3}, {}, "A");
    kontakt("O'Neil", {2026, 11, 2}, wv, "C");
    kontakt("10002", {2026, 12, 2}, QDate(2026, 12, 16), "D");
    // The older contact was inserted first, so the expected order cannot come from the order of
    // insertion.
    EXPECT_EQ(zeilen(KontakteSQL("10001", {})), (QStringList{"10001 03.12. A", "10001 01.12. B"}));
    EXPECT_EQ(zeilen(KontakteSQL("O'Neil", {})), (QStringList{"O'Neil 02.11. C"}));
    // Quotes in the number belong to the value that is compared. The text matches no customer and
    // does not widen the condition to all rows.
    EXPECT_TRUE(zeilen(KontakteSQL("' OR ''='", {})).isEmpty());
    // Follow-up mode selects by the follow-up date across customers but sorts by the contact date:
    // 01.12. comes before 02.11. The row due on 16.12. stays out.
    EXPECT_EQ(zeilen(KontakteSQL({}, wv)), (QStringList{"10001 01.12. B", "O'Neil 02.11. C"}));
    // Neither a customer nor a date: the statement fails and the window reports it.
    EXPECT_ANY_THROW(zeilen(KontakteSQL({}, {})));
}

TEST_F(Kontaktjournal, CustomerLineNamesTheTelephonesThatAreThere) {
    const struct {
        QVariant tel1, tel2;
        const char* zeile;
    } fälle[] = {
        {"0711-123", "0172-9", "10001 MEIER Telefon: 0711-123 / 0172-9"},
        {"", "0172-9 ", "10001 MEIER Telefon: 0172-9"},
        {QVariant(), "  0172-9", "10001 MEIER Telefon: 0172-9"},
        {"0711-123", QVariant(), "10001 MEIER Telefon: 0711-123"},
        {QVariant(), QVariant(), "10001 MEIER"},
    };
    // An empty or Null telephone counts as absent and outer blanks are dropped. The slash appears
    // only between two numbers, and the word "Telefon:" goes when there is none.
    for (const auto& f : fälle) EXPECT_EQ(KundenZeileText("10001", "MEIER", f.tel1, f.tel2), f.zeile);

    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Telefon1) VALUES ('10001', 'MEIER', '0711-123')",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10002', 'SCHULZE')", jet::dbFailOnError);
    // The shared customer record follows the line, as the print and other windows read it.
    EXPECT_EQ(KundenZeileLesen("10001"), "10001 MEIER Telefon: 0711-123");
    EXPECT_EQ(KundenSatz.value("OPKontoNr").toString(), "10001");
    EXPECT_EQ(KundenZeileLesen("10002"), "10002 SCHULZE");
    EXPECT_EQ(KundenSatz.value("OPKontoNr").toString(), "10002");
    // An unknown number gives an empty line, and so does one with quotes in it, which is compared
    // as a plain value.
    EXPECT_TRUE(KundenZeileLesen("10009").isEmpty());
    EXPECT_TRUE(KundenZeileLesen("' OR ''='").isEmpty());
}

// Both sets are built for the same width of 10000. With the customer column shown at 1100, the
// note gets 2000 instead of 2500.
TEST(KontakteSpaltenTest, FollowUpModeShowsTheCustomerAndNarrowsTheNote) {
    const grid::ColumnSet wv = KontakteSpalten(true, 10000);
    const grid::ColumnSet kunde = KontakteSpalten(false, 10000);
    EXPECT_TRUE(wv.column("KundenNr")->visible);
    EXPECT_EQ(wv.column("KundenNr")->width, 1100);
    EXPECT_EQ(wv.column("Kurzhinweis")->width, 2000);
    EXPECT_FALSE(kunde.column("KundenNr")->visible);
    EXPECT_EQ(kunde.column("Kurzhinweis")->width, 2500);
    EXPECT_EQ(kunde.column("Wiedervorlage")->caption, "WV-Datum");
    for (const char* verborgen : {"LfdNr", "Text", "VorschauLLDateiinhalt", "VorschauLLDateiname"})
        EXPECT_FALSE(kunde.column(verborgen)->visible) << verborgen;
}

// Clicks on the calendar: the marks after the calendar's own marking, the
// clicked date, and the contact and follow-up dates that result.
TEST(KalenderRegeln, ClicksKeepTwoMarkedDatesInTheCalendarsOrder) {
    const QDate a(2026, 12, 1), b(2026, 12, 10), c(2026, 12, 20);
    const struct {
        QList<QDate> markiert;
        QDate geklickt;
        std::optional<QDate> datum, wv;
    } fälle[] = {
        {{a, b, c}, c, a, c},  // a third date replaces the follow-up date
        {{a, b, c}, a, a, b},  // the third goes
        {{a, b, c}, b, a, b},
        {{a, b, c, QDate(2026, 12, 24)}, QDate(2027, 1, 1), a, b},
        {{a}, a, a, {}},
        {{}, a, {}, {}},
    };
    // KalenderAbwahl gives the index of the one mark to take away, or nothing, and KalenderDaten
    // reads the dates from what is left. With a, b, c marked and c clicked, index 1 goes and a, c
    // remain; with a clicked, index 2 goes and a, b remain. Of four marks at most one is removed,
    // and the result is still a and b.
    for (const auto& f : fälle) {
        // The index refers to this list as it stands, so the mark is removed from a copy before
        // the dates are read.
        QList<QDate> m = f.markiert;
        if (const std::optional<int> weg = KalenderAbwahl(m, f.geklickt)) m.removeAt(*weg);
        const Kontaktdaten d = KalenderDaten(m);
        EXPECT_EQ(d.datum, f.datum) << f.geklickt.toString().toStdString();
        EXPECT_EQ(d.wiedervorlage, f.wv) << f.geklickt.toString().toStdString();
    }
    // Here the contact date comes first even when the follow-up date is earlier: b is 10.12. and a
    // is 01.12., and the list is not sorted.
    EXPECT_EQ(DatenMarkieren(b, a), (QList<QDate>{b, a}));
    EXPECT_EQ(DatenMarkieren(b, std::nullopt), (QList<QDate>{b}));
}

} // namespace
} // namespace zarfin::test
