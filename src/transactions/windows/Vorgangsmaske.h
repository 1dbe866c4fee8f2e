// The transaction window: the overview of transactions with its filters on the
// first page, the current transaction's header and lines on the others (their
// inputs come with the header and line grid), the toolbar band "mitb" and the
// record navigator whose caption is the transaction's title. One instance at a
// time lives in the MDI area.
#pragma once

#include "core/Suchkriterien.h"
#include "platform/bars/Bar.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"
#include "posting/VerbuchteAenderung.h"
#include "search/Suchanfragen.h"
#include "transactions/VarioTabelle.h"
#include "transactions/VorgangOptionen.h"
// moc cannot parse the engine's enums, whose names carry umlauts.
#ifndef Q_MOC_RUN
#include "transactions/Beleg.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/Zeilenraster.h"
#endif

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QMainWindow;
class QComboBox;
class QGridLayout;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTableView;
class QPushButton;

namespace Ui {
class VorgangsmaskeInhalt;
}

namespace zarfin {
struct ArtikelInfoergebnis;
class clsGrid;
class clsMenuBar;
class GridDropDownListe;
namespace bars {
class BarView;
}
namespace grid {
class TDBCombo;
class TDBGrid;
} // namespace grid
namespace input {
class RecordNavigator;
class TDBDate;
class TDBNumber;
class TDBText;
} // namespace input
class VarioModell;
struct Vorgangsanlage;
struct Vorgangsdruck;

class Vorgangsmaske : public QWidget {
    Q_OBJECT
public:
    explicit Vorgangsmaske(QWidget* parent = nullptr);
    ~Vorgangsmaske() override;

    // A caller's customer: a new transaction for it, refused while one is being edited.
    void VGKdNr(const QString& KdNrText);
    // A caller's transaction shown on the header page; false while one is being
    // edited or when the overview does not list it.
    bool VorgangZeigen(qint32 Nummer);

    void Form_Load();
    void Form_Activate();
    // While a transaction is edited: with nothing entered since the edit began
    // it is dropped, a new one with it; else asks to save, discard or stay.
    // True when the edit has ended and the window may close.
    bool BearbeitungBeenden();
    // Header inputs, lines or Vario values entered since the edit began.
    bool EingabenGetippt();
    // The header as the inputs would write it now (the value stays as it
    // was); empty when an input cannot be read.
    std::optional<QVariantMap> KopfAusEingaben();
    // Drops the edit as "Schließen" does, without asking.
    void BearbeitungVerwerfen();
    // Appends the marked back orders ("VorgangNr,ZeilenNr;...") to the
    // transaction being edited and prices its lines again.
    void RückständeÜbernehmen(const QString& Rückstände);
    // The line button "Artikel-Informationen": the article information for an
    // article line; a price, backorders or a serial number taken back go into the lines.
    void ArtikelInformationen();
    void ArtikelInfoÜbernehmen(const ArtikelInfoergebnis& ergebnis, const QString& artikel);
    // The line button "Provisionsschlüssel" and F3/F5 in the key columns: the
    // commission windows' keys go into the line, their agents into the header.
    void Provisionsschlüssel();
    void ProvisionsschlüsselWählen(int spalte, bool mitSuchtext);
    void VertreterÜbernehmen(const QString& erster, const QString& zweiter);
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

    // The header (Vorgangsmaske_Kopf.cpp): the current row into the inputs, the
    // customer's defaults, the agent's commission, the rules of number inputs and combos.
    void KopfAnzeigen();
    void KundeÜbernehmen(bool KundeGeändert);
    void VertreterProvisionVorgeben();
    void MskZahl_Change(int index);
    // The totals of the row in edit into their inputs, after a totals pass.
    void KopfSummenAnzeigen();
    // F5 in the subject, shipping, payment and agent inputs: text blocks or agents to pick from.
    void MskText_F5(int index);
    void MskCB_ItemChange(int index);
    QString KopfText(int index) const;
    void KopfTextSetzen(int index, const QString& text);

