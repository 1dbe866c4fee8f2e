/*
 * Runs a drop-down list on an SQL query, with a stored layout, sorting by heading click, a
 * separate selection list on F3 and F5, and a popup of table functions. theCombo connects the
 * control, loads the layout and then opens the query; a heading click later opens it again in the
 * new order. wert_ remembers the bound value across such a re-query. theComboResize supplies the
 * width limit and belongs after theCombo, as without a control it only stores that limit.
 */
#include "ui/windows/clsTDBCombo.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "ui/GridAllgemein.h"
#include "ui/GridSortierung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/TabellenDesigner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

namespace zarfin {

void DropDownTastenEinrichten(grid::TDBCombo* combo) {
    QObject::connect(combo, &grid::TDBCombo::KeyDown, combo, [combo](int taste, bool* verbraucht) {
        // Down opens the list only while it is closed and no value is bound; otherwise the key
        // keeps its usual effect.
        if (taste != Qt::Key_Down || *verbraucht || combo->IsOpen() || !combo->BoundText().toString().isEmpty()) return;
        combo->OpenCombo();
        *verbraucht = true;
    });
    EnterAlsTabFür(combo->editor(), [combo] { return combo->IsOpen(); });
}

clsTDBCombo::clsTDBCombo(QObject* parent) : QObject(parent) {}

void clsTDBCombo::Öffnen() {
    try {
        // The order is built from the list's column set, so the layout must be loaded before this
        // runs.
        jet::Recordset neu = HauptDatenbank.OpenRecordset(SortierteAbfrage(sql_, combo_->list()->columnSet(), sortFeld_, sortRichtung_),
                                                          jet::dbOpenDynaset, jet::dbSeeChanges, jet::dbReadOnlyLock);
        // Assigned only after the query has opened; if it throws, satz_ and the list still hold
        // the old records.
        satz_ = neu;
        combo_->setRecordset(satz_);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("clsTDBCombo.Öffnen"), fehler);
        // A query that cannot be opened leaves the list as it was.
    }
}

void clsTDBCombo::theCombo(const QString& mSQL, QString& mSortFeld, QString& mSortRichtung, const QString& mLayout, int mStammTabelle,
                           const QString& mBoundColumn, const QString& mListColumn, const QString& mHilfsText,
                           const QString& mUnsichtbarColumn, grid::TDBCombo* mCombo) {
    // A repeated call for the same control skips the connections, which would otherwise fire
    // twice, and just reloads layout and query.
    if (combo_ != mCombo) {
        if (combo_) {
            combo_->disconnect(this);
            combo_->list()->disconnect(this);
        }
        combo_ = mCombo;
        using grid::TDBCombo;
        using grid::TDBGrid;
        TDBGrid* liste = mCombo->list();
        connect(liste, &TDBGrid::HeadClick, this, &clsTDBCombo::KopfKlick);
        connect(liste, &TDBGrid::ColMove, this, [this] { combo_->list()->postMessage(2); });
        connect(liste, &TDBGrid::PostEvent, this, [this](int nachricht) {
            if (nachricht == 2) combo_->list()->layoutsAdd();
        });
        connect(liste, &TDBGrid::RowResize, this, [this] { combo_->list()->layoutsAdd(); });
        connect(liste, &TDBGrid::ColResize, this, [this] {
            // The new column width changes the width of the whole drop-down; closing and opening
            // the list makes it appear in that size.
            Breite();
            combo_->list()->layoutsAdd();
            combo_->CloseCombo();
            combo_->OpenCombo();
        });
        DropDownTastenEinrichten(mCombo);
        connect(mCombo, &TDBCombo::KeyUp, this, &clsTDBCombo::TasteLos);
        connect(mCombo, &TDBCombo::GotFocus, this, [this] {
            if (!hilfsText_.isEmpty()) EingabefeldFokus(combo_, hilfsText_);
            wert_ = combo_->BoundText();
        });
        connect(mCombo, &TDBCombo::ItemChange, this, [this] { wert_ = combo_->BoundText(); });
        connect(mCombo, &TDBCombo::NotInList, this, [this] {
            // Forgetting the value matters for KopfKlick, which would otherwise bind the earlier
            // choice again after sorting.
            wert_ = QString();
            if (combo_->LimitToList) combo_->setBoundText(QString());
        });
        connect(mCombo, &TDBCombo::Close, this, [this] { combo_->list()->view()->viewport()->update(); });
        connect(mCombo, &TDBCombo::MouseUp, this, [this](Qt::MouseButton taste) { MausLos(taste); });
    }
    // Measured before the layout is loaded and fixed again near the end, so the entry field keeps
    // its height whatever the steps between do to it.
    const int höhe = mCombo->editor()->height();
    bool nichtGefunden = true;
    GridLayoutLaden(mCombo->list(), mLayout, mSortFeld, mSortRichtung, nichtGefunden, true);
    sql_ = mSQL;
    // Copied only after GridLayoutLaden has been given both variables, so a sort order it puts
    // there reaches the query in Öffnen.
    sortFeld_ = mSortFeld;
    sortRichtung_ = mSortRichtung;
    Öffnen();
    GridNegativRot(mCombo->list());
    const qint64 n = satz_.isOpen() ? satz_.RecordCount() : 0;
    if (!mBoundColumn.isEmpty()) mCombo->setBoundColumn(mBoundColumn);
    if (!mListColumn.isEmpty()) mCombo->setListField(mListColumn);
    // Applied after the layout, so a stored one cannot show the hidden column again or leave the
    // list in design mode.
    mCombo->list()->changeColumns([&](grid::ColumnSet& s) {
        if (grid::Column* c = mUnsichtbarColumn.isEmpty() ? nullptr : s.column(mUnsichtbarColumn)) c->visible = false;
        s.allowColMove = false;
        s.allowColSelect = false;
        s.alternatingRows = !OhneZebramuster;
    });
    // The list is never longer than its records: with a limit of 20 and 7 records it shows 7 rows.
    // If no query has opened, n is 0.
    mCombo->MaxComboItems = SuchlistenZeilen < n ? SuchlistenZeilen : int(n);
    mCombo->editor()->setFixedHeight(höhe);
    hilfsText_ = mHilfsText;
    layout_ = mLayout;
    stammTabelle_ = mStammTabelle;
}

