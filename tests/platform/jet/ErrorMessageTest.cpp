/*
 * Pins the text built from a heading and an exception: the heading, a separator, then the number
 * and the description on lines of their own. A JetError brings its own number, while the plain
 * runtime_error reports 0 and its what() text.
 */
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace zarfin;

TEST(ErrorMessage, HeadingNumberAndDescriptionWithTheCallersLineEnds) {
    const jet::JetError doppelt(3022, "Doppelter Schlüssel.");
    struct Fall {
        QString heading, separator, expected;
    };
    // The separator stands in full only after the heading: between number and description a
    // doubled one shrinks to a single line end, and an empty heading drops it.
    const Fall fälle[] = {
        {"Fehler beim Speichern der Daten!", "\r", "Fehler beim Speichern der Daten!\rNr: 3022\rBeschreibung: Doppelter Schlüssel."},
        {"Fehler!", "\r\r", "Fehler!\r\rNr: 3022\rBeschreibung: Doppelter Schlüssel."},
        {"Fehler!", "\n\n", "Fehler!\n\nNr: 3022\nBeschreibung: Doppelter Schlüssel."},
        {"", "\n", "Nr: 3022\nBeschreibung: Doppelter Schlüssel."},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(jet::errorMessage(f.heading, doppelt, f.separator), f.expected) << f.heading.toStdString();
}

TEST(ErrorMessage, OtherFailuresGiveNumberZeroAndTheirMessage) {
    const std::runtime_error anderer("Datei nicht lesbar");
    EXPECT_EQ(jet::errorMessage("Fehler!", anderer), "Fehler!\rNr: 0\rBeschreibung: Datei nicht lesbar");
    EXPECT_EQ(jet::errorNumber(anderer), 0);
    EXPECT_EQ(jet::errorMessage("Fehler!", anderer, "\r\r", "Fehler: "), "Fehler!\r\rFehler: 0\rBeschreibung: Datei nicht lesbar");
    EXPECT_EQ(jet::errorMessage("Fehler!", anderer, "\r", "Nr: ", " Beschreibung: "), "Fehler!\rNr: 0\r Beschreibung: Datei nicht lesbar");
    try {
        jet::raise(jet::kNoSuchTable, "Artikel");
    } catch (const std::exception& e) {
        // The number comes through although e is only a std::exception reference.
        EXPECT_EQ(jet::errorNumber(e), 3078);
        EXPECT_TRUE(jet::errorDescription(e).contains("Artikel"));
    }
}
