/*
 * Checks which value a date placeholder takes for a given date and which placeholders of a text
 * are reported at all. The table test goes through a helper that wraps one name in braces; the
 * last test passes whole texts.
 */
#include "correspondence/Datumsvariablen.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// Anything but exactly one pair yields the fallback text, so an unknown name fails the comparison
// instead of reading from an empty list.
QString wert(const QString& name, const QDate& datum) {
    const auto werte = Datumsvariablen("{" + name + "}", datum);
    return werte.size() == 1 ? werte.front().second : QStringLiteral("(nicht erkannt)");
}

// Months and days beyond their range run on, as a date built from its parts does.
TEST(Datumsvariablen, WerteAusDemVorgangsdatum) {
    // Quartal-1 on 31.12.2026 means 31 September, which runs on to 1 October and so is still
    // quarter 4.
    const struct {
        const char* name;
        QDate datum;
        const char* text;
    } fälle[] = {
        {"Jahr", {2026, 3, 31}, "2026"},         {"Jahr-1", {2026, 3, 31}, "2025"},
        {"Jahr+1", {2026, 3, 31}, "2027"},       {"Monat", {2026, 3, 31}, "Mrz"},
        {"Monat-1", {2026, 3, 31}, "Mrz"},       {"Monat+1", {2026, 1, 31}, "Mrz"},
        {"Quartal", {2026, 3, 31}, "1"},         {"Quartal-1", {2026, 12, 31}, "4"},
        {"Quartal+1", {2026, 11, 30}, "1"},      {"Mon/Jahr", {2026, 12, 13}, "12.2026"},
        {"Mon/Jahr+1", {2026, 3, 31}, "05.2026"}, {"Mon/Jahr-1", {2026, 1, 15}, "12.2025"},
        {"KW", {2027, 1, 3}, "53"},              {"KW-1", {2027, 1, 3}, "52"},
        {"KW+1", {2026, 12, 28}, "1"},           {"JJJJMMTT", {2027, 1, 3}, "20270103"},
    };
    for (const auto& f : fälle) EXPECT_EQ(wert(f.name, f.datum), f.text) << f.name << " " << f.datum.toString().toStdString();
}

TEST(Datumsvariablen, NurWasDerTextEnthaeltUndOhneDatumLeer) {
    // {jahr} matches despite its case and is returned as "Jahr". The pairs do not follow the text:
    // KW stands first there but comes second.
    const auto werte = Datumsvariablen("{KW} {jahr} {Jahr } {Woche}", std::nullopt);
    ASSERT_EQ(werte.size(), 2) << "a blank inside the braces makes another name";
    EXPECT_EQ(werte[0], (std::pair<QString, QString>{"Jahr", ""}));
    EXPECT_EQ(werte[1], (std::pair<QString, QString>{"KW", ""}));
    EXPECT_TRUE(Datumsvariablen("ohne Platzhalter", QDate(2026, 1, 1)).isEmpty());
}

} // namespace
} // namespace zarfin
