// "Suchen und Ersetzen": writes typed contents into the master records that the
// F3 search of the master-data window found, into all of them or the marked
// ones, each in its own transaction with an audit copy; the run itself is
// SuchenErsetzenAusführen.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"
#include "search/SuchenErsetzenLauf.h"

#include <QDialog>
#include <QFont>
#include <memory>

namespace Ui {
class SuchenErsetzen;
}

namespace zarfin {

class SuchenErsetzen : public QDialog {
    Q_OBJECT
public:
    explicit SuchenErsetzen(QWidget* parent = nullptr);
    ~SuchenErsetzen() override;

    void SuchInit(const QFont& mfnt, const QString& pVerbundFeldname, const QString& pStammtabellenName, const jet::Recordset& SuchRecset);

protected:
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Laden();
    void DatentabelleFüllen();
    void ZuÄnderndeAnzahlAnzeigen();
    void SelektivDruck_Click();
    void TDBGrid2_BeforeColUpdate(int spalte, const QVariant& alt, bool* abbrechen);
    void Ausführen();
    void Zähler(int nummer, const QString& text);

    std::unique_ptr<Ui::SuchenErsetzen> ui;
    QString verbundFeldname_, stammtabelle_;
    jet::Recordset suchkopie_;
    grid::DatenArray datentabelle_, feldtabelle_;
    int schlüsselspalte_ = 0;
    bool geladen_ = false, aktiviert_ = false;
};

} // namespace zarfin
