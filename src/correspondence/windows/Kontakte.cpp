/*
 * Shows contact rows of one recordset in a grid and edits the current row in the inputs below,
 * with a calendar that mirrors its two dates. SuchKdNr or SuchDatum stores the filter and calls
 * laden, which opens the recordset and ends in zeigen. Moving in the grid runs Sichern for the row
 * being left, then positionieren, which ends in zeigen too. Grid and inputs share daten_, so
 * gezeigt_ keeps the bookmark of the row the inputs belong to. The flag zeigt_ mutes change
 * handlers while code fills or moves widgets; abgleich_ says whether dates and calendar follow
 * each other.
 */
#include "correspondence/windows/Kontakte.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterHilfen.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Grafikpopups.h"
#include "correspondence/Kontaktjournal.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/MarkedCalendar.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/GespeicherteVorschau.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kKontakteHilfe = 1750;
// Indexed like MskDate: zeigen reads entry i into MskDate[i] and Sichern writes it back, so both
// arrays must keep the same order.
const char* const kKontaktDaten[] = {"Datum", "Wiedervorlage"};

QString kontaktText(const jet::Recordset& rs, const char* feld) { return rs.value(QString::fromUtf8(feld)).toString(); }

// A Null or unreadable value converts to an invalid QDate; turning that into nullopt lets zeigen
// empty the date input and skip the calendar mark.
std::optional<QDate> kontaktDatum(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

Kontakte::Kontakte(QWidget* parent) : QDialog(parent) {
    setObjectName("Kontakte");
    setWindowTitle(QStringLiteral("Kontakte"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Kontakte", "32.ico")));

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->view()->setAccessibleName(QStringLiteral("Kontakte"));
    KundenAnzeige = new QLabel(this);
    KundenAnzeige->setObjectName("KundenAnzeige");
    KundenAnzeige->setFrameShape(QFrame::StyledPanel);
    KundenAnzeige->setFrameShadow(QFrame::Sunken);
    TDBCalendar1 = new input::MarkedCalendar(this);
    TDBCalendar1->setObjectName("TDBCalendar1");
    TDBCalendar1->setAccessibleName(QStringLiteral("Kalender"));

    auto* raster = new QGridLayout;
    // Each logical row takes two layout rows, label above field: zeile 1 puts the label in row 2
    // and the field in row 3. The buddy makes the label's mnemonic jump to the field, and the
    // accessible name drops the ampersand, so "Kate&gorie" is announced as "Kategorie".
    auto beschriftet = [&](QWidget* feld, const QString& text, int zeile, int spalte) {
        auto* label = new QLabel(text, this);
        label->setBuddy(feld);
        feld->setAccessibleName(QString(text).remove(u'&'));
        raster->addWidget(label, zeile * 2, spalte);
        raster->addWidget(feld, zeile * 2 + 1, spalte);
    };
    const char* datumTexte[] = {"Kontakt&datum", "&WV-Datum"};
    for (int i = 0; i < 2; ++i) {
        MskDate[i] = new input::TDBDate(this);
        MskDate[i]->setObjectName(QStringLiteral("MskDate_%1").arg(i));
        beschriftet(MskDate[i], QString::fromUtf8(datumTexte[i]), 0, i);
    }
    MskInp0 = new input::TDBText(this);
    MskInp0->setObjectName("MskInp_0");
    beschriftet(MskInp0, QStringLiteral("&Kurzhinweis"), 0, 2);
    const char* auswahlTexte[] = {"&Verfasser", "Kate&gorie"};
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setEditable(true);
        // A name typed by hand is accepted as plain text, but pressing Enter does not add it to
        // the list.
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        beschriftet(Combo1[i], QString::fromUtf8(auswahlTexte[i]), 1, i);
    }
    raster->setColumnStretch(2, 2);
    MskInp1 = new QPlainTextEdit(this);
    MskInp1->setObjectName("MskInp_1");
    MskInp1->setAccessibleName(QStringLiteral("Text"));
    // Tab moves on to the next widget instead of putting a tab character into the text.
    MskInp1->setTabChangesFocus(true);

    const char* knopfTexte[] = {"Kontaktkarte drucken", "Briefkontakt anzeigen", "Schließen", "Neuer Kontakt"};
    auto* knöpfe = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knopfTexte[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // In a dialog, push buttons are auto-default otherwise, and Enter in an input would press
        // one of them.
        Command1[i]->setAutoDefault(false);
    }
    // The layout order differs from the index order: "Schließen" has index 2 but stands last.
    for (int i : {0, 1, 3, 2}) knöpfe->addWidget(Command1[i]);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(TDBGrid1, 3);
    spalte->addWidget(KundenAnzeige);
    spalte->addWidget(TDBCalendar1, 2);
    spalte->addLayout(raster);
    spalte->addWidget(MskInp1, 1);
    spalte->addLayout(knöpfe);

    connect(Command1[0], &QPushButton::clicked, this, &Kontakte::drucken);
    connect(Command1[1], &QPushButton::clicked, this, &Kontakte::vorschau);
    // Goes through the overridden done, which takes over pending input and saves before the window
    // closes.
    connect(Command1[2], &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Command1[3], &QPushButton::clicked, this, &Kontakte::neuerKontakt);
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, [this] {
        if (zeigt_) return;
        // The grid moves the shared recordset itself; the row shown is written first.
        const QByteArray ziel = TDBGrid1->bookmark();
        // The same bookmark means that just the column changed, so nothing has to be saved or
        // reloaded.
        if (ziel.isEmpty() || ziel == gezeigt_) return;
        // A date the input refuses keeps the contact it belongs to.
        if (!EingabeÜbernehmen(this)) {
            // Putting the grid back on the old row reports a row change again; the flag makes this
            // handler ignore that report.
            zeigt_ = true;
            TDBGrid1->setBookmark(gezeigt_);
            zeigt_ = false;
            return;
        }
        // Sichern moves the shared recordset back to gezeigt_ in order to write, which is why the
        // target bookmark was read beforehand and is set again by positionieren.
        Sichern();
        positionieren(ziel);
    });
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) {
        const Qt::KeyboardModifiers mit = TDBGrid1->keyModifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // Delete by itself stays with the grid, where it can edit a cell; with Ctrl, Shift or Alt
        // it removes the whole contact.
        if (taste != Qt::Key_Delete || mit == Qt::NoModifier) return;
        *verbraucht = true;
        löschen();
    });
    for (int i = 0; i < 2; ++i) {
        connect(MskDate[i], &input::TDBDate::valueChanged, this, [this, i] { datumGeändert(i); });
        MskDate[i]->installEventFilter(this);
    }
    QPalette rot = MskDate[1]->palette();
    rot.setColor(QPalette::Text, QColor(255, 0, 0));
    MskDate[1]->setPalette(rot);
    connect(TDBCalendar1, &input::MarkedCalendar::dateClicked, this, &Kontakte::kalenderGeklickt);
    connect(TDBCalendar1, &input::MarkedCalendar::valueChanged, this, [this] {
        // A click reports itself; a date chosen by keyboard acts as one.
        if (abgleich_ && QApplication::mouseButtons() == Qt::NoButton) kalenderGeklickt();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // Recomputed on each focus change in the application; when focus leaves for another
        // program, jetzt is null and the coupling is switched off.
        abgleich_ = jetzt && (jetzt == MskDate[0] || jetzt == MskDate[1] || TDBCalendar1->isAncestorOf(jetzt));
    });
    auto geändert = [this] {
        // The text box and the combo boxes also report changes made by code, so without this check
        // showing a contact would already mark it as edited. Date changes are not tracked here:
        // they carry their own dataChanged flag.
        if (!zeigt_) geändert_ = true;
    };
    connect(MskInp0, &QLineEdit::textEdited, this, geändert);
    connect(MskInp1, &QPlainTextEdit::textChanged, this, geändert);
    for (QComboBox* c : Combo1) connect(c, &QComboBox::currentTextChanged, this, geändert);
    // Installed on the application so that keys going to any child widget pass through
    // eventFilter; the destructor takes it off again.
    qApp->installEventFilter(this);
}

