// The sales comparison window: up to nine articles (typed or picked with F4/F5
// in the one-row article grid) against the customers who bought them, month by
// month over the evaluated year and earlier ones; one row per customer or one
// total row, articles or months side by side, amounts or quantities, column
// sums. Every change recomputes; the toolbar prints, searches customers, charts,
// exports and closes. The inputs are kept in the company settings.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/grid/DatenArray.h"
#include "statistics/GrafikDaten.h"
#include "statistics/VergleichBerechnen.h"
#include "statistics/windows/Arbeitsfenster.h"

class QCheckBox;
class QRadioButton;

namespace zarfin {
namespace input {
class TDBNumber;
}

class Umsatzvergleich : public StatistikFenster {
    Q_OBJECT
public:
    explicit Umsatzvergleich(QWidget* parent = nullptr);
    ~Umsatzvergleich() override;

    void Form_Load() override;
    void VergleichBerechnen();
    void ActiveBar21_ToolClick(const QString& werkzeug) override;
    // The customer search (tool "Suchen").
    void KundenSuchen();
    // The article selection list for the current article cell (F4, F5).
    void ArtikelAuswählen();
    // The chart's value table as the tool "Grafik" hands it over.
    GrafikDaten GrafikDatenErmitteln() const;

    VergleichEingaben Eingaben() const;

    grid::DatenArray ArtikelArray{0, 0, 1, 9};
    VergleichErgebnis Ergebnis;
    SuchZustand Suchzustand;
    QStringList KundenListe;

    QRadioButton* Option1[4] = {};
    input::TDBNumber* Vorjahr[2] = {};
    QCheckBox* ArtikelalsMenge = nullptr;
    QCheckBox* Spaltensummen = nullptr;

protected:
    void Berechnen() override { VergleichBerechnen(); }
    bool hatErgebnis() const override;
    bool AlleWerkzeugeBeimSchließen() const override;
    void Entladen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void SteuerelementeVerbinden();
    void Neuberechnen();
    void ErgebnisZeigen();
    bool ArtikelPrüfen(int spalte);
    void Exportieren();
};

} // namespace zarfin
