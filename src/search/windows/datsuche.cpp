/*
 * Lets the user phrase a search on one of three tab pages: text in a field, Von/Bis ranges in a
 * grid, or a condition written directly, with saved queries to load. SuchInit must run before the
 * dialog is shown, as it fills the lists, the grid array and the page of the previous search.
 * Suchen turns the current page into a SuchZustand and copies it to the members that hold the
 * result. There suchArt_ is the page number 0 to 2, -1 for no search, or -2 after a cancel.
 */
#include "search/windows/datsuche.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "search/Suchbedingung.h"
#include "ui/windows/Statushilfen.h"
#include "ui_datsuche.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace zarfin {

namespace {

// The caption shows; the condition takes the field's entry "Tabelle.Feld".
enum Spalte { FeldnameSpalte = 0, VonSpalte = 1, BisSpalte = 2, TypSpalte = 3, EintragSpalte = 4 };

// The list shows the caption while the entry travels as user data, so code must read it through
// eintragVon and not through text().
QListWidgetItem* feldEintrag(const SuchFeld& feld) {
    auto* item = new QListWidgetItem(feld.Beschriftung);
    item->setData(Qt::UserRole, feld.Eintrag);
    item->setToolTip(feld.Eintrag);
    return item;
}

// A null item, as currentItem() gives for a list without selection, yields an empty string.
QString eintragVon(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toString() : QString(); }

// Grid column widths are set in twips: 1440 to the inch at 96 pixels to the inch makes 15 for a
// pixel.
constexpr int kTwipsJePixel = 15;

} // namespace

datsuche::datsuche(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::datsuche>()) {
    ui->setupUi(this);
    // CustomizeWindowHint drops the default title bar buttons and no close button is added back,
    // so the dialog is left by its buttons or keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    commask = {ui->commask_0, ui->commask_1, ui->commask_2, ui->commask_3, ui->commask_4, ui->commask_5, ui->commask_6};
    // The position in commask is the index commask_Click switches on, so the order of this list
    // must match its cases.
    for (int i = 0; i < commask.size(); ++i) {
        commask[i]->setAutoDefault(false);
        connect(commask[i], &QPushButton::clicked, this, [this, i] { commask_Click(i); });
    }
    ui->Text1->setAccessibleName(QStringLiteral("Suchtext"));
    // Stays hidden until SuchenErsetzenAnzeigen(true) is called.
    ui->commask_6->hide();
    ui->commask_3->setEnabled(false);
    ui->commask_4->setEnabled(false);
    ui->commask_5->setEnabled(false);
    ui->C1Label1->setText(QStringLiteral("Der Such-Text wird in Form einer Volltextsuche in eine Suchanfrage umgesetzt.\n\n"
                                         "Die Groß-/Kleinschreibung ist hierbei ohne Bedeutung. Der Such-Text kann zudem an jeder "
                                         "beliebigen Stelle im Suchfeld enthalten sein.\n\n"
                                         "Die Option 'Volltextsuche auf alle Felder' sucht den Suchtext im gesamten Datensatz und "
                                         "nicht nur im gewählten Einzelfeld."));
    ui->Relation->addItems({"=", ">=", ">", "<", "<=", "<>", "Like"});
    ui->Verknüpfung->addItems({QStringLiteral("Und"), QStringLiteral("Oder"), QStringLiteral("Nicht")});
    const QString handBild = GrafikOrdner + QStringLiteral("Hand.ico");
    if (QFileInfo::exists(handBild)) ui->VSIndexTab1->tabBar()->setCursor(QCursor(QPixmap(handBild)));

    connect(ui->TDBText1, &QLineEdit::textChanged, this, [this](const QString& text) { ui->commask_3->setEnabled(!text.isEmpty()); });
    // Typing, loading a saved query and clearing the text all pass through this signal, so the
    // save button follows the text without further calls.
    connect(ui->Text2, &QPlainTextEdit::textChanged, this, &datsuche::SuchanfrageKnöpfe);
    // activated fires only on a choice by the user, so the setCurrentIndex calls in this class do
    // not overwrite Text2.
    connect(ui->Suchanfrage, &QComboBox::activated, this, &datsuche::SuchanfrageGewählt);
    connect(ui->TDBGrid1, &grid::TDBGrid::AfterColUpdate, this, &datsuche::VonBisDatumFormen);
    // Left and Right open a filled cell for editing instead of moving on. In an empty cell, or
    // while one is already being edited, the key keeps its normal effect.
    connect(ui->TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) {
        if ((taste != Qt::Key_Left && taste != Qt::Key_Right) || ui->TDBGrid1->editActive()) return;
        if (ui->TDBGrid1->columnText(ui->TDBGrid1->currentColumn()).isEmpty()) return;
        ui->TDBGrid1->setEditActive(true);
        *verbraucht = true;
    });

    StatushilfenAnmelden(this, {{ui->List1, QStringLiteral("Datenfeld für eine Einzelfeldsuche auswählen")},
                                {ui->Text1, QStringLiteral("Suchangabe für das Suchfeld")},
                                {ui->TDBGrid1->view(), QStringLiteral("Suchangaben in Von/Bis-Form eingeben")},
                                {ui->VSIndexTab1->tabBar(), QStringLiteral("Suchart einstellen")},
                                {ui->Text2, QStringLiteral("Suchabfrage als SQL-Befehl direkt bearbeiten")},
                                {ui->Check1, QStringLiteral("Volltextsuchform ein/ausschalten")},
                                {ui->commask_0, QStringLiteral("Ohne Änderung zurück")},
                                {ui->commask_1, QStringLiteral("Suche durchführen")},
                                {ui->commask_2, QStringLiteral("Suche ausschalten")}});
    // These widgets show their own tooltip as status text, so the wording is kept in one place.
    for (QWidget* mitTipp : std::initializer_list<QWidget*>{ui->List2, ui->Relation, ui->Verknüpfung, ui->TDBText1, ui->Suchanfrage,
                                                            ui->commask_3, ui->commask_4, ui->commask_5})
        StatushilfenAnmelden(this, {{mitTipp, mitTipp->toolTip()}});
    // Filtering at the application shows this dialog the keys of all its child widgets, but also
    // the events of other windows, which eventFilter has to sort out.
    qApp->installEventFilter(this);
}

