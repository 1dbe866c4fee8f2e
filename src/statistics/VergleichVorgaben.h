// The last inputs of a sales comparison window: the settings row
// "UmsatzvergleichVorgaben", 14 fields separated by ";" (customer rows, column
// order, earlier years, nine article cells, quantities, column sums).
#pragma once

#include <QString>
#include <array>

namespace zarfin {

struct VergleichVorgaben {
    bool NurGesamtsumme = false;
    bool MonateHintereinander = false;
    QString Vorjahre = QStringLiteral("1");  // as typed; empty for none
    std::array<QString, 9> Artikel;
    bool ArtikelalsMenge = false;
    bool Spaltensummen = false;
};

inline const QString VergleichVorgabenSchlüssel = QStringLiteral("UmsatzvergleichVorgaben");
inline const QString VergleichVorgabenStandard = QStringLiteral("0;0;1");

// Cut or padded to 14 fields; a missing field is empty, an empty or
// non-numeric one counts as 0.
VergleichVorgaben VergleichVorgabenAusText(const QString& text);
QString VergleichVorgabenText(const VergleichVorgaben& vorgaben);

VergleichVorgaben VergleichVorgabenLesen();
bool VergleichVorgabenSchreiben(const VergleichVorgaben& vorgaben);

} // namespace zarfin
