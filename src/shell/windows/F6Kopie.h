// The pick list "Feldinhalt kopieren": the values of the first column of a
// caller's recordset; the chosen one goes to the clipboard or is typed into the
// input that has the focus once the window has closed.
#pragma once

#include <QDialog>

namespace zarfin {
namespace grid { class TDBGrid; }
namespace jet { class Recordset; }

class F6Kopie : public QDialog {
    Q_OBJECT
public:
    explicit F6Kopie(QWidget* parent = nullptr);

    // True: the choice goes to the clipboard; false: it is typed. Empties the clipboard.
    void SucheperClipboard(bool an);
    // The choice stays in the window for Gewählt: neither clipboard nor typing.
    void Rückgabe() { rückgabe_ = true; }
    // The value taken; empty when the window was left without one.
    QString Gewählt() const { return gewählt_; }
    // The read-only recordset whose first column holds the values.
    void Data1(const jet::Recordset& Recordset);

    grid::TDBGrid* TDBGrid1;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wählen();

    bool sucheperClipboard_ = false;
    bool rückgabe_ = false;
    QString gewählt_;
};

} // namespace zarfin
