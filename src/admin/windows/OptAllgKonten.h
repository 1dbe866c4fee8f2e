// The page "USt/Belvan" of the general settings dialog: posting switches,
// receivable accounts and posting texts, and the five VAT keys with rate,
// accounts and e-invoice category.
#pragma once

#include "admin/KontenSchlüssel.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

#include <map>

class QCheckBox;
class QLineEdit;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class OptAllgKonten : public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

private:
    KontenWerte werteLesen() const;

    std::map<int, QCheckBox*> Check1;
    std::map<int, QLineEdit*> MskText;
    grid::TDBGrid* UStTabelle = nullptr;
    grid::DatenArray UStSchlüsselTabelle;
    grid::DatenArray KategorienListe;
};

} // namespace zarfin