Kontakte::~Kontakte() { qApp->removeEventFilter(this); }

// Resets the day so that just one criterion is set. Whether kundenNr_ is empty later decides in
// laden which columns the grid gets.
void Kontakte::SuchKdNr(const QFont& schrift, const QString& kundenNr) {
    kundenNr_ = kundenNr;
    tag_ = {};
    schrift_ = schrift;
    laden();
}

void Kontakte::SuchDatum(const QFont& schrift, const QDate& tag) {
    kundenNr_.clear();
    tag_ = tag;
    schrift_ = schrift;
    laden();
}

// Prepares the inputs, opens the recordset and shows its current row. The window is positioned
// before the columns are built because their widths are derived from its width.
void Kontakte::laden() {
    setFont(schrift_);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(schrift_);
    for (input::TDBDate* d : MskDate) DatumsfeldEinrichten(d);
    TextfeldEinrichten(MskInp0, 50);
    KontakteAuswahlFüllen(*Combo1[0], QStringLiteral("Verfasser"));
    KontakteAuswahlFüllen(*Combo1[1], QStringLiteral("Kategorie"));
    FensterPosition(this, false, false, 80);
    try {
        daten_ = HauptDatenbank.OpenRecordset(KontakteSQL(kundenNr_, tag_), jet::dbOpenDynaset, jet::dbSeeChanges,
                                              SperrModus);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Kontakte.KontakteAbfragen"), fehler);
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
        // After a failed query the window still opens, but with a recordset that is not open; the
        // isOpen checks in the other methods cover this state, and zeigen disables the inputs.
        daten_ = {};
    }
    // The available width is 90 percent of the window width times 15: a window 1000 wide passes
    // 13500.
    grid::ColumnSet spalten = KontakteSpalten(kundenNr_.isEmpty(), int(width() * 0.9 * 15));
    spalten.alternatingRows = !OhneZebramuster;
    TDBGrid1->setColumnSet(spalten);
    if (daten_.isOpen()) TDBGrid1->setRecordset(daten_);
    geladen_ = true;
    zeigen();
}

