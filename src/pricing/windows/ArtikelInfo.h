// The window "Artikel-Info": the article list on the left and six pages on the
// right for the current article: its prices with the margin calculator, the
// open backorders, the transactions holding it, the open orders with the
// expected stock, its supplier prices and its serial numbers. Called from a
// transaction it hands back a price, backorder lines or a serial number;
// otherwise nothing. It never writes to the database. One window per call.
#pragma once

#include "platform/bars/Bar.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QFont>
#include <optional>

class QCheckBox;
class QLabel;
class QMainWindow;
class QSplitter;
class QTabWidget;

namespace zarfin {

class clsGrid;
class clsMenuBar;
namespace bars {
class Band;
class BarView;
}
namespace grid {
class TDBGrid;
}
namespace input {
class TDBNumber;
}

class ArtikelInfo : public QDialog {
    Q_OBJECT
public:
    explicit ArtikelInfo(QWidget* parent = nullptr);
    ~ArtikelInfo() override;

    // The inputs; nothing else happens until the window is shown.
    void SuchArtikel(bool RückgabeErlaubt, const QFont& Schrift, const QString& kdnr, const QString& Nr);

    // The results, read after the window was shown.
    std::optional<double> RückgabePreis() const { return mPreis; }
    QString RückgabeArtikelNr() const { return mArtikelNr; }
    QString RückgabeRückstände() const { return mRückstände; }
    QString RückgabeSerienNr() const { return mSerienNr; }

    void ActiveBar21_ToolClick(const QString& werkzeug);
    bool ÜbernahmeMöglich() const;
    void done(int ergebnis) override;

    bars::Bar ActiveBar21;
    QSplitter* C1Elastic1 = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    QTabWidget* VSIndexTab1 = nullptr;
    grid::TDBGrid* TDBList1[6] = {};
    QLabel* Listenüberschrift[6] = {};
    input::TDBNumber* MskZahl[11] = {};
    QLabel* C1Label1[3] = {};
    QCheckBox* Check1 = nullptr;
    jet::Recordset Data1[6];

protected:
    void showEvent(QShowEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    QWidget* preisseiteBauen();
    QWidget* listenseiteBauen(int seite);
    void listenEinrichten(int seite);
    void spaltenbreitenSetzen(int seite);
    void ArtikellisteAbfragen();
    void Data1_Reposition();
    void SeitenlisteAbfragen(int Seite);
    void SeiteNullFüllen();
    void Bestandszahlen();
    void ÜbernahmeFreigeben(int Seite);
    void VSIndexTab1_Switch(int Seite);
    void listeMarkieren(int seite, bool mitMaus);
    void vkGeändert();
    void zielGeändert(std::optional<double> ziel);
    std::optional<double> zahlwert(int index) const;

    bool mRückgabeErlaubt = false;
    QFont mFont;
    QString mKdNr;
    QString mArtikelNr;
    bool mAktiviert = false;
    QString mFilterText;
    QString mSortFeld = QStringLiteral("Nummer");
    QString mSortRichtung = QStringLiteral("ASC");
    float mSuchlistenBreite = 0;
    QString mMenudatei;
    std::optional<double> mPreis;
    QString mRückstände;
    QString mSerienNr;

    grid::DatenArray preise_;
    clsGrid* GridNeuSort = nullptr;
    clsMenuBar* Menü = nullptr;
    bars::Band* mitb = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    QMainWindow* hülle_ = nullptr;
    bool geladen_ = false;
    bool entladen_ = false;
    bool binden_ = false;           // a list is being bound: its row change marks nothing
    bool zeileGewechselt_ = false;  // the pressed row became current by this click
    bool abgebaut_ = false;         // the destructor runs: the lists may be gone
    qint64 anker_ = -1;             // where a Shift click's range starts on page 1
    Qt::KeyboardModifiers tasten_;  // of the last click or key in a list
    bool abgewählt_ = false;        // a backorder row was unmarked by Ctrl and a click
};

// Registers "ArtikelInfo": the menu command for the master-data and list windows
// (kind 1 an article, 2 an account, the key in suche) and the typed command of
// the transaction window, which takes a result back.
void ArtikelInfoBefehleRegistrieren();

} // namespace zarfin
