/*
 * Shows a list of records and returns the bookmark of the chosen one on the caller's recordset.
 * SuchArt must run before exec, as it sets what the first showEvent loads through Laden;
 * ErsteAktivierung follows from a zero timer. Sorting, filtering or picking a saved query leads to
 * SuchlisteAbfragen, which opens a new recordset. That recordset, liste_, feeds the grid, while
 * its clone leser_ reads rows by bookmark. AuswahlBeenden turns the current row into auswahl_,
 * which SuchBookmark hands out after exec.
 */
#include "search/windows/SuchlisteF5.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DatensatzHilfen.h"
#include "core/Ini.h"
#include "core/NavigatorTipps.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/RowSource.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "search/Suchanfragen.h"
#include "search/Suchbedingung.h"
#include "search/Suchliste.h"
#include "search/windows/SuchlisteSuchErweiterung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/clsGrid.h"
#include "ui/windows/clsTDBCombo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace zarfin {

namespace {

const QString kGridHilfe = QStringLiteral("Vorhandene Daten, Auswahl per<Enter>/Doppelklick");
const QString kAnfrageHilfe = QStringLiteral("Auswahl einer gespeicherten Suchanfrage, Löschen(Entf)");
const QString kKeineAnfrage = QStringLiteral("Keine Suchanfrage ausgewählt");

// The destructor restores the cursor on leaving the scope, also through an exception, so the
// override is matched by its restore.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

} // namespace

SuchlisteF5::SuchlisteF5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SuchlisteF5"));
    TDBCombo1 = new grid::TDBCombo(this);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    Statusbar = new QLabel(this);
    Statusbar->setObjectName(QStringLiteral("Statusbar"));
    Statusbar->setFrameShape(QFrame::StyledPanel);

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("SSDBData1"));
    auto* navigatorZeile = new QHBoxLayout(navigator);
    navigatorZeile->setContentsMargins(0, 0, 0, 0);
    navigatorText_ = new QLabel(navigator);
    navigatorText_->setAlignment(Qt::AlignCenter);
    navigatorText_->setAutoFillBackground(true);
    // The numbers are the codes NavigatorTipp takes, and they steer the click below: 3 first row,
    // 7 one back, 8 one forward, 4 last row.
    const std::pair<QString, int> knöpfe[] = {{"|◀", 3}, {"◀", 7}, {"▶", 8}, {"▶|", 4}};
    for (const auto& [zeichen, code] : knöpfe) {
        auto* knopf = new QToolButton(navigator);
        knopf->setText(zeichen);
        knopf->setToolTip(NavigatorTipp(code, -1, videofeld_).value_or(QString()));
        // A structured binding cannot be captured by its plain name before C++20, hence the copy
        // in the capture list.
        connect(knopf, &QToolButton::clicked, this, [this, code = code] {
            const qint64 zeilen = TDBGrid1->model()->recordCount();
            if (zeilen == 0) return;
            const qint64 jetzt = TDBGrid1->currentRow();
            // The steps are clamped at both ends: with 20 rows, forward from row 19 stays at 19
            // and back from row 0 stays at 0. Should currentRow be -1, either step lands on row 0.
            const qint64 ziel = code == 3 ? 0 : code == 4 ? zeilen - 1 : code == 7 ? std::max<qint64>(jetzt - 1, 0)
                                                                                    : std::min(jetzt + 1, zeilen - 1);
            TDBGrid1->setCurrentRow(ziel);
        });
        // Adding the label ahead of the forward button puts it between back and forward; the
        // stretch of 1 gives it the spare width.
        if (code == 8) navigatorZeile->addWidget(navigatorText_, 1);
        navigatorZeile->addWidget(knopf);
    }

    auto* spalten = new QVBoxLayout(this);
    spalten->addWidget(TDBCombo1);
    spalten->addWidget(TDBGrid1, 1);
    spalten->addWidget(navigator);
    spalten->addWidget(Statusbar);

    GridNeuSort = new clsGrid(this);
    connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, [this] {
        // The three values must be taken over before the query, because SuchlisteAbfragen builds
        // its statement from these members.
        filterBedingung_ = GridNeuSort->FilterSuchText();
        sortFeld_ = GridNeuSort->GridSortFeld();
        sortRichtung_ = GridNeuSort->GridSortRichtung();
        SuchlisteAbfragen();
    });
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, &SuchlisteF5::Taste);
    connect(TDBGrid1->view(), &QTableView::doubleClicked, this, [this] { AuswahlBeenden(true); });
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, &SuchlisteF5::NavigatorZeigen);
    connect(TDBCombo1, &grid::TDBCombo::ItemChange, this, &SuchlisteF5::GespeicherteAbfrageGewählt);
    connect(TDBCombo1, &grid::TDBCombo::GotFocus, this, [this] { Statusbar->setText(kAnfrageHilfe); });
    connect(TDBCombo1, &grid::TDBCombo::KeyDown, this, [this](int taste, bool* verbraucht) {
        if (taste == Qt::Key_Delete) {
            // Emptying the bound text comes before the new query, which reads it as a condition;
            // the list then shows its records without the saved query.
            TDBCombo1->setBoundText(QString());
            TDBCombo1->setText(kKeineAnfrage);
            TDBCombo1->CloseCombo();
            GespeicherteAbfrageGewählt();
            *verbraucht = true;
        } else if (taste == Qt::Key_Escape && !TDBCombo1->IsOpen()) {
            // This is reached with the drop-down closed; while it is open, Escape is left to the
            // combo.
            AuswahlBeenden(false);
            *verbraucht = true;
        }
    });
    DropDownTastenEinrichten(TDBCombo1);
}

