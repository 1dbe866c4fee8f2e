// The dialog "Export nach Pelmox": one SEPA direct-debit order for the invoice,
// with mandate, reference and BIC, into the Pelmox database.
#pragma once

#include "banking/windows/DirektExportDialog.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace zarfin {
struct SepaEingaben;
namespace input {
class TDBDate;
class TDBMask;
class TDBNumber;
class TDBText;
} // namespace input

class DTADirektExportSEPA : public DirektExportDialog {
    Q_OBJECT
public:
    explicit DTADirektExportSEPA(QWidget* parent = nullptr);

    // 0 name, 1 mandate reference, 2 text key, 3 BIC, 5 purpose, 6 template; 4 is unused.
    std::array<input::TDBText*, 7> MskText{};
    input::TDBMask* MskIBAN = nullptr;
    input::TDBNumber* MskZahl = nullptr;
    input::TDBDate* MandatDatum = nullptr;
    QComboBox* MandatArt = nullptr;
    QCheckBox* BLZPrüfen = nullptr;
    QCheckBox* BankSpeichern = nullptr;
    QCheckBox* ReferenzSpeichern = nullptr;
    QCheckBox* ReferenzHistorie = nullptr;

    // The inputs as values.
    SepaEingaben Eingaben() const;

protected:
    void eingabenLaden(const LastschriftRechnung& rechnung) override;
    QList<QWidget*> eingabefelder() const override;
    QList<QWidget*> prüffelder() const override;
    Eingabeprüfung prüfen() const override;
    LastschriftErgebnis ausführen() override;
    QWidget* bankfeld() const override;
    void einstellungenSchreiben() override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void referenzAusSchablone();
};

} // namespace zarfin
