// The one question before an output replaces a file the user named: only for
// a file that is there, "Nein" by default, written as the user gave the path.
#include "core/DateiGeschrieben.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
