// The list window's life: the kind applied, the load (panel, first query,
// toolbar), the first activation, the current row with its bound inputs, the
// two stages of closing, the kinds' hooks and the command that opens it.
#include "lists/windows/StammTabellen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "lists/windows/Artikelzugangsliste.h"
#include "lists/windows/Mahnliste.h"
#include "lists/windows/Rechnungsbuchzahlung.h"
#include "lists/windows/SonderlistenPanel.h"
#include "platform/bars/windows/BarView.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/InputLine.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QTableView>
#include <map>

namespace zarfin {

namespace {

// The table is created on the first call, so hooks can be set in whatever order the start-up code
// runs. std::map keeps references to its entries valid when other kinds are added, which lets
// ListenartHakenVon hand out references.
std::map<int, ListenartHaken>& hakenTabelle() {
    static std::map<int, ListenartHaken> tabelle;
    return tabelle;
}

// The concrete input class decides the type that reaches the field: date, number, bool or text. A
// widget of another class is read through its "Value" property.
QVariant eingabeWert(QWidget* eingabe) {
    if (auto* datum = qobject_cast<input::TDBDate*>(eingabe)) return datum->variantValue();
    if (auto* zahl = qobject_cast<input::TDBNumber*>(eingabe)) return zahl->variantValue();
    if (auto* box = qobject_cast<QCheckBox*>(eingabe)) return box->isChecked();
    // An empty line becomes a null QVariant, not an empty string.
    if (auto* zeile = qobject_cast<input::InputLine*>(eingabe)) return zeile->text().isEmpty() ? QVariant() : zeile->text();
    return eingabe->property("Value");
}

void eingabeSetzen(QWidget* eingabe, const QVariant& wert) {
    if (auto* datum = qobject_cast<input::TDBDate*>(eingabe)) datum->setVariantValue(wert);
    else if (auto* zahl = qobject_cast<input::TDBNumber*>(eingabe)) zahl->setVariantValue(wert);
    else if (auto* box = qobject_cast<QCheckBox*>(eingabe)) box->setChecked(wert.toBool());
    else if (auto* zeile = qobject_cast<input::InputLine*>(eingabe)) zeile->setText(wert.toString());
    else eingabe->setProperty("Value", wert);
    // The mark is cleared after the value is set, so that showing a row does not count as a user's
    // change and is not written back by GebundeneEintragen.
    eingabe->setProperty("DataChanged", false);
}

} // namespace

void ListenartHakenSetzen(int art, ListenartHaken haken) { hakenTabelle()[art] = std::move(haken); }

// A kind without an entry gets one shared set of empty hooks, so callers test just the single
// function they need before calling it.
const ListenartHaken& ListenartHakenVon(int art) {
    static const ListenartHaken leer;
    const auto it = hakenTabelle().find(art);
    return it == hakenTabelle().end() ? leer : it->second;
}

// The kind is not known here: the panel is built and connected in the form shared by all kinds,
// and what depends on the kind waits for Form_Load.
StammTabellen::StammTabellen(QWidget* parent) : QWidget(parent) {
    setObjectName("StammTabellen");
    C1Elastic1 = SymbolleistenHülle(this, hülle_);
    PanelAufbauen();
    PanelVerbinden();
}

StammTabellen::~StammTabellen() = default;

// Replaces the whole state record, so anything preset in `z`, such as the customer from
// MahnungKundenNr, has to be set after this call. The options are read first because ListeDaten
// takes them.
void StammTabellen::daten(int art) {
    Optionen = ListenOptionenLesen();
    z = ListeDaten(art, Optionen);
}

void StammTabellen::MahnungKundenNr(const QString& nummer) { z.VorgabeKundenNr = nummer; }

// Without a main window the text goes to StatushilfeZiel if one is set, there without the '&'
// marks of access keys.
void StammTabellen::Hilfe(const QString& text) const {
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(text);
    else if (StatushilfeZiel) StatushilfeZiel(QString(text).remove('&'));
}

QString StammTabellen::HilfeText() const {
    MDIForm1* haupt = MDIForm1::Instanz();
    return haupt ? haupt->Hilfe() : QString();
}

// Qt sends a show event each time the window appears, so the flag limits loading to the first one.
// It is set before Form_Activate, which returns at once while it is false.
void StammTabellen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geladen_) return;
    geladen_ = true;
    Form_Load();
    Form_Activate();
}

