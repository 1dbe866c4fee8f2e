// The sales statistics window: data basis, display form, ranges and years as
// inputs; every change recomputes the crosstab into the result grid or the
// previous-year table; the toolbar band "mitb" prints, charts, exports and
// closes. One instance per call of the main window's command.
#pragma once

#include "platform/bars/Bar.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"
#include "statistics/GrafikDaten.h"
#include "statistics/UmsatzAbfrage.h"

#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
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
class TDBText;
} // namespace input

class Umsatzstatistik : public QWidget {
    Q_OBJECT
public:
    explicit Umsatzstatistik(QWidget* parent = nullptr);
    ~Umsatzstatistik() override;

    void Form_Load();
    void Form_Activate();
    void UmsätzeErmitteln();
    void SymbolleisteFreigeben(bool Alle);
    void ActiveBar21_ToolClick(const QString& werkzeug);
    void FensterFunktionenPopup();
    // The chart's value table as the toolbar's "Grafik" builds it.
    GrafikDaten GrafikDatenErmitteln();

    // The inputs as the statement reads them.
    UmsatzAuswahl Auswahl() const;

    bool Geladen = false;
    int Berechnungen = 0;  // computations so far
    QString NrBereichAlt;
    QString UmsatzSQL;
    jet::Recordset Data1;
    jet::Recordset ErgebnisSatz;
    jet::Currency GesamtSumme;
    grid::DatenArray VorjahresArray{0, 3, 0, 13};
    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;

    QWidget* C1Elastic1[3] = {};
    QRadioButton* Option1[7] = {};
    QCheckBox* ArtikelalsMenge = nullptr;
    QCheckBox* ArtikelalsWarengruppe = nullptr;
    QCheckBox* SummierungohneMonatswerte = nullptr;
    QCheckBox* GruppierungohneMonatswerte = nullptr;
    QCheckBox* Vorjahresvergleich = nullptr;
    input::TDBText* NrVonBis = nullptr;
    input::TDBText* NrVonBisArtikel = nullptr;
    QLabel* NrVonBisBeschriftung = nullptr;
    QLabel* NrVonBisArtikelBeschriftung = nullptr;
    input::TDBNumber* JahrVon = nullptr;
    input::TDBNumber* JahrBis = nullptr;
    input::TDBNumber* JahrMonatsgruppierung = nullptr;
    input::TDBNumber* TopX = nullptr;
    input::TDBNumber* Vorjahr = nullptr;
    QComboBox* TDBCombo1 = nullptr;
    QComboBox* TDBCombo2 = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::TDBGrid* TDBGrid2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void SteuerelementeVerbinden();
    void Neuberechnen();
    bool hatDatensätze() const;
    bool Werkzeug(const QString& name) const;
    // The window's halves of the computation (Umsatzstatistik_Ergebnis.cpp).
    bool AbfrageÖffnen();
    void VorjahresTabelleZeigen();
    void ErgebnisGridZeigen();
    void SteuerelementeEinstellen();
    void VorjahresGridEinrichten();
    void SpaltenbreitenAnpassen();
    QString ZelleFormatieren(int spalte, const QVariant& wert, const QVariantList& werte) const;
    // The commands (Umsatzstatistik_Befehle.cpp).
    void TabelleDrucken();
    void GrafikZeigen();
    void Exportieren();
    bool TasteLosgelassen(QKeyEvent* taste);
    bool TasteGedrückt(QKeyEvent* taste);

    Anzeigeform form() const;
    Datenbasis basis() const;

    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    clsMenuBar* MenüUmsatz = nullptr;
    QStringList ergebnisFelder_;
    bool geöffnet_ = false;
    bool entladen_ = false;
};

// Registers the main window's command "Umsatzstatistik".
void StatistikBefehleRegistrieren();

} // namespace zarfin
