/*
 * Copies one chosen transaction as an invoice to many marked customers. The customer list is
 * queried from the grid's filter, the search dialog's condition and the sort order; the create
 * button opens up once a template is chosen and a customer is marked. Button clicks and F3 meet in
 * Command1_Click, which drops earlier results before it acts. A run leaves its numbers in
 * rechnungen_ and the last of them in letzteLfdNr_, both read through LetzteLfdNr after the dialog
 * has closed.
 */
#include "transactions/windows/SerienRechnung.h"

#include "core/windows/EnterAlsTab.h"
#include "transactions/windows/Rechnungslaufdialog.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/Serienrechnung.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/clsGrid.h"
#include "ui/windows/clsTDBCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {

namespace {
constexpr int kSerienHilfeKontext = 1620;
// Marking all asks whether to go on after every so many rows.
constexpr int kSerienMarkierFrage = 10000;
const QString kSerienGridHilfe = QStringLiteral("Blättern in den vorhandenen Kunden, Markieren per Shift/Strg+Mausklick");
} // namespace

SerienRechnung::SerienRechnung(QWidget* parent) : QDialog(parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QGridLayout* raster = RechnungslaufdialogEinrichten(this, "SerienRechnung", "Serien-Rechnung erstellen");
    const auto beschriftet = [this](QWidget* feld, const QString& text, const QString& tipp) {
        return RechnungslaufBeschriftung(this, feld, text, tipp);
    };
    VorgangNr = new grid::TDBCombo(this);
    VorgangNr->setObjectName("VorgangNr");
    raster->addWidget(beschriftet(VorgangNr, "&Vorgang, der als Kopiergrundlage verwendet werden soll",
                                  "Auswahl des Kopiervorgangs"),
                      0, 0, 1, 2);
    raster->addWidget(VorgangNr, 1, 0, 1, 2);
    MskDate = new input::TDBDate(this);
    MskDate->setObjectName("MskDate");
    MskText = new QLineEdit(this);
    MskText->setObjectName("MskText");
    raster->addWidget(beschriftet(MskDate, "&Rechnungsdatum", "Rechnungsdatum für die Serien-Rechnungen"), 2, 0);
    raster->addWidget(MskDate, 3, 0);
    raster->addWidget(beschriftet(MskText, "&Betreff-Text für alle Rechnungen", "Betreff-Text für alle Rechnungen"), 2, 1);
    raster->addWidget(MskText, 3, 1);
    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->setAccessibleName("Auswahl der Kunden für die Serien-Rechnung");
    TDBGrid1->view()->installEventFilter(this);
    raster->addWidget(TDBGrid1, 4, 0, 1, 2);
    raster->setRowStretch(4, 1);
    raster->setColumnStretch(1, 1);

    // The position in this table is the button's index in Command1 and the number Command1_Click
    // switches on, so a new entry must not shift the others.
    const struct {
        const char* text;
        const char* tipp;
    } knöpfe[] = {{"Abbruch", "Fenster schließen"},
                  {"Serien-Rechnung erstellen", "Serien-Rechnung erstellen"},
                  {"&Alle Kunden markieren", "Alle Kunden markieren"},
                  {"&Markierung aufheben", "Markierung für alle Kunden aufheben"},
                  {"Suche <F3>", "Suchfunktionen für Kunden aufrufen"}};
    auto* leiste = new QHBoxLayout;
    Statuszeile = new QLabel(this);
    Statuszeile->setObjectName("Statuszeile");
    Statuszeile->setFrameShape(QFrame::StyledPanel);
    leiste->addWidget(Statuszeile, 1);
    // Only the order on screen: search, mark all, unmark, create, cancel. The indices keep their
    // meaning.
    for (int i : {4, 2, 3, 1, 0}) {
        Command1[i] = new QPushButton(QString::fromUtf8(knöpfe[i].text), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QString::fromUtf8(knöpfe[i].tipp));
        Command1[i]->setAutoDefault(false);
        Command1[i]->installEventFilter(this);
        leiste->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Neither a mark nor a template can be there yet; KnopfRegel enables the button later.
    Command1[1]->setEnabled(false);
    raster->addLayout(leiste, 5, 0, 1, 2);

    bool ohneLayout = false;
    GridLayoutLaden(TDBGrid1, "SerienRgKunden", sortFeld_, sortRichtung_, ohneLayout);
    // Runs with the sort order GridLayoutLaden was given and before the wrapper exists. The
    // wrapper gets its rows in showEvent, since a load skips it while aktiviert_ is false.
    KundenlisteAbfragen();
    if (ohneLayout) GridGrundeinstellung(2, Data1, TDBGrid1, sortFeld_, sortRichtung_, false, false);
    TDBGrid1->changeColumns([](grid::ColumnSet& s) {
        s.alternatingRows = !OhneZebramuster;
        s.filterBar = true;
        s.multiSelect = true;
        s.caption = QStringLiteral("Auswahl der Kunden für die Serien-Rechnung");
    });
    GridNegativRot(TDBGrid1);
    GridNeuSort = new clsGrid(this);
    GridNeuSort->theGrid(TDBGrid1, Data1, sortFeld_, sortRichtung_, "SerienRgKunden", QString());
    GridNeuSort->theGridHilfeC1Elastic(Statuszeile, kSerienGridHilfe);
    connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, [this] {
        // KundenlisteAbfragen reads filter and sort order from the members, so they have to be
        // updated before it runs.
        filter_ = GridNeuSort->FilterSuchText();
        sortFeld_ = GridNeuSort->GridSortFeld();
        sortRichtung_ = GridNeuSort->GridSortRichtung();
        KundenlisteAbfragen();
    });
    KnopfRegelNachMarkierung(TDBGrid1, [this] { KnopfRegel(); });

    ComboVorgang = new clsTDBCombo(this);
    QString vorlagenSort = QStringLiteral("IdentNr"), vorlagenRichtung = QStringLiteral("ASC");
    ComboVorgang->theCombo(SerienVorlagenSQL, vorlagenSort, vorlagenRichtung, "SerienRgVorgang", 3, "Nummer",
                           "IdentNr", QString(), QString(), VorgangNr);
    VorgangNr->setText("Bitte wählen Sie hier einen Kopiervorgang aus");
    // The second half of the button's condition: marks report through the grid's message, the
    // template through this signal.
    connect(VorgangNr, &grid::TDBCombo::ItemChange, this, [this] { KnopfRegel(); });

    BetreffLängeBegrenzen(MskText);
    MskText->setText(EinstellungLesen("SerienRechnungBetreff", "Serien-Rechnung"));
    DatumsfeldEinrichten(MskDate);
    MskDate->setValue(QDate::currentDate());
    FensterPosition(this, false, false, 80);
    QApplication::restoreOverrideCursor();
}