    // The Vario table (Vorgangsmaske_Vario.cpp).
    void VarioFeldHinzufügen(qint64 zeile);
    bool VarioZeileVerschieben(bool aufwärts, qint64 zeile);
    void VarioZeileLöschen(qint64 zeile);
    void VarioFelderSpeichern();
    // A typed value of column 1: checked, formatted, written into the row; false when refused.
    bool TDBGrid3_WertÜbernehmen(qint64 zeile, const QString& text);
    void VarioAnzeigen();
    // Context menus and header field groups (Vorgangsmaske_Kontextmenue.cpp).
    void KontextmenüZeigen(bool NurUmwandeln);
    void KopfseiteZeigen(int Gruppe);
    QList<QWidget*> KopfGruppe(int gruppe) const;
    // The input is not in a hidden header field group.
    bool KopfSichtbar(QWidget* feld) const;
    void VarioTitelBearbeitungAus();
    // The line grid and the line-area buttons (Vorgangszeilen*.cpp). EreignisseAktiv
    // gates recalculation, VorgangInBearbeitung the edit state.
    void ZeilenbereichAufbauen();
    // Browse or edit: the grid's editing, the buttons, the last input column.
    void ZeilenbereichModus(bool Blättern);
    void VorgangszeilenLaden();
    void ZeilenGridLayout(bool Überspringen);
    void TDBGrid2_BeforeColUpdate(int ColIndex, bool& Cancel);
    void TDBGrid2_AfterColUpdate(int ColIndex);
    void TDBGrid2_KeyDown(int taste, bool& verbraucht);
    // What a function key does in the line grid's current cell while a transaction is edited.
    enum class Zeilentaste { Keine, Liste, Nachschlagen, Provision, Kopie, Info, Text };
    Zeilentaste ZeilenFunktionstaste(int taste) const;
    // The line-kind input of the column Zeilenart; true when the key was taken.
    bool TDBGrid2_KeyPress(int taste);
    // True when the key release was taken; it comes from the grid or its open cell.
    bool TDBGrid2_KeyUp(int taste);
    void VorgangBerechnen(bool ZeilenNeuNummerieren);
    // The shipping inputs and the customer's shipping terms the totals pass reads.
    Versandangaben KopfVersandangaben() const;
    void ZeileEinfügen(std::int16_t ZeilenNr);
    void ZeilenRTFTextBearbeiten(QString& Text);
    void Command1_Click(int Index);
    // A value of the transaction's header; the header inputs write into its row.
    QVariant Kopfwert(const QString& feld) const;
    // False when the transaction shown was deleted at another workstation since:
    // its header row is read afresh.
    bool VorgangNochVorhanden();
    // The default VAT ("VorgabeUSt") or commission key ("VorgabeProvision") of
    // new lines: while editing, what its header input shows, where the customer
    // take-over puts it before saving takes it into the value.
    QVariant Zeilenvorgabe(const QString& feld) const;
    // Document operations (Vorgangsmaske_Umwandeln.cpp): the shown transaction
    // copied or converted (Zielart 1 to 6 in "RNALGB") and then shown; the
    // overview moved onto a transaction; a delivery note or the lines of
    // another transaction taken into the one being edited.
    void VorgangKopieren();
    void VorgangUmwandeln(bool& MengenNegieren, int Zielart);
    void VorgangPositionieren(qint32 Nummer);
    void LieferscheineEinfügen(bool Lieferscheinmodus);
    // "Kalkulieren": the pricing dialog or sheet over the stored lines, then the lines priced again.
    void Kalkulieren();
    // "ArtikelImport": the line in edit stored, the import dialog, then its rows taken into the lines.
    void ArtikelImport();
    // The rows the import dialog hands back, appended as article lines of the
    // transaction's value, priced as typed ones and stored together; then the
    // lines shown, the totals, and a message of what was taken, refused and
    // noted, by the file line of each row (`Dateizeilen`).
    void ZeilenImportieren(const QString& Rückzeilen, const QString& Trenner, const QList<qint64>& Dateizeilen = {});

