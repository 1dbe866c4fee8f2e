// The page "Vorgänge" of the general settings dialog: posting, pricing,
// payment-export and print switches, the special-price lists, the print
// dialog's posting default and the shipping costs by weight (edited as a copy).
#pragma once

#include "admin/Vorgänge.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

#include <map>

class QCheckBox;
class QComboBox;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class OptAllgVorgänge : public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

private:
    VorgängeWerte werteLesen() const;

    std::map<int, QCheckBox*> Check1;
    QComboBox* ArtikelSonderpreis[2] = {};
    QComboBox* Combo4 = nullptr;
    grid::TDBGrid* Versandkosten = nullptr;
    grid::DatenArray VersandkostenKopie;
    VorgängeWerte geladen_;
};

} // namespace zarfin
