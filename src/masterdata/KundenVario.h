// The layout of a person's variable table (detail slot 5): title, the six
// field captions and hide flags as one text "title|c1;...;c6|f1;...;f6", kept
// per mask in the company settings, and its application to the grid's columns.
#pragma once

#include "masterdata/Detailtabellen.h"

#include <QString>
#include <array>
#include <optional>

namespace zarfin {

inline const QString VarioLayoutVorgabe =
    QStringLiteral("Kunden-Variotabelle|Vario 1;Vario 2;Vario 3;Vario 4;Vario 5;Vario 6|0;0;0;1;1;1");

struct VarioLayout {
    QString titel;
    std::array<QString, 6> spalten;
    // Per field: hide it; no value where the stored flag reads as no flag.
    std::array<std::optional<bool>, 6> ausblenden;
};

// The settings key: the user mask's file name (format 0), else the built-in
// mask's format number.
QString VarioLayoutSchlüsselVon(int Maskenformat, const QString& Benutzermaskendatei);

// Missing parts and items read as empty; nothing is unescaped.
VarioLayout VarioLayoutZerlegen(const QString& text);
// Flags without a value are stored as 0.
QString VarioLayoutText(const VarioLayout& layout);

// Title, captions, visibility, input lengths (the fields' sizes) and widths
// (the shown columns share the grid's width less 1.5 per cent each, in twips);
// the keys hidden. The number of the last shown Variofeld column, -1 when all are hidden.
int VarioSpaltenSetzen(grid::ColumnSet& spalten, const VarioLayout& layout, int gridBreite, const Feldgröße& größe);

} // namespace zarfin
