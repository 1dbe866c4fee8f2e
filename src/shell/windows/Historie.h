// The list of recently opened databases: pick one to activate, delete entries,
// set how many the list keeps. Works on the shared list ZuletztGeöffneteListe.
#pragma once

#include "platform/grid/DatenArray.h"

#include <QDialog>

class QPushButton;

namespace zarfin {
namespace input { class TDBNumber; }
namespace grid { class TDBGrid; }

class Historie : public QDialog {
    Q_OBJECT
public:
    explicit Historie(QWidget* parent = nullptr);

    // The font every control takes; set before the window is shown.
    void Einstellung(const QFont& AktFnt) { setFont(AktFnt); }
    // The full path chosen, empty when the window was closed without a choice.
    QString DateiZurück() const { return dateiZurück_; }

    input::TDBNumber* Anzahl;
    grid::TDBGrid* Liste;
    QPushButton* Schließen;
    QPushButton* Aktivieren;

    void done(int result) override;

private:
    void listeZeigen();
    void aktivieren();
    void zeileLöschen();

    grid::DatenArray daten_;
    QString dateiZurück_;
};

} // namespace zarfin
