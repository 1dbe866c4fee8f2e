// The dialog that attaches Belvan's person accounts as the customer table or
// removes that link, and stores where the journal export writes.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace zarfin {
namespace input { class TDBText; }

class BelvanVerbindung : public QDialog {
    Q_OBJECT
public:
    explicit BelvanVerbindung(QWidget* parent = nullptr);

    std::array<input::TDBText*, 2> Text1;     // Belvan database, export file name
    std::array<QPushButton*, 4> Command1;     // Schließen, herstellen, Durchsuchen, aufheben
    std::array<QLabel*, 2> C1Label1;

    void Command1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void zustandZeigen();
    void durchsuchen();
    void verbinden();
    void trennen();

    bool verbunden_ = false;
};

} // namespace zarfin
