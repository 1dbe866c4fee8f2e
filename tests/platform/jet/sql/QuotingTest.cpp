// The quoting helper: values enter Jet SQL text unchanged in meaning.
#include "SqlFixture.h"

#include "platform/jet/sql/Quoting.h"

#include <QDateTime>

namespace zarfin::jet::sql::test {

namespace {

// Checks that names, texts, dates and paths written into Jet SQL by the quoting helpers come back
// as the same value. The first test compares the literals themselves; the others run statements
// built from them against the fixture's database and a second file. For LIKE the helpers nest:
// likeLiteral neutralises the pattern characters, then quoted adds the apostrophes.
class QuotingTest : public SqlFixture {};

TEST_F(QuotingTest, WritesJetLiterals) {
    EXPECT_EQ(quoted(u"O'Reilly"_qs), u"'O''Reilly'"_qs);
    // *, [, # and ? each go into a set of their own; a closing bracket means nothing alone and
    // stays.
    EXPECT_EQ(likeLiteral(u"50*[x]#?"_qs), u"50[*][[]x][#][?]"_qs);
    EXPECT_EQ(dateLiteral(QDate(2024, 3, 5)), u"#03-05-2024#"_qs);
    // Midnight is written without a time, the same as a plain date.
    EXPECT_EQ(dateLiteral(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), u"#03-05-2024#"_qs);
    EXPECT_EQ(dateLiteral(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), u"#03-05-2024 14:07:09#"_qs);
    EXPECT_EQ(name(u"Lfd Nr"_qs), u"[Lfd Nr]"_qs);
    EXPECT_EQ(name(u"Preis]alt"_qs), u"[Preis]]alt]"_qs);
    EXPECT_EQ(inFile(u"C:\\O'Neil\\ALT.MDB"_qs), u"IN 'C:\\O''Neil\\ALT.MDB'"_qs);
}

TEST_F(QuotingTest, QuotedNamesAndPathsReachTheirObjects) {
    exec(u"CREATE TABLE \"Lfd Tab\" (\"Lfd Nr\" INTEGER, \"Preis]alt\" REAL, \"[x]\" TEXT)"_qs);
    exec(u"INSERT INTO \"Lfd Tab\" VALUES (1, 2.5, 'a'), (2, 7.5, 'b')"_qs);
    const QString tabelle = name(u"Lfd Tab"_qs);
    EXPECT_EQ(rows(u"SELECT "_qs + name(u"Lfd Nr"_qs) + u", "_qs + tabelle + u"."_qs + name(u"Preis]alt"_qs) + u", "_qs
                   + name(u"[x]"_qs) + u" FROM "_qs + tabelle + u" WHERE "_qs + name(u"Preis]alt"_qs) + u" > 5"_qs),
              QStringList{u"2|7.5|b"_qs});
    // The first entry of query is the header line, where the doubled bracket is single again.
    EXPECT_EQ(query(u"SELECT "_qs + name(u"Preis]alt"_qs) + u" FROM "_qs + tabelle).first(), u"Preis]alt"_qs);

    const QString file = otherFile(u"O'Neil.mdb"_qs, u"CREATE TABLE Kunden (OPKontoNr TEXT, Suchname TEXT);"
                                                   u"INSERT INTO Kunden VALUES ('X1', 'Fremd')"_qs);
    EXPECT_EQ(rows(u"SELECT Suchname FROM Kunden "_qs + inFile(file)), QStringList{u"Fremd"_qs});
}

TEST_F(QuotingTest, QuotedValuesMatchThemselvesOnly) {
    // Used raw as a pattern, this text would not even match itself, since # asks for a digit.
    const QString tricky = u"O'Re*[a]#?"_qs;
    exec(u"INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K6', 'O''Re*[a]#?'), ('K7', 'O''Rexa]1x')"_qs);
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname = "_qs + quoted(tricky)), QStringList{u"K6"_qs});
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname LIKE "_qs + quoted(likeLiteral(tricky))), QStringList{u"K6"_qs});
    // The star inside likeLiteral is a character, the one added afterwards a wildcard. K7 has an x
    // where K6 has the star, so only K6 fits.
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname LIKE "_qs + quoted(likeLiteral(u"o're*"_qs) + u'*')),
              QStringList{u"K6"_qs});
    EXPECT_EQ(rows(u"SELECT Nummer FROM Vorgang WHERE Vorgangsdatum = "_qs
                   + dateLiteral(QDateTime(QDate(2024, 2, 29), QTime(10, 30)))), QStringList{u"3"_qs});
}

} // namespace

} // namespace zarfin::jet::sql::test
