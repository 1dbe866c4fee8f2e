/*
 * Extends the general list window into the entry and posting window for stock receipts. Input
 * fields and two buttons take the place of controls the list does not need, and hooks registered
 * for list kind 500 route the window's events to them. The flag `Eingabe` separates two modes:
 * while browsing, the inputs follow the current row and changes are saved when the row is left;
 * while entering, the list is locked and the same buttons save or cancel the new line. Changes are
 * found by comparing the inputs with a snapshot taken when they were last filled, so code that
 * fills them must renew it.
 */
#include "lists/windows/Artikelzugangsliste.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/Suchdialoge.h"
#include "lists/Artikelzugang.h"
#include "lists/Bestellzugang.h"
#include "lists/ZugangVerbuchen.h"
#include "lists/windows/StammTabellen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/windows/ClickSequence.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/clsTDBCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zarfin {
namespace {

// Serves as the button's caption while browsing and is restored when an entry ends.
const QString kZugangNeu = QStringLiteral("Neu/F9");
// The tool's name in the toolbar, which stays the same while its caption changes.
const QString kZugangSchließen = QStringLiteral("Schließen");

// The window's entry inputs and their state; a child of the list window.
class Zugangsfelder : public QObject {
public:
    // The window is the parent and deletes this object; the object name is what `von` searches
    // for.
    explicit Zugangsfelder(StammTabellen& w) : QObject(&w), w_(w) { setObjectName(QStringLiteral("Zugangsfelder")); }

    // Gives null as long as the window has no entry inputs.
    static Zugangsfelder* von(StammTabellen& w) {
        return w.findChild<Zugangsfelder*>(QStringLiteral("Zugangsfelder"), Qt::FindDirectChildrenOnly);
    }

    void einrichten();
    void knopf(int index);
    void zeigen();
    void validieren(int& aktion);
    void freigeben();
    bool werkzeug(const QString& name);
    void pickerEinrichten();

    // While set, `zeigen` leaves the inputs alone and `validieren` saves nothing.
    bool Eingabe = false; // entering a new line

