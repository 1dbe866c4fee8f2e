// The window "Optionen PDF-Ausgabe": the PDF options of one settings set. The
// caller hands over its font and the set, shows it modally and reads nothing
// back: "OK" stores the options, "Abbruch" leaves them.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {

namespace input {
class TDBNumber;
}

class OptionenPDF : public QDialog {
    Q_OBJECT
public:
    explicit OptionenPDF(QWidget* parent = nullptr);

    void PDFOptAufruf(const QFont& Ft);
    // True: the set "Zusatz"; false: "Allgemein". Loads the set's options.
    void Zusatzausgabe(bool mZusatzFlag);

private:
    void speichern();
    void grundwerte();

    QLabel* Erklärung;
    QComboBox* Version;
    QLineEdit* PDFEinstellung[3];
    input::TDBNumber* TDBNumber1;
    QPushButton* Command1[3];
    bool zusatz_ = false;
};

} // namespace zarfin
