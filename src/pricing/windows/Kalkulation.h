// The dialog "Kalkulation Einzelzeilen": one percentage changes the unit price
// of every article and text line, on the sales price (up or down) or on the
// purchase price. The caller sets `daten`, shows it modally and reads
// ActionFlag: false once the walk over the lines has completed.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace zarfin {

namespace input {
class TDBNumber;
}

class Kalkulation : public QDialog {
    Q_OBJECT
public:
    explicit Kalkulation(QWidget* parent = nullptr);

    // Keeps a clone of the transaction's lines.
    void setDaten(const jet::Recordset& rsdaten);
    bool ActionFlag() const { return actionFlag_; }

    QRadioButton* Option1[3] = {};
    input::TDBNumber* MskZahl = nullptr;
    QPushButton* commask[2] = {};

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void MskZahl_Change();
    void OK();

    jet::Recordset daten_;
    bool actionFlag_ = true;
};

} // namespace zarfin
