// The dialog "Daten auslagern": which data (transactions of a kind or contacts)
// of which period move out into the archive file beside the company file or
// back from it, a preview of the rows, the deletion switches kept in the
// workstation file, and the one button that moves them.
#pragma once

#include "admin/Datenauslagerung.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class TDBDate;
}

class Dateneinauslagern : public QDialog {
public:
    explicit Dateneinauslagern(QWidget* parent = nullptr);
    ~Dateneinauslagern() override;

    std::array<QRadioButton*, 3> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    QComboBox* Combo1 = nullptr;
    std::array<input::TDBDate*, 2> VonBisDatum{};
    std::array<QCheckBox*, 2> Check1{};
    QGroupBox* Vorschau = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    // 0 "Schließen", 1 the action.
    std::array<QPushButton*, 2> commask{};
    jet::Recordset Data1;
    jet::Database ExterneDatenbank;

    // Refreshes the archive connection and the preview from the inputs.
    void AuslagerungVoranzeige();
    // Moves the previewed rows after the question; closes the dialog on success.
    void DatenBearbeiten();
    Auslagerungsauswahl Auswahl() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void VorschauBinden();
    // The date inputs' drop-down calendars follow their size and the font of the panel just resized.
    void KalenderEinrichten(const QWidget* tafel);
    std::array<QGroupBox*, 2> tafeln_{};
    QString archivPfad_;
    QVariant VorherigerDatumswert;
    bool pfadGemeldet_ = false;
};

// Registers "DatenAuslagern": the dialog, modally.
void DatenAuslagernBefehlRegistrieren();

} // namespace zarfin
