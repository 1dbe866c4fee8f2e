/*
 * Makes sure that no MDI child window is open before an action goes on, asking the user once for
 * leave to close them all. True means the area is empty or there is no main window; a missing
 * right, a No or a window that stays open gives false.
 */
#include "core/RechtPrüfen.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zarfin {

bool AlleFensterSchließenPrüfen(long Recht) {
    // A negative Recht skips the check, as in DatenImportAufruf().
    if (Recht >= 0 && !RechtPrüfen(Recht)) return false;
    MDIForm1* haupt = MDIForm1::Instanz();
    if (!haupt) return true;
    auto fenster = [haupt] { return haupt->mdiArea()->subWindowList(QMdiArea::CreationOrder); };
    if (fenster().isEmpty()) return true;
    const QString text =
        "Die aktuelle Aktion kann nur durchgeführt werden,\nwenn alle Fenster geschlossen sind!\n\n"
        "Sollen alle Fenster jetzt geschlossen werden?";
    if (!dialogs::askYesNo(text, true, ProgrammTitel)) return false;
    while (!fenster().isEmpty()) {
        const qsizetype vorher = fenster().size();
        QMdiSubWindow* zweites = fenster().front();
        zweites->setAttribute(Qt::WA_DeleteOnClose);
        zweites->close();
        // A window that refuses to close would keep the loop going for ever.
        if (fenster().size() == vorher) return false;
    }
    return true;
}

} // namespace zarfin