// The filter reads ui, so it must be gone before the members are destroyed.
datsuche::~datsuche() { qApp->removeEventFilter(this); }

// Call it once for each dialog, before showing it: the field lists are appended to, not cleared.
// The same index k addresses one field in List1, List2 and VonBisDaten, and KriteriumHinzufügen
// relies on that, so the lists must not be sorted or filtered on their own.
void datsuche::SuchInit(bool SuchVolltext, std::int16_t SuchArt, std::int16_t Suchunterart, const QVariant& Suchwert,
                        const QString& SuchFldTitel, const QFont& mfnt, const jet::Recordset& SuchRecset) {
    setFont(mfnt);
    // A negative kind, such as the -1 left by a search switched off, opens the first page.
    suchArt_ = std::max<std::int16_t>(SuchArt, 0);
    suchunterart_ = Suchunterart;
    suchwert_ = Suchwert;
    suchFldTitel_ = SuchFldTitel;

    const QList<SuchFeld> felder = SuchFelder(SuchRecset);
    // Only a previous range search has a value that can be split into Von/Bis pairs; for the other
    // kinds the list stays empty and so do the cells.
    const QList<QPair<QString, QString>> werte =
        suchArt_ == 1 ? VonBisWerte(Suchwert.toString(), int(felder.size())) : QList<QPair<QString, QString>>();
    // One row for each field and five columns, as in Spalte: three fields give rows 0 to 2.
    VonBisDaten = grid::DatenArray(0, felder.size() - 1, 0, 4);
    for (int k = 0; k < felder.size(); ++k) {
        ui->List1->addItem(feldEintrag(felder[k]));
        ui->List2->addItem(feldEintrag(felder[k]));
        VonBisDaten.setValue(k, FeldnameSpalte, felder[k].Beschriftung);
        VonBisDaten.setValue(k, TypSpalte, felder[k].Typ);
        VonBisDaten.setValue(k, EintragSpalte, felder[k].Eintrag);
        if (k < werte.size()) {
            VonBisDaten.setValue(k, VonSpalte, werte[k].first);
            VonBisDaten.setValue(k, BisSpalte, werte[k].second);
        }
    }
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4"});
    const QStringList titel = {QStringLiteral("Feldname"), QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("FeldType")};
    for (int c = 0; c < 4; ++c) spalten.columns[c].caption = titel[c];
    spalten.columns[FeldnameSpalte].locked = true;
    // Type and entry stay in the array as hidden columns, so that Suchen can build each range from
    // its row alone.
    spalten.columns[TypSpalte].visible = false;
    spalten.columns[EintragSpalte].visible = false;
    spalten.alternatingRows = !OhneZebramuster;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    ui->TDBGrid1->setColumnSet(spalten);
    // The grid works on the member itself, which is why Suchen can read the typed values from
    // VonBisDaten once the row is written.
    ui->TDBGrid1->setArray(&VonBisDaten);

    // The source table of the first field is the key for saved queries. If it can't be read, the
    // error is only logged and the dialog still opens. This must come before SuchanfragenFüllen,
    // which uses the name.
    try {
        if (SuchRecset.Fields().Count() > 0) tabellenName_ = SuchRecset.Fields()[0].SourceTable();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("datsuche.SuchInit"), fehler);
    }

    // The setting's name starts with suchFldTitel_, so each such title remembers its own last
    // field. A remembered entry that is no longer in the list falls through to the first row.
    const QString letztesFeld = EinstellungLesen(suchFldTitel_ + QStringLiteral("Suchfeld"));
    if (!letztesFeld.isEmpty()) {
        for (int i = 0; i < ui->List1->count(); ++i)
            if (eintragVon(ui->List1->item(i)) == letztesFeld) ui->List1->setCurrentRow(i);
    }
    if (!ui->List1->currentItem() && ui->List1->count() > 0) ui->List1->setCurrentRow(0);
    if (ui->List2->count() > 0) ui->List2->setCurrentRow(0);

    SuchanfragenFüllen();
    if (suchArt_ == 0) {
        ui->Text1->setText(Suchwert.toString());
        ui->Check1->setChecked(SuchVolltext);
    } else if (suchArt_ == 2) {
        ui->Text2->setPlainText(Suchwert.toString());
    }
    // Kinds above 2 also land on the last page.
    ui->VSIndexTab1->setCurrentIndex(std::min<int>(suchArt_, 2));
    FensterPosition(this, false, false, 70);
}