// Moves the recordset to the bookmark and refreshes the inputs; an empty bookmark leaves the
// cursor where it is and just refreshes.
void Kontakte::positionieren(const QByteArray& bookmark) {
    if (!daten_.isOpen()) return;
    try {
        if (!bookmark.isEmpty()) daten_.setBookmark(bookmark);
    } catch (const jet::JetError& fehler) {
        // A contact another workstation deleted: the first one shows.
        jet::logError(QStringLiteral("Kontakte.positionieren"), fehler);
        // An empty recordset has no first row to move to; zeigen then blanks the inputs.
        if (daten_.RecordCount() > 0) daten_.MoveFirst();
    }
    zeigen();
}

// Fills the inputs, calendar and customer line from the recordset's current row without moving it.
// Whatever was typed before is overwritten, so callers that want to keep it run Sichern first.
void Kontakte::zeigen() {
    zeigt_ = true;
    // The open check comes first because the other tests need an open recordset. A cursor before
    // the first or after the last row counts as no contact, since no field could be read there.
    const bool zeilen = daten_.isOpen() && daten_.RecordCount() > 0 && !daten_.Eof() && !daten_.Bof();
    TDBCalendar1->clearValue();
    TDBCalendar1->clearMarks();
    vorschauInhalt_.clear();
    vorschauDateiname_.clear();
    KundenAnzeige->clear();
    // An empty bookmark stands for "no contact shown" and makes Sichern and löschen return early.
    gezeigt_ = zeilen ? daten_.Bookmark() : QByteArray();
    if (zeilen) {
        for (int i = 0; i < 2; ++i) {
            const std::optional<QDate> d = kontaktDatum(daten_.value(kKontaktDaten[i]));
            if (d) TDBCalendar1->mark(*d);
            MskDate[i]->setValue(d);
            // Setting the value by code is not an edit; with the flag left on, Sichern would write
            // a row nobody changed.
            MskDate[i]->setDataChanged(false);
        }
        vorschauInhalt_ = kontaktText(daten_, "VorschauLLDateiinhalt");
        vorschauDateiname_ = kontaktText(daten_, "VorschauLLDateiname");
        MskInp0->setText(kontaktText(daten_, "Kurzhinweis"));
        MskInp1->setPlainText(kontaktText(daten_, "Text"));
        Combo1[0]->setCurrentText(kontaktText(daten_, "Verfasser"));
        Combo1[1]->setCurrentText(kontaktText(daten_, "Kategorie"));
        const QString nr = kontaktText(daten_, "KundenNr");
        // A customer line that cannot be read is logged without a message; the label stays empty
        // and the contact can still be edited.
        try {
            KundenAnzeige->setText(KundenZeileLesen(nr));
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Kontakte.Kundenzeile"), fehler);
        }
    } else {
        for (input::TDBDate* d : MskDate) d->setValue(std::nullopt);
        MskInp0->clear();
        MskInp1->clear();
        for (QComboBox* c : Combo1) c->setCurrentText(QString());
    }
    // The preview needs both the stored content and its file name; with either one missing the
    // button stays disabled.
    Command1[1]->setEnabled(!vorschauInhalt_.isEmpty() && !vorschauDateiname_.isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{TDBCalendar1, Command1[0], MskDate[0], MskDate[1], MskInp0,
                                                      MskInp1, Combo1[0], Combo1[1]})
        w->setEnabled(zeilen);
    geändert_ = false;
    zeigt_ = false;
}

