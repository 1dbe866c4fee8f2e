// The sales comparison window: up to nine articles (typed or picked with F4/F5
// in the one-row article grid) against the customers who bought them, month by
// month over the evaluated year and earlier ones; one row per customer or one
// total row, articles or months side by side, amounts or quantities, column
// sums. Every change recomputes; the toolbar prints, searches customers, charts,
// exports and closes. The inputs are kept in the company settings.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/bars/Bar.h"
#include "platform/grid/DatenArray.h"
#include "statistics/GrafikDaten.h"
#include "statistics/VergleichBerechnen.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QMainWindow;
class QRadioButton;

namespace zarfin {
class clsMenuBar;
namespace bars {
class BarView;
}
namespace grid {
class TDBGrid;
}
namespace input {
class TDBNumber;
}

class Umsatzvergleich : public QWidget {
    Q_OBJECT
public:
    explicit Umsatzvergleich(QWidget* parent = nullptr);
    ~Umsatzvergleich() override;

    void Form_Load();
    void Form_Activate();
    void VergleichBerechnen();
    void SymbolleisteFreigeben(bool Alle);
    void ActiveBar21_ToolClick(const QString& werkzeug);
    void FensterFunktionenPopup();
    // The customer search (tool "Suchen").
    void KundenSuchen();
    // The article selection list for the current article cell (F4, F5).
    void ArtikelAuswählen();
    // The chart's value table as the tool "Grafik" hands it over.
    GrafikDaten GrafikDatenErmitteln() const;

    VergleichEingaben Eingaben() const;

    bool Geladen = false;
    int Berechnungen = 0;
    grid::DatenArray ArtikelArray{0, 0, 1, 9};
    VergleichErgebnis Ergebnis;
    SuchZustand Suchzustand;
    QStringList KundenListe;
    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;

    QWidget* C1Elastic1[3] = {};
    QRadioButton* Option1[4] = {};
    input::TDBNumber* Vorjahr[2] = {};
    QCheckBox* ArtikelalsMenge = nullptr;
    QCheckBox* Spaltensummen = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::TDBGrid* TDBGrid2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void SteuerelementeVerbinden();
    void Neuberechnen();
    void ErgebnisZeigen();
    bool ArtikelPrüfen(int spalte);
    bool Werkzeug(const QString& name) const;
    bool TasteGedrückt(QKeyEvent* taste);
    bool TasteLosgelassen(QKeyEvent* taste);
    void Exportieren();

    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    clsMenuBar* MenüVergleich = nullptr;
    bool geöffnet_ = false;
    bool entladen_ = false;
};

} // namespace zarfin