    grid::TDBCombo* ArtikelNr = nullptr;
    input::TDBText* ArtikelNrSerienNr = nullptr;
    input::TDBNumber* ArtikelNrÄnderung = nullptr;
    // 0 is "Neu/F9" or "Speichern", 1 is "Löschen" or "Abbruch", depending on the mode.
    QPushButton* ArtikelCommand[2]{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Zugangseingabe eingabe() const;
    // Compares with the snapshot and not with the record, so no database access is needed.
    bool geändert() const { return !gleich(eingabe(), angezeigt_); }
    static bool gleich(const Zugangseingabe& a, const Zugangseingabe& b) {
        return a.Nummer == b.Nummer && a.SerienNr == b.SerienNr && a.Veränderung == b.Veränderung;
    }
    void leeren();
    void schalten(bool eingabe);
    bool zeileSpeichern();
    void neu();
    void speichern();
    void abbrechen();
    void löschen();
    void verbuchen();
    void bestellung();
    void verbuchteLöschen();
    void fokus(Zugangsfeld feld);
    void gridFokus() { w_.TDBGrid1->view()->setFocus(); }

    StammTabellen& w_;
    clsTDBCombo* ArtikelAuswahl = nullptr;
    // The article the picker shows: its number and the text shown for it.
    QString gewählteNummer_, gewählterText_;
    // The inputs as they read back right after being filled or saved, the reference for
    // `geändert`.
    Zugangseingabe angezeigt_;
    // The toolbar's own caption for closing, null until `freigeben` has read it.
    QString schließenText_;
};

// Runs once per window. The inputs are put in the places of existing controls, so the window's
// layout stays as it is.
void Zugangsfelder::einrichten() {
    QComboBox* status = w_.Combo1[0];
    status->addItems({QStringLiteral("Noch nicht verbucht"), QStringLiteral("Verbuchte Zugänge")});
    w_.Beschriften(status, QStringLiteral("\\2&Verbuchungsstatus"));
    status->setCurrentIndex(1);
    w_.Combo1[1]->addItems({QStringLiteral("Mit Serien-Nr"), QStringLiteral("Zugang"), QStringLiteral("Abgang")});

    ArtikelNrSerienNr = Bezeichnet(new input::TDBText, QStringLiteral("ArtikelNrSerienNr"),
                                QStringLiteral("Serien-Nr für den Artrikelzugang"));
    // A length of 0 sets no limit.
    if (const int länge = ZugangSerienNrLänge(); länge > 0) ArtikelNrSerienNr->setMaxLength(länge);
    w_.AnStelleVon(w_.NrVonBis, ArtikelNrSerienNr, QStringLiteral("\\2Serien-Nr"));

    ArtikelNrÄnderung = Bezeichnet(new input::TDBNumber, QStringLiteral("ArtikelNrÄnderung"),
                                QStringLiteral("Bestandsänderung für den Artikel (+/-)"));
    ZahlfeldEinrichten(ArtikelNrÄnderung, 3);
    w_.AnStelleVon(w_.VonBisDatum[0], ArtikelNrÄnderung, QStringLiteral("\\2&Veränderung"));

    // The buttons stand where the journal's payment button stands; its row shows only them.
    auto* knöpfe = new QWidget;
    auto* reihe = new QHBoxLayout(knöpfe);
    reihe->setContentsMargins(0, 0, 0, 0);
    ArtikelCommand[0] = Bezeichnet(new QPushButton(kZugangNeu), QStringLiteral("ArtikelCommand_0"),
                                QStringLiteral("Neuen Artikelzugang eingeben"));
    ArtikelCommand[1] = Bezeichnet(new QPushButton(QStringLiteral("Löschen")), QStringLiteral("ArtikelCommand_1"),
                                QStringLiteral("Markierte Artikelzugangszeilen löschen"));
    // Wide enough for either caption of the two modes. The captions change with the
    // mode: a double click on "Abbruch" is one click, not a "Löschen" after it.
    for (QPushButton* k : ArtikelCommand) {
        k->setMinimumWidth(k->fontMetrics().horizontalAdvance(QStringLiteral("Speichern")) + 24);
        reihe->addWidget(k);
        // The filter shows the button's tooltip as help text when it gets the focus.
        k->installEventFilter(this);
        system::oneClickPerSequence(k);
    }
    w_.AnStelleVon(w_.ZahlungBuchen, knöpfe, QStringLiteral("\\2 "));
    // The parent is hidden, not just the input, so whatever shares it disappears as well.
    for (QWidget* journal : {static_cast<QWidget*>(w_.RgFällig), static_cast<QWidget*>(w_.Mahnsperre),
                             static_cast<QWidget*>(w_.Mahnstufe), static_cast<QWidget*>(w_.Zahlung)})
        journal->parentWidget()->hide();
    w_.Zusatzzeile->show();
    connect(ArtikelCommand[0], &QPushButton::clicked, this, [this] { knopf(0); });
    connect(ArtikelCommand[1], &QPushButton::clicked, this, [this] { knopf(1); });

    w_.SelektivDruck->hide();
    w_.z.Druckkontext = QStringLiteral("ArtikelZugang");
    w_.C1Elastic2->setTitle(w_.C1Elastic2->title() + QStringLiteral(" / Eingabe der Zugangsdaten"));

    ArtikelNr = Bezeichnet(new grid::TDBCombo, QStringLiteral("ArtikelNr"), QStringLiteral("Artikel-Nr für den Zugang"));
    w_.AnStelleVon(w_.NrSuchvorlage, ArtikelNr, QStringLiteral("\\2Artikel-&Nr"));
    // The picker's text holds more than the number. Number and text are kept together so that
    // `eingabe` can later tell a picked article from a typed one.
    connect(ArtikelNr, &grid::TDBCombo::ItemChange, this, [this] {
        gewählteNummer_ = ArtikelNr->BoundText().toString();
        gewählterText_ = ArtikelNr->text();
    });
    for (QWidget* feld : {static_cast<QWidget*>(ArtikelNrSerienNr), static_cast<QWidget*>(ArtikelNrÄnderung)})
        feld->installEventFilter(this);
    w_.z.Hilfekontext = 240;
}

// Sets the help text and passes the event on, so the focus change itself is unaffected.
bool Zugangsfelder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == ArtikelNrSerienNr) w_.Hilfe(QStringLiteral("Serien-Nr eingeben"));
        else if (watched == ArtikelNrÄnderung) w_.Hilfe(QStringLiteral("Veränderung eingeben"));
        else if (auto* k = qobject_cast<QPushButton*>(watched)) w_.Hilfe(k->toolTip());
    }
    return QObject::eventFilter(watched, event);
}

