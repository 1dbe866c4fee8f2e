// The composer's stored texts: templates numbered from 00001 and closed up
// after a delete, the memo split at its first "|" only, the last mail per
// calling window, restored trimmed.
#include "core/Einstellungen.h"
#include "correspondence/EMailVorlagen.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using EMailVorlagen = test::OffeneFirma;

// Key and name are joined so that one list comparison covers the numbering, the order and which
// template sits under which key.
QStringList schlüssel(const QList<EMailVorlage>& vorlagen) {
    QStringList s;
    for (const EMailVorlage& v : vorlagen) s << v.Schlüssel + "=" + v.Name;
    return s;
}

TEST_F(EMailVorlagen, NumberedFromOneAndClosedUpAfterADelete) {
    const QString präfix = EMailVorlagenPräfix(3);
    EXPECT_EQ(präfix, "EMailVorlageVorgang");
    for (const char* name : {"Erste", "Zweite", "Dritte"}) {
        const QList<EMailVorlage> vorher = EMailVorlagenLaden(präfix);
        // The position counts from 0 while the keys count from 1: the size of the list so far
        // appends, so an empty list gives 00001 and a list of two gives 00003.
        ASSERT_TRUE(EMailVorlageSpeichern(präfix, vorher.size(), name, {QString("Betreff ") + name, "Text"}).istErledigt());
    }
    // Another group's template stays out of the list and untouched.
    ASSERT_TRUE(EMailVorlageSpeichern(EMailVorlagenPräfix(2), 0, "Kunde", {"B", "T"}).istErledigt());
    QList<EMailVorlage> vorlagen = EMailVorlagenLaden(präfix);
    EXPECT_EQ(schlüssel(vorlagen), (QStringList{"EMailVorlageVorgang00001=Erste", "EMailVorlageVorgang00002=Zweite",
                                                 "EMailVorlageVorgang00003=Dritte"}));
    EXPECT_EQ(vorlagen[2].Betreff, "Betreff Dritte");

    // Deleting 00002 moves "Dritte" from 00003 down to 00002. A key read before a delete may
    // therefore name another template afterwards, which is why the list is loaded again.
    ASSERT_TRUE(EMailVorlageLöschen(präfix, vorlagen[1].Schlüssel).istErledigt());
    vorlagen = EMailVorlagenLaden(präfix);
    EXPECT_EQ(schlüssel(vorlagen), (QStringList{"EMailVorlageVorgang00001=Erste", "EMailVorlageVorgang00002=Dritte"}));
    // The subject has to move along with the name; the key list alone would not show a template
    // whose contents stayed behind.
    EXPECT_EQ(vorlagen[1].Betreff, "Betreff Dritte");
    // The next one takes the number after the remaining two.
    ASSERT_TRUE(EMailVorlageSpeichern(präfix, vorlagen.size(), "Vierte", {"B", "T"}).istErledigt());
    // Two templates remain, so position 2 gives 00003 again, the key that "Dritte" had before the
    // delete.
    EXPECT_EQ(EMailVorlagenLaden(präfix).last().Schlüssel, "EMailVorlageVorgang00003");
    EXPECT_EQ(schlüssel(EMailVorlagenLaden(EMailVorlagenPräfix(2))), QStringList{"EMailVorlageKunden00001=Kunde"});
}

// Whatever follows the first bar is text, further bars included, and both parts lose their outer
// blanks. Without a bar the whole memo is the subject and the text is empty.
TEST(EMailTexte, SplitAtTheFirstBarOnly) {
    const struct {
        const char* memo;
        const char* betreff;
        const char* text;
    } fälle[] = {
        {"Betreff|Text", "Betreff", "Text"},
        {"Angebot|Preis 5 | 10 € |netto", "Angebot", "Preis 5 | 10 € |netto"},
        {"  Hallo  |  Welt  ", "Hallo", "Welt"},
        {"nur Betreff", "nur Betreff", ""},
        {"|", "", ""},
        {"", "", ""},
    };
    for (const auto& f : fälle) {
        const EMailTexte t = EMailMemoTeilen(QString::fromUtf8(f.memo));
        EXPECT_EQ(t.Betreff, QString::fromUtf8(f.betreff)) << f.memo;
        EXPECT_EQ(t.Text, QString::fromUtf8(f.text)) << f.memo;
    }
}

TEST_F(EMailVorlagen, LastMailPerCallingWindowRestoredTrimmed) {
    EXPECT_EQ(EMailZuletztSchlüssel(2), "EMailZuletztBenutztKunden");
    EXPECT_EQ(EMailZuletztSchlüssel(600), "EMailZuletztBenutztSerienBrief");
    // The text has a bar of its own. It survives the round trip because the separator stands
    // before it and only the first bar splits.
    ASSERT_TRUE(LetzteEMailSpeichern(EMailZuletztSchlüssel(600), {"  Rundschreiben", "Gruß | Team  "}));
    const EMailTexte t = LetzteEMailLesen(EMailZuletztSchlüssel(600));
    EXPECT_EQ(t.Betreff, "Rundschreiben");
    EXPECT_EQ(t.Text, "Gruß | Team");
    EXPECT_EQ(LetzteEMailLesen(EMailZuletztSchlüssel(2)).Betreff, "") << "each window keeps its own";
    // Both empty are stored as "|" and come back empty.
    ASSERT_TRUE(LetzteEMailSpeichern(EMailZuletztSchlüssel(600), {}));
    // The stored value is read directly, because a setting that was never written also comes back
    // as an empty mail, as the check for key 2 shows.
    EXPECT_EQ(EinstellungLesen(EMailZuletztSchlüssel(600), QString(), true), "|");
    EXPECT_EQ(LetzteEMailLesen(EMailZuletztSchlüssel(600)).Text, "");
}

} // namespace
} // namespace zarfin
