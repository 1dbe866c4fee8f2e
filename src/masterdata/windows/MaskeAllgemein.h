// The one master-data window for articles, persons' accounts and text blocks:
// the search list on the left (full-text and position boxes above the grid),
// the record's mask on the right with the record navigator below it, and the
// toolbar band "mitb". Browse and edit mode, the list query and the toolbar
// states live here; the mask builder fills MaskenBereich.
#pragma once

#include "core/Suchkriterien.h"
#include "masks/windows/Maskenbereich.h"
#include "masterdata/Stammkaskaden.h"
#include "masterdata/Werkzeugzustaende.h"
#include "platform/bars/Bar.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/system/windows/PressedKeys.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>
#include <memory>

class QKeyEvent;
class QLabel;
class QMainWindow;
class QSplitter;

namespace Ui {
class MaskeAllgemeinInhalt;
}

namespace zarfin {
struct Preisregeln;
class clsGrid;
class Detailgrids;
class clsMenuBar;
namespace bars {
class BarView;
}
namespace grid {
class TDBCombo;
class TDBGrid;
}
namespace jet {
class JetError;
}
namespace input {
class RecordNavigator;
class TDBNumber;
class TDBText;
}

class Maskengestalter;

class MaskeAllgemein : public QWidget {
    Q_OBJECT
public:
    explicit MaskeAllgemein(QWidget* parent = nullptr);
    ~MaskeAllgemein() override;

    // Chooses the kind (1, 2 or 4) before the window is shown; loading runs when it is shown.
    void daten(int art);

    // Window events; the MDI area's activation reaches Form_Activate.
    void Form_Load();
    void Form_Activate();
    // While a record is edited: with nothing typed since the edit began it is
    // dropped, a new record with it; else asks to save, discard or stay. True
    // when the edit has ended and the window may close.
    bool BearbeitungBeenden();
    void Form_QueryUnload();
    void Form_Unload();

    // The list: query, panel layout, current record, re-sort.
    void StammlisteAbfragen();
    void SuchlistenBereichAnordnen();
    // After the outer panel has resized: the list's font and the navigator's page step.
    void C1Elastic1_ResizeChildren();
    void Data1_Reposition();
    void GridNeuSort_GridNeuSortieren();

    // Modes and toolbar states.
    void BearbeitungsModusSetzen(bool Durchsuchen, bool Neu);
    void SymbolleisteGestaltenModus();
    void SymbolleisteDatensatzFreigabe(bool Erzwingen);

    // The command dispatcher; acts only on an enabled and visible tool of "mitb".
    void ActiveBar21_ToolClick(const QString& werkzeug);

    // The data source's check before it acts on the current record: action code
    // (6 Update, 5 AddNew, 11 Unload, ...) and save flag, both in and out; Action
    // 0 on return refuses the action.
    void Data1_Validate(int& Action, bool& Save);
    // The text of the first input bound to the field (any letter case); "" when none.
    QString EingabetextLesen(const QString& Feldname) const;

    // Keyboard commands; a handler consumes a key by setting it to 0. Shift is
    // the bit set 1 Shift, 2 Ctrl, 4 Alt; codes are the virtual keys.
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_KeyUp(int& KeyCode, int Shift);
    // Key preview: hands a key of any control of the window to the three above;
    // true when the key was consumed.
    bool Tastenvorschau(QObject* watched, QEvent* event);

    // Search boxes.
    void PosSuche_Change();
    void Volltextsuche_Change();
    void Volltextsuche_LostFocus();

    // The phone dial of a person's account.
    void TelefonWählen();

    // The right-click menu of page SeitenNr: the designer menu while designing,
    // the edit menu while a record is edited, else the browse menu.
    void MaskenPopupMenü(int SeitenNr);
    // Ctrl+Shift+K: the menu of page 0, unless the designer is on.
    void MaskenmenüPerTaste();
    // The browse menu's mask commands.
    void MaskengeneratorEinschalten();
    void BenutzermaskeWählen();
    void StandardmaskeWählen(int Variante);

