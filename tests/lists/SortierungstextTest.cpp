/*
 * Runs SortierungLesbar over a table of sort lists and checks the text shown for each: captions in
 * place of field names, and the direction in words if one is given.
 */
#include "lists/Sortierungstext.h"

#include <QHash>
#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(Sortierungstext, FelderNachIhrenÜberschriftenUndRichtungInWorten) {
    // The line breaks in the captions exercise the joining: "Mahn-" and "stufe" close up to
    // Mahnstufe, "Kunden-" and "Mahnstufe" keep the hyphen, "Gesamt" and "netto" get a space.
    const QHash<QString, QString> überschriften{{"Rechnungsbuch.KundenNr", "Kunden-Nr"},
                                                {"FälligDatum", "Fällig"},
                                                {"Rechnungsbuch.Mahnstufe", "Mahn-\r\nstufe"},
                                                {"Kunden.Mahnstufe", "Kunden-\r\nMahnstufe"},
                                                {"GesamtNetto", "Gesamt\r\nnetto"}};
    // A field missing from the map yields an empty string, as in the IdentNr case.
    const auto nach = [&](const QString& feld) { return überschriften.value(feld); };
    const struct {
        const char* liste;
        const char* text;
    } fälle[] = {
        {"Rechnungsbuch.KundenNr ASC, FälligDatum DESC", "Kunden-Nr aufsteigend, Fällig absteigend"},
        {"Rechnungsbuch.Mahnstufe desc,Kunden.Mahnstufe", "Mahnstufe absteigend, Kunden-Mahnstufe"},
        {"GesamtNetto ASC", "Gesamt netto aufsteigend"},
        // A field without a column shows by its name without the table.
        {"Rechnungsbuch.[IdentNr] ASC", "IdentNr aufsteigend"},
        {"", ""},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(SortierungLesbar(QString::fromUtf8(f.liste), nach), QString::fromUtf8(f.text)) << f.liste;
}

} // namespace
} // namespace zarfin