SuchlisteF5::~SuchlisteF5() = default;

// Stores what the list needs and opens nothing yet; the query runs when the window is first shown.
void SuchlisteF5::SuchArt(const jet::Recordset& RecSet, const QString& Suchfeld, const QString& SQLText, const QFont& ft,
                          const QVariant& VorgabeSuchRec, const QString& AufrufSuchVorgabe, const QString& F3SuchText,
                          const QString& Videofeld, std::int16_t StammArt) {
    setFont(ft);
    stammArt_ = StammArt;
    suchfeld_ = Suchfeld;
    recSet_ = RecSet;
    sqlText_ = SQLText;
    videofeld_ = Videofeld;
    const SuchlisteTabelle tabelle = SuchlisteTabelleZuArt(StammArt);
    titel_ = tabelle.Titel;
    sortFeld_ = tabelle.SortFeld;
    sortRichtung_ = QStringLiteral("ASC");
    festeBedingung_ = SuchlisteFesteBedingung(AufrufSuchVorgabe, F3SuchText, RecSet);
    // An empty preset becomes an invalid QVariant, by which ErsteAktivierung knows that there is
    // no record to go to.
    vorgabe_ = VorgabeSuchRec.toString().isEmpty() ? QVariant() : VorgabeSuchRec;
}

void SuchlisteF5::showEvent(QShowEvent* ereignis) {
    if (!geladen_) Laden();
    QDialog::showEvent(ereignis);
    if (!aktiviert_) QTimer::singleShot(0, this, &SuchlisteF5::ErsteAktivierung);
}

