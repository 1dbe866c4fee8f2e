// The window "DPD-Dateiausgaben": switches the parcel-service file on or off
// and names it, working directly on the print settings; "OK" stores both
// under the print context.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarfin {

class DPDDatei : public QDialog {
    Q_OBJECT
public:
    explicit DPDDatei(QWidget* parent = nullptr);

private:
    void übernehmen();
    void dateiWählen();

    QRadioButton* Option1[2];
    QLineEdit* Exportdatei;
    QPushButton* commask[3];
};

} // namespace zarfin
