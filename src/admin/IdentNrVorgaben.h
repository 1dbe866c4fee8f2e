// The page "IdentNr/Vorgaben" of the general settings dialog as values: the last
// document number and display text of each transaction kind, the last numbers
// of the master records, the entry defaults and the decimals. An empty input is
// no value (std::nullopt); each setting has its own rule for it at OK.
#pragma once

#include "admin/OptAllgSchritte.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

// The kinds in the order of "RNALGB", and the master numberings 0 to 3.
inline constexpr int VorgangsartenAnzahl = 6;
inline constexpr int StammnummernAnzahl = 4;
QStringList VorgangsartNamen();   // "Rechnung", "Angebot", ...
QStringList StammnummerNamen();   // "Kunden", "Lieferanten", "Artikel", "Textbausteine"

// Highest decimals of quantities and sales prices: the opening reads more as 0.
inline constexpr int DezimalstellenHöchstens = 4;

struct IdentNrWerte {
    // Null leaves the stored number; an empty text numbers the next one "1".
    std::array<std::optional<QString>, VorgangsartenAnzahl> identNr;
    std::array<QString, VorgangsartenAnzahl> anzeigetext;
    std::array<std::optional<QString>, StammnummernAnzahl> stammNr;

    std::optional<int> fälligTage;
    std::array<std::optional<int>, 2> skontoTage;
    std::array<std::optional<double>, 2> skontoProzent;
    QString rabatt, aufschlag, summe, zwischensumme;
    std::optional<int> suchlistenZeilen;
    std::optional<int> navigatorVerzögerung;
    std::optional<int> mengenDezimalstellen;
    std::optional<int> preisDezimalstellen;
};

IdentNrWerte IdentNrLaden();
void IdentNrSpeichern(const IdentNrWerte& werte, Speicherschritt schritt);

// The most characters Vorgang.IdentNr holds; 0 when it cannot be read.
int IdentNrFeldgröße();

} // namespace zarfin
