/*
 * Runs a choice of delivery notes and turns it into collective invoices. Filter row, sort order
 * and range grid feed one query; each load remembers the filter and ranges it ran with, and
 * Erstellen compares them with the screen before it counts, asks and starts the run. The numbers
 * of the invoices made wait in rechnungen_ for the caller; the Abbruch button and Escape empty it.
 * Two flags follow the life of the window: aktiviert_ holds back the steps of a load meant for a
 * shown grid, and entladen_ lets inputs and window position be saved just once.
 */
#include "transactions/windows/SammelRechnung.h"

#include "core/windows/EnterAlsTab.h"
#include "database/Feldbeschriftungen.h"
#include "transactions/windows/Rechnungslaufdialog.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/Sammelrechnung.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/clsGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarfin {

namespace {
constexpr int kSammelHilfeKontext = 1610;
const QString kSammelListenHilfe = QStringLiteral("Diese Lieferschein-Daten sind momentan vorhanden und können selektiert werden");
const QString kSammelBereichsHilfe = QStringLiteral("Eingabe von Suchbegriffen zur Eingrenzung der Lieferschein-Daten");
const QString kSammelOptionHilfe = QStringLiteral("Einstellung, wie die Lieferschein-Daten übernommen werden sollen");
// Column numbers of bereiche_ and of the grid bound to it. Von and Bis must stay neighbours, since
// angezeigteListe reaches Bis as BereichVon + 1.
enum Sammelbereichsspalte { BereichSuchfeld = 0, BereichVon = 1, BereichBis = 2, BereichFeldType = 3 };
} // namespace

