/*
 * Runs the three outcomes through reportOutcome in one scripted dialog scope: cancelled returns
 * false and done returns true, both without a box or a log entry, while failed returns false after
 * one box and one entry.
 */
#include "platform/dialogs/ReportOutcome.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(ReportOutcome, AFailureIsLoggedAndShownACancellationIsNot) {
    test::ScriptedDialogsScope d;
    EXPECT_FALSE(dialogs::reportOutcome(Ergebnis::abgebrochen(), "Mail"));
    EXPECT_TRUE(dialogs::reportOutcome(Ergebnis::erledigt(), "Mail"));
    EXPECT_TRUE(d->shown().empty());
    EXPECT_TRUE(errorlog::entries().isEmpty());

    EXPECT_FALSE(dialogs::reportOutcome(
        Ergebnis::fehlgeschlagen("Die E-Mail konnte nicht versendet werden.", "Login denied"), "Mail", "E-Mail"));
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(d->shown()[0].title, "E-Mail");
    EXPECT_EQ(d->shown()[0].text, "Die E-Mail konnte nicht versendet werden.\n\nLogin denied");
    ASSERT_EQ(errorlog::entries().size(), 1);
    EXPECT_EQ(errorlog::entries()[0].step, "Mail");
    // The log joins message and detail with a space, where the box puts a blank line between them.
    EXPECT_EQ(errorlog::entries()[0].text, "Die E-Mail konnte nicht versendet werden. Login denied");
    test::ErwarteteFehlerprotokollEinträge(1);
}