void SuchlisteF5::Laden() {
    geladen_ = true;
    Sanduhr sanduhr;
    const QString bild = GrafikOrdner + QStringLiteral("Suchen32.ico");
    if (QFileInfo::exists(bild)) setWindowIcon(QIcon(bild));
    setWindowTitle(QStringLiteral("Suchliste ") + titel_);
    Statusbar->setMinimumHeight(int(QFontMetrics(font()).height() * 1.3));

    bool nichtGefunden = false;
    // The layout is loaded before the query, because SuchlisteAbfragen passes the grid's column
    // set on to name the sort field.
    GridLayoutLaden(TDBGrid1, SuchlisteLayoutName(titel_), sortFeld_, sortRichtung_, nichtGefunden);
    SuchlisteAbfragen();
    // The basic setup works on the opened list, so it has to follow the query and is skipped when
    // that failed.
    if (nichtGefunden && liste_.isOpen()) GridGrundeinstellung(stammArt_, liste_, TDBGrid1, sortFeld_, sortRichtung_, false, false);
    TDBGrid1->changeColumns([](grid::ColumnSet& s) {
        s.alternatingRows = !OhneZebramuster;
        s.allowColSelect = false;
        s.filterBar = true;
    });

    // The saved queries are an extra: if they cannot be read, the error is logged and the list
    // works without them.
    try {
        jet::Recordset anfragen =
            HauptDatenbank.OpenRecordset(SuchanfragenAbfrage(SuchlisteTabelleZuArt(stammArt_).Titel), jet::dbOpenDynaset, jet::dbReadOnly);
        DatensätzeZählen(anfragen);
        TDBCombo1->setRecordset(anfragen);
        // The combo shows Suchname but yields SQLBefehl, the condition that SuchlisteAbfragen
        // reads through BoundText.
        TDBCombo1->setListField(QStringLiteral("Suchname"));
        TDBCombo1->setBoundColumn(QStringLiteral("SQLBefehl"));
        TDBCombo1->list()->changeColumns([](grid::ColumnSet& s) {
            s.alternatingRows = !OhneZebramuster;
            for (const char* verborgen : {"Nummer", "Tabelle"})
                if (grid::Column* spalte = s.column(QString::fromLatin1(verborgen))) spalte->visible = false;
        });
        // The drop-down has at least one row and at most SuchlistenZeilen, or 12 when that is not
        // positive. With 12, 3 saved queries give 3 rows, 40 give 12 and none gives 1.
        const int zeilen = SuchlistenZeilen > 0 ? SuchlistenZeilen : 12;
        TDBCombo1->MaxComboItems = int(std::min<qint64>(zeilen, std::max<qint64>(anfragen.RecordCount(), 1)));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchlisteF5.Laden"), fehler);
    }
    TDBCombo1->setText(kKeineAnfrage);
    if (!videofeld_.isEmpty() && VideoleisteFarbeHintergrund != VideoleisteFarbeText) {
        // The option colours are Windows values, 0xBBGGRR; options not read yet (both 0) keep the style's.
        const auto farbe = [](std::int32_t wert) { return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF); };
        QPalette farben = navigatorText_->palette();
        farben.setColor(QPalette::Window, farbe(VideoleisteFarbeHintergrund));
        farben.setColor(QPalette::WindowText, farbe(VideoleisteFarbeText));
        navigatorText_->setPalette(farben);
    }
    FensterPosition(this, false, true, 60);
    // The window title serves as the section name, so it must be set by now and stay the same
    // until done writes the column back.
    suchspalte_ = IniLesen(windowTitle(), QStringLiteral("Suchspalte"), QString());
    NavigatorZeigen();
}

// Returns false when the saved condition is refused or the query fails. The members and the grid
// change after the new recordset has been opened, so until then the previous list stays in use.
bool SuchlisteF5::SuchlisteAbfragen() {
    const QString gespeichert = TDBCombo1->BoundText().toString();
    if (const std::optional<QString> fehler = BenutzerBedingungPrüfen(gespeichert)) {
        dialogs::message(*fehler);
        return false;
    }
    const QString abfrage = SuchlisteAbfrage(sqlText_, festeBedingung_, filterBedingung_, gespeichert, sortFeld_, sortRichtung_,
                                             TDBGrid1->columnSet());
    jet::Recordset neu;
    try {
        neu = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenDynaset, jet::dbReadOnly);
    } catch (const jet::JetError& fehler) {
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler, QStringLiteral("\r\r"),
                                           QStringLiteral("Fehler: ")));
        return false;
    }
    abfrage_ = abfrage;
    liste_ = neu;
    // Bookmarks are valid between a DAO recordset and its clone, so leser_ can go to a row of the
    // grid without moving liste_. It has to be cloned anew for a new list, as bookmarks do not
    // carry over from another recordset.
    leser_ = liste_.Clone();
    TDBGrid1->setRecordset(liste_);
    // Before the first activation GridNeuSort has not been given its grid; ErsteAktivierung does
    // that, with the list opened by then.
    if (aktiviert_) {
        GridNeuSort->theGridRs(liste_, QString());
        suchspalte_ = GridNeuSort->GridSuchFeld();
    }
    NavigatorZeigen();
    return true;
}