void clsTDBCombo::Breite() {
    if (combo_) combo_->DropdownWidth = ComboBreite(combo_->list()->columnSet(), maxBreite_);
}

void clsTDBCombo::theComboResize(const QFont& Ft, QWidget* mMaxControl) {
    // Nine tenths of the control's width, scaled by 15: a width of 400 gives 5400. It is stored
    // even without a combo, for later calls of Breite.
    maxBreite_ = 0.9 * mMaxControl->width() * 15;
    if (!combo_) return;
    combo_->editor()->setFont(Ft);
    Breite();
}

void clsTDBCombo::KopfKlick(int spalte) {
    grid::TDBGrid* liste = combo_->list();
    const int typ = liste->model()->fieldType(spalte);
    bool sortiert = false;
    liste->changeColumns([&](grid::ColumnSet& s) { sortiert = ComboKopfKlick(s, spalte, typ, sortFeld_, sortRichtung_); });
    if (!sortiert) return;
    liste->layoutsAdd();
    Öffnen();
    // Öffnen has bound a new recordset, so the remembered value is set again and the list reopened
    // for the user to see the new order. With no value, the list is not reopened.
    if (!wert_.toString().isEmpty()) {
        combo_->setBoundText(wert_);
        combo_->OpenCombo();
    }
}

// F5 opens the selection list on the current value; F3 hands it the text left of
// the caret as search text and puts the whole text back when the list is cancelled.
void clsTDBCombo::TasteLos(int taste) {
    // Checked on each key released: once the text is blank, the bound value goes too, so no old
    // key remains behind an empty field.
    if (combo_->text().trimmed().isEmpty()) combo_->setBoundText(QString());
    if (taste != Qt::Key_F3 && taste != Qt::Key_F5) return;
    QString f3Text, getippt;
    QLineEdit* feld = combo_->editor();
    if (taste == Qt::Key_F3 && !feld->text().isEmpty()) {
        // With "Müller" and the caret after "Mül", the search text is "Mül" and "Müller" is kept
        // for a cancel. If text is selected, the part before the selection counts.
        const int selStart = feld->hasSelectedText() ? feld->selectionStart() : feld->cursorPosition();
        if (selStart > 0) getippt = feld->text().left(selStart);
        f3Text = feld->text();
    }
    combo_->CloseCombo();
    SuchlisteAnfrage anfrage;
    anfrage.RecSet = satz_;
    anfrage.Suchfeld = combo_->BoundColumn();
    anfrage.SQLText = sql_;
    anfrage.ft = combo_->parentWidget() ? combo_->parentWidget()->font() : combo_->font();
    // The list starts either from the search text or from the bound value. F3 with the caret at
    // the very start has no search text and so starts from the value, like F5.
    anfrage.VorgabeSuchRec = getippt.isEmpty() ? combo_->BoundText() : QVariant(QString());
    anfrage.F3SuchText = getippt;
    anfrage.StammArt = std::int16_t(stammTabelle_);
    const std::optional<QByteArray> auswahl = SuchlisteAufrufen(anfrage);
    if (auswahl) {
        // The choice comes back as a bookmark, which fits because the request carried this same
        // recordset.
        combo_->setBookmark(*auswahl);
    } else if (!f3Text.isEmpty()) {
        combo_->setText(f3Text);
    }
    feld->setFocus();
}

void clsTDBCombo::MausLos(Qt::MouseButton taste) {
    if (taste != Qt::RightButton || popupAktiv_) return;
    // Popup and designer run their own event loops, in which another right click can arrive; the
    // flag turns it away until the list has been reopened.
    popupAktiv_ = true;
    grid::TDBGrid* liste = combo_->list();
    const int wahl = TabellenFunktionenPopup(combo_->window(), false, true, liste->columnSet().allowColMove, false);
    if (wahl == 1) {
        TabellenDesigner designer(combo_->window());
        designer.daten(liste, TabellenDesigner::Combo, layout_);
        designer.exec();
    } else if (wahl == 2) {
        // theCombo switches allowColMove off, so here it serves as the sign of design mode.
        const bool an = !liste->columnSet().allowColMove;
        liste->setDesignMode(an);
    }
    if (wahl == 1 || wahl == 2) {
        combo_->CloseCombo();
        combo_->OpenCombo();
    }
    popupAktiv_ = false;
}

} // namespace zarfin
