// The transaction window's own view options, kept per workstation in section
// "Vorgangsmaske" of the workstation INI file: read when the window loads,
// written when it unloads.
#pragma once

#include <QString>
#include <array>

namespace zarfin {

struct VorgangOptionen {
    int SpeicherfeldModus = 0; // 0 none, 1 Enter in the shipping input, 2 Enter in the last line column
    bool NeueingabenAutomatischDrucken = false;
    int ZeilenSpaltenAufbau = 1; // -1 own layout, 0 to 7 presets
    bool ZeilenSummierung = false;
    bool HintergrundHervorheben = false;
    bool VarioEingabemodusGrößer = false;
    QString VarioTabelleFelder;
    std::array<bool, 9> KopfGruppeAusgeblendet{};
};

extern const QString VorgangOptionenAbschnitt;

// A missing key gives its default; an empty or unreadable one leaves the value
// in `optionen` as it was; numbers outside their range give 0.
void VorgangOptionenLesen(VorgangOptionen& optionen);
// Writes every key but the Vario field list, in the documented order.
void VorgangOptionenSchreiben(const VorgangOptionen& optionen);

// The display texts of the six kinds ("RNALGB"), from the company settings;
// an empty or missing value gives the kind's fixed name.
QStringList VorgangsartAnzeigetexte();
// The combined kind-filter entry for invoices and credit notes, from the
// numbered keys "VorgangsartAnzeigetext1:" and "...5:".
QString RechnungUndGutschriftAnzeigetext();

} // namespace zarfin
