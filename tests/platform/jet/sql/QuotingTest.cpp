// The quoting helper: values enter Jet SQL text unchanged in meaning.
#include "SqlFixture.h"

#include "platform/jet/sql/Quoting.h"

#include <QDateTime>

namespace zarfin::jet::sql::test {

namespace {

class QuotingTest : public SqlFixture {};

TEST_F(QuotingTest, WritesJetLiterals) {
    EXPECT_EQ(quoted(u"O'Reilly"_qs), u"'O''Reilly'"_qs);
    EXPECT_EQ(likeLiteral(u"50*[x]#?"_qs), u"50[*][[]x][#][?]"_qs);
    EXPECT_EQ(dateLiteral(QDate(2024, 3, 5)), u"#03-05-2024#"_qs);
    EXPECT_EQ(dateLiteral(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), u"#03-05-2024#"_qs);
    EXPECT_EQ(dateLiteral(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), u"#03-05-2024 14:07:09#"_qs);
}

TEST_F(QuotingTest, QuotedValuesMatchThemselvesOnly) {
    const QString tricky = u"O'Re*[a]#?"_qs;
    exec(u"INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K6', 'O''Re*[a]#?'), ('K7', 'O''Rexa]1x')"_qs);
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname = "_qs + quoted(tricky)), QStringList{u"K6"_qs});
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname LIKE "_qs + quoted(likeLiteral(tricky))), QStringList{u"K6"_qs});
    EXPECT_EQ(rows(u"SELECT OPKontoNr FROM Kunden WHERE Suchname LIKE "_qs + quoted(likeLiteral(u"o're*"_qs) + u'*')),
              QStringList{u"K6"_qs});
    EXPECT_EQ(rows(u"SELECT Nummer FROM Vorgang WHERE Vorgangsdatum = "_qs
                   + dateLiteral(QDateTime(QDate(2024, 2, 29), QTime(10, 30)))), QStringList{u"3"_qs});
}

} // namespace

} // namespace zarfin::jet::sql::test
