// The shell's copy as several real Unix users meet it (the suite runs as root in
// CI): a copy that one user puts in place of a shared file leaves it shared.
#include "shell/Dateioperationen.h"

#include "support/Unixbenutzer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;

// Here the file's owner is outside its group and reaches it only as the owner it was.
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
