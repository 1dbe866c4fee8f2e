// The business chart window: draws a value table handed over through daten()
// in one of 27 styles, with the switch panel "Werte", "Legende", "Label", the
// style list and the category list hosted by the toolbar tool "Einstellungen";
// "Optionen" edits backdrop, gradient and 3D angles, "Drucken" prints the
// chart picture through a card project. Colours and angles are kept for all
// charts, style and switches per storage title. One instance per chart.
#pragma once

#include "platform/bars/Bar.h"
#include "statistics/GrafikDaten.h"
#include "statistics/GrafikEinstellungen.h"

#include <QWidget>

class QChartView;
class QCheckBox;
class QComboBox;
class QMainWindow;

namespace zarfin {
class clsMenuBar;
namespace bars {
class BarView;
}

class Grafik1 : public QWidget {
    Q_OBJECT
public:
    explicit Grafik1(QWidget* parent = nullptr);
    ~Grafik1() override;

    // Stores the table and its texts; nothing is drawn before the first activation.
    void daten(const GrafikDaten& d);

    void Form_Load();
    void Form_Activate();
    void GrafikAufbauen();
    void ActiveBar21_ToolClick(const QString& werkzeug);
    void FensterFunktionenPopup();

    GrafikDaten Werte;
    bool Geladen = false;
    GrafikVorgaben Vorgaben;
    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;

    QWidget* VideoSoftElastic1 = nullptr;
    QCheckBox* SchalterWertanzeige = nullptr;
    QCheckBox* SchalterLegend = nullptr;
    QCheckBox* SchalterLabel = nullptr;
    QComboBox* Combo1[2] = {};
    QChartView* VtChart1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SchalterAufbauen();
    void Optionen();
    void Drucken();
    void Entladen();

    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    clsMenuBar* MenüGrafik = nullptr;
    GrafikVorgaben angewandt_;  // backdrop and view of the last first drawing
    bool geöffnet_ = false;
    bool entladen_ = false;
    bool escapeImFenster_ = false;  // the last Esc was pressed in the window, not in a list
};

// Opens a new chart window in the main window for the table.
void GrafikAnzeigen(const GrafikDaten& daten);

} // namespace zarfin
