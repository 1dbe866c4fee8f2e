// The dialog "Kalkulation Einzelzeilen": one percentage changes the unit price
// of every article and text line, on the sales price (up or down) or on the
// purchase price. The caller sets the document's lines, shows it modally and
// reads ActionFlag: false once OK has changed the lines' prices.
#pragma once

#include <QDialog>
#include <vector>

class QRadioButton;
class QPushButton;

namespace zarfin {

namespace input {
class TDBNumber;
}

struct Vorgangszeile;

class Kalkulation : public QDialog {
    Q_OBJECT
public:
    explicit Kalkulation(QWidget* parent = nullptr);

    // The lines that OK changes; they outlive the dialog.
    void setDaten(std::vector<Vorgangszeile>& zeilen) { zeilen_ = &zeilen; }
    bool ActionFlag() const { return actionFlag_; }

    QRadioButton* Option1[3] = {};
    input::TDBNumber* MskZahl = nullptr;
    QPushButton* commask[2] = {};

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void MskZahl_Change();
    void OK();

    std::vector<Vorgangszeile>* zeilen_ = nullptr;
    bool actionFlag_ = true;
};

} // namespace zarfin