    // Input events of the mask: the price block, the display currency, the buttons.
    void MskZahl_Change(int index);
    void MskZahl_LostFocus(int index);
    // The calculator (F2, and the drop-down button of a number input); with
    // `übernahme` its result is typed into `ziel`, replacing its text with `ersetzen`.
    void Rechnen(QWidget* ziel, bool übernahme, bool ersetzen);
    void MskCB_ItemChange(int index);
    void MskCommand_Click(int index);
    // F5 in the payment, shipping or warning combo: the text blocks of its kind.
    void MskCB_Textbausteine(int index);
    // F7 in the payment or shipping combo of a person's account: the long-text
    // editor over the combo; closing its editing area writes a changed text back.
    void MskCB_Langtext(int index);
    void MskEditCBInp_CloseUp();

    // State of the window.
    bool FensterAktiviert = false;
    bool GestaltenModus = false;
    bool NeuerDatensatz = false;
    bool NeuAlsKopie = false;
    bool GestaltenAktiv = false;
    bool TabKlickSperre = false;
    bool BearbeitungsModus = false;
    bool SuchlisteMitVolltextsuche = true;
    int SuchlisteAnzeige = 0;
    float SuchlisteBreite = 0;
    int StammArtFenster = 0;
    int Hilfekontext = 0;
    QString TabellenName, BasisSQL, Schlüsselfeld, FilterText, SortierFeld, SortierRichtung, SuchfeldF5;
    QString PositionsFeld, PositionsText, Zwischentext, Werkzeugleistendatei, IconWerkzeug;
    QVariant AktuellerSchlüssel, ZwischenWert;
    // New records: the counter's settings key and value; the list row before "Neu" (empty for none).
    QString NummernSchlüssel, NeueNummer;
    QByteArray VorherigesLesezeichen, AuswahlLesezeichen;
    // The record's values when "Ändern" or "Löschen" began, for its audit row.
    Protokollwerte ProtokollFeldwerte;
    double AnzeigeKurs = 0, AnzeigeEinheit = 0;
    SuchZustand SuchZustandFenster;
    ToolZustandsListe GespeicherteToolZustände;
    jet::TableDef TabellenDefinition;
    // The mask, its special elements and the list recordset, shared with the input area.
    MaskenFensterZustand Masken;
    MaskenZustand& Maske = Masken.Maske;
    // The list recordset; its current record is the record the mask shows.
    jet::Recordset& Data1 = Masken.Data1;

    bars::Bar ActiveBar21;
    bars::Band* WerkzeugBand = nullptr;
    clsGrid* Suchliste = nullptr;
    clsMenuBar* Werkzeugleiste = nullptr;

