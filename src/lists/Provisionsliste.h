// The commission statement's two switches: "für 2. Vertreter" chooses the agent
// the statement is about, "Kontroll-Liste" lists single transaction lines with
// their commissions instead of whole documents. Both together decide statement,
// title (which names layout and stored order), print context, order field,
// range field, fixed condition and order.
#pragma once

#include <QString>

namespace zarfin {

struct Provisionsansicht {
    QString GrundSQL;
    QString Druckkontext;
    QString ListenTitel;
    QString SortFeld;       // also the range field
    QString FestBedingung;
    QString FestSortierung;
    QString NrVonBisBeschriftung;
};

Provisionsansicht ProvisionsansichtFür(bool vertreter2, bool kontrolle);

} // namespace zarfin
