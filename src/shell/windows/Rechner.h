// The calculator "Rechner" (F2 in the work windows): evaluates the expression
// while it is typed and can type the result into the caller's input.
#pragma once

#include "core/windows/FokusMerken.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zarfin {

class Rechner : public QDialog {
    Q_OBJECT
public:
    // `ziel` takes the result; by default the input that has the focus now.
    explicit Rechner(QWidget* parent = nullptr, QWidget* ziel = nullptr);

    // Whether "Übernehmen" is offered: set when the caller has an input that takes the result;
    // never for a date input.
    void Übernahme(bool an);

    // 0 "Abbruch", 1 "Übernehmen", 2 "&Neu".
    void commask_Click(int Index);

    QPlainTextEdit* Text1;
    QLabel* C1Label1;
    QPushButton* commask[3];

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FokusMerken ziel_;
    bool Text1_KeyPress(QChar zeichen);
    void Text1_KeyUp();
};

} // namespace zarfin
