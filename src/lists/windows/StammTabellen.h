// The list window: one class for every list kind. A kind is data (its state
// record from `ListeDaten`, its panel, toolbar and grid settings from the lists
// logic) plus the hooks below, which a kind's own code fills with
// `ListenartHakenSetzen` at start-up.
//
// Contract for a kind's hooks (each may be empty; the frame then does the
// default in brackets):
// - PanelEinrichten: load step 5, after the frame's own set-up of the panel
//   (standard kinds 1 to 6 and 201 fully, the others the common state only);
//   shows and connects the kind's own inputs, binds inputs to fields
//   (`FeldBinden`), sets `z.NrVonBisFeld`, `z.DatumVonBisFeld`, `z.Druckkontext`.
// - VorAbfrage: query step 2/5 (sub-list base statement, range meaning), with
//   `z.Sonderliste` telling a sub-list change; may set `z.GrundSQL` and the title.
// - NachAbfrage: after a successful opening, before the sums.
// - Werkzeug: a tool click the frame passes on (after the enabled and visible
//   check); true when the kind handled it [frame's tools, else nothing].
// - Freigabe: after the frame's tool enabling, with the row flag and AlleFreigeben.
// - Data1_Reposition: the current row changed (after the bound inputs show it).
// - Data1_Validate: before the current row is left, saved (aktion 6) or the
//   window unloads (11); `speichern` tells whether bound inputs changed; set
//   aktion to 0 to stay on the row [bound changes are written].
// - ZeileBearbeiten: Enter or double click on a row with rows present; true when handled.
// - ZeileLöschen: Del in the grid outside the filter row; true when handled.
// - Taste: a key the frame does not use (F9, ...); true when consumed.
// - Aktivierung: the first activation, before the grid takes the focus.
// - SchließenAbfangen: the tool "Schließen"; true keeps the window open.
// - Entladen: the second stage of closing, before the layout is saved.
// - NachDruck: after a print run whose output completed (a preview counts),
//   with whether only the marked rows were printed and their bookmarks.
#pragma once

#include "lists/ListenAbfrage.h"
#include "lists/Listenarten.h"
#include "platform/bars/Bar.h"
#include "platform/jet/Recordset.h"
#include "search/Suchanfragen.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPushButton;

namespace zarfin {
class clsGrid;
class clsMenuBar;
class StammTabellen;
namespace bars {
class BarView;
}
namespace grid {
class TDBGrid;
}
namespace input {
class RecordNavigator;
class TDBDate;
class TDBNumber;
class TDBText;
} // namespace input

// The data control's actions passed to Data1_Validate.
inline constexpr int kAktionKeine = 0;
inline constexpr int kAktionLesezeichen = 9;
inline constexpr int kAktionAktualisieren = 6;
inline constexpr int kAktionEntladen = 11;

struct ListenartHaken {
    std::function<void(StammTabellen&)> PanelEinrichten;
    std::function<void(StammTabellen&)> VorAbfrage;
    std::function<void(StammTabellen&)> NachAbfrage;
    std::function<bool(StammTabellen&, const QString& werkzeug)> Werkzeug;
    std::function<void(StammTabellen&, bool vorhanden, bool AlleFreigeben)> Freigabe;
    std::function<void(StammTabellen&)> Data1_Reposition;
    std::function<void(StammTabellen&, int& aktion, bool& speichern)> Data1_Validate;
    std::function<bool(StammTabellen&)> ZeileBearbeiten;
    std::function<bool(StammTabellen&)> ZeileLöschen;
    std::function<bool(StammTabellen&, int taste, Qt::KeyboardModifiers umschalt)> Taste;
    std::function<void(StammTabellen&)> Aktivierung;
    std::function<bool(StammTabellen&)> SchließenAbfangen;
    std::function<void(StammTabellen&)> Entladen;
    std::function<void(StammTabellen&, bool nurMarkierte, const QList<QByteArray>& lesezeichen)> NachDruck;
};

// Sets the hooks of a kind, replacing earlier ones.
void ListenartHakenSetzen(int art, ListenartHaken haken);
const ListenartHaken& ListenartHakenVon(int art);

class StammTabellen : public QWidget {
    Q_OBJECT
public:
    explicit StammTabellen(QWidget* parent = nullptr);
    ~StammTabellen() override;

