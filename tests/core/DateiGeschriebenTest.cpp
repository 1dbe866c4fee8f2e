// The one question before an output replaces a file the user named: only for
// a file that is there, "Nein" by default, written as the user gave the path.
#include "core/DateiGeschrieben.h"

#include "support/Namenstausch.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;
using dialogs::Answer;

TEST(DateiErsetzenErlaubt, AsksOnlyAboutAnExistingFileWithNoAsDefault) {
    test::TempDir dir;
    test::ScriptedDialogsScope d;
    dir.write("alt.txt", "alt");
    const struct {
        const char* fall;
        QString pfad;
        std::optional<Answer> antwort;
        bool erlaubt;
    } fälle[] = {
        {"neue Datei", dir.file("neu.txt"), std::nullopt, true},
        {"Nein", dir.file("alt.txt"), Answer::No, false},
        {"Ja", dir.file("alt.txt"), Answer::Yes, true},
        {"Windows-Pfad", QString(dir.file("alt.txt")).replace('/', '\\'), Answer::No, false},
    };
    for (const auto& f : fälle) {
        d->clear();
        if (f.antwort) d->answer(*f.antwort);
        EXPECT_EQ(DateiErsetzenErlaubt(f.pfad), f.erlaubt) << f.fall;
        if (!f.antwort) {
            EXPECT_TRUE(d->shown().empty()) << f.fall;
            continue;
        }
        ASSERT_EQ(d->shown().size(), 1u) << f.fall;
        EXPECT_EQ(d->shown()[0].kind, "question");
        EXPECT_EQ(d->shown()[0].text, "Die Datei " + f.pfad + " existiert bereits. Ersetzen?") << f.fall;
        EXPECT_EQ(d->shown()[0].defaultAnswer, Answer::No) << f.fall;
    }
    EXPECT_EQ(dir.read("alt.txt"), "alt") << "the question itself touches nothing";
}

// A colleague's link under the name, to another user's file or to nothing, and a
// folder there: the question and the reason a file was not written say what stands
// there, instead of taking the name for a file or for nothing.
TEST(DateiErsetzenErlaubt, NamesAColleaguesLinkOrAFolderUnderTheName) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    const test::Opferdatei opfer(benutzer->a);
    const QString verknüpfung = ordner->datei("Export.txt"), nirgends = ordner->datei("Liste.txt");
    test::Verknüpfen(benutzer->b, verknüpfung, opfer.pfad());
    test::Verknüpfen(benutzer->b, nirgends, QFileInfo(opfer.pfad()).dir().filePath("neu"));
    test::ScriptedDialogsScope d;
    test::AlsBenutzer als(benutzer->a, 022);
    for (const QString& pfad : {verknüpfung, nirgends}) {
        d->clear();
        d->answer(Answer::No);
        EXPECT_FALSE(DateiErsetzenErlaubt(pfad)) << pfad.toStdString();
        ASSERT_EQ(d->shown().size(), 1u) << pfad.toStdString();
        EXPECT_TRUE(d->shown()[0].text.startsWith("Die Datei " + pfad + " existiert bereits. Unter dem Namen steht "
                                                  "eine symbolische Verknüpfung auf") &&
                    d->shown()[0].text.endsWith("zarfin_b“, Rechte rwxrwxrwx). Ersetzen?"))
            << d->shown()[0].text.toStdString();
    }
    const QString ini = ordner->datei("ZARFIN.INI");
    ASSERT_TRUE(QDir().mkdir(ini));
    EXPECT_TRUE(SchreibfehlerGrund(ini).startsWith("(Unter dem Namen steht ein Ordner (")) << SchreibfehlerGrund(ini).toStdString();
    EXPECT_EQ(SchreibfehlerGrund(ordner->datei("fehlt.ini")), "(Ordner schreibgeschützt?)");
    // A file read before it is written, beyond its bound: the reason is its size.
    const QString gross = ordner->datei("GROSS.INI");
    {
        QFile datei(gross);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("123456") == 6);
    }
    EXPECT_EQ(SchreibfehlerGrund(gross, 5), "(Die Datei " + gross + " kann nicht gelesen werden: Sie ist mit 6 Bytes "
                                                                   "größer, als eine solche Datei sein kann (höchstens 5 Bytes))");
    EXPECT_EQ(SchreibfehlerGrund(gross, 6), "(Ordner schreibgeschützt?)");
}
