// The page "IdentNr/Vorgaben" of the general settings dialog: the numbers and
// display texts of the transaction kinds, the master numbers, the entry
// defaults and the decimals.
#pragma once

#include "admin/IdentNrVorgaben.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

#include <map>

class QLineEdit;

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class TDBNumber;
}

class OptAllgIdentNr : public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

private:
    IdentNrWerte werteLesen() const;

    grid::TDBGrid* Vorgangsnummern = nullptr;
    grid::TDBGrid* Stammnummern = nullptr;
    grid::DatenArray VorgangsNummernTabelle;
    grid::DatenArray StammNummernTabelle;
    std::map<int, input::TDBNumber*> MskZahl;
    std::map<int, QLineEdit*> MskText;
};

} // namespace zarfin
