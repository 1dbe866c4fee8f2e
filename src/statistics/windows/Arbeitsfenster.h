// What the statistics' work windows do alike: their check boxes, the popup of
// "Drucken" and "Symbolleiste ausblenden", and the frame the sales statistics
// and the sales comparison share.
#pragma once

#include "platform/bars/Bar.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QMainWindow;
class QVBoxLayout;

namespace zarfin {
class clsMenuBar;
namespace bars {
class BarView;
} // namespace bars
namespace grid {
class TDBGrid;
}

QCheckBox* StatistikSchalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip);

// The popup at the mouse: "Drucken" runs `drucken`, "Symbolleiste ausblenden" toggles the band.
void WerkzeugbandPopup(bars::Band* band, bars::BarView* ansicht, const std::function<void()>& drucken);

// A statistics window: the result grid TDBGrid1 above two option panels, under
// the toolbar band "mitb" whose tools other than "Schließen" are enabled by the
// result. Loaded when first shown and computed on its first activation; the
// keys F1 help, F2 calculator, F11 next window, Ctrl+R computing again, Esc
// closing and Enter in an input, list or option (and, where the window says
// so, a check box) moving on; a right click on a panel opens the popup; a
// number typed outside its limits is refused with the range message.
// Closing shows every tool when the window wants it, lets the window keep its
// inputs, stores the toolbar's layout and empties the status help.
class StatistikFenster : public QWidget {
    Q_OBJECT
public:
    ~StatistikFenster() override;

    void Form_Activate();
    void SymbolleisteFreigeben(bool Alle);
    virtual void ActiveBar21_ToolClick(const QString& werkzeug) = 0;
    void FensterFunktionenPopup();

    bool Geladen = false;
    int Berechnungen = 0;  // computations so far
    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;
    QWidget* C1Elastic1[3] = {};
    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::TDBGrid* TDBGrid2 = nullptr;

protected:
    // `name` is the window's object name and first caption; `hilfeKontext` its help topic.
    StatistikFenster(const QString& name, int hilfeKontext, bool enterAufSchalter, QWidget* parent);

    // TDBGrid1 over the panels C1Elastic1[1] (`links`) and C1Elastic1[2]
    // (`rechts`) side by side at the given shares; the surface's column, to add
    // more to.
    QVBoxLayout* FlächeAufbauen(const QString& links, int linksAnteil, const QString& rechts, int rechtsAnteil);
    // The end of loading: the icon, the font, the toolbar from its layout file
    // and the window seeing every key before its controls.
    void LadenAbschließen(const QString& leistenDatei, const QString& werkzeuge);
    bool Werkzeug(const QString& name) const;

    virtual void Form_Load() = 0;
    virtual void Berechnen() = 0;
    virtual bool hatErgebnis() const = 0;
    // Closing: whether every tool is shown for the stored layout, and what the
    // window keeps (its inputs) and lets go.
    virtual bool AlleWerkzeugeBeimSchließen() const { return !hatErgebnis(); }
    virtual void Entladen() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The panels' popup and the keys; a window's own filter hands on to it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TasteGedrückt(QKeyEvent* taste);
    bool TasteLosgelassen(QKeyEvent* taste);

    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    bool geöffnet_ = false;
    clsMenuBar* menü_ = nullptr;
    const int hilfeKontext_;
    const bool enterAufSchalter_;
    bool entladen_ = false;
};

} // namespace zarfin
