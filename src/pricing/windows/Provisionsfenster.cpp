/*
 * Applies icon, position and font to the given dialog, then returns the agents as VertreterLesen
 * supplies them; the caller keeps the map, since nothing is stored here.
 */
#include "pricing/windows/Provisionsfenster.h"

#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "pricing/Provisionsschluessel.h"

#include <QDialog>
#include <QIcon>

namespace zarfin {

QHash<QString, QString> ProvisionsfensterEinrichten(QDialog& fenster) {
    fenster.setWindowIcon(
        QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("ListeProvision"), QStringLiteral("32.ico"))));
    FensterPosition(&fenster, false, false, 90);
    SchriftAnwenden(&fenster);
    return VertreterLesen();
}

} // namespace zarfin