SerienRechnung::~SerienRechnung() = default;

// Filter row and search condition go into the query together, so a new filter keeps the last
// search and a new search keeps the filter.
void SerienRechnung::KundenlisteAbfragen() {
    const QString sql =
        SortierteAbfrage(SerienKundenSQL(filter_, Suche.suchsql), TDBGrid1->columnSet(), sortFeld_, sortRichtung_);
    RechnungslaufListeLaden(Data1, TDBGrid1, GridNeuSort, sql, aktiviert_, "SerienRechnung.KundenlisteAbfragen");
}

// With three customers marked but no template chosen the button stays off, as it does with a
// template and no mark.
void SerienRechnung::KnopfRegel() {
    Command1[1]->setEnabled(TDBGrid1->selectedCount() > 0 && !VorgangNr->BoundText().toString().isEmpty());
}

void SerienRechnung::Command1_Click(int Index) {
    // Every click forgets the numbers of an earlier run, so a cancel after it hands over no list.
    rechnungen_.clear();
    switch (Index) {
    case 0: reject(); return;
    case 1: Erstellen(); return;
    case 2: AlleMarkieren(); break;
    case 3: TDBGrid1->clearSelectedRows(); break;
    case 4: Suchen(); break;
    default: return;
    }
    // Reached by the three actions that can change marks or rows. Cancel and create return
    // earlier, as they deal with closing the dialog themselves.
    KnopfRegel();
}

void SerienRechnung::Erstellen() {
    // An invoice date the input refuses makes no invoice.
    if (!EingabeÜbernehmen(this)) return;
    // Taken once, so that the number in the question and the customers of the run come from the
    // same set of marks.
    const QList<QByteArray> markiert = TDBGrid1->selectedBookmarks();
    if (!dialogs::askYesNo(SerienrechnungFrage(int(markiert.size())), false, windowTitle())) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Statuszeile->setText("Serien-Rechnungen werden erzeugt...");
    Rechnungslauf lauf;
    try {
        QList<QString> kunden;
        // The clone is moved from mark to mark while the grid's own recordset keeps its position.
        // Customers are passed on by OPKontoNr, in the order of the marks.
        jet::Recordset liste = Data1.Clone();
        for (const QByteArray& zeichen : markiert) {
            liste.setBookmark(zeichen);
            kunden.append(liste.value("OPKontoNr").toString());
        }
        lauf = SerienrechnungenErzeugen(
            kunden, {VorgangNr->BoundText().toInt(), MskDate->value().value_or(QDate()), MskText->text()});
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SerienRechnung.Erstellen"), fehler);
        // An exception leaves lauf without invoices; only the message is filled, and the dialog
        // closes after showing it, as the text differs from the one tested below.
        lauf.meldung = jet::errorMessage("Fehler beim Speichern einer neuen Serien-Rechnung!", fehler);
    }
    QApplication::restoreOverrideCursor();
    Statuszeile->clear();
    if (!lauf.meldung.isEmpty()) dialogs::message(lauf.meldung);
    // A template that is gone leaves the dialog open for another choice.
    if (lauf.meldung.startsWith(u"Fehler beim Lesen des Kopier-Vorgangs!")) return;
    rechnungen_ = lauf.rechnungen;
    // 0 stands for no invoice made. For a run that made 101, 102 and 103 it is 103.
    letzteLfdNr_ = rechnungen_.isEmpty() ? 0 : rechnungen_.last();
    accept();
}

