// The dialog "Export nach Tolvu": one DTA direct-debit order for the invoice,
// with bank code, account and two name lines, into the Tolvu database.
#pragma once

#include "banking/windows/DirektExportDialog.h"

#include <array>

class QCheckBox;

namespace zarfin {
struct DtaEingaben;
namespace input {
class TDBNumber;
class TDBText;
} // namespace input

class DTADirektExport : public DirektExportDialog {
    Q_OBJECT
public:
    explicit DTADirektExport(QWidget* parent = nullptr);

    // 0 name 1, 1 name 2, 2 text key, 3 bank code, 4 account, 5 purpose.
    std::array<input::TDBText*, 6> MskText{};
    input::TDBNumber* MskZahl = nullptr;
    QCheckBox* BLZPrüfen = nullptr;
    QCheckBox* BankSpeichern = nullptr;

    DtaEingaben Eingaben() const;

protected:
    void eingabenLaden(const LastschriftRechnung& rechnung) override;
    QList<QWidget*> eingabefelder() const override;
    QList<QWidget*> prüffelder() const override;
    Eingabeprüfung prüfen() const override;
    LastschriftErgebnis ausführen() override;
    QWidget* bankfeld() const override;
    void einstellungenSchreiben() override;
};

} // namespace zarfin