// Writes the inputs to the contact in gezeigt_. Returns true as well when there is nothing to
// write, and false when an input refuses its text or the database raises an error.
bool Kontakte::Sichern() {
    if (!EingabeÜbernehmen(this)) return false;
    const bool datumGeändert = MskDate[0]->dataChanged() || MskDate[1]->dataChanged();
    if (!daten_.isOpen() || gezeigt_.isEmpty() || (!geändert_ && !datumGeändert)) return true;
    try {
        // The grid may have moved the shared recordset already; without going back first, the
        // inputs would be written into a different contact.
        daten_.setBookmark(gezeigt_);
        daten_.Edit();
        for (int i = 0; i < 2; ++i) {
            // An emptied date is stored as Null, never as a zero date.
            const std::optional<QDate> d = MskDate[i]->value();
            daten_.setValue(kKontaktDaten[i], d ? QVariant(QDateTime(*d, QTime(0, 0))) : QVariant());
            MskDate[i]->setDataChanged(false);
        }
        daten_.setValue("Kurzhinweis", MskInp0->text());
        daten_.setValue("Text", MskInp1->toPlainText());
        // The combo boxes accept text of any length, so it is cut here: of 60 typed characters the
        // first 50 are stored.
        daten_.setValue("Verfasser", Combo1[0]->currentText().left(50));
        daten_.setValue("Kategorie", Combo1[1]->currentText().left(50));
        daten_.Update();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Kontakte.Sichern"), fehler);
        // An edit that was begun but not completed is dropped, so the recordset does not stay in
        // edit mode for the next move or write.
        if (daten_.EditMode() != 0) daten_.CancelUpdate();
        dialogs::message(jet::errorMessage("Fehler beim Speichern der Daten!", fehler));
        return false;
    }
    geändert_ = false;
    // Keeps a row change reported during the refresh from starting another save.
    zeigt_ = true;
    TDBGrid1->model()->refresh();
    zeigt_ = false;
    return true;
}