    // Set before the window is shown.
    void daten(int art);
    void MahnungKundenNr(const QString& nummer);

    // The members of the window.
    StammTabellenZustand z;
    ListenOptionen Optionen;
    jet::Recordset Data1;
    QList<Suchanfrage> Suchvorlagen;

    // The query builder: builds from the members and the panel, opens the list,
    // sets the grid up and enables the tools; a refused statement is reported
    // and the previous rows stay.
    void ListeAbfragen();
    void SymbolleisteFreigabe(bool AlleFreigeben);
    void ActiveBar21_ToolClick(const QString& werkzeug);
    void ListenPopup();
    void SuchvorlagenLaden();
    void Form_Activate();
    // Re-queries the list in place (Ctrl+R, after operations), sums and tools
    // included, on the row the inputs show or the given one.
    void ListeAktualisieren(const QByteArray& zeile = {});
    // Deletes the marked rows, else the current one, each on its own (a row that
    // cannot be deleted stays), and goes on with the following row.
    void MarkierteZeilenLöschen();
    bool hatDatensätze() const;
    // The panel as the builder reads it.
    ListenAuswahl Panelstand() const;
    // Status help in the main window, and what it shows now.
    void Hilfe(const QString& text) const;
    QString HilfeText() const;
    // A click in choice list `index` (after the window's first activation).
    void Combo1_Click(int index);

    // Inputs bound to a field of the current row: they show it on every row
    // change; changed ones are written before the row is left.
    void FeldBinden(QWidget* eingabe, const QString& feld);
    bool GebundeneGeändert() const;
    // Writes the bound inputs into the current row (edit, values, update); false
    // with the error logged when the row could not be written.
    bool Data1Aktualisieren();
    // The same in steps for a kind that reports its own failures: the changed
    // bound inputs into Data1, which is in an edit (throws JetError), and after
    // the row was written their changed marks cleared and the grid refreshed.
    void GebundeneEintragen();
    void GebundeneGeschrieben();
    // Moves the list to the bookmark as a row change does (validation first).
    bool ZeileWechseln(const QByteArray& lesezeichen);
    // Validates and saves the current row before it is left (aktion as for
    // Data1_Validate); false when the kind keeps the row.
    bool ZeileVerlassen(int aktion);

    // Labels the panel control with its tag ("\2" and the text with its access key).
    void Beschriften(QWidget* eingabe, const QString& tag);
    // Puts a kind's own control with its label where the panel's control
    // `vorbild` stands, which is hidden.
    void AnStelleVon(QWidget* vorbild, QWidget* eingabe, const QString& tag);
    // Shows or hides a panel control with its label.
    void PanelZeigen(QWidget* eingabe, bool sichtbar);
    bool PanelSichtbar(QWidget* eingabe) const;
    // The list's print run: the print dialog, then the report with the
    // variables of the selection, repeated after a design choice (also the
    // letter texts' way to print).
    void Druckdurchlauf();