// False changes nothing; it does not hide a button shown before.
void datsuche::SuchenErsetzenAnzeigen(bool mEin) {
    if (mEin) ui->commask_6->show();
}

// Widths are set here because the grid's size comes from the layout. A grid 600 pixels wide counts
// 9000 twips: 4500 for the name, 1800 for Von and 90 for Bis, which extendRightColumn then
// stretches over the remainder.
void datsuche::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // Feldname half, Von a fifth; Bis takes the rest.
    const int breite = ui->TDBGrid1->width() * kTwipsJePixel;
    ui->TDBGrid1->changeColumns([breite](grid::ColumnSet& s) {
        s.columns[FeldnameSpalte].width = breite / 2;
        s.columns[VonSpalte].width = breite / 5;
        s.columns[BisSpalte].width = breite / 100;
    });
    // The user types what to search for: the input of the page shown, not the field list.
    switch (ui->VSIndexTab1->currentIndex()) {
    case 0:
        ui->Text1->setFocus();
        ui->Text1->selectAll();
        break;
    case 1: ui->TDBGrid1->view()->setFocus(); break;
    default: ui->Text2->setFocus(); break;
    }
}

// accept() and the cancel path both end in done(), so the window position is handled here for
// every button that closes the dialog.
void datsuche::done(int ergebnis) {
    FensterPosition(this, true, false, 0);
    QDialog::done(ergebnis);
}

// Esc takes the same way as the cancel button, so suchArt_ becomes -2 here too. commask_Click
// calls done() directly, as calling reject() from there would recurse without end.
void datsuche::reject() { commask_Click(0); }

// Runs for every event of the application, so the first two tests let pass whatever does not
// belong to this dialog while it is active.
bool datsuche::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (!isVisible() || !isActiveWindow()) return false;
    auto* widget = qobject_cast<QWidget*>(objekt);
    if (!widget || widget->window() != this) return false;
    // The search text is all a field search needs: Return there searches.
    if (widget == ui->Text1 && IstEnter(ereignis)) {
        commask_Click(1);
        return true;
    }
    // While a cell is being edited, Enter is left to the grid so that it can finish the input.
    if (!ui->TDBGrid1->editActive() && EnterAlsTab(widget, ereignis, EnterAufKnopf::Weiter)) return true;
    // F9 searches on release, and the releases that auto-repeat produces while the key is held are
    // skipped, so one press gives one search.
    if (ereignis->type() == QEvent::KeyRelease) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_F9 && !taste->isAutoRepeat()) {
            commask_Click(1);
            return true;
        }
    }
    return false;
}

