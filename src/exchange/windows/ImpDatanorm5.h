// The dialog "Import Datanorm 4.0/5.0": a folder of a supplier's delivery, its
// Datanorm files by content kind with a tick each, the info text, and the run
// over the ticked files (one transaction and one statistics box per file).
// The choices are kept under "ImportDatanorm5".
#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zarfin {

class Ordnerbaum;
class DatanormParser;
enum class Datenart : int;

class ImpDatanorm5 : public QDialog {
    Q_OBJECT
public:
    explicit ImpDatanorm5(QWidget* parent = nullptr);
    ~ImpDatanorm5() override;

    Ordnerbaum* Dir1 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Kurztext1Zuweisen = nullptr;
    QCheckBox* DimTextSpeichern = nullptr;
    QCheckBox* BeliebigeDateinamenZulassen = nullptr;
    QPlainTextEdit* Vorlaufinfo = nullptr;
    QProgressBar* StatusAnzeige = nullptr;
    std::array<QPushButton*, 3> commask{};

    // The folder shown; changing it refills the list once the window was shown.
    QString Ordner() const { return ordner_; }
    void setOrdner(const QString& ordner);
    void DateilisteFüllen();
    const QString& PreisFormat() const { return preisFormat_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void importieren();
    void infotextAnzeigen();
    void auswahlGeändert();
    Datenart gewählteArt() const;
    void bedienbar(bool an);

    QWidget* auswahlTafel_ = nullptr;
    QWidget* infoTafel_ = nullptr;
    QString ordner_;
    QString preisFormat_;
    bool FormAktiviert_ = false;
    // The reader keeps its version and currency from file to file while the window is open.
    std::unique_ptr<DatanormParser> parser_;
};

} // namespace zarfin
