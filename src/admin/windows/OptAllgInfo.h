// The page "Info" of the general settings dialog: the tables of the company
// database with their last design change and their number of rows. Nothing of
// it is saved.
#pragma once

#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

namespace zarfin {

namespace grid {
class TDBGrid;
}

class OptAllgInfo : public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;

private:
    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::DatenArray InfoTabelle;
};

} // namespace zarfin
