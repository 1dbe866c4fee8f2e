/*
 * Translates a key event into an action without carrying it out, using only the key, the modifiers
 * and the window state passed in. F1 and Escape act on the press, the other keys on the release.
 */
#include "transactions/VorgangTasten.h"

#include <Qt>

namespace zarfin {

VorgangTastenAktion VorgangTaste(int taste, bool umschalt, bool strg, bool losgelassen, const VorgangTastenLage& l) {
    using A = VorgangTastenAktion;
    const bool blättern = !l.bearbeitung;
    if (!losgelassen) {
        if (taste == Qt::Key_F1) return A::Hilfe;
        // While editing with the focus in the grid, Escape gives no action and so does not close
        // the window.
        if (taste == Qt::Key_Escape && (blättern || !l.gridFokus)) return A::Schließen;
        return A::Keine;
    }
    switch (taste) {
    case Qt::Key_F2: return A::Rechner;
    case Qt::Key_F5: return l.datensätze && blättern ? A::Suchliste : A::Keine;
    // F6 needs edit mode, whereas F5, F8, F9 and Ctrl+R need browse mode.
    case Qt::Key_F6: return l.gebundenerFokus && l.bearbeitung ? A::Feldwert : A::Keine;
    case Qt::Key_F8: return l.datensätze && blättern ? A::Lastschrift : A::Keine;
    case Qt::Key_F9: return umschalt && blättern ? A::Neu : A::Keine;
    case Qt::Key_F11: return A::NächstesFenster;
    case Qt::Key_K: return strg && umschalt ? A::Kontextmenü : A::Keine;
    case Qt::Key_R: return strg && blättern ? A::Neuabfrage : A::Keine;
    default: return A::Keine;
    }
}

bool VorgangTasteVerschlucken(VorgangTastenAktion aktion) {
    using A = VorgangTastenAktion;
    // The actions not listed, such as Neu and Neuabfrage, give false.
    return aktion == A::Hilfe || aktion == A::Schließen || aktion == A::Rechner || aktion == A::Suchliste ||
           aktion == A::Feldwert || aktion == A::Lastschrift;
}

} // namespace zarfin
