// What the statistics' work windows do alike: their check boxes, the tools
// enabled by the result, the popup of "Drucken" and "Symbolleiste ausblenden",
// and the keys F1, F2, F11, Ctrl+R, Enter and Esc.
#pragma once

#include <functional>

class QCheckBox;
class QKeyEvent;
class QString;
class QWidget;

namespace zarfin {
namespace bars {
class Band;
class BarView;
} // namespace bars

QCheckBox* StatistikSchalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip);

// Every tool but "Schließen" enabled when `frei`; with `alle` every tool enabled and shown.
void WerkzeugeFreigeben(bars::Band* band, bars::BarView* ansicht, bool frei, bool alle);
// The tool is there, enabled and visible.
bool WerkzeugFrei(const bars::Band* band, const QString& name);

// The popup at the mouse: "Drucken" runs `drucken`, "Symbolleiste ausblenden" toggles the band.
void WerkzeugbandPopup(bars::Band* band, bars::BarView* ansicht, const std::function<void()>& drucken);

// The keys on key press: F1 help, Esc `schließen`, Enter in an input, list or option (and
// with `schalter` a check box) moves on; true when taken.
bool StatistikTasteGedrückt(QKeyEvent* taste, int hilfeKontext, bool schalter, const std::function<void()>& schließen);
// The keys on key release: F2 calculator, F11 next window, Ctrl+R `neu`; true when taken.
bool StatistikTasteLosgelassen(QKeyEvent* taste, QWidget* fenster, const std::function<void()>& neu);

} // namespace zarfin