// The picker lists every article by number; the first activation of a list
// with rows or the first "Neu/F9" sets it up.
void Zugangsfelder::pickerEinrichten() {
    // Set up at most once per window, so callers may ask for it repeatedly.
    if (ArtikelAuswahl) return;
    ArtikelAuswahl = new clsTDBCombo(this);
    QString sortFeld = QStringLiteral("Nummer"), sortRichtung = QStringLiteral("ASC");
    ArtikelAuswahl->theCombo(ArtikelAuswahlSQL(), sortFeld, sortRichtung, QStringLiteral("StammListeArtikelzugang"), 1,
                             QStringLiteral("Nummer"), ArtikelAuswahlSpalte, QStringLiteral("Eingabe ArtikelNr für den Zugang"),
                             ArtikelAuswahlSpalte, ArtikelNr);
}

Zugangseingabe Zugangsfelder::eingabe() const {
    Zugangseingabe e;
    const QString text = ArtikelNr->text();
    // If the text is still the one the picker or the current row put there, the number kept with
    // it counts: "4711 Schraube" gives "4711". Any other text is taken as a typed number without
    // surrounding blanks.
    if (!text.trimmed().isEmpty()) e.Nummer = text == gewählterText_ ? gewählteNummer_ : text.trimmed();
    e.SerienNr = ArtikelNrSerienNr->text();
    e.Veränderung = ArtikelNrÄnderung->variantValue();
    return e;
}

void Zugangsfelder::leeren() {
    gewählteNummer_.clear();
    gewählterText_.clear();
    ArtikelNr->setText({});
    ArtikelNrSerienNr->clear();
    ArtikelNrÄnderung->clearValue();
    // The emptied inputs are the new reference; otherwise clearing them would count as a change to
    // be saved.
    angezeigt_ = eingabe();
}

// The current row in the inputs (browsing only), and whether they may change it.
void Zugangsfelder::zeigen() {
    // A change of row during an entry, for instance when the list is reloaded, must not overwrite
    // what has been typed.
    if (Eingabe) return;
    // Stays false for an empty list and after a read error, so the inputs are locked in both
    // cases.
    bool bearbeitbar = false;
    try {
        if (w_.hatDatensätze() && !w_.Data1.Eof() && !w_.Data1.Bof()) {
            const QString nummer = w_.Data1.value(QStringLiteral("Nummer")).toString();
            const QString suchname = w_.Data1.value(QStringLiteral("Suchname")).toString();
            gewählteNummer_ = nummer;
            // As the picker shows an article: number and search name.
            gewählterText_ = nummer.isEmpty() ? QString() : nummer.trimmed() + ' ' + suchname;
            ArtikelNr->setText(gewählterText_);
            ArtikelNrSerienNr->setText(w_.Data1.value(QStringLiteral("SerienNr")).toString());
            ArtikelNrÄnderung->setVariantValue(w_.Data1.value(QStringLiteral("Veränderung")));
            // Whether the row may still be edited depends on its posted mark.
            bearbeitbar = ZugangBearbeitbar(w_.Data1.value(QStringLiteral("Verbucht")));
            // Read back from the inputs, so a value they display differently from the record does
            // not look like a change by the user.
            angezeigt_ = eingabe();
        } else {
            leeren();
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Artikelzugang.Zeigen"), fehler);
        leeren();
    }
    for (QWidget* feld : {static_cast<QWidget*>(ArtikelNr), static_cast<QWidget*>(ArtikelNrSerienNr),
                          static_cast<QWidget*>(ArtikelNrÄnderung)})
        feld->setEnabled(bearbeitbar);
    ArtikelCommand[1]->setEnabled(w_.hatDatensätze() && !LöschSperreAktiv);
}

void Zugangsfelder::fokus(Zugangsfeld feld) {
    if (feld == Zugangsfeld::Veränderung) ArtikelNrÄnderung->setFocus();
    else ArtikelNr->setFocus();
}

// Writes the inputs into the current row; false after the message.
bool Zugangsfelder::zeileSpeichern() {
    const Zugangseingabe e = eingabe();
    // True marks the line as entered, so the check applies to its contents.
    const Zugangsprüfung p = ZugangszeilePrüfen(e, true);
    if (!p.meldung.isEmpty()) {
        dialogs::message(p.meldung);
        fokus(p.fokus);
        return false;
    }
    try {
        // False changes the current row; `speichern` passes true to add one.
        ZugangszeileSchreiben(w_.Data1, e, false);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Artikelzugang.Speichern"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Speichern der Daten!"), fehler));
        return false;
    }
    // Renewed after a successful write only; after a failure the row still counts as changed and
    // is tried again.
    angezeigt_ = e;
    w_.TDBGrid1->model()->refresh();
    return true;
}