    bars::Bar ActiveBar21;
    bars::Band* Werkzeugband = nullptr;
    QWidget* C1Elastic1 = nullptr;   // the grid's area
    QGroupBox* C1Elastic2 = nullptr; // the selection panel
    std::array<QComboBox*, 3> Combo1{};
    input::TDBText* NrVonBis = nullptr;
    std::array<input::TDBDate*, 2> VonBisDatum{};
    QComboBox* NrSuchvorlage = nullptr;
    QCheckBox* SelektivDruck = nullptr;
    QCheckBox* SerienEmail = nullptr; // the serial-letter list's serial mail
    QCheckBox* MahnstufeErhöhen = nullptr; // the dunning list's raise after printing
    QCheckBox* Vertreter2 = nullptr;
    QCheckBox* ProvisionKontrolle = nullptr;
    QPushButton* SortErweiterung = nullptr;
    // The journal's payment entry.
    input::TDBDate* RgFällig = nullptr;
    QCheckBox* Mahnsperre = nullptr;
    input::TDBNumber* Mahnstufe = nullptr;
    input::TDBNumber* Zahlung = nullptr;
    QPushButton* ZahlungBuchen = nullptr;
    // A second row of the panel for a kind's own inputs.
    QWidget* Zusatzzeile = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    input::RecordNavigator* SSDBData1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // StammTabellen_Panel.cpp
    QWidget* Gruppieren(QWidget* eingabe, const QString& tag);
    void PanelAufbauen();
    void PanelEinrichten();
    void PanelVerbinden();
    void BereichVerlassen(QWidget* eingabe);
    void ProvisionSchalter_Click(bool kontrolle);
    void SelektivDruck_Click();
    void SerienEmail_Click();
    void SortErweiterung_Klick(Qt::MouseButton taste);
    bool Suchvorlage_Taste(int taste);
    // StammTabellen_Abfrage.cpp
    bool ListeÖffnen();
    void GridVorbereiten();
    void GridEinrichten(bool neueSpalten);
    void GridSortMarken();
    void SummenAnzeigen();
    void GridNeuSortieren();
    // StammTabellen_Werkzeuge.cpp
    void SymbolleisteAufbauen();
    bool Werkzeug(const QString& name) const;
    bool RechteGewährt(const QString& werkzeug) const;
    void Suchen();
    void Exportieren();
    void ExportBelvan();
    void ZugangImportieren();
    void JournalLöschen();
    void VerwandtesFenster(const QString& werkzeug);
    void StammsatzZeigen(const QString& werkzeug);
    void EMailSchreiben();
    // StammTabellen_Drucken.cpp
    void Drucken();
    void TextBearbeiten();
    QString Feldtext(const QString& feld) const;
    // StammTabellen_Tasten.cpp
    bool TasteBehandeln(int taste, Qt::KeyboardModifiers umschalt);
    void SuchlisteF5();
    void GridTaste(int taste, bool* verbraucht);
    void TDBGrid1_DblClick();
    // StammTabellen.cpp
    void Form_Load();
    void Form_Unload();
    void Data1_Reposition();
    void ZeileGewechselt();
    // Binds the grid to Data1 anew and shows the bookmarked row, else the first.
    void GridNeuBinden(const QByteArray& lesezeichen);
    void GebundeneAnzeigen();

    struct Bindung {
        QWidget* eingabe;
        QString feld;
    };
    QList<Bindung> bindungen_;
    QHash<QWidget*, QLabel*> beschriftungen_;
    QHash<QWidget*, QWidget*> gruppen_;  // control -> its labelled box in the panel
    QVariant fokusWert_;                 // FokusWert: a range input's text when it got the focus
    QByteArray zeile_;                   // the row the bound inputs show
    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    clsMenuBar* Menüleiste = nullptr;
    clsGrid* GridNeuSort = nullptr;
    bool geladen_ = false;
    bool entladen_ = false;
    bool wechselLäuft_ = false;
};

// The list window of the kind (after FensterNachVorne for the single kinds),
// shown in the main window; `suche` presets the dunning list's customer.
StammTabellen* ListenfensterÖffnen(int art, const QString& suche = QString());

// Registers "StammTabellen" (argument = kind, suche = customer for 601) and
// "Geburtstagsliste" (the customer list on today's birthdays), and sets the
// journal's payment hooks and the stock-receipt list's.
void ListenBefehleRegistrieren();

} // namespace zarfin
