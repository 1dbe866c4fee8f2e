// The about window: splash screen during start-up, and the answer to "Info über...".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarfin {

class about : public QDialog {
    Q_OBJECT
public:
    explicit about(QWidget* parent = nullptr);
    QLabel* Label1;
    QPushButton* Weiter;
};

} // namespace zarfin