// The array bounds are inclusive: one row for each Sammelbereich from 0 on, and columns 0 to 3 as
// in Sammelbereichsspalte.
SammelRechnung::SammelRechnung(QWidget* parent) : QDialog(parent), bereiche_(0, SammelbereichAnzahl - 1, 0, 3) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGridLayout* raster = RechnungslaufdialogEinrichten(this, "SammelRechnung", "Sammelrechnung erstellen");
    const auto beschriftet = [this](QWidget* feld, const QString& text, const QString& tipp) {
        return RechnungslaufBeschriftung(this, feld, text, tipp);
    };
    MskDate = new input::TDBDate(this);
    MskDate->setObjectName("MskDate");
    MskText[0] = new QLineEdit(this);
    MskText[0]->setObjectName("MskText_0");
    MskText[1] = new QLineEdit(this);
    MskText[1]->setObjectName("MskText_1");
    raster->addWidget(beschriftet(MskDate, "&Rechnungsdatum", "Rechnungsdatum für die Sammel-Rechnungen"), 0, 0);
    raster->addWidget(MskDate, 1, 0);
    raster->addWidget(beschriftet(MskText[0], "&Betreff-Text für alle Sammel-Rechnungen",
                                  "Betreff-Text für alle Sammel-Rechnungen"),
                      0, 1, 1, 2);
    raster->addWidget(MskText[0], 1, 1, 1, 2);
    raster->addWidget(beschriftet(MskText[1], "&Einfügetext vor jedem Lieferschein", "Einfügetext vor jedem Lieferschein"),
                      2, 0, 1, 3);
    raster->addWidget(MskText[1], 3, 0, 1, 3);
    Check1 = new QCheckBox("Betreff-Text aus jedem Lieferschein mit übernehmen", this);
    Check1->setObjectName("Check1");
    Check1->installEventFilter(this);
    raster->addWidget(Check1, 4, 0, 1, 3);

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->setAccessibleName("Vorhandene Lieferscheine");
    // The filter sits on the inner view, not on the grid widget, because eventFilter compares the
    // sender with view().
    TDBGrid1->view()->installEventFilter(this);
    raster->addWidget(TDBGrid1, 5, 0, 1, 3);
    raster->setRowStretch(5, 1);

    TDBGrid2 = new grid::TDBGrid(this);
    TDBGrid2->setObjectName("TDBGrid2");
    TDBGrid2->setAccessibleName("Eingrenzung");
    TDBGrid2->view()->installEventFilter(this);
    raster->addWidget(TDBGrid2, 6, 0, 1, 2);
    auto* optionen = new QGroupBox(this);
    auto* optionenLayout = new QVBoxLayout(optionen);
    Option1[0] = new QRadioButton("Alle übernehmen", optionen);
    Option1[1] = new QRadioButton("Einzel-Selektion", optionen);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->installEventFilter(this);
        optionenLayout->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this] { optionGewählt(); });
    }
    // setChecked does not emit clicked, so optionGewählt stays out of this. It must, because
    // Statuszeile, which it writes to, is still null here.
    Option1[0]->setChecked(true);
    raster->addWidget(optionen, 6, 2);

    Statuszeile = new QLabel(this);
    Statuszeile->setObjectName("Statuszeile");
    Statuszeile->setFrameShape(QFrame::StyledPanel);
    commask[1] = new QPushButton("Sammel - Rechnung erstellen", this);
    commask[0] = new QPushButton("Abbruch", this);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(Statuszeile, 1);
    for (int i : {1, 0}) {
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an input
        // could then press one of them instead of moving on.
        commask[i]->setAutoDefault(false);
        commask[i]->installEventFilter(this);
        knöpfe->addWidget(commask[i]);
    }
    raster->addLayout(knöpfe, 7, 0, 1, 3);
    raster->setColumnStretch(1, 1);
    connect(commask[1], &QPushButton::clicked, this, [this] { Erstellen(); });
    connect(commask[0], &QPushButton::clicked, this, [this] {
        // Emptied before the dialog closes, so that SammelRgErzeugt answers false after a cancel.
        rechnungen_.clear();
        reject();
    });

    // The ranges: field (by its caption), from, to and the field's type, the type kept out of sight.
    for (int zeile = 0; zeile < SammelbereichAnzahl; ++zeile) {
        bereiche_.setValue(zeile, BereichSuchfeld,
                           Feldbeschriftung(QStringLiteral("Vorgang"), SammelbereichName(Sammelbereich(zeile))));
        // bereichGeändert reads this hidden type back to decide whether a typed bound must be a
        // date.
        bereiche_.setValue(zeile, BereichFeldType, SammelbereichFeldtyp(Sammelbereich(zeile)));
    }
    grid::ColumnSet bereichsspalten = grid::plainColumns({"0", "1", "2", "3"});
    const char* titel[] = {"Suchfeld", "Von", "Bis", "FeldType"};
    for (int s = 0; s < 4; ++s) bereichsspalten.columns[s].caption = QString::fromUtf8(titel[s]);
    bereichsspalten.columns[BereichSuchfeld].locked = true;
    bereichsspalten.columns[BereichFeldType].visible = false;
    bereichsspalten.allowUpdate = true;
    bereichsspalten.alternatingRows = !OhneZebramuster;
    bereichsspalten.extendRightColumn = true;
    TDBGrid2->setColumnSet(bereichsspalten);
    TDBGrid2->setArray(&bereiche_);
    // The check runs before the value is taken and may refuse it; the reload hangs on the later
    // signal, so it sees the bound as it was accepted.
    connect(TDBGrid2, &grid::TDBGrid::BeforeColUpdate, this,
            [this](int spalte, const QVariant&, bool* abbrechen) { bereichGeändert(spalte, abbrechen); });
    connect(TDBGrid2, &grid::TDBGrid::AfterColUpdate, this, [this] { LieferscheinListeLaden(); });

    DatumsfeldEinrichten(MskDate);
    MskDate->setValue(QDate::currentDate());

    bool ohneLayout = false;
    // Sort field and direction are handed over here, ahead of the first query that is ordered by
    // them. The basic grid settings follow only after that query, when Data1 is filled, and only
    // if ohneLayout was set.
    GridLayoutLaden(TDBGrid1, "SammelRg", sortFeld_, sortRichtung_, ohneLayout);
    LieferscheinListeLaden();
    if (ohneLayout) GridGrundeinstellung(3, Data1, TDBGrid1, sortFeld_, sortRichtung_, false, false);
    TDBGrid1->changeColumns([](grid::ColumnSet& s) {
        s.alternatingRows = !OhneZebramuster;
        s.filterBar = true;
        s.multiSelect = false;
    });
    GridNegativRot(TDBGrid1);
    GridNeuSort = new clsGrid(this);
    // The wrapper is created after the first load. That load passes a null GridNeuSort, which does
    // no harm because aktiviert_ is still false and the loader returns before it would use it.
    GridNeuSort->theGrid(TDBGrid1, Data1, sortFeld_, sortRichtung_, "SammelRg", QString());
    GridNeuSort->theGridHilfeC1Elastic(Statuszeile, kSammelListenHilfe);
    connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, [this] {
        // The wrapper's state is copied into the members first, because LieferscheinListeLaden
        // builds its query from them and does not ask the wrapper.
        filter_ = GridNeuSort->FilterSuchText();
        sortFeld_ = GridNeuSort->GridSortFeld();
        sortRichtung_ = GridNeuSort->GridSortRichtung();
        LieferscheinListeLaden();
    });
    KnopfRegelNachMarkierung(TDBGrid1, [this] { KnopfRegel(); });
    // Once the limit is set, QLineEdit cuts longer text: with a limit of 60, a stored subject of
    // 70 characters shows its first 60.
    BetreffLängeBegrenzen(MskText[0]);
    const Sammelangaben angaben = SammelangabenLesen();
    MskText[0]->setText(angaben.betreff);
    MskText[1]->setText(angaben.einfügetext);
    Check1->setChecked(angaben.betreffAnfügen);
    FensterPosition(this, false, false, 80);
    QApplication::restoreOverrideCursor();
}

