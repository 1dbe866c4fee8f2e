// The dialog "Globales Löschen": every row of one table that matches the
// condition, deleted with one statement after the question with their count.
#pragma once

#include "admin/windows/GlobaleAktion.h"

namespace zarfin {

class GlobalesLöschen : public GlobaleAktion {
public:
    explicit GlobalesLöschen(QWidget* parent = nullptr);

protected:
    void Ausführen() override;
};

} // namespace zarfin
