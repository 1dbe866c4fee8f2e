#include "core/Anschrift.h"
#include "core/Einstellungen.h"
#include "KernDatenbank.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

using Anschriftregel = test::KernDatenbankTest;

Anschrift zeilen(const char* z1, const char* z2, const char* z3, const char* z4 = "", const char* z5 = "") {
    return AnschriftAusZeilen({QString::fromUtf8(z1), QString::fromUtf8(z2), QString::fromUtf8(z3),
                               QString::fromUtf8(z4), QString::fromUtf8(z5)});
}

} // namespace

// A postcode line that names no country lies in the sender's country only where
// that country writes such postcodes: "1010 Wien" is no German address, and is
// told as "Wien" alone (no country); for an Austrian sender it is his own.
TEST_F(Anschriftregel, PostleitzahlDieDasAbsenderlandNichtSchreibtNenntKeinLand) {
    const struct {
        const char* absender; // "" for none: Germany
        std::array<const char*, 3> zeilen;
        const char* land;
    } fälle[] = {
        {"", {"Muster GmbH", "Ring 1", "1010 Wien"}, ""},
        {"DE", {"Muster GmbH", "Ring 1", "1010 Wien"}, ""},
        {"DE", {"Muster GmbH", "Ring 1", "123 Main Street"}, ""},
        {"DE", {"Muster GmbH", "Ring 1", "10115 Berlin"}, "DE"},
        {"DE", {"Muster GmbH", "Ring 1", "Wien"}, ""},
        {"DE", {"Muster GmbH", "Ring 1", "A-1010 Wien"}, "AT"},
        {"Deutschland", {"Muster GmbH", "Ring 1", "10115 Berlin"}, "DE"},
        {"AT", {"Muster GmbH", "Ring 1", "1010 Wien"}, "AT"},
        {"AT", {"Muster GmbH", "Ring 1", "10115 Berlin"}, ""},
        {"NL", {"Muster BV", "Dam 1", "1012 LG Amsterdam"}, "NL"},
        {"NL", {"Muster GmbH", "Ring 1", "10115 Berlin"}, ""},
        {"PL", {"Muster sp. z o.o.", "ul. Nowa 1", "00-950 Warszawa"}, "PL"},
        // A country whose postcodes the table does not know takes any.
        {"US", {"Muster Inc.", "1 Main St", "10001 New York"}, "US"},
    };
    for (const auto& f : fälle) {
        EinstellungSchreiben("ZUGFeRDVariableLand", QString::fromUtf8(f.absender));
        const Anschrift a = zeilen(f.zeilen[0], f.zeilen[1], f.zeilen[2]);
        EXPECT_EQ(AnschriftLand(a), QString::fromUtf8(f.land)) << f.absender << " | " << f.zeilen[2];
    }
}

// An address typed as one text (the transaction's alternative invoice address)
// is read line by line by the same rule, whatever the line ends and however
// many lines it has.
TEST_F(Anschriftregel, AnschriftAusText) {
    EinstellungSchreiben("ZUGFeRDVariableLand", "DE");
    const Anschrift a = AnschriftAusText("Müller Holding AG\r\nZentrale Buchhaltung\r\nPostfach 12 34\r\n20095 Hamburg");
    EXPECT_EQ(a.Name, "Müller Holding AG");
    EXPECT_EQ(a.Adresse1, "Zentrale Buchhaltung");
    EXPECT_EQ(a.Adresse2, "Postfach 12 34");
    EXPECT_EQ(a.PLZ, "20095");
    EXPECT_EQ(a.Ort, "Hamburg");
    EXPECT_EQ(AnschriftLand(a), "DE");

    const Anschrift sechs = AnschriftAusText("Firma\nMuster GmbH\nEinkauf\nRing 1\n1010 Wien\nÖsterreich\n");
    EXPECT_EQ(sechs.Name, "Muster GmbH");
    EXPECT_EQ(sechs.Adresse1, "Einkauf");
    EXPECT_EQ(sechs.Adresse2, "Ring 1");
    EXPECT_EQ(sechs.PLZ, "1010");
    EXPECT_EQ(AnschriftLand(sechs), "AT");
    EXPECT_EQ(sechs.PlzZeile, 5);
    EXPECT_EQ(sechs.LandZeile, 6);

    const Anschrift wien = AnschriftAusText("Muster GmbH\rRing 1\r1010 Wien");
    EXPECT_EQ(wien.PLZ, "1010");
    EXPECT_EQ(AnschriftLand(wien), "");
    EXPECT_EQ(AnschriftLand(AnschriftAusText("")), "");
}