// `aktion` works both ways: it names what is about to happen to the row, and setting it to
// `kAktionKeine` stops it.
void Zugangsfelder::validieren(int& aktion) {
    // Closing drops a new line and pending changes alike.
    if (aktion == kAktionEntladen) {
        Eingabe = false;
        return;
    }
    // The new line is saved by its button, so actions on the list pass without a check.
    if (Eingabe) return;
    if (geändert()) {
        // A refused or failed save holds the row, so the typed values are not lost by moving on.
        if (!zeileSpeichern()) aktion = kAktionKeine;
    } else if (aktion == kAktionAktualisieren) {
        // Saving was asked for without any change. The check of an empty, unentered line supplies
        // the message.
        dialogs::message(ZugangszeilePrüfen({}, false).meldung);
        aktion = kAktionKeine;
        ArtikelNr->setFocus();
    }
}

// Locks everything that could change the current row or the selection of rows during an entry, and
// releases it afterwards.
void Zugangsfelder::schalten(bool eingabe) {
    // Set first, because `zeigen`, `validieren` and `freigeben` decide by it when the steps below
    // lead to them.
    Eingabe = eingabe;
    w_.TDBGrid1->setEnabled(!eingabe);
    w_.Combo1[0]->setEnabled(!eingabe);
    w_.Combo1[1]->setEnabled(!eingabe);
    w_.SSDBData1->setEnabled(!eingabe);
    w_.SortErweiterung->setEnabled(!eingabe);
    ArtikelCommand[0]->setText(eingabe ? QStringLiteral("Speichern") : kZugangNeu);
    ArtikelCommand[1]->setText(eingabe ? QStringLiteral("Abbruch") : QStringLiteral("Löschen"));
    for (QWidget* feld : {static_cast<QWidget*>(ArtikelNr), static_cast<QWidget*>(ArtikelNrSerienNr),
                          static_cast<QWidget*>(ArtikelNrÄnderung)})
        feld->setEnabled(eingabe);
    if (eingabe) {
        w_.SSDBData1->setCaption(QStringLiteral("Neuen Artikelzugang eingeben"));
        // In this mode the button cancels, which must be possible even in an empty list where
        // there is nothing to delete.
        ArtikelCommand[1]->setEnabled(true);
    }
    w_.SymbolleisteFreigabe(false);
    if (eingabe) ArtikelNr->setFocus();
    else gridFokus();
}

// The toolbar while a line is entered: only "Schließen", captioned "Abbruch".
void Zugangsfelder::freigeben() {
    if (!w_.Werkzeugband) return;
    bars::Tool* schließen = w_.Werkzeugband->tool(kZugangSchließen);
    // Read once, before the caption is first replaced; a later reading could pick up "Abbruch".
    if (schließen && schließenText_.isNull()) schließenText_ = schließen->caption;
    if (schließen) schließen->caption = Eingabe ? QStringLiteral("Abbruch") : schließenText_;
    if (!Eingabe) return;
    // Disables tools and enables none, so nothing is switched on here that was off for another
    // reason.
    for (bars::Tool& tool : w_.Werkzeugband->tools)
        if (tool.name != kZugangSchließen) tool.enabled = false;
}

void Zugangsfelder::knopf(int index) {
    // A change the input refuses is neither saved nor dropped by a new line.
    if (index == 0 && !EingabeÜbernehmen(&w_)) return;
    // The button's meaning follows the mode, not its caption.
    if (index == 0) Eingabe ? speichern() : neu();
    else Eingabe ? abbrechen() : löschen();
}

void Zugangsfelder::neu() {
    if (!RechtPrüfen(62)) return;
    // A change typed into the current row is saved first.
    if (!Eingabe && geändert() && !zeileSpeichern()) return;
    // In an empty list the activation has not set up the picker, so this is where it comes into
    // being.
    pickerEinrichten();
    leeren();
    schalten(true);
}

