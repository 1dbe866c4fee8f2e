// The transaction window: the overview of transactions with its filters on the
// first page, the current transaction's header and lines on the others (their
// inputs come with the header and line grid), the toolbar band "mitb" and the
// record navigator whose caption is the transaction's title. One instance at a
// time lives in the MDI area.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/bars/Bar.h"
#include "platform/jet/Recordset.h"
#include "search/Suchanfragen.h"
#include "transactions/VorgangOptionen.h"

#include <QWidget>
#include <memory>

class QMainWindow;
class QComboBox;
class QCheckBox;
class QTabWidget;

namespace Ui {
class VorgangsmaskeInhalt;
}

namespace zarfin {
class clsGrid;
class clsMenuBar;
namespace bars {
class BarView;
}
namespace grid {
class TDBGrid;
}
namespace input {
class RecordNavigator;
class TDBText;
} // namespace input

class Vorgangsmaske : public QWidget {
    Q_OBJECT
public:
    explicit Vorgangsmaske(QWidget* parent = nullptr);
    ~Vorgangsmaske() override;

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void Form_Unload();
    void Data1_Reposition();

    // The overview query from all six filter sources.
    void ÜbersichtAbfragen();
    void ÜbersichtGrid_GridNeuSortieren();
    void Volltextsuche_Change();
    void Volltextsuche_LostFocus();
    void NrSuchvorlageLeeren();

    // Modes, tool states and the title.
    void EingabeModusSetzen(bool Blättern, bool Neuanlage);
    void WerkzeugeFreigeben(bool AlleWerkzeugeFreigeben);
    void VorgangTitelSetzen();

    // The command dispatcher; acts only on an enabled and visible tool of "mitb".
    void ActiveBar21_ToolClick(const QString& werkzeug);
    // The window's own keys (key preview); true when the key was swallowed.
    bool TasteBehandeln(int taste, Qt::KeyboardModifiers mod, bool losgelassen);

    bool EreignisseAktiv = false;
    bool VorgangInBearbeitung = false;
    bool VorgangNeu = false;
    SuchZustand ÜbersichtSuchZustand;
    QString ÜbersichtFilterText;
    QString ÜbersichtSortFeld = QStringLiteral("IdentNr");
    QString ÜbersichtSortRichtung = QStringLiteral("ASC");
    QString ÜbersichtBedingung;
    QString VolltextBeimEintritt;
    VorgangOptionen Optionen;
    QList<bool> WerkzeugSichtbarkeit;
    QList<Suchanfrage> Suchvorlagen; // rows of Data4
    QVariant BookmarkVorNeu;

    // The overview query and the current transaction's row (table type, PrimaryKey).
    jet::Recordset Data1;
    jet::Recordset Data1Vorgang;

    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;
    clsMenuBar* MenüLeiste = nullptr;
    clsGrid* ÜbersichtGrid = nullptr;

    QTabWidget* C1Tab1 = nullptr;
    QComboBox* Combo1[2] = {};
    QComboBox* NrSuchvorlage = nullptr;
    QCheckBox* MskCheck2 = nullptr; // selective functions for printing and deleting
    QCheckBox* MskCheck3 = nullptr; // single print with copy watermarks
    input::TDBText* Volltextsuche = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    input::RecordNavigator* SSDBData1 = nullptr;

signals:
    void Entladen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SteuerelementeVerbinden();
    void FilterlistenFüllen();
    bool hatDatensätze() const;
    bool Werkzeug(const QString& name) const;
    void FokusZurück();
    void Schließen();
    void Neu();
    void Ändern();
    void Löschen();
    void Suchen();
    void Neuabfrage();
    bool Fehlermeldung(const QString& text, const std::exception& fehler) const;

    std::unique_ptr<Ui::VorgangsmaskeInhalt> ui_;
    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    bool geladen_ = false;
    bool entladen_ = false;
};

// Registers the main window's command "Vorgangsmaske".
void VorgangBefehleRegistrieren();

} // namespace zarfin