    jet::Recordset Data2;
    grid::TDBGrid* TDBGrid2 = nullptr;
    QPushButton* Command1[6] = {};
    Zeilenspalten Spalten = ZeilenspaltenFür(false); // the column handles, by field
    Vorgangssummen Summen;                           // of the last totals pass
    // Why the last totals pass failed (an amount past what an amount holds); a save waits for one that succeeds.
    QString SummenFehler;
    bool ZeilenImportLäuft = false;
    int LetzteEingabespalte = -1;

    // The running change: its lines kept at "Ändern"; a posted one reversed then and posted again when it ends.
    VerbuchteÄnderung Buchungsänderung;
    // The lines changed since "Ändern" began: cancelling puts back the lines kept then.
    bool& ZeilenGeändert = Buchungsänderung.ZeilenGeändert;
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

    // The overview query and the current transaction's row (table type,
    // PrimaryKey), which stays in Edit while the transaction is edited: under
    // pessimistic locking that locks it against other workstations.
    jet::Recordset Data1;
    jet::Recordset Data1Vorgang;
    // A new transaction's row, held in edit under optimistic locking too, where
    // Data1Vorgang takes no lock: another program of this user on this computer
    // would take the unlocked row for one a crash left unsaved, and delete it.
    jet::Recordset NeuerVorgangGehalten;
    // The transaction being edited: the header inputs, the customer take-over,
    // the totals and the Vario table write into it, and saving stores it.
    Beleg BelegInArbeit;
    // The header as the inputs showed it when the edit began.
    std::optional<QVariantMap> KopfBeiBeginn;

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

    // Header inputs by their indices; the multi-line texts 0, 5 and 6 are plain text edits.
    std::array<QWidget*, 9> MskText{};
    std::array<input::TDBNumber*, 19> MskZahl{};
    std::array<input::TDBDate*, 3> MskDate{};
    QCheckBox* MskCheck0 = nullptr; // Aktiv
    QCheckBox* MskCheck1 = nullptr; // Verbucht
    std::array<grid::TDBCombo*, 2> MskCB{}; // currency, kind
    grid::TDBCombo* KundenNr = nullptr;
    QLabel* Suchname = nullptr;
    QTableView* TDBGrid3 = nullptr;

