// What the input events compute: the addresses the buttons open, the phone
// entries and the picture captions.
#include "masterdata/Eingabeereignisse.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using test::OffeneFirma;

// Turns what a user typed into addresses, phone entries, captions and shortened texts. The web and
// mail functions return an optional that stays empty when the text is refused, and the mail
// function also gives a reason. The phone entries are read from the current row of an open
// recordset, so the result follows its position.
TEST(WebadresseUrl, OnlyHttpAndHttps) {
    // A text without a scheme gets http in front, and the host comes out in lower case while path
    // and query stay. An empty expectation means refused.
    const std::pair<QString, QString> fälle[] = {
        {"www.example.de", "http://www.example.de"},
        {"WWW.Example.de/a?b=1", "http://www.example.de/a?b=1"},
        {"https://example.de", "https://example.de"},
        {"http://example.de/x y", ""},
        {"C:\\Programme\\format.exe", ""},
        {"file:///etc/passwd", ""},
        {"rm -rf /", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& [text, erwartet] : fälle) {
        const std::optional<QUrl> url = WebadresseUrl(text);
        EXPECT_EQ(url ? url->toString() : QString(), erwartet) << text.toStdString();
    }
    QString grund;
    EXPECT_EQ(EmailUrl(" info@example.de ", &grund)->toString(), "mailto:info@example.de");
    // A blank field is no mistake: there is no link, but the reason stays empty too, so there is
    // nothing to report.
    EXPECT_FALSE(EmailUrl(" ", &grund));
    EXPECT_EQ(grund, "");
    // The link goes to the mail program: what a colleague wrote there is one address or nothing.
    for (const QString adresse : {"x'@a.b", "attachment='/home/a/private.txt'@x.y", "x=y@a.b", "--attach"}) {
        EXPECT_FALSE(EmailUrl(adresse, &grund)) << adresse.toStdString();
        EXPECT_TRUE(grund.startsWith("„" + adresse + "“ ist keine E-Mail-Adresse.")) << grund.toStdString();
    }
}

TEST(Bildtitel, ByKind) {
    EXPECT_EQ(Bildtitel(1, "4711", "Schraube"), "Artikel-Nr: 4711 / Schraube");
    // A Null name leaves the separator with its trailing blank in place.
    EXPECT_EQ(Bildtitel(1, "4711", QVariant()), "Artikel-Nr: 4711 / ");
    EXPECT_EQ(Bildtitel(2, "K1", "Meier"), "Kunden-Nr: K1 / Meier");
    EXPECT_FALSE(Bildtitel(4, "1", "x"));
}

TEST_F(OffeneFirma, PhoneEntriesOfTheFilledFields) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Telefon2) VALUES ('1', '0221 / 12-34')");
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('2')");
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
    // Telefon2 is the one phone field filled in the first row, so empty fields add no entry. The
    // field name in front is what TelefonNummer strips again.
    EXPECT_EQ(TelefonEinträge(satz), QStringList{"Telefon2: 0221 / 12-34"});
    EXPECT_EQ(TelefonNummer("Telefon2: 0221 / 12-34"), "0221 / 12-34");
    satz.MoveNext();
    EXPECT_TRUE(TelefonEinträge(satz).isEmpty());
}

TEST(AufFeldgrößeKürzen, CutsOnlyLongerTexts) {
    EXPECT_EQ(AufFeldgrößeKürzen(QString(40, 'x'), 30).size(), 30);
    EXPECT_EQ(AufFeldgrößeKürzen("abc", 30), "abc");
    // A size of 0 means no limit, so the text is not cut to nothing.
    EXPECT_EQ(AufFeldgrößeKürzen("abc", 0), "abc");
}

} // namespace
} // namespace zarfin
