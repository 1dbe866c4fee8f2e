// What the SEPA and the DTA direct-debit dialogs share: the payment database
// with its sender list and the choice of its file, the export button that
// follows the check of the inputs (red with white text marks an invalid one),
// the status band, Enter moving on like Tab, and the run with its message.
// The caller sets `daten`, shows the dialog modally and reads `exportiert`.
#pragma once

#include "banking/Lastschrift.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zarfin {

class DirektExportDialog : public QDialog {
    Q_OBJECT
public:
    ~DirektExportDialog() override;

    // The invoice by its key, read here; the dialog loads its inputs from it.
    void daten(qint32 vorgang);
    // True once an order was committed in the payment database.
    bool exportiert() const { return übertragen_; }
    // The date the checks take as today.
    void setHeute(std::function<QDate()> heute) { heute_ = std::move(heute); }

    QComboBox* AbsenderNr = nullptr;
    QLabel* DTADatenbank = nullptr;
    // 0 "Abbruch", 1 "&Export durchführen", 2 "Auswählen...".
    std::array<QPushButton*, 3> Command1{};
    QGroupBox* C1Elastic1 = nullptr;
    QLabel* msb = nullptr;

    // Status help shown in the band while the widget has the focus ("&" removed).
    static void statushilfe(QWidget* feld, const QString& text);

protected:
    DirektExportDialog(Zahlungsprogramm programm, QWidget* parent);

    // The frame with label, "Auswählen..." and sender list, the buttons and the band under `inhalt`.
    void rahmenAufbauen(QLayout* inhalt);
    // Runs the check after every change of the input.
    void prüfenBeiÄnderung(QWidget* feld);

    QDate heute() const { return heute_(); }
    void AbsenderListeLaden();
    void EingabenFreigeben();
    void EingabenPrüfen(bool MitFokus);

    // The subclass's inputs at load, their check and the run.
    virtual void eingabenLaden(const LastschriftRechnung& rechnung) = 0;
    // The inputs that follow the sender choice, and those the check colours, in its order.
    virtual QList<QWidget*> eingabefelder() const = 0;
    virtual QList<QWidget*> prüffelder() const = 0;
    virtual Eingabeprüfung prüfen() const = 0;
    virtual LastschriftErgebnis ausführen() = 0;
    virtual QWidget* bankfeld() const = 0;
    virtual void einstellungenSchreiben() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int ergebnis) override;

    Zahlungsprogramm programm_;
    LastschriftRechnung rechnung_;
    jet::Database ZahlungsDatenbank;
    QString ZahlungsDatenbankPfad;
    int AbsenderNummer = 0;
    QString KundenNummer;

private:
    void Auswählen();
    void Exportieren();
    void absenderGewählt(int zeile);

    std::function<QDate()> heute_ = [] { return QDate::currentDate(); };
    bool übertragen_ = false;
    bool geschlossen_ = false;
};

} // namespace zarfin