    grid::DatenArray VarioDaten;
    Zahlungsfeldpositionen ZahlungsfeldZeilen{-1, -1, -1, -1, -1};
    bool VarioFelderAusDatenbank = false;
    QVariant FokusWert;
    // The drop-down lists of the line grid's article column, MskDrop(0) articles
    // and MskDrop(1) text blocks, built when the header is first opened for input.
    std::array<GridDropDownListe*, 2> ZeilenDropDowns{};
    bool SuchlistenGeladen = false;
    // The chosen customer's values that the line pricing and the shipping rule read.
    jet::Currency KundeVersandBisNetto;
    jet::Currency KundeVersandKosten;
    int KundePreisgruppe = 0;
    double KundeArtikelRabatt = 0;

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
    // After the transaction `vorgang` (a bookmark of Data1Vorgang) was changed through
    // another cursor: the overview reads its rows again and stays on its row, the
    // header and lines show the transaction again.
    void NachÄnderungNeuAnzeigen(const QByteArray& vorgang);
    void Schließen();
    void Neu();
    // The stored transaction into BelegInArbeit; throws JetError when it is gone.
    void BelegZumBearbeitenLaden(qint32 nummer);
    void Speichern();
    void KopfEingabenAnlegen();
    void VarioTabelleAnlegen();
    // Writes the changed header inputs into the row in edit; true when one was changed.
    bool KopfInDatensatz();
    // Keys and the popup menu of the Vario table; true when the event was handled.
    bool VarioEreignis(QEvent* event);
    // A cell of the Vario table is being edited.
    bool VarioEditorOffen() const;
    // The larger input mode: the table lies over the line grid, grown by its height.
    void VarioHöheAnpassen(bool größer);
    // Ctrl+F4 chooses a file for a Variofeld row, Shift+F4 opens the file it names.
    void VarioDatei(qint64 zeile, bool wählen);
    void UmwandelnmenüZeigen();
    void VorgangAngelegt(const Vorgangsanlage& neu);
    // Makes the overview's row of the transaction current, without loading it.
    void ÜbersichtAufVorgang(qint32 Nummer);
    void FeldgruppenmenüZeigen();
    void SpeicheroptionenZeigen();
    void Ändern();
    void Löschen();
    void Suchen();
    void Neuabfrage();
    // Printing (Vorgangsmaske_Drucken.cpp).
    void VorgangDrucken();
    // The print from the dialog on, for the transactions chosen in `druck` of the kind `art`.
    void AuswahlDrucken(Vorgangsdruck& druck, const QString& art);
    // False, told, when one of the transactions `nummern` has a line whose VAT key has no rate.
    bool ZeilenMitSteuersatz(const QList<qint32>& nummern);
    // "SammelRg" and "SerienRg": their dialog, the overview on the last invoice
    // made, then the question whether to print what was made.
    void SammelRgAufruf();
    void SerienRgAufruf();
    void ErzeugteRechnungenDrucken(const QList<qint32>& nummern, const QString& frageEnde);
    void ArtikelEtikettenDrucken();
    // "EMail": the mail composer for the shown transaction and its customer.
    void EMailSchreiben();
    // "ERg": the e-invoice dialog for an invoice or credit note, posting after it
    // when it asks; "Kunden": the customer window, on the transaction's customer.
    void ERechnungAufrufen();
    void KundenZeigen();
    // Hands the current invoice to the SEPA or DTA direct-debit dialog after the
    // invoice check and, with `nachfragen`, the double-export question.
    void LastschriftExportieren(bool nachfragen);
    bool Fehlermeldung(const QString& text, const std::exception& fehler) const;
    // Deletes the new transaction stored at "Neu" and never saved; tells the user when it stays.
    void NeuenVorgangEntfernen(int nummer);
    // Logs a failed step of the line grid, which then goes on.
    void Protokollieren(const char* wo, const std::exception& fehler) const;
    int Spalte(const QString& feld) const;
    int NächsteZeilenNr() const;
    QString SpaltenFeld(int spalte) const;
    Vorgangszeile ZeileImGrid() const;
    void ZeileInsGrid(const Vorgangszeile& vorher, const Vorgangszeile& nachher);
    // Both throw when a stored line cannot be read: a partial list would let a
    // save or a pass drop the lines it missed.
    Zeilenumfeld Umfeld();
    std::vector<Vorgangszeile> GespeicherteZeilen(std::vector<QByteArray>* lesezeichen) const;
    // Whether more than `anzahl` lines are stored; true when they cannot be read.
    bool ZeilenAnzahlÜber(std::size_t anzahl) const;
    void TDBGrid2_RowColChange();
    void TDBGrid2_MouseUp(Qt::MouseButton knopf, const QPoint& punkt);
    void TDBGrid2_PostEvent(int nachricht);
    void TDBGrid2_Error(int fehler, int* antwort);
    void TDBGrid2_OnAddNew();
    void TDBGrid2_BeforeUpdate(bool& Cancel);
    // False, with the message shown, when another workstation saved the transaction
    // in edit meanwhile: a line written now would land beside totals that leave it out.
    bool ZeilenSchreibbar();
    void ZeilenStatushilfeZeigen();
    void ZeilenLayoutSpeichern();
    void ZeileBewegen(bool nachOben);
    void AnschriftWählen(int Index);
    void NachschlagenInListe(bool f3);
    void AusZeileDarüber();
    void ZeilenDropDownsAufbauen();
    // The article column offers the list of the current line's kind.
    void ZeilenDropDownAnhängen();
    Zeilenliste ArtikelNrListe = Zeilenliste::Artikel;
    QVariant ArtikelNrVorListe; // the line's number when its list opened

    std::unique_ptr<Ui::VorgangsmaskeInhalt> ui_;
    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    VarioModell* varioModell_ = nullptr;
    QGridLayout* varioRaster_ = nullptr; // the header grid that holds the Vario table
    QWidget* varioPlatz_ = nullptr;      // keeps the table's place while it is grown
    int varioHöhe_ = 0;                  // the table's height limit in the header
    bool geladen_ = false;
    bool entladen_ = false;
};

// Registers the main window's command "Vorgangsmaske" and the start-up's "Wiedervorlage".
void VorgangBefehleRegistrieren();

} // namespace zarfin