    // Controls.
    QSplitter* C1Elastic1 = nullptr;
    QWidget* C1Elastic2 = nullptr;
    input::TDBText* Volltextsuche = nullptr;
    input::TDBText* PosSuche = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    // The window's status band: which search and filter narrow the list; hidden when none.
    QLabel* Filteranzeige = nullptr;
    // The input area the mask builder fills, and the navigator it places.
    Maskenbereich* Maskenfläche = nullptr;
    input::RecordNavigator* SSDBData1 = nullptr;
    // The detail grids the mask places.
    Detailgrids* Details = nullptr;
    Maskengestalter* Gestalter = nullptr;
    input::TDBText* MskEditCBInp = nullptr;
    int LangtextCombo = -1;

signals:
    // The window has unloaded (the MDI frame closes with it).
    void Entladen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SteuerelementeVerbinden();
    void Navigieren(int teil, int schritt);
    void NavigatorAnzeigen();
    // All bound inputs, or only those of `nurFelder`.
    void GebundeneEingabenLaden(const QStringList& nurFelder = {});
    void EingabenVerbinden();
    void GestalterVerbinden();
    void GestaltenUmgeschaltet(bool an);
    void MaskeNeuVerbunden();
    int PopupAuswahl(const QStringList& einträge, bool mitIcons, QWidget* aufruf);
    void NavigatorFärben();
    void ListeFokussieren();
    input::TDBNumber* Zahlfeld(int index) const;
    zarfin::Preisregeln Preisregeln() const;
    void PreisblockAktivieren();
    void PreisblockEntladen();
    void KnöpfeFreigeben(bool Durchsuchen);
    void StücklisteNeuRechnen();
    void StücklistenzeileVerschieben(bool NachOben);
    void EingabeFokusVerbinden();
    bool EingabeEreignis(QObject* watched, QEvent* event);
    // The key typed into the key input `w` is not another record's; else one message. True when free.
    bool SchlüsselPrüfen(QWidget* w);
    bool Eingabehilfe(QWidget* w, QEvent* event);
    bool Variofeldtaste(QWidget* w, const QKeyEvent* taste);
    void ComboKürzen(grid::TDBCombo* combo);
    // A list of the mask whose typed text none of its entries shows: the save would not store it.
    // True when it is so; told on leaving it once per text, on saving each time.
    bool NichtInListeMelden(const grid::TDBCombo& liste, bool beimSpeichern);
    // Before a save: the first such list is told and gets the focus; false then.
    bool ListenPrüfen();
    void Grafikmenü(bool ausDatei);
    void Suchen();
    bool hatDatensätze() const;
    bool WerkzeugBereit(const QString& name) const;
    // False, with the message shown, when the list's current record was deleted
    // at another workstation: a command on it would fail or act on the record
    // shown before.
    bool DatensatzNochVorhanden();
    // Commands (MaskeAllgemein_Befehle.cpp).
    void NeuBefehl();
    void Speichern();
    void NeuAnlegen();
    void Ändern();
    void Löschen();
    void StücklistenDropDownNeuAbfragen();
    void Abbrechen();
    void Sprung(const QString& werkzeug);
    void KarteDrucken();
    void BriefeDrucken();
    void ErsteEingabeFokussieren();
    // The error report: the line, one or two CRs, "Nr: " and "Beschreibung: " of the last error.
    void Fehlerbericht(const QString& zeile, bool leerzeile) const;
    void Fehlerbericht(const QString& zeile, bool leerzeile, const jet::JetError& fehler);
    // Saving (MaskeAllgemein_Speichern.cpp).
    bool Data1Aktualisieren(bool änderungProtokollieren);
    void EingabenVorbereiten(bool neuerSatz);
    // The values the save stores: what differs from the record as the edit
    // read it, the prepared values, and the changed inputs.
    QVariantMap Eingabewerte() const;
    // The key of the record in edit as the edit read it, taken as the current
    // key: another workstation may have changed it since the list showed it.
    const QVariant& SchlüsselNachEdit();
    // "Geändert_durch" and "Geändert_am" of a save now.
    QVariantMap Änderungsvermerk() const;
    // The inputs' values when the edit began, and whether anything differs now
    // (inputs or detail rows).
    void EingabenMerken();
    bool EingabenGetippt() const;
    // The list reads its rows again and stands on `zeichen`, in the recordset and the grid.
    void ListeNeuLesen(const QByteArray& zeichen);
    // A write of fields in browse mode, as an edit would write them: the change
    // right, the record's lock while `setzen` gathers the values, the stamp and
    // the audit row of the change; false when refused, failed, or `setzen`
    // found nothing to write.
    bool DirektSchreiben(const std::function<bool(QVariantMap&)>& setzen);
    void TastenvorschauEinrichten();

    // The window's filter on the application's events; it goes before the window does.
    QObject* tastenfilter_ = nullptr;
    system::PressedKeys gedrückt_;
    std::unique_ptr<Ui::MaskeAllgemeinInhalt> ui_;
    QMainWindow* hülle_ = nullptr;
    bars::BarView* ActiveBar21View = nullptr;
    bool geladen_ = false;
    QByteArray angezeigt_; // the record Data1_Reposition showed last
    QSet<QWidget*> eingaben_; // the mask's inputs with the common handling
    // The input help of the text input that has the focus.
    int EingabehilfeModus = 0;
    int EingabehilfePosition = 0;
    jet::Recordset EingabehilfeSatz;
    bool entladen_ = false;
    // The inputs that the preparation wrote itself, and their values.
    QSet<QWidget*> vorbereitet_;
    QVariantMap vorbereiteteWerte_;
    // The record as the edit read it; the list recordset's edit holds its lock
    // and takes what editors of the window write, the save stores by values.
    Protokollwerte stand_;
    QHash<QWidget*, QVariant> eingabenBeiBeginn_;
    // The list text last told as not in its list, not told again when the list is left.
    std::pair<const QWidget*, QString> nichtInListeGemeldet_;
    bool änderungProtokollieren_ = false;
    int fehlerNummer_ = 0;
    QString fehlerText_;
};

// Registers the main window's command "MaskeAllgemein": the window of the kind
// in the MDI area, shown and focused.
void StammdatenBefehleRegistrieren();

} // namespace zarfin
