/*
 * Ends a running edit through the window's own callbacks; all three must be set, since calling an
 * empty std::function throws.
 */
#include "core/windows/BearbeitungBeenden.h"

#include "platform/dialogs/Dialogs.h"

namespace zarfin {

bool BearbeitungBeenden(const QString& frage, const QString& titel, const Bearbeitung& b) {
    if (!b.getippt) {
        b.verwerfen();
        return !b.läuft();
    }
    const dialogs::Answer antwort = dialogs::askYesNoCancel(frage, dialogs::Answer::Yes, titel);
    if (antwort == dialogs::Answer::Cancel) return false;
    if (antwort == dialogs::Answer::Yes) b.speichern();
    else b.verwerfen();
    // Asked after the callback, because calling speichern does not prove that the edit ended.
    return !b.läuft();
}

} // namespace zarfin
