// The shell's copy as several real Unix users meet it (the suite runs as root in
// CI): a copy that one user puts in place of a shared file leaves it shared.
#include "shell/Dateioperationen.h"

#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;

// Here the file's owner, who owns the company file, is outside its group and reaches
// it only as the owner it was.
TEST(DateiKopieren, AFileReplacedByOneUserStaysTheFileOfEveryUser) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), benutzer->c.uid, benutzer->team, 0770);
    const QString quelle = ordner->datei("QUELLE.MDB"), ziel = ordner->datei("ZIEL.MDB");
    for (const QString& datei : {quelle, ziel}) {
        QFile neu(datei);
        ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
        neu.write(datei == quelle ? "neu" : "alt");
    }
    test::Zuweisen(quelle, benutzer->a.uid, benutzer->a.gruppe, 0600);
    test::Zuweisen(ziel, benutzer->c.uid, benutzer->team, 0660);
    const test::Firmendatei firma(ziel);
    {
        test::AlsBenutzer als(benutzer->a, 077);
        const std::optional<Dateifehler> fehler = DateiKopieren(quelle, ziel);
        EXPECT_FALSE(fehler) << fehler->text.toStdString();
    }
    for (const test::Unixbenutzer* wer : {&benutzer->b, &benutzer->c}) {
        EXPECT_EQ(test::LesenAls(*wer, ziel), "neu") << wer->name.toStdString();
        EXPECT_TRUE(test::SchreibenAls(*wer, ziel, "neu")) << wer->name.toStdString();
    }
}

// A colleague links the name the copy once wrote through ("<target>.kopie") to one
// private file of the copying user and swaps every file made in the folder for a
// link to another, the moment it appears: the copy fails and says so, the target
// keeps its content, and neither private file changes.
TEST(DateiKopieren, NoNameAColleaguePlantsOrSwapsReachesAFileOfTheCopyingUser) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    const QString quelle = ordner->datei("FIRMA.MDB"), ziel = ordner->datei("KOPIE.MDB");
    {
        QFile datei(quelle);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(QByteArray(8 << 20, 'x')), 8 << 20);
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly) && alt.write("alt") == 3);
    }
    test::Zuweisen(quelle, benutzer->a.uid, benutzer->team, 0660);
    test::Zuweisen(ziel, benutzer->a.uid, benutzer->team, 0660);
    const test::Opferdatei gepflanzt(benutzer->a), geraubt(benutzer->a);
    test::Verknüpfen(benutzer->b, ziel + ".kopie", gepflanzt.pfad());
    {
        const test::Namensräuber räuber(benutzer->b, ordner->pfad(), geraubt.pfad());
        test::AlsBenutzer als(benutzer->a, 022);
        const std::optional<Dateifehler> fehler = DateiKopieren(quelle, ziel);
        EXPECT_TRUE(fehler && fehler->text.contains("ausgetauscht")) << (fehler ? fehler->text.toStdString() : "kopiert");
        EXPECT_GT(räuber.getauscht(), 0);
    }
    EXPECT_TRUE(gepflanzt.unverändert());
    EXPECT_TRUE(geraubt.unverändert());
    QFile alt(ziel);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), "alt");
}