SammelRechnung::~SammelRechnung() = default;

// Collects what the query depends on apart from the sort order. The bounds go in as [row][side],
// so row 1 with side 1 is read from column 2, the Bis cell of the second range.
Lieferscheinliste SammelRechnung::angezeigteListe() const {
    Lieferscheinliste liste;
    liste.filter = filter_;
    // As the range grid shows them: a value just typed stands in the row in edit, not yet in the array.
    for (int zeile = 0; zeile < SammelbereichAnzahl; ++zeile)
        for (int seite = 0; seite < 2; ++seite)
            liste.bereiche[std::size_t(zeile)][std::size_t(seite)] =
                TDBGrid2->model()->value(zeile, BereichVon + seite).toString();
    return liste;
}

void SammelRechnung::LieferscheinListeLaden() {
    const Lieferscheinliste liste = angezeigteListe();
    // Kept for Erstellen, which compares it with the screen to find out whether the rows still
    // belong to the visible ranges.
    geladen_ = liste;
    const QString sql = SortierteAbfrage(LieferscheinListeSQL(liste), TDBGrid1->columnSet(), sortFeld_, sortRichtung_);
    // Before the first show no message is posted from here; showEvent posts it instead, so the
    // button rule runs for the first list too.
    if (RechnungslaufListeLaden(Data1, TDBGrid1, GridNeuSort, sql, aktiviert_, "SammelRechnung.LieferscheinListeLaden") &&
        aktiviert_)
        TDBGrid1->postMessage(KnopfRegelNachricht);
    // After a failed query Data1 may still hold the earlier rows, and the caption then counts
    // those; with no open recordset it says 0.
    const qint64 anzahl = Data1.isOpen() ? Data1.RecordCount() : 0;
    TDBGrid1->changeColumns(
        [anzahl](grid::ColumnSet& s) { s.caption = "Vorhandene Lieferscheine: " + QString::number(anzahl); });
}

void SammelRechnung::bereichGeändert(int spalte, bool* abbrechen) {
    const qint64 zeile = TDBGrid2->currentRow();
    // Only rows with type code 8 go through the date check; bounds of the other ranges are taken
    // as typed.
    if (bereiche_.Value(zeile, BereichFeldType).toInt() != 8) return;
    const QString eingabe = TDBGrid2->columnText(spalte).trimmed();
    // An empty bound is let through unchecked, so that a date range can be opened again on either
    // side.
    if (eingabe.isEmpty()) return;
    const std::optional<QString> datum = BereichsdatumPrüfen(eingabe);
    if (!datum) {
        dialogs::message("Bitte geben Sie ein gültiges Datum ein, z. B. " + QDate::currentDate().toString("dd.MM.yyyy") +
                         ".");
        *abbrechen = true;
        TDBGrid2->refusalTold();
        return;
    }
    // The checked form replaces the typed text before the update goes on, so the reload that
    // follows queries with the value BereichsdatumPrüfen returned.
    TDBGrid2->setColumnValue(spalte, *datum);
}

// Either choice starts without marks. Rows marked under "Einzel-Selektion" are therefore gone
// after a switch to "Alle übernehmen" and back, and the posted message brings the create button in
// line.
void SammelRechnung::optionGewählt() {
    const bool einzeln = Option1[1]->isChecked();
    TDBGrid1->clearSelectedRows();
    TDBGrid1->changeColumns([einzeln](grid::ColumnSet& s) { s.multiSelect = einzeln; });
    Statuszeile->setText(kSammelOptionHilfe);
    TDBGrid1->postMessage(KnopfRegelNachricht);
}

void SammelRechnung::KnopfRegel() {
    const bool einzeln = Option1[1]->isChecked();
    commask[1]->setEnabled(einzeln ? TDBGrid1->selectedCount() > 0 : Data1.isOpen() && Data1.RecordCount() > 0);
}

// Works on a clone, so walking through the rows does not move the position of Data1, to which the
// grid is bound. Bookmarks of a recordset are valid in its clone. Marked notes come in the order
// of selectedBookmarks, otherwise all notes come in the order of the list. Needs an open Data1,
// which Erstellen makes sure of by its count.
QList<qint32> SammelRechnung::gewählteScheine() const {
    QList<qint32> nummern;
    jet::Recordset liste = Data1.Clone();
    if (Option1[1]->isChecked()) {
        for (const QByteArray& zeichen : TDBGrid1->selectedBookmarks()) {
            liste.setBookmark(zeichen);
            nummern.append(liste.value("Nummer").toInt());
        }
    } else {
        for (liste.MoveFirst(); !liste.Eof(); liste.MoveNext()) nummern.append(liste.value("Nummer").toInt());
    }
    return nummern;
}

