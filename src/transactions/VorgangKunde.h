// The customer of a transaction as the window's commands look it up ("EMail"):
// KundenSatz is left on the customer when it is found, so that the customer's
// placeholders of a mail come from it.
#pragma once

#include <QString>

namespace zarfin {

struct VorgangKunde {
    bool Gefunden = false;
    QString BTX; // the e-mail address, empty when Null
    QString Suchname;
};

// An empty number, an unknown customer and a failed lookup (logged) give a
// customer not found.
VorgangKunde VorgangKundeSuchen(const QString& KundenNr);

} // namespace zarfin
