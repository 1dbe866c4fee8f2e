// "Erweiterte Suchangaben": the beginnings of article and order number that
// the lines copied from the transaction chosen in the selection list must have.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zarfin {

class SuchlisteSuchErweiterung : public QDialog {
    Q_OBJECT
public:
    explicit SuchlisteSuchErweiterung(QWidget* parent = nullptr);

    QLineEdit* MskText[2] = {};
    QPushButton* commask[2] = {};

protected:
    // Esc presses "OK", the dialog's cancel button; the close box leaves the values.
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void commask_Click(int index);
};

} // namespace zarfin
