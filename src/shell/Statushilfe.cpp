/*
 * Looks the status panel up by name at each call, so a missing band or panel makes writing do
 * nothing and reading return an empty text, and rebuilds a popup band from semicolon-separated
 * entries.
 */
#include "shell/Statushilfe.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/bars/Bar.h"

namespace zarfin {

using namespace bars;

namespace {
Tool* hilfstext(Bar& bar) {
    Band* status = bar.band("msb");
    return status ? status->tool("Hilfstext") : nullptr;
}
} // namespace

void HilfeSetzen(Bar& bar, const QString& text) {
    QString anzeige = text;
    // The "&" goes before the test for empty: a text of "&" alone also ends as "Bereit".
    if (anzeige.contains('&')) TextErsetzen(anzeige, "&", "");
    if (anzeige.isEmpty()) anzeige = "Bereit";
    Tool* t = hilfstext(bar);
    if (!t) return;
    t->caption = anzeige;
    bar.refreshBand("msb");
}

QString HilfeLesen(Bar& bar) {
    Tool* t = hilfstext(bar);
    return t ? t->caption : QString();
}

void PopupBandFüllen(Band& band, const QStringList& MenuTexte, bool mitIconCheck, const QString& PopupTitel,
                     int VorgabeAuswahl) {
    band.clear();
    if (!PopupTitel.isEmpty()) {
        // The number -1 keeps the title apart from the entries, which count from 0.
        Tool& titel = band.add(-1, "");
        titel.kind = ToolKind::Separator;
        titel.caption = PopupTitel;
    }
    for (int i = 0; i < MenuTexte.size(); ++i) {
        QStringList felder = TextZerlegen(MenuTexte[i], ";");
        // Short entries are padded, so fields 1 to 3 can be read without a check: a plain
        // "Drucken" becomes an enabled, unchecked tool.
        while (felder.size() < 4)
            felder << QString();
        Tool& t = band.add(i, felder[0]);
        if (felder[0].isEmpty()) {
            t.kind = ToolKind::Separator;
        } else {
            t.caption = felder[0];
            if (const QString datei = iconFile(GrafikOrdner, felder[1], "32.ico"); !datei.isEmpty())
                t.picture = datei;
            t.enabled = felder[2] != "1";
            t.checked = felder[3] == "1";
        }
        if (mitIconCheck) t.style = StyleIconAndCheck;
    }
    if (VorgabeAuswahl >= 0)
        if (Tool* vorgabe = band.toolAt(VorgabeAuswahl + 1)) vorgabe->preselected = true;
}

} // namespace zarfin