// Cancel leaves the search value and statement as they were, while index 2 empties both and
// accepts, so the caller can tell "no change" from "search off" by -2 and -1.
void datsuche::commask_Click(int index) {
    switch (index) {
    case 0:
        suchArt_ = -2;
        done(QDialog::Rejected);
        break;
    case 1: Suchen(false); break;
    case 2:
        suchArt_ = -1;
        suchwert_ = QString();
        suchsql_.clear();
        accept();
        break;
    case 3: KriteriumHinzufügen(); break;
    case 4: SuchanfrageLöschen(); break;
    case 5: SuchanfrageSpeichern(); break;
    case 6: Suchen(true); break;
    default: break;
    }
}

// Each page has its own way to a SuchZustand. Invalid input returns early with the dialog still
// open and the members untouched; only when a page has delivered its result are they set together
// and the dialog accepted.
void datsuche::Suchen(bool suchenErsetzen) {
    const int seite = ui->VSIndexTab1->currentIndex();
    SuchZustand ergebnis;
    if (seite == 0) {
        QStringList einträge;
        for (int i = 0; i < ui->List1->count(); ++i) einträge << eintragVon(ui->List1->item(i));
        const QString gewählt = eintragVon(ui->List1->currentItem());
        ergebnis = VolltextSuche(ui->Text1->text(), einträge, gewählt, ui->Check1->isChecked());
        // The field is remembered only when a field search really results.
        if (ergebnis.SuchArt == 0) EinstellungSchreiben(suchFldTitel_ + QStringLiteral("Suchfeld"), gewählt);
    } else if (seite == 1) {
        // Writes the row in edit to the array first; otherwise the value typed last would be
        // missing from the search. If the grid does not complete this, the search stops.
        if (ui->TDBGrid1->update() != grid::Outcome::Done) return;
        QList<VonBisZeile> zeilen;
        for (qint64 k = VonBisDaten.LowerBound(1); k <= VonBisDaten.UpperBound(1); ++k)
            zeilen.append({VonBisDaten.Value(k, EintragSpalte).toString(), VonBisDaten.Value(k, TypSpalte).toInt(),
                           VonBisDaten.Value(k, VonSpalte).toString(), VonBisDaten.Value(k, BisSpalte).toString(),
                           VonBisDaten.Value(k, FeldnameSpalte).toString()});
        const VonBisErgebnis bereich = VonBisSuche(zeilen);
        if (!bereich.fehler.isEmpty()) {
            dialogs::message(bereich.fehler, dialogs::Icon::Warning);
            // bereich.zeile counts from 0 within the list passed in, so the array's lower bound is
            // added to reach the grid row.
            ui->TDBGrid1->setCurrentRow(VonBisDaten.LowerBound(1) + bereich.zeile);
            ui->TDBGrid1->setCurrentColumn(bereich.von ? VonSpalte : BisSpalte);
            ui->TDBGrid1->view()->setFocus();
            return;
        }
        ergebnis = bereich.zustand;
    } else {
        const QString sql = ui->Text2->toPlainText();
        if (const std::optional<QString> fehler = BenutzerBedingungPrüfen(sql)) {
            dialogs::message(*fehler);
            ui->Text2->setFocus();
            return;
        }
        ergebnis = SqlSuche(sql);
    }
    // The page, not the kind in the result, becomes the kind reported: a condition from the third
    // page gives 2. A negative result, meaning no search, gives -1 whatever the page.
    suchArt_ = ergebnis.SuchArt < 0 ? std::int16_t(-1) : std::int16_t(seite);
    suchunterart_ = ergebnis.Suchunterart;
    // When no search results, the earlier value is kept, except on the range page, where the value
    // is taken over in each case.
    if (ergebnis.SuchArt >= 0 || seite == 1) suchwert_ = ergebnis.Suchwert;
    suchsql_ = ergebnis.suchsql;
    volltextForm_ = ergebnis.SuchVolltextForm;
    suchenErsetzen_ = suchenErsetzen;
    accept();
}

