/*
 * Reads the short date picture through the injected functions and, when it shows a two-digit year,
 * asks before widening it and writing it back. An empty picture ends the check without a question.
 */
#include "shell/Kurzdatum.h"

#include "core/TextHilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"

namespace zarfin {

Kurzdatumsformat KeinKurzdatumsformat() {
    return {[] { return QString(); }, [](const QString&) { return false; }};
}

void KurzdatumPrüfen(const Kurzdatumsformat& format) {
    QString bild = format.lesen().left(1024);
    // Testing for "yyyy" has to come first, since it also contains "yy": "dd.MM.yyyy" stops here,
    // while "dd.MM.yy" goes on to the question.
    if (bild.isEmpty() || bild.contains("yyyy", Qt::CaseInsensitive)) return;
    const QString frage = "Achtung!\r\rIhr System ist auf 2-stellige Jahreszahlen für das kurze Datumsformat "
                          "eingestellt.\rEs wird empfohlen, diese Einstellung jetzt auf 4-stellig ändern zu "
                          "lassen.\r\rMöchten Sie die Änderung jetzt durchführen?";
    if (!dialogs::askYesNo(frage, true, "Zarfin Jahr 2000-Prüfung")) return;
    if (!bild.contains("yy", Qt::CaseInsensitive)) return;
    TextErsetzen(bild, "yy", "yyyy");
    if (format.schreiben(bild))
        dialogs::message("Die Systemeinstellung für 4-stellige Jahreszahlen wurde erfolgreich geändert!",
                         dialogs::Icon::None, ProgrammTitel);
}

} // namespace zarfin
