// The dialog "Provisionsschlüssel verwalten": the assignments of commission keys
// to sales agents, stored row by row as the user edits them, the 200 keys with
// rate and remark, stored only by "Daten in Vorgang/Zeile übernehmen", and two
// keys for the current line and two agents for the header to hand back.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace zarfin {

namespace grid {
class TDBDropDown;
class TDBGrid;
}
namespace input {
class TDBNumber;
}

// No Q_OBJECT: moc cannot read the class's name, and the dialog declares no signals.
class ProvSchlüsselDialog : public QDialog {
public:
    explicit ProvSchlüsselDialog(QWidget* parent = nullptr);
    ~ProvSchlüsselDialog() override;

    int RückgabeProv1() const { return prov(0); }
    int RückgabeProv2() const { return prov(1); }
    QString RückgabeVertreter1() const;
    QString RückgabeVertreter2() const;
    bool RückgabeOK() const { return ok_; }

    void Command1_Click(int Index);
    // Picks an agent from the selection list for the current assignment row (-1) or an input (0, 1).
    void VertreterAuswählen(int ziel);
    void Volltextsuche_Change();

    grid::TDBGrid* TDBGrid1[2] = {};
    QLineEdit* Volltextsuche = nullptr;
    input::TDBNumber* ProvSchlüssel[2] = {};
    QLineEdit* VertreterNr[2] = {};
    QPushButton* Command1[6] = {};
    jet::Recordset Data1;
    grid::DatenArray SchlüsselTabelle;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void zuordnungenEinrichten();
    void schlüsselEinrichten();
    void taste(int g, int taste, bool* verbraucht);
    QString zelltext(int spalte, const QVariantList& werte) const;
    int prov(int i) const;

    // The numbers 0 to 199 offered in the key column (other numbers may be typed).
    void schlüsselListeEinrichten();

    grid::DatenArray schlüsselListe_;
    grid::TDBDropDown* schlüsselDrop_ = nullptr;
    QHash<QString, QString> vertreter_;
    bool aktiviert_ = false;
    bool ok_ = false;
};

// Registers "ProvSchlüsselDialog" and "ProvisionsAuswahl" for the transaction window.
void ProvisionsBefehleRegistrieren();

} // namespace zarfin