void StammTabellen::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(z.ListenTitel);
    setWindowIcon(QIcon(GrafikOrdner + z.Symbolname + "32.ico"));
    PanelEinrichten();
    // The kind's hook follows the frame's set-up, so it can override what PanelEinrichten has
    // shown or hidden.
    if (const auto& haken = ListenartHakenVon(z.Listenart).PanelEinrichten) haken(*this);
    // Without a table name the template box is hidden. With `z.Sonderliste` set the templates are
    // left to ListeAbfragen, which loads them itself in that case.
    if (z.Tabellenname.isEmpty()) gruppen_.value(NrSuchvorlage)->setVisible(false);
    else if (!z.Sonderliste) SuchvorlagenLaden();
    // `z.Aktiviert` is still false here, which makes this query build the columns and load the
    // saved grid layout and sort order.
    ListeAbfragen();
    // Workstation colours are 0xBBGGRR.
    const auto farbe = [](std::int32_t w) { return QColor(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF); };
    // The low byte is red: 0x0080FF gives red 255, green 128, blue 0.
    SSDBData1->setColours(farbe(VideoleisteFarbeText), farbe(VideoleisteFarbeHintergrund));
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    SymbolleisteAufbauen();
    // ListeAbfragen ran the enabling before SymbolleisteAufbauen, so it is repeated for the tools
    // just built.
    SymbolleisteFreigabe(false);
    QApplication::restoreOverrideCursor();
}

void StammTabellen::Form_Activate() {
    // The MDI frame may report its activation before the window is shown and loaded.
    if (z.Aktiviert || !geladen_) return;
    if (const auto& haken = ListenartHakenVon(z.Listenart).Aktivierung) haken(*this);
    TDBGrid1->view()->setFocus();
    // Set last: until then ListeAbfragen treats a query as the first build, even one started by
    // the activation hook.
    z.Aktiviert = true;
}

// A recordset that fails to answer counts as empty, so callers skip their row access instead of
// having to handle the error.
bool StammTabellen::hatDatensätze() const {
    try {
        return Data1.isOpen() && Data1.RecordCount() > 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen"), fehler);
        return false;
    }
}

void StammTabellen::closeEvent(QCloseEvent* event) {
    if (!entladen_) {
        if (!hatDatensätze()) SymbolleisteFreigabe(true);
        Form_Unload();
    }
    event->accept();
}

void StammTabellen::Form_Unload() {
    // Set first, so a further close event is accepted without running the hooks or saving the
    // layout again.
    entladen_ = true;
    // Closing drops pending edits: the kind is told, nothing is written.
    int aktion = kAktionEntladen;
    bool speichern = false;
    // Both values are only passed in. Nothing reads them afterwards, so a hook cannot stop the
    // unloading by setting `aktion` to 0.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Data1_Validate) haken(*this, aktion, speichern);
    if (const auto& haken = ListenartHakenVon(z.Listenart).Entladen) haken(*this);
    if (Menüleiste && !IconFensterFixierenAktuell && !IconFensterFixierenKomplett) Menüleiste->LayoutSpeichern();
    Hilfe("");
}

void StammTabellen::FeldBinden(QWidget* eingabe, const QString& feld) {
    eingabe->setProperty("DataField", feld);
    bindungen_.append({eingabe, feld});
    // `clicked` comes from the user alone, whereas setChecked does not emit it, so filling the box
    // from a row leaves it unmarked.
    if (auto* box = qobject_cast<QCheckBox*>(eingabe))
        connect(box, &QCheckBox::clicked, this, [box] { box->setProperty("DataChanged", true); });
}

bool StammTabellen::GebundeneGeändert() const {
    for (const Bindung& b : bindungen_)
        if (b.eingabe->property("DataChanged").toBool()) return true;
    return false;
}

void StammTabellen::GebundeneAnzeigen() {
    for (const Bindung& b : bindungen_) {
        QVariant wert;
        // Each field has its own try: one that cannot be read leaves its input empty, and the
        // remaining inputs are still filled.
        try {
            if (hatDatensätze() && !Data1.Eof() && !Data1.Bof()) wert = Data1.value(b.feld);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("StammTabellen.Gebunden"), fehler);
        }
        eingabeSetzen(b.eingabe, wert);
    }
}

void StammTabellen::GebundeneEintragen() {
    for (const Bindung& b : bindungen_)
        if (b.eingabe->property("DataChanged").toBool()) Data1.setValue(b.feld, eingabeWert(b.eingabe));
}

void StammTabellen::GebundeneGeschrieben() {
    for (const Bindung& b : bindungen_) b.eingabe->setProperty("DataChanged", false);
    TDBGrid1->model()->refresh();
}

// With no bound inputs or no rows there is nothing to write, and that counts as success. After a
// failure the changed marks stay set, so the inputs still count as unsaved.
bool StammTabellen::Data1Aktualisieren() {
    if (bindungen_.isEmpty() || !hatDatensätze()) return true;
    try {
        // An edit the kind has already begun is continued, which keeps the values it has set in
        // Data1.
        if (Data1.EditMode() == jet::dbEditNone) Data1.Edit();
        GebundeneEintragen();
        Data1.Update();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.Data1Aktualisieren"), fehler);
        try {
            // An edit left open by the failure is cancelled, so that the next attempt starts from
            // an unedited row.
            if (Data1.EditMode() != jet::dbEditNone) Data1.CancelUpdate();
        } catch (const std::exception& abbruch) {
            jet::logError(QStringLiteral("StammTabellen.Data1Aktualisieren"), abbruch);
        }
        return false;
    }
    GebundeneGeschrieben();
    return true;
}

