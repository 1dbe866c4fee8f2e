// The page "USt/Belvan" (posting switches, receivable accounts and texts, the
// five VAT keys) and the commission keys of the page "Provision/Grafik" of the
// general settings dialog, as values. OK writes every row, changed or not.
#pragma once

#include "admin/OptAllgSchritte.h"
#include "core/UStKategorien.h"
#include "database/Feldbereiche.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

inline constexpr int ProvisionsSchlüsselAnzahl = 200;

// "0 - Vorgabe Auslandskunden", "1 - Vorgabe Normalkunden", "2 - Weiterer Steuersatz", ...
QString UStSchlüsselText(int schlüssel);

// A rate and its category made to agree: a zero-rate category takes the rate to
// 0; an empty or unknown category is "S" above 0 and "E" at 0; "S" at 0 is "E".
struct UStAbgleich {
    float satz = 0;
    QString kategorie;
};
UStAbgleich UStAbgleichen(float satz, const QString& kategorie);

struct UStSchlüsselZeile {
    std::optional<double> satz; // empty: 0
    QString erlöskonto;
    QString ustKonto;
    QString kategorie;
};

struct KontenWerte {
    bool buchungErzeugen = false;
    bool buchungMitArtikel = false;
    QString kontoRechnungen, textRechnungen, kontoGutschriften, textGutschriften;
    std::array<UStSchlüsselZeile, UStSchlüsselAnzahl> ust;
};

struct ProvisionsWerte {
    std::array<QString, ProvisionsSchlüsselAnzahl> bemerkung;
    std::array<std::optional<double>, ProvisionsSchlüsselAnzahl> prozent; // empty keeps the shared rate
    int berechnungsart = 0;  // 0 from the purchase price, 1 from the revenue
    bool separaterDialog = false;
};

QStringList ProvisionsBerechnungsarten();

KontenWerte KontenLaden();
void KontenSpeichern(const KontenWerte& werte, Speicherschritt schritt);
ProvisionsWerte ProvisionLaden();
void ProvisionSpeichern(const ProvisionsWerte& werte, Speicherschritt schritt);

} // namespace zarfin