void SammelRechnung::Erstellen() {
    rechnungen_.clear();
    // An invoice date or a range the inputs refuse makes no invoice.
    if (!EingabeÜbernehmen(this) || TDBGrid2->update() != grid::Outcome::Done) return;
    // The run takes the notes of the ranges that stand on the screen.
    const Lieferscheinliste liste = angezeigteListe();
    // Must come before the count, so that the number in the question and the notes taken both
    // belong to the ranges on screen. The comparison saves a second query when the cell update has
    // already reloaded the list.
    if (liste.filter != geladen_.filter || liste.bereiche != geladen_.bereiche) LieferscheinListeLaden();
    // The open test comes first, since a closed recordset has no rows to count; it gives 0 and
    // ends in the message below.
    const qint64 anzahl = !Data1.isOpen() ? 0
                          : Option1[1]->isChecked() ? TDBGrid1->selectedCount()
                                                    : Data1.RecordCount();
    if (anzahl < 1) {
        dialogs::message("Es sind keine Lieferscheine vorhanden bzw. selektiert!");
        return;
    }
    if (!dialogs::askYesNo("Sie haben insgesamt " + QString::number(anzahl) +
                               " Lieferscheine momentan selektiert.\rMöchten Sie damit jetzt Sammelrechnungen erstellen?",
                           false, windowTitle()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Rechnungslauf lauf;
    try {
        // An empty date field means today.
        const Sammelangaben angaben{MskDate->value().value_or(QDate::currentDate()), MskText[0]->text(),
                                    MskText[1]->text(), Check1->isChecked()};
        lauf = SammelrechnungenErzeugen(gewählteScheine(), angaben);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SammelRechnung.Erstellen"), fehler);
        // When the run throws, lauf was never assigned and holds no invoices. The dialog still
        // closes after the message, and SammelRgErzeugt then answers false.
        lauf.meldung = jet::errorMessage("Fehler bei der Ermittlung der Sammel-Rechnungsdaten!", fehler);
    }
    // Restored ahead of the message box, and reached on both paths because the exception ends in
    // the catch block.
    QApplication::restoreOverrideCursor();
    if (!lauf.meldung.isEmpty()) dialogs::message(lauf.meldung);
    rechnungen_ = lauf.rechnungen;
    accept();
}

// Leaves VorgangsNummer untouched when it answers false.
bool SammelRechnung::SammelRgErzeugt(QList<qint32>& VorgangsNummer) const {
    if (rechnungen_.isEmpty()) return false;
    VorgangsNummer = rechnungen_;
    return true;
}

void SammelRechnung::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt can send further show events, for instance when a window is restored; only the first one
    // sets the focus and switches the loads to their shown behaviour.
    if (aktiviert_) return;
    aktiviert_ = true;
    TDBGrid1->postMessage(KnopfRegelNachricht);
    MskDate->setFocus();
}

// accept and reject both end here, so the texts and the check box are remembered after a cancel
// too. The date is passed empty, as the next dialog starts with today again.
void SammelRechnung::done(int result) {
    if (!entladen_) {
        entladen_ = true;
        SammelangabenSchreiben({{}, MskText[0]->text(), MskText[1]->text(), Check1->isChecked()});
        FensterPosition(this, true, false, 80);
    }
    QDialog::done(result);
}

void SammelRechnung::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema, kSammelHilfeKontext); return;
    case Qt::Key_Escape:
        rechnungen_.clear();
        reject();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

// The order of the tests matters: the radio buttons are QAbstractButtons and those are QWidgets,
// so the special cases must come before the general ones. Buttons show their caption, the
// remaining inputs their tip.
bool SammelRechnung::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (objekt == TDBGrid1->view()) Statuszeile->setText(kSammelListenHilfe);
        else if (objekt == TDBGrid2->view()) Statuszeile->setText(kSammelBereichsHilfe);
        else if (objekt == Option1[0] || objekt == Option1[1]) Statuszeile->setText(kSammelOptionHilfe);
        else if (auto* knopf = qobject_cast<QAbstractButton*>(objekt)) Statuszeile->setText(knopf->text());
        else if (auto* feld = qobject_cast<QWidget*>(objekt)) Statuszeile->setText(feld->toolTip());
    } else if (IstEnter(event)) {
        // Enter moves on like Tab, but the list's filter row keeps it.
        if (objekt == MskDate || objekt == MskText[0] || objekt == MskText[1] || objekt == Check1 ||
            (objekt == TDBGrid1->view() && !TDBGrid1->filterRowFocus())) {
            // Returning true swallows the key, so the widget does not act on it as well. The range
            // grid is not in the condition and handles Enter itself.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

} // namespace zarfin
