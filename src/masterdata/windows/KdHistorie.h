// The history window of a customer or an article: the view buttons, the status,
// year, number, range and saved-query choices, the read-only grid with column
// sums, the toolbar band "mitb" and the double click into the transaction
// window. A caller sets kdnr or artnr, then shows it; one instance per call.
#pragma once

#include "core/Suchkriterien.h"
#include "masterdata/HistorieAbfrage.h"
#include "platform/bars/Bar.h"
#include "platform/jet/Recordset.h"
#include "search/Suchanfragen.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QMainWindow;
class QPushButton;

namespace Ui {
class KdHistorieInhalt;
}

namespace zarfin {
class clsGrid;
class clsMenuBar;
class clsTDBCombo;
namespace bars {
class BarView;
}
namespace grid {
class TDBCombo;
class TDBGrid;
} // namespace grid

class KdHistorie : public QWidget {
    Q_OBJECT
public:
    explicit KdHistorie(QWidget* parent = nullptr);
    ~KdHistorie() override;

    // Set exactly one before the window loads; neither runs a query.
    void kdnr(const QString& nummer);
    void artnr(const QString& nummer);

    void Form_Load();
    void Form_Activate();
    void HistorieAbfragen();
    void SymbolleisteFreigeben(bool AlleFreigeben);
    void ActiveBar21_ToolClick(const QString& werkzeug);
    void TDBGrid1_DblClick();
    void Form_Unload();

    int HistorieArt = KundenHistorie;
    QString HistorieNr;
    int AktuelleAnsicht = 0;
    int LetzteAnsicht = -1;
    QString HistorieSQL;
    QString SortFeld = QStringLiteral("IdentNr");
    QString SortRichtung = QStringLiteral("DESC");
    SuchZustand Suche;
    bool FensterBereit = false;
    bool AbfrageLäuft = false;
    QString AlterWert;
    QList<Suchanfrage> Suchvorlagen;

    jet::Recordset Data1;
    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;

    QWidget* C1Elastic1 = nullptr; // the panel holding every input and the grid
    QPushButton* Option1[3] = {};
    QComboBox* TDBCombo1[4] = {};
    grid::TDBCombo* NrVon = nullptr;
    QComboBox* NrSuchvorlage = nullptr;
    QLineEdit* NrVonBis = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SuchvorlagenLaden();
    void SteuerelementeVerbinden();
    bool Werkzeug(const QString& name) const;
    bool hatDatensätze() const;
    HistorieAuswahl Auswahl() const;
    void Suchen();
    void Exportieren();
    // The print through the report engine (KdHistorie_Drucken.cpp).
    void Drucken();

    std::unique_ptr<Ui::KdHistorieInhalt> ui_;
    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    clsMenuBar* MenüHistorie = nullptr;
    clsGrid* GridHistorie = nullptr;
    clsTDBCombo* ComboNrVon = nullptr;
    bool geladen_ = false;
    bool entladen_ = false;
};

// Registers the main window's commands "KundenHistorie" and "ArtikelHistorie",
// and "KdHistorie" (kind 1 or 2, number in suche) for the other windows; opens
// a history from elsewhere (art: HistorieArt).
void HistorieBefehleRegistrieren();
void HistorieZeigen(int art, const QString& nummer);

} // namespace zarfin
