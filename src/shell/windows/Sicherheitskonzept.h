// The backup settings window: whether a dated backup is taken before each
// opening of the database and for how many days backups stay, and the restore
// of the open database from one of the backups beside it.
#pragma once

#include "platform/grid/DatenArray.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zarfin {
namespace input {
class TDBNumber;
}

class Sicherheitskonzept : public QDialog {
    Q_OBJECT
public:
    explicit Sicherheitskonzept(QWidget* parent = nullptr);

    QGroupBox* C1Elastic1_1;
    QRadioButton* Option1_1;
    QRadioButton* Option1_0;
    input::TDBNumber* Tage;
    QGroupBox* C1Elastic1_2;
    QListWidget* List1;
    QLabel* Label1;
    QPushButton* commask_0;
    QPushButton* commask_1;

    // Rows 1..n, one per list entry after entry 0: file name and date.
    const grid::DatenArray& Sicherheitskopienliste() const { return Sicherheitskopienliste_; }

    // 0 "Schließen" stores the options and closes; 1 restores from the selected backup.
    void commask_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    grid::DatenArray Sicherheitskopienliste_;
};

} // namespace zarfin
