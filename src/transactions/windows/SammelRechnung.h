// The dialog "Sammelrechnung erstellen": the open delivery notes, narrowed by
// the grid's filter row and by ranges of customer, number and date, taken all
// or as marked into one invoice per customer. The transaction window shows it
// modally and then reads SammelRgErzeugt once.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"
#include "transactions/Sammelrechnung.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarfin {
class clsGrid;
namespace grid {
class TDBGrid;
}
namespace input {
class TDBDate;
}

class SammelRechnung : public QDialog {
    Q_OBJECT
public:
    explicit SammelRechnung(QWidget* parent = nullptr);
    ~SammelRechnung() override;

    // The invoices the last run made (Nummer, in order); false when there are none.
    bool SammelRgErzeugt(QList<qint32>& VorgangsNummer) const;

    void LieferscheinListeLaden();
    // "Sammel - Rechnung erstellen".
    void Erstellen();
    // The create button: with "Alle übernehmen" while the list has rows, else while a row is marked.
    void KnopfRegel();

    input::TDBDate* MskDate = nullptr;
    QLineEdit* MskText[2] = {};
    QCheckBox* Check1 = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr; // the notes
    grid::TDBGrid* TDBGrid2 = nullptr; // the ranges
    QRadioButton* Option1[2] = {};
    QPushButton* commask[2] = {};
    QLabel* Statuszeile = nullptr;
    jet::Recordset Data1;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void bereichGeändert(int spalte, bool* abbrechen);
    void optionGewählt();
    QList<qint32> gewählteScheine() const;
    // The list's filter and ranges as the screen shows them.
    Lieferscheinliste angezeigteListe() const;

    grid::DatenArray bereiche_;
    clsGrid* GridNeuSort = nullptr;
    QString filter_;
    QString sortFeld_ = QStringLiteral("IdentNr");
    QString sortRichtung_ = QStringLiteral("ASC");
    bool aktiviert_ = false;
    bool entladen_ = false;
    QList<qint32> rechnungen_;
    Lieferscheinliste geladen_; // what the list was last loaded for
};

} // namespace zarfin
