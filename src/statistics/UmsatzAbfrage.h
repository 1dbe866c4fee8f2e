// The statement of the sales statistics: one Jet crosstab or ranking per data
// basis and display form, built from the window's inputs as values, with the
// table title. Range texts enter it through the quoting helper only.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

// Indices as the window's option groups count them.
enum class Datenbasis { KundenVorgang = 0, KundenRechnung = 1, Artikel = 2 };
enum class Anzeigeform { Gruppierung = 0, Summierung = 1, Monatsgruppierung = 2, TopX = 3 };

struct UmsatzAuswahl {
    Datenbasis basis = Datenbasis::KundenVorgang;
    Anzeigeform form = Anzeigeform::Gruppierung;
    bool ArtikelalsWarengruppe = false;
    bool ArtikelalsMenge = false;
    QString NrVonBis;         // customers, or articles on the article basis
    QString NrVonBisArtikel;  // articles, or customers on the article basis
    std::optional<int> JahrVon;
    std::optional<int> JahrBis;
    bool Vorjahresvergleich = false;
    std::optional<int> Vorjahr;
    int Zeitraum = 0;  // 0 year, 1..12 months, 13..16 quarters, 17..18 half-years
    int Periode = 0;   // 0 yearly .. 4 daily
    std::optional<int> JahrMonatsgruppierung;
    std::optional<int> TopX;
};

struct UmsatzAbfrage {
    QString sql;
    QString titel;
};

// The table title is known even when the statement later fails to open.
UmsatzAbfrage UmsatzSQL(const UmsatzAuswahl& auswahl);

// A number range as a condition tail: " BETWEEN 'a' AND 'b'" for "a bis b" or
// "a-b" (the first "bis", without regard to case, before the first "-"), else
// " = 'a'"; bounds trimmed.
QString UmsatzBereich(const QString& text);

// The second range takes part only when it holds more than blanks.
bool UmsatzZweiterBereich(const UmsatzAuswahl& auswahl);

} // namespace zarfin
