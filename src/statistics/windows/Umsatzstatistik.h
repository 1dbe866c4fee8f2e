// The sales statistics window: data basis, display form, ranges and years as
// inputs; every change recomputes the crosstab into the result grid or the
// previous-year table; the toolbar band "mitb" prints, charts, exports and
// closes. One instance per call of the main window's command.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"
#include "statistics/GrafikDaten.h"
#include "statistics/UmsatzAbfrage.h"
#include "statistics/windows/Arbeitsfenster.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace zarfin {
namespace input {
class TDBNumber;
class TDBText;
} // namespace input

class Umsatzstatistik : public StatistikFenster {
    Q_OBJECT
public:
    explicit Umsatzstatistik(QWidget* parent = nullptr);
    ~Umsatzstatistik() override;

    void Form_Load() override;
    void UmsätzeErmitteln();
    void ActiveBar21_ToolClick(const QString& werkzeug) override;
    // The chart's value table as the toolbar's "Grafik" builds it.
    GrafikDaten GrafikDatenErmitteln();

    // The inputs as the statement reads them.
    UmsatzAuswahl Auswahl() const;

    QString NrBereichAlt;
    QString UmsatzSQL;
    jet::Recordset Data1;
    jet::Recordset ErgebnisSatz;
    jet::Currency GesamtSumme;
    grid::DatenArray VorjahresArray{0, 3, 0, 13};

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

protected:
    void Berechnen() override { UmsätzeErmitteln(); }
    bool hatErgebnis() const override;
    void Entladen() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Aufbauen();
    void SteuerelementeVerbinden();
    void Neuberechnen();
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

    Anzeigeform form() const;
    Datenbasis basis() const;
    // A number input's value as a whole number; none while it is empty.
    static std::optional<int> Ganzzahl(const input::TDBNumber* feld);

    QStringList ergebnisFelder_;
};

// Registers the main window's command "Umsatzstatistik".
void StatistikBefehleRegistrieren();

} // namespace zarfin
