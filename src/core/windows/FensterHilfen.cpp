#include "core/windows/FensterHilfen.h"

#include "core/Nachschlagen.h"

#include <QComboBox>

namespace zarfin {

void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld) {
    auswahl.clear();
    auswahl.addItems(KontakteAuswahlWerte(feld));
}

} // namespace zarfin
