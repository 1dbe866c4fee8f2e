// The contact journal "Kontakte": the contacts of one customer (customer mode)
// or all contacts due on one day (follow-up mode) in a grid, the current one
// edited in the inputs below, its two dates also picked in a calendar; a new
// contact, Ctrl+Del, contact cards printed for one or all shown contacts, and
// the preview kept with a printed letter. Opened modally by the command
// "Kontakte"; every opening starts afresh.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDate>
#include <QDialog>
#include <QFont>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class MarkedCalendar;
class TDBDate;
class TDBText;
} // namespace input

class Kontakte : public QDialog {
    Q_OBJECT
public:
    explicit Kontakte(QWidget* parent = nullptr);
    ~Kontakte() override;

    // Exactly one of the two before the window is shown: the customer's
    // contacts, or those due on a day.
    void SuchKdNr(const QFont& schrift, const QString& kundenNr);
    void SuchDatum(const QFont& schrift, const QDate& tag);

    grid::TDBGrid* TDBGrid1;
    QLabel* KundenAnzeige;
    input::MarkedCalendar* TDBCalendar1;
    input::TDBDate* MskDate[2];
    input::TDBText* MskInp0;
    QPlainTextEdit* MskInp1;
    QComboBox* Combo1[2];
    // "Kontaktkarte drucken", "Briefkontakt anzeigen", "Schließen", "Neuer Kontakt".
    QPushButton* Command1[4];

    jet::Recordset& Daten() { return daten_; }
    // Writes the inputs' changes to the current contact; false when the write failed.
    bool Sichern();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void done(int r) override;

private:
    void laden();
    void zeigen();
    void neuerKontakt();
    void löschen();
    void drucken();
    void vorschau();
    void datumGeändert(int feld);
    void kalenderGeklickt();
    void positionieren(const QByteArray& bookmark);

    QString kundenNr_;
    QDate tag_;
    QFont schrift_;
    jet::Recordset daten_;
    QByteArray gezeigt_;  // the contact the inputs show
    QString vorschauInhalt_, vorschauDateiname_;
    bool abgleich_ = false;
    bool zeigt_ = false;
    bool geändert_ = false;
    bool geladen_ = false;
};

// Registers the command "Kontakte": with the tool "Wiedervorlage" the contacts
// due today, else those of the customer number in the search text.
void KontakteBefehlRegistrieren();

} // namespace zarfin
