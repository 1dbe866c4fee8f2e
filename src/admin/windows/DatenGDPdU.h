// The dialog "Daten für eine Betriebsprüfung aufbereiten (GDPdU)": period, data
// areas, the document-number check and repair, and the export file; one press
// of the run button walks through summary, check, repair, last question and build.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarfin {

namespace input {
class OptionSet;
class TDBDate;
} // namespace input

class DatenGDPdU : public QDialog {
    Q_OBJECT
public:
    explicit DatenGDPdU(QWidget* parent = nullptr);
    ~DatenGDPdU() override;

    std::array<input::TDBDate*, 2> VonBisDatum{};
    // Index 4 has no box.
    std::array<QCheckBox*, 7> Check1{};
    std::array<input::OptionSet*, 3> SSDBOptSet1{};
    // 0 "Schließen", 1 run, 2 file choice.
    std::array<QPushButton*, 3> commask{};
    QLabel* AktuellerDateiname = nullptr;
    std::array<QGroupBox*, 4> C1Elastic1{};

    // "Auswählen...": the export file, placeholders kept.
    void DateiWählen();
    // "Aktionen durchführen und GDPdU-Daten erzeugen".
    void AktionenDurchführen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    // One check or correction pass with its log shown; whether a correction is possible.
    bool prüfen(bool korrekturmodus);
};

} // namespace zarfin
