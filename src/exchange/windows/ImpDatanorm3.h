// The dialog "Datanorm 3-Import": a folder, the file kind (DATANORM with main
// records or DATPREIS with price changes), the header of the file found, and
// the run that writes its records into `Artikel` in one transaction; Escape
// ends a run after the record in hand. The choices are kept under "ImportDatanorm".
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zarfin {

class Ordnerbaum;
class ImpDatanorm3 : public QDialog {
    Q_OBJECT
public:
    explicit ImpDatanorm3(QWidget* parent = nullptr);
    ~ImpDatanorm3() override;

    Ordnerbaum* Dir1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QCheckBox* Check1 = nullptr;
    QLabel* C1Label1 = nullptr;
    QLabel* C1Label2 = nullptr;
    QLabel* VSElastic4 = nullptr; // the status text beside the progress
    QProgressBar* Fortschrittsbalken = nullptr;
    QLabel* C1Label3 = nullptr;
    std::array<QPushButton*, 2> commask{};

    QString Ordner() const { return ordner_; }
    void setOrdner(const QString& ordner);
    // Looks for the file of the chosen kind and shows its header.
    void DatanormDateiPrüfen();
    QString DatanormDatei() const { return datanormDatei_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void importieren();
    void bedienbar(bool an);

    QString ordner_;
    QString datanormDatei_;
};

} // namespace zarfin