// Saves the new line and starts the next one.
void Zugangsfelder::speichern() {
    const Zugangseingabe e = eingabe();
    // False if all three inputs are untouched; the check is told so and can distinguish an empty
    // line from an incomplete one.
    const bool eingegeben = !ArtikelNr->text().trimmed().isEmpty() || !e.SerienNr.isEmpty() || !e.Veränderung.isNull();
    const Zugangsprüfung p = ZugangszeilePrüfen(e, eingegeben);
    if (!p.meldung.isEmpty()) {
        dialogs::message(p.meldung);
        fokus(p.fokus);
        return;
    }
    QByteArray neueZeile;
    try {
        // True adds a row. On failure the method returns with the inputs and the entry mode
        // unchanged, so the user can correct and try again.
        ZugangszeileSchreiben(w_.Data1, e, true);
        // After an added row the recordset does not stand on it; its bookmark is passed to the
        // reload below.
        neueZeile = w_.Data1.LastModified();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Artikelzugang.Neu"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Speichern der Daten!"), fehler));
        return;
    }
    w_.ListeAktualisieren(neueZeile);
    leeren();
    // Stays in entry mode, locks the list again after the reload and puts the focus on the article
    // number.
    schalten(true);
}

// Drops the line being entered; the inputs show the current row again.
void Zugangsfelder::abbrechen() {
    // Must come before `zeigen`, which returns at once while an entry is running.
    Eingabe = false;
    zeigen();
    schalten(false);
    // The entry had replaced this caption, so the current row's text is put back.
    w_.SSDBData1->setCaption(w_.hatDatensätze() ? w_.Data1.value(w_.z.Videofeld).toString() : QString());
    ArtikelCommand[1]->setEnabled(w_.hatDatensätze() && !LöschSperreAktiv);
}

void Zugangsfelder::löschen() {
    if (!RechtPrüfen(59) || !w_.hatDatensätze()) return;
    // The question is asked only if the option for it is on; otherwise the marked rows are deleted
    // straight away.
    if (LöschAbfrageAktiv && !dialogs::askYesNo(QStringLiteral("Möchten Sie die markierte(n) Zugangszeile(n) löschen?"),
                                                true, w_.windowTitle())) {
        gridFokus();
        return;
    }
    w_.MarkierteZeilenLöschen();
    gridFokus();
}

// True means the tool has been dealt with here. "Schließen" outside an entry gives false and is
// left to the window.
bool Zugangsfelder::werkzeug(const QString& name) {
    if (name == kZugangSchließen && Eingabe) abbrechen();
    else if (name == u"Verbuchen") verbuchen();
    else if (name == u"Bestellung") bestellung();
    else if (name == u"Löschen") verbuchteLöschen();
    else return false;
    return true;
}

void Zugangsfelder::verbuchen() {
    if (!RechtPrüfen(60)) return;
    if (dialogs::askYesNo(ZugangVerbuchenFrage, true, w_.windowTitle())) {
        // Remains empty if the receipts could not be read, and then no result message follows the
        // error message.
        std::optional<ZugangsVerbuchung> v;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Fensterfortschritt fortschritt;
            try {
                v = ArtikelzugängeVerbuchen(fortschritt);
            } catch (const jet::JetError& fehler) {
                jet::logError(QStringLiteral("Artikelzugang.Verbuchen"), fehler);
                dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Daten!"), fehler));
            }
            QApplication::restoreOverrideCursor();
        }
        if (v) dialogs::message(ZugangsVerbuchungMeldung(*v), dialogs::Icon::Information);
        // Runs after a failure too, so the list shows what the database really holds.
        w_.ListeAktualisieren();
    }
    gridFokus();
}

