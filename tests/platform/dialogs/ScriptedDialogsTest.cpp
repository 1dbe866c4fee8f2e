/*
 * Checks the scripted dialogs that stand in for real ones: answers are queued before the code
 * asks, prompts consume them in order, and what was shown is recorded for later checks.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using namespace zarfin;
using dialogs::Answer;

TEST(ScriptedDialogs, RecordsTextsAndAnswersFromTheQueue) {
    test::ScriptedDialogsScope d;
    d->answer(Answer::No);
    d->answerText(QString("42"));
    // A queued nullopt plays a file dialog closed without a choice; openFile gets it because input
    // has already taken the 42.
    d->answerText(std::nullopt);

    dialogs::message("Daten gespeichert.");
    EXPECT_FALSE(dialogs::askYesNo("Wirklich löschen?"));
    EXPECT_EQ(dialogs::input("Menge:"), QString("42"));
    EXPECT_EQ(dialogs::current().openFile("Öffnen", "/tmp", "*"), std::nullopt);

    ASSERT_EQ(d->shown().size(), 4u);
    EXPECT_EQ(d->shown()[0].title, "Zarfin 19");
    EXPECT_EQ(d->shown()[1].kind, "question");
    EXPECT_TRUE(d->showed("Wirklich löschen?"));
}

TEST(ScriptedDialogs, UnexpectedQuestionFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogsScope d;
            EXPECT_EQ(dialogs::askYesNoCancel("Speichern?"), Answer::Cancel);
        },
        "unexpected question");
}
