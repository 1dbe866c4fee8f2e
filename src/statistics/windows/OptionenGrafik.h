// The chart options dialog "Optionen Grafikanzeige": backdrop and gradient
// colours, the gradient switch, the 3D elevation and rotation, and the
// workstation option "GrafikMaximalDaten" it stores itself on OK. The chart
// window fills the controls, shows it modally and reads them back when
// Bestätigt() says OK.
#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zarfin {
namespace input {
class TDBNumber;
}

class OptionenGrafik : public QDialog {
    Q_OBJECT
public:
    explicit OptionenGrafik(QWidget* parent = nullptr);

    // The swatches' colours.
    QColor Farbe(int i) const;
    void setFarbe(int i, const QColor& farbe);
    // The OK button's tag read back as a Boolean.
    bool Bestätigt() const;

    QLabel* ElasticOne2 = nullptr;
    QPushButton* FarbFeld[2] = {};
    QCheckBox* Check1 = nullptr;
    input::TDBNumber* TDBNumber1[3] = {};
    QPushButton* Command1[3] = {};

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Command1_Click(int index);
    void Farbe_Click(int i);

    QColor farben_[2];
};

} // namespace zarfin