// Lets the user choose an open purchase order and creates receipts from it. The list is reloaded
// even when the choice is cancelled.
void Zugangsfelder::bestellung() {
    if (!RechtPrüfen(61)) return;
    jet::Recordset offen;
    try {
        offen = OffeneBestellungenÖffnen();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Artikelzugang.Bestellung"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Daten!"), fehler));
        return;
    }
    if (offen.Eof()) {
        dialogs::message(KeineBestellungenMeldung);
    } else {
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = offen;
        anfrage.Suchfeld = QStringLiteral("Nummer");
        anfrage.SQLText = BestellzugangSQL();
        anfrage.ft = w_.C1Elastic1->font();
        anfrage.AufrufSuchVorgabe = BestellzugangBedingung();
        anfrage.Videofeld = QStringLiteral("IdentNr");
        anfrage.StammArt = 3;
        anfrage.SonderTitel = QStringLiteral("Bestellzugang");
        // No value means that nothing was chosen.
        if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
            qint64 nummer = 0;
            try {
                // The dialog returns a bookmark; moving the recordset there makes the order's
                // number readable.
                offen.setBookmark(*zeichen);
                nummer = offen.value(QStringLiteral("Nummer")).toLongLong();
            } catch (const jet::JetError& fehler) {
                jet::logError(QStringLiteral("Artikelzugang.Bestellung"), fehler);
                dialogs::message(jet::errorMessage(QStringLiteral("Fehler bei der Bestell-Einfügung!"), fehler));
                return;
            }
            // The order list is closed before the receipts are created, since the number is all
            // that is needed from it.
            offen.Close();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const Bestellzugang b = ZugangAusBestellung(nummer);
            QApplication::restoreOverrideCursor();
            // The message comes with the result in either case; a failure is shown without the
            // information icon.
            dialogs::message(b.meldung, b.fehlgeschlagen ? dialogs::Icon::None : dialogs::Icon::Information);
        }
    }
    w_.ListeAktualisieren();
    gridFokus();
}

// Deletes the posted receipts of the whole table, whichever rows are marked in the list.
void Zugangsfelder::verbuchteLöschen() {
    if (!RechtPrüfen(58)) return;
    if (dialogs::askYesNo(VerbuchteLöschenFrage, true, w_.windowTitle())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        w_.Hilfe(QStringLiteral("Verbuchte Artikelzugänge werden gelöscht..."));
        try {
            VerbuchteZugängeLöschen();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Artikelzugang.Löschen"), fehler);
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Löschen der Daten!"), fehler));
        }
        QApplication::restoreOverrideCursor();
        w_.ListeAktualisieren();
    }
    gridFokus();
}

} // namespace

// The hooks hold no window of their own: each gets the window as its argument and looks up the
// inputs there, so one registration serves any number of windows.
void ArtikelzugangslisteEinrichten() {
    static bool eingerichtet = false;
    // A second call changes nothing.
    if (eingerichtet) return;
    eingerichtet = true;
    // Starts from the hooks already set for this kind, so those not assigned below are kept.
    ListenartHaken h = ListenartHakenVon(500);
    // No pointer is kept, because the new object belongs to the window.
    h.PanelEinrichten = [](StammTabellen& w) { (new Zugangsfelder(w))->einrichten(); };
    h.Aktivierung = [](StammTabellen& w) {
        // An empty list does without the picker until "Neu/F9" is used.
        if (w.hatDatensätze()) Zugangsfelder::von(w)->pickerEinrichten();
    };
    h.Data1_Reposition = [](StammTabellen& w) { Zugangsfelder::von(w)->zeigen(); };
    h.Data1_Validate = [](StammTabellen& w, int& aktion, bool& speichern) {
        // The window is told not to save the row itself; `zeileSpeichern` writes it from the
        // inputs.
        speichern = false;
        Zugangsfelder::von(w)->validieren(aktion);
    };
    h.Freigabe = [](StammTabellen& w, bool, bool) {
        // Unlike the other hooks this one allows for inputs that do not exist yet.
        if (Zugangsfelder* f = Zugangsfelder::von(w)) f->freigeben();
    };
    h.Werkzeug = [](StammTabellen& w, const QString& name) { return Zugangsfelder::von(w)->werkzeug(name); };
    h.Taste = [](StammTabellen& w, int taste, Qt::KeyboardModifiers) {
        if (taste != Qt::Key_F9) return false;
        // Goes through the button, so F9 saves during an entry and does nothing while the button
        // is disabled. The key counts as used in both cases.
        if (QPushButton* k = Zugangsfelder::von(w)->ArtikelCommand[0]; k->isEnabled()) k->click();
        return true;
    };
    h.ZeileBearbeiten = [](StammTabellen& w) {
        Zugangsfelder* f = Zugangsfelder::von(w);
        // Locked inputs, as with a posted row, are reported as not editable.
        if (!f->ArtikelNr->isEnabled()) return false;
        f->ArtikelNr->setFocus();
        return true;
    };
    h.ZeileLöschen = [](StammTabellen& w) {
        Zugangsfelder* f = Zugangsfelder::von(w);
        // During an entry this button means "Abbruch", so deleting a row must not click it.
        if (!f->Eingabe && f->ArtikelCommand[1]->isEnabled()) f->ArtikelCommand[1]->click();
        return true;
    };
    ListenartHakenSetzen(500, h);
}

} // namespace zarfin