void SuchlisteF5::ErsteAktivierung() {
    // Two shows before the timer fires would queue this call twice; the second one ends here.
    if (aktiviert_) return;
    if (vorgabe_.isValid() && !vorgabe_.toString().trimmed().isEmpty() && liste_.isOpen()) {
        // The preset is looked up on leser_, and the grid moves once, to the bookmark found.
        // Without a match it stays where it is.
        if (const std::optional<QByteArray> treffer = SatzFinden(leser_, suchfeld_, vorgabe_)) TDBGrid1->setBookmark(*treffer);
    }
    GridNegativRot(TDBGrid1);
    GridNeuSort->theGrid(TDBGrid1, liste_, sortFeld_, sortRichtung_, windowTitle(), QString());
    GridNeuSort->theGridHilfeC1Elastic(Statusbar, kGridHilfe);
    Statusbar->setText(kGridHilfe);
    TDBGrid1->setFilterRowFocus(true);
    if (!suchspalte_.isEmpty()) {
        // A stored column that this list does not have gives a negative index, and the cursor is
        // left where it is.
        const int spalte = TDBGrid1->columnSet().indexOf(suchspalte_);
        if (spalte >= 0) {
            TDBGrid1->setCurrentColumn(spalte);
            TDBGrid1->setFilterRowFocus(true);
        }
    }
    if (!TDBGrid1->bookmark().isEmpty()) TDBGrid1->addSelectedRow(TDBGrid1->bookmark());
    // SuchlisteTabelleZuArt gives no such title. With it, F3 in Taste opens the additional filter.
    zusatzsuche_ = titel_ == QLatin1String("Vorgangszeilenkopie");
    aktiviert_ = true;
}

void SuchlisteF5::GespeicherteAbfrageGewählt() {
    SuchlisteAbfragen();
    Statusbar->setText(kAnfrageHilfe);
}

void SuchlisteF5::Taste(int taste, bool* verbraucht) {
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        *verbraucht = true;
        AuswahlBeenden(true);
    } else if (taste == Qt::Key_Escape) {
        *verbraucht = true;
        AuswahlBeenden(false);
    } else if (taste == Qt::Key_F3 && zusatzsuche_) {
        *verbraucht = true;
        SuchlisteSuchErweiterung filter(this);
        filter.exec();
    }
}

// The choice takes two steps, since a bookmark of the list means nothing on the caller's
// recordset: leser_ reads the key of the current row, then SatzFinden looks that key up in
// recSet_. If there is no row, no match or an error, auswahl_ stays empty and the dialog ends as
// rejected, even though the user pressed Enter.
void SuchlisteF5::AuswahlBeenden(bool ausgewählt) {
    auswahl_.reset();
    if (ausgewählt) {
        try {
            const QByteArray zeile = AktuelleZeile();
            if (!zeile.isEmpty() && !(recSet_.Bof() && recSet_.Eof())) {
                leser_.setBookmark(zeile);
                auswahl_ = SatzFinden(recSet_, suchfeld_, leser_.value(suchfeld_));
            }
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("SuchlisteF5.AuswahlBeenden"), fehler);
            auswahl_.reset();
        }
    }
    done(auswahl_ ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog calls this for Escape and the window's close button; the detour clears auswahl_, so that
// no earlier choice is handed out.
void SuchlisteF5::reject() { AuswahlBeenden(false); }

// The search column is stored on cancelling too, not just after a choice.
void SuchlisteF5::done(int ergebnis) {
    FensterPosition(this, true, true, 0);
    IniSchreiben(windowTitle(), QStringLiteral("Suchspalte"), suchspalte_);
    QDialog::done(ergebnis);
}

std::optional<QByteArray> SuchlisteF5::SuchBookmark() const { return auswahl_; }

QByteArray SuchlisteF5::AktuelleZeile() const {
    const QByteArray zeile = TDBGrid1->bookmark();
    // While the cursor is in the filter bar no row is current: the list stands on its first row.
    if (!zeile.isEmpty() || TDBGrid1->model()->rowCount() == 0 || !TDBGrid1->model()->source()) return zeile;
    return TDBGrid1->model()->source()->bookmark(0);
}

// Without a videofeld_ or an open list there is nothing to show. The value is read through leser_,
// so liste_ keeps its position. A read error is logged and leaves the previous text in place, and
// the user can go on moving through the rows.
void SuchlisteF5::NavigatorZeigen() {
    if (videofeld_.isEmpty() || !liste_.isOpen()) return;
    try {
        const QByteArray zeile = AktuelleZeile();
        if (zeile.isEmpty()) {
            navigatorText_->clear();
            return;
        }
        leser_.setBookmark(zeile);
        navigatorText_->setText(leser_.value(videofeld_).toString());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchlisteF5.NavigatorZeigen"), fehler);
    }
}

} // namespace zarfin