// Marks every row of the current list, so filter and search limit it. Old marks are cleared first,
// which keeps the counter equal to the number of marked rows.
void SerienRechnung::AlleMarkieren() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TDBGrid1->clearSelectedRows();
    try {
        jet::Recordset liste = Data1.Clone();
        int markiert = 0;
        for (liste.MoveFirst(); !liste.Eof(); liste.MoveNext()) {
            TDBGrid1->addSelectedRow(liste.Bookmark());
            // The question comes at each full multiple: with 25000 rows after 10000 and after
            // 20000. A no ends the loop but keeps the rows marked so far.
            if (++markiert % kSerienMarkierFrage == 0 &&
                !dialogs::askYesNo("Es sind bereits " + QString::number(markiert) +
                                       " Datensätze markiert. Soll weiter markiert werden?",
                                   false, windowTitle()))
                break;
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SerienRechnung.AlleMarkieren"), fehler);
    }
    TDBGrid1->view()->viewport()->update();
    QApplication::restoreOverrideCursor();
}

// Suche outlives the call, so the dialog gets the previous search back. The list is queried again
// only if the condition has changed, because a reload rebinds the grid.
void SerienRechnung::Suchen() {
    const QString vorher = Suche.suchsql;
    bool suchenErsetzen = false;
    SuchDialogAufrufen(Suche, Data1, this, font(), suchenErsetzen);
    if (Suche.suchsql != vorher) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        KundenlisteAbfragen();
        QApplication::restoreOverrideCursor();
    }
    TDBGrid1->view()->setFocus();
}

// Hands over the list only together with a number above 0; otherwise VorgangsNummer stays as the
// caller passed it.
qint32 SerienRechnung::LetzteLfdNr(QList<qint32>& VorgangsNummer) const {
    if (letzteLfdNr_ > 0 && !rechnungen_.isEmpty()) VorgangsNummer = rechnungen_;
    return letzteLfdNr_;
}

void SerienRechnung::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (aktiviert_) return;
    aktiviert_ = true;
    // Makes up for the load in the constructor, which did not pass its rows to the wrapper because
    // the dialog was not active yet.
    GridNeuSort->theGridRs(Data1, QString());
    VorgangNr->setFocus();
    Statuszeile->setText(VorgangNr->toolTip());
}

// Comes after accept and reject alike, so the subject is kept for the next time even when nothing
// was created. entladen_ stops a second call from saving again.
void SerienRechnung::done(int result) {
    if (!entladen_) {
        entladen_ = true;
        EinstellungSchreiben("SerienRechnungBetreff", MskText->text());
        FensterPosition(this, true, false, 80);
    }
    QDialog::done(result);
}

void SerienRechnung::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema, kSerienHilfeKontext); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// F3 released anywhere in the window searches.
void SerienRechnung::keyReleaseEvent(QKeyEvent* event) {
    // The template list keeps its own F3.
    if (event->key() == Qt::Key_F3 && !event->isAutoRepeat() && !VorgangNr->isAncestorOf(focusWidget()))
        return Command1_Click(4);
    // Left for the other keys, for the repeated releases Qt reports while F3 is held down, and for
    // F3 inside the template list.
    QDialog::keyReleaseEvent(event);
}

// Shows the help of the input that gets the focus and lets Enter move on. The list needs its own
// text because its view was given no tip.
bool SerienRechnung::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (objekt == TDBGrid1->view()) Statuszeile->setText(kSerienGridHilfe);
        else if (auto* feld = qobject_cast<QWidget*>(objekt)) Statuszeile->setText(feld->toolTip());
    } else if (IstEnter(event)) {
        // The template combo is left out, so Enter there stays with the combo; in the list's
        // filter row it stays with the grid.
        if (objekt == MskDate || objekt == MskText || (objekt == TDBGrid1->view() && !TDBGrid1->filterRowFocus())) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

} // namespace zarfin
