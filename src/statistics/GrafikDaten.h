// What a window hands to a business chart: the value table (first index the
// value columns, the chart's categories; second index the rows, its series;
// row 0 and column 0 hold the labels, (0, 0) stays empty) and its texts.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace zarfin {

struct GrafikDaten {
    std::vector<std::vector<QVariant>> Werte;
    QString SpeicherTitelText;
    bool MitWertAuswahlAnzeige = false;
    QString WertAuswahlTexte;
    QString Titel;
};

} // namespace zarfin
