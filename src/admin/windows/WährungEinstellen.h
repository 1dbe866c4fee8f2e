// The dialog "Währungsangaben einstellen": the exchange-rate rows in an
// editable grid, and the switch of the main currency with its rate as divisor
// or multiplier, its questions, status panel and summary.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class TDBNumber;
}

class WährungEinstellen : public QDialog {
public:
    explicit WährungEinstellen(QWidget* parent = nullptr);
    ~WährungEinstellen() override;

    grid::TDBGrid* TDBGrid1 = nullptr;
    jet::Recordset Data1;
    QLabel* C1Label1 = nullptr;
    QLabel* C1Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    input::TDBNumber* MskZahl = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QGroupBox* VSElastic4 = nullptr;
    QProgressBar* Fortschrittsbalken = nullptr;
    // 0 "Schließen", 1 the switch.
    std::array<QPushButton*, 2> commask{};

    void Umstellen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void EingabePrüfen();
    void GridEinrichten();
    void Sperren(bool umstellung);
};

// Registers "Währung": the dialog, modally, for the main window's command and status panel.
void WährungBefehlRegistrieren();

} // namespace zarfin
