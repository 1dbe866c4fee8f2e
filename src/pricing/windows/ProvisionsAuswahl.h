// The picker "Eingabehilfe Provisionsschlüssel": the stored assignments of
// commission keys to agents, read-only, one merged cell per agent, filtered by
// the agent's name; the chosen row's key goes to the line, its agent to the
// header as first or second agent.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class ProvisionsAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit ProvisionsAuswahl(QWidget* parent = nullptr);
    ~ProvisionsAuswahl() override;

    void SucheVertreter(const QString& VertreterName) { suchtext_ = VertreterName; }

    int RückgabeProvision() const { return provision_; }
    QString RückgabeVertreter1() const { return vertreter_[0]; }
    QString RückgabeVertreter2() const { return vertreter_[1]; }
    bool RückgabeOK() const { return ok_; }

    void Command1_Click(int Index);
    void Volltextsuche_Change();

    QLineEdit* Volltextsuche = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    QPushButton* Command1[3] = {};
    jet::Recordset Data1;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QHash<QString, QString> agenten_;
    QString suchtext_;
    bool aktiviert_ = false;
    bool ok_ = false;
    int provision_ = 0;
    QString vertreter_[2];
};

} // namespace zarfin