// Saves the shown contact, appends a new one and puts recordset and grid on it. Saving comes first
// because appending and moving would otherwise leave the typed changes behind.
void Kontakte::neuerKontakt() {
    if (!Sichern() || !daten_.isOpen()) return;
    try {
        const qint64 nr = NeuenKontaktAnlegen(daten_, kundenNr_, QDate::currentDate());
        // Read straight after the insert, before the reload and any further write.
        const QByteArray neu = daten_.LastModified();
        zeigt_ = true;
        TDBGrid1->reload();
        daten_.setBookmark(neu);
        // Checks that the bookmark really leads to the new contact; if the row there has another
        // LfdNr, the contact is searched by its number.
        if (daten_.value("LfdNr").toLongLong() != nr) daten_.FindFirst("LfdNr = " + QString::number(nr));
        TDBGrid1->setBookmark(daten_.Bookmark());
        zeigt_ = false;
    } catch (const jet::JetError& fehler) {
        // An exception skips the reset above, and with the flag left on the window would ignore
        // later row changes and edits.
        zeigt_ = false;
        jet::logError(QStringLiteral("Kontakte.NeuerKontakt"), fehler);
        if (daten_.EditMode() != 0) daten_.CancelUpdate();
        dialogs::message(jet::errorMessage("Fehler beim Speichern der Daten!", fehler));
        return;
    }
    zeigen();
    MskDate[0]->setFocus();
}

// Deletes the contact shown in the inputs and displays the neighbour the grid ends up on. Sichern
// is not called, so unsaved input for the deleted contact is dropped.
void Kontakte::löschen() {
    if (!daten_.isOpen() || gezeigt_.isEmpty()) return;
    try {
        daten_.setBookmark(gezeigt_);
        daten_.Delete();
        zeigt_ = true;
        TDBGrid1->reload();
        zeigt_ = false;
        if (daten_.RecordCount() > 0) {
            // The recordset stands on the deleted row now, so it takes over the grid's current
            // row, or row 0 if the grid has none.
            daten_.setBookmark(TDBGrid1->bookmark().isEmpty() ? TDBGrid1->model()->source()->bookmark(0)
                                                             : TDBGrid1->bookmark());
        }
    } catch (const jet::JetError& fehler) {
        zeigt_ = false;
        jet::logError(QStringLiteral("Kontakte.Löschen"), fehler);
        dialogs::message(jet::errorMessage("Fehler beim Löschen der Daten!", fehler));
    }
    geändert_ = false;
    zeigen();
}

void Kontakte::vorschau() { HistorieVorschauAnzeigen(vorschauInhalt_, vorschauDateiname_, this); }

void Kontakte::drucken() {
    // The report reads from the recordset, not from the inputs, so typed changes have to be stored
    // before printing.
    if (!Sichern()) return;
    const FokusMerken aktiv(focusWidget());
    const int wahl = PopupAuswahl(Command1[0]->text(), {"&Einzelkontakt drucken;;;1", "&Alle angezeigten Kontakte ausdrucken",
                                                        QString(), "Abbruch;Ende", QString()});
    // The choice counts the menu entries from 1: 1 prints the shown contact, 2 all of them;
    // anything else prints nothing.
    if (wahl == 1 || wahl == 2) {
        TDruckAusgabeParameter& p = DruckAusgabeParameter;
        do {
            const QList<QByteArray> auswahl{QByteArray(), gezeigt_};
            p.AlleProjektArten = false;
            p.ProjektArtNeu = 3;
            p.SortierungFest = true;
            p.KundenVariablen = true;
            // Reset before each run of the print dialog; if it is still 0 afterwards, no action
            // was chosen and the loop ends.
            p.DialogAktion = 0;
            if (!BefehlAusführen("DruckdialogListe", {"Kontaktkarte drucken", "KundenKontakte", 0, {}})) {
                NichtVerfügbar(QStringLiteral("Kontaktkarte drucken"));
                break;
            }
            if (p.DialogAktion == 0) break;
            AusgabeVariablen keine;
            ReportAusgeben(daten_, p.ReportProjektArt, wahl == 1, auswahl, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                           keine, p.KopienAnzahl, {this, windowTitle(), {}}, nullptr, QString());
        } while (p.Designmodus);
        // The parameter object is shared with other printing code, so the flag is taken back; both
        // breaks above also lead here.
        p.KundenVariablen = false;
    }
    aktiv.zurückgeben();
}

