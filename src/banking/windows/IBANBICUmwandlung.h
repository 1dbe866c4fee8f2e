// The window "Automatische BIC/IBAN-Umwandlung": proposes IBAN and BIC for a
// German bank code and account number by the bank-code file and the IBAN rules.
// The caller sets `daten`, shows it modally and, unless `RückAbbruch`, reads
// BIC, IBAN and hint as the fields show them; the window stores nothing itself
// but the chosen bank-code file.
#pragma once

#include "banking/IbanRegelTabellen.h"
#include "platform/grid/DatenArray.h"

#include <QDialog>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {

class IBANBICUmwandlung : public QDialog {
    Q_OBJECT
public:
    explicit IBANBICUmwandlung(QWidget* parent = nullptr);
    ~IBANBICUmwandlung() override;

    // Bank code and account number to convert; set before the window is shown.
    void daten(const QString& mBLZ, const QString& mKontoNr);

    // True when the window was left other than by "Daten übernehmen".
    bool RückAbbruch() const;
    QString RückBIC() const;
    QString RückIBAN() const;
    QString RückKonvertHinweis() const;

    // 0 bank code, 1 account number, 2 BIC, 3 IBAN, 4 hint.
    std::array<QLineEdit*, 5> MskText{};
    // 0 "Abbruch", 1 "Daten übernehmen", 2 "Auswählen...", 3 "Neu umwandeln".
    std::array<QPushButton*, 4> Command1{};
    QGroupBox* C1Elastic1 = nullptr;
    QLabel* BLZDatei = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void dateiAnzeigen();
    void dateiLesen();
    void UmwandlungDurchführen();
    void auswählen();
    void verlassen(bool abgebrochen);

    QString BLZDateiPfad;
    bool BLZDateiVorhanden = false;
    bool FormAktiviert = false;
    std::optional<bool> WurdeAbgebrochen;
    grid::DatenArray BLZTabelle;
    grid::DatenArray Umwandlungsdaten;
    IbanRegelTabellen regeln_;
};

} // namespace zarfin
