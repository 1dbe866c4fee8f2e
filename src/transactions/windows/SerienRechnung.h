// The dialog "Serien-Rechnung erstellen": an invoice picked as the template,
// the customers marked who get a copy, one date and subject for all. The
// transaction window shows it modally and then reads LetzteLfdNr once.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {
class clsGrid;
class clsTDBCombo;
namespace grid {
class TDBCombo;
class TDBGrid;
} // namespace grid
namespace input {
class TDBDate;
}

class SerienRechnung : public QDialog {
    Q_OBJECT
public:
    explicit SerienRechnung(QWidget* parent = nullptr);
    ~SerienRechnung() override;

    // The Nummer of the last invoice made, 0 when none; with one, VorgangsNummer
    // gets every invoice made, in order.
    qint32 LetzteLfdNr(QList<qint32>& VorgangsNummer) const;

    void KundenlisteAbfragen();
    // The buttons by index: 0 "Abbruch", 1 create, 2 mark all, 3 clear marks, 4 search.
    void Command1_Click(int Index);
    // The create button: a template chosen and a customer marked.
    void KnopfRegel();

    grid::TDBCombo* VorgangNr = nullptr;
    input::TDBDate* MskDate = nullptr;
    QLineEdit* MskText = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    QPushButton* Command1[5] = {};
    QLabel* Statuszeile = nullptr;
    jet::Recordset Data1;
    SuchZustand Suche;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void Erstellen();
    void AlleMarkieren();
    void Suchen();

    clsGrid* GridNeuSort = nullptr;
    clsTDBCombo* ComboVorgang = nullptr;
    QString filter_;
    QString sortFeld_ = QStringLiteral("OPKontoNr");
    QString sortRichtung_ = QStringLiteral("ASC");
    bool aktiviert_ = false;
    bool entladen_ = false;
    qint32 letzteLfdNr_ = 0;
    QList<qint32> rechnungen_;
};

} // namespace zarfin
