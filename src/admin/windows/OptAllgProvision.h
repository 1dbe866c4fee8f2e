// The commission keys on the page "Provision/Grafik" of the general settings
// dialog: 200 keys with remark and percentage, the way commissions are
// calculated and the alternative commission dialog.
#pragma once

#include "admin/KontenSchlüssel.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class OptAllgProvision : public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

private:
    ProvisionsWerte werteLesen() const;

    grid::TDBGrid* Provisionen = nullptr;
    grid::DatenArray ProvisionsSchlüsselTabelle;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check48 = nullptr;
};

} // namespace zarfin
