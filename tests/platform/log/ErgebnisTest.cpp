/*
 * Checks how the three outcomes done, cancelled and failed are told apart and how a failure's
 * message is put together.
 */
#include "platform/log/Ergebnis.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(Ergebnis, OnlyAFailureCarriesAMessageWithTheLibraryTextBelowTheReason) {
    // The library text loses its final line break and follows the reason after a blank line;
    // without it the reason stands alone.
    const Ergebnis fehler = Ergebnis::fehlgeschlagen("Die E-Mail konnte nicht versendet werden.", "Couldn't connect to server\n");
    EXPECT_TRUE(fehler.istFehlgeschlagen());
    EXPECT_FALSE(fehler.istAbgebrochen());
    EXPECT_EQ(fehler.meldung(), "Die E-Mail konnte nicht versendet werden.\n\nCouldn't connect to server");
    EXPECT_EQ(Ergebnis::fehlgeschlagen("Die Datei fehlt.").meldung(), "Die Datei fehlt.");

    EXPECT_TRUE(Ergebnis::abgebrochen().istAbgebrochen());
    EXPECT_FALSE(Ergebnis::abgebrochen().istFehlgeschlagen());
    EXPECT_TRUE(Ergebnis::abgebrochen().meldung().isEmpty());
    EXPECT_TRUE(Ergebnis::erledigt().istErledigt());
    EXPECT_NE(Ergebnis::erledigt(), Ergebnis::abgebrochen());
}