bool StammTabellen::ZeileVerlassen(int aktion) {
    if (zeile_.isEmpty()) return true;
    // A bound input's refused text keeps the row; the grid goes back to it.
    if (!EingabeÜbernehmen(this)) return false;
    // The grid has moved the list already: the row the inputs show is validated and written.
    try {
        // If the row can no longer be reached, leaving it is allowed without validation or
        // writing.
        if (Data1.Bookmark() != zeile_) Data1.setBookmark(zeile_);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.ZeileVerlassen"), fehler);
        return true;
    }
    bool speichern = GebundeneGeändert();
    // A kind with this hook takes over the saving: the frame then writes nothing itself and looks
    // only at `aktion` afterwards.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Data1_Validate) haken(*this, aktion, speichern);
    else if (speichern) Data1Aktualisieren();
    return aktion != kAktionKeine;
}

bool StammTabellen::ZeileWechseln(const QByteArray& lesezeichen) {
    // The row already shown is not validated again, so typed values stay in the inputs.
    if (lesezeichen.isEmpty() || lesezeichen == zeile_) return true;
    if (!ZeileVerlassen(kAktionLesezeichen)) return false;
    try {
        Data1.setBookmark(lesezeichen);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.ZeileWechseln"), fehler);
        return false;
    }
    Data1_Reposition();
    return true;
}

void StammTabellen::ZeileGewechselt() {
    // Putting the grid back below, or rebinding it in GridNeuBinden, can report a row change of
    // its own, which must not start a second validation.
    if (wechselLäuft_) return;
    const QByteArray neu = TDBGrid1->bookmark();
    if (neu.isEmpty() || neu == zeile_) return;
    wechselLäuft_ = true;
    // A refused change puts the grid back on the row the inputs show.
    if (!ZeileWechseln(neu) && !zeile_.isEmpty()) TDBGrid1->setBookmark(zeile_);
    wechselLäuft_ = false;
}

void StammTabellen::Data1_Reposition() {
    try {
        // An empty `zeile_` means that no row is shown, and ZeileVerlassen then has nothing to
        // check or save.
        zeile_ = hatDatensätze() && !Data1.Eof() && !Data1.Bof() ? Data1.Bookmark() : QByteArray();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.Data1_Reposition"), fehler);
        zeile_.clear();
    }
    GebundeneAnzeigen();
    SSDBData1->setCaption(zeile_.isEmpty() ? QString() : Feldtext(z.Videofeld));
    // Every journal row starts without a payment amount.
    if (z.Listenart == 201 && Zahlung) {
        Zahlung->clearValue();
        Zahlung->setDataChanged(false);
    }
    // Runs last, so the hook finds the inputs and the caption already on the new row.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Data1_Reposition) haken(*this);
}

StammTabellen* ListenfensterÖffnen(int art, const QString& suche) {
    if (!ListenartBekannt(art)) return nullptr;
    auto* fenster = new StammTabellen;
    fenster->daten(art);
    // Must follow `daten`, which would overwrite the preset customer.
    if (art == 601) fenster->MahnungKundenNr(suche);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool gezeigt = ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
    QApplication::restoreOverrideCursor();
    return gezeigt ? fenster : nullptr;
}

void ListenBefehleRegistrieren() {
    // The hooks are set before the commands exist, so a window opened by command finds its kind
    // complete.
    RechnungsbuchzahlungEinrichten();
    ArtikelzugangslisteEinrichten();
    SonderlistenEinrichten();
    MahnlisteEinrichten();
    BefehlRegistrieren("StammTabellen", [](const Befehlsaufruf& aufruf) {
        // The launcher has brought an open window of a single kind forward already.
        ListenfensterÖffnen(aufruf.argument, aufruf.suche);
    });
    // The start-up birthday question: the customer list on "Geburtstage heute".
    BefehlRegistrieren("Geburtstagsliste", [](const Befehlsaufruf&) {
        StammTabellen* fenster = ListenfensterÖffnen(2);
        if (!fenster) return;
        // Makes sure the first activation is done before the choice is changed, since a click in a
        // choice list counts only after it. If it has already happened, the call returns at once.
        fenster->Form_Activate();
        fenster->Combo1[1]->setCurrentIndex(7);
        fenster->Combo1_Click(1);
    });
}

} // namespace zarfin