// Redraws the calendar marks after a date was changed by the user. An emptied date leaves the
// marks as they are, and 1 - feld picks the other date: 0 gives 1, 1 gives 0.
void Kontakte::datumGeändert(int feld) {
    if (!abgleich_ || zeigt_ || !MskDate[feld]->value()) return;
    // Switched off while marking, so that a value change reported by the calendar is not taken for
    // a choice made there.
    abgleich_ = false;
    TDBCalendar1->clearMarks();
    for (const QDate& d : DatenMarkieren(MskDate[feld]->value(), MskDate[1 - feld]->value())) TDBCalendar1->mark(d);
    abgleich_ = true;
}

// Turns the calendar's marks into the two dates. If KalenderAbwahl returns an index for the chosen
// day, that mark is removed first, and the dates are worked out from the marks that remain.
void Kontakte::kalenderGeklickt() {
    abgleich_ = false;
    TDBCalendar1->setFocus();
    const QDate v = TDBCalendar1->value().value_or(QDate());
    if (const std::optional<int> weg = KalenderAbwahl(TDBCalendar1->marks(), v)) TDBCalendar1->unmarkAt(*weg);
    const Kontaktdaten d = KalenderDaten(TDBCalendar1->marks());
    // A date the marks do not yield leaves its input unchanged instead of emptying it.
    if (d.datum) MskDate[0]->setValue(d.datum);
    if (d.wiedervorlage) MskDate[1]->setValue(d.wiedervorlage);
    // The values were set by code, so the flags are raised by hand to make Sichern write them.
    for (input::TDBDate* f : MskDate) f->setDataChanged(true);
    abgleich_ = true;
}

void Kontakte::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    if (TDBGrid1->isEnabled()) TDBGrid1->view()->setFocus();
}

// QDialog sends the Close button of the title bar and Esc through here as well, so each of these
// ways out saves first.
void Kontakte::done(int r) {
    // The window stays at a date its input refuses; anything else typed is kept as it closes.
    if (!EingabeÜbernehmen(this)) return;
    Sichern();
    FensterPosition(this, true);
    QDialog::done(r);
}

bool Kontakte::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() != QEvent::KeyPress) return QDialog::eventFilter(objekt, ereignis);
    auto* w = qobject_cast<QWidget*>(objekt);
    // The filter sees the keys of the whole application; those for other windows pass through
    // untouched.
    if (!w || w->window() != this) return false;
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_F1) {
        HilfeAufrufen(15, kKontakteHilfe);
        return true;
    }
    for (input::TDBDate* d : MskDate) {
        // Reacts to the keypad's plus and minus, leaving the main keyboard's for typing. An empty
        // date has no day to count from and is skipped. From 31 January, plus gives 1 February.
        if (objekt != d || !(taste->modifiers() & Qt::KeypadModifier) || !d->value()) continue;
        if (taste->key() == Qt::Key_Plus || taste->key() == Qt::Key_Minus) {
            d->setValue(d->value()->addDays(taste->key() == Qt::Key_Plus ? 1 : -1));
            d->setDataChanged(true);
            return true;
        }
    }
    // An unhandled key travels up to the parent widgets and passes this filter again, so Enter is
    // treated as Tab just for the focused widget. The text box, the input lines and the grid's
    // table are left out and handle Enter themselves.
    return objekt == QApplication::focusWidget() && !qobject_cast<QPlainTextEdit*>(w) &&
           !qobject_cast<input::InputLine*>(w) && !qobject_cast<QTableView*>(w) && EnterAlsTab(w, ereignis);
}

// The window lives on the stack of the command handler, so each call starts with fresh state and
// blocks in exec until it is closed. The search has to run before exec, since it loads the data.
void KontakteBefehlRegistrieren() {
    BefehlRegistrieren("Kontakte", [](const Befehlsaufruf& aufruf) {
        QWidget* besitzer = QApplication::activeWindow();
        // Without an active window there is no owner to take the font from, so the application's
        // font is used.
        const QFont schrift = besitzer ? besitzer->font() : QApplication::font();
        Kontakte fenster(besitzer);
        if (aufruf.werkzeug == u"Wiedervorlage") fenster.SuchDatum(schrift, QDate::currentDate());
        else fenster.SuchKdNr(schrift, aufruf.suche);
        fenster.exec();
    });
}

} // namespace zarfin