// Appends one comparison to the text of the condition page. Nothing happens without a field or a
// term; a term that SuchwertAblehnung refuses is reported and selected for retyping, and the text
// stays as it is.
void datsuche::KriteriumHinzufügen() {
    const int zeile = ui->List2->currentRow();
    if (zeile < 0 || ui->TDBText1->text().isEmpty()) return;
    // The List2 row serves directly as array row, since SuchInit filled both in the same order.
    const int typ = VonBisDaten.Value(zeile, TypSpalte).toInt();
    const QString term = ui->TDBText1->text();
    if (const std::optional<QString> ablehnung = SuchwertAblehnung(ui->List2->item(zeile)->text(), typ, term)) {
        dialogs::message(*ablehnung, dialogs::Icon::Warning);
        ui->TDBText1->setFocus();
        ui->TDBText1->selectAll();
        return;
    }
    if (const std::optional<QString> kriterium =
            SqlKriterium(eintragVon(ui->List2->item(zeile)), typ, ui->Relation->currentText(), term))
        ui->Text2->setPlainText(SqlKriteriumAnfügen(ui->Text2->toPlainText(), *kriterium, ui->Verknüpfung->currentText()));
}

// Rewrites a date typed into Von or Bis in the short form as soon as the cell is left. Input that
// DatumAusEingabe can't read stays as typed, for VonBisSuche to judge.
void datsuche::VonBisDatumFormen(int spalte) {
    // The cell just typed stands in the row in edit, which the array gets only when the row is written.
    grid::TDBGrid* g = ui->TDBGrid1;
    if (g->columnValue(TypSpalte).toInt() != jet::dbDate || (spalte != VonSpalte && spalte != BisSpalte)) return;
    if (const auto datum = DatumAusEingabe(g->columnValue(spalte).toString())) g->setColumnValue(spalte, KurzesDatum(*datum));
}

// Entry 0 of the box is the "none chosen" line, so box entry n belongs to SuchanfragenDaten[n -
// 1]. The methods below depend on this offset, and both lists must change together.
void datsuche::SuchanfragenFüllen() {
    ui->Suchanfrage->clear();
    ui->Suchanfrage->addItem(QStringLiteral("Keine Suchanfrage gewählt"));
    SuchanfragenDaten = SuchanfragenLesen(tabellenName_);
    for (const Suchanfrage& anfrage : SuchanfragenDaten) ui->Suchanfrage->addItem(anfrage.Suchname);
    ui->Suchanfrage->setCurrentIndex(0);
    SuchanfrageKnöpfe();
}

// With two saved queries, entry 2 loads SuchanfragenDaten[1]. Entry 0 leaves the text alone, so a
// loaded query can serve as the start of a new one.
void datsuche::SuchanfrageGewählt(int eintrag) {
    if (eintrag > 0 && eintrag <= SuchanfragenDaten.size()) ui->Text2->setPlainText(SuchanfragenDaten[eintrag - 1].SQLBefehl);
    SuchanfrageKnöpfe();
}

// Deleting needs a chosen query. Saving needs entry 0 and some text, so a loaded query can't be
// saved again while it is still selected.
void datsuche::SuchanfrageKnöpfe() {
    const int eintrag = ui->Suchanfrage->currentIndex();
    ui->commask_4->setEnabled(eintrag > 0);
    ui->commask_5->setEnabled(eintrag == 0 && !ui->Text2->toPlainText().isEmpty());
}

void datsuche::SuchanfrageLöschen() {
    const int eintrag = ui->Suchanfrage->currentIndex();
    // The namespace is needed because the method of the same name hides the free function. Box and
    // list are changed only after that function reports success, so a failed deletion leaves the
    // choice in place.
    if (eintrag > 0 && zarfin::SuchanfrageLöschen(SuchanfragenDaten[eintrag - 1].Nummer)) {
        SuchanfragenDaten.removeAt(eintrag - 1);
        ui->Suchanfrage->removeItem(eintrag);
        ui->Suchanfrage->setCurrentIndex(0);
        ui->Text2->clear();
    }
    SuchanfrageKnöpfe();
    ui->commask_1->setFocus();
}

// Cancelling the name prompt and leaving it empty both end without saving.
void datsuche::SuchanfrageSpeichern() {
    const std::optional<QString> name =
        dialogs::input(QStringLiteral("Bitte geben Sie einen Suchnamen für die neue Suchanfrage ein:"),
                       QStringLiteral("Neue Suchanfrage speichern"));
    if (!name || name->isEmpty()) return;
    try {
        // If saving throws a JetError, neither append nor addItem runs, so list and box stay in
        // step. Both add at the end, which keeps the offset of one between them.
        SuchanfragenDaten.append(zarfin::SuchanfrageSpeichern(tabellenName_, *name, ui->Text2->toPlainText()));
        ui->Suchanfrage->addItem(*name);
    } catch (const jet::JetError& fehler) {
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Speichern der Suchanfrage!"), fehler));
        return;
    }
    ui->commask_1->setFocus();
}

} // namespace zarfin
