// The keys of the list window, which it sees before the focused control, the
// F5 selection list, the grid's keys and double click, status help of the panel
// controls and the mouse on the panels (extended sort, popup).
#include "core/ArbeitsplatzOptionen.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "lists/Auswahlpanel.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/AfterKey.h"
#include "reports/RtfBearbeiten.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/Rechner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace zarfin {

// Opens the selection list over the current records and moves the grid to the row chosen there.
// Without records or key field there is nothing to search. The focus returns to the grid whether
// or not a row was chosen.
void StammTabellen::SuchlisteF5() {
    if (!hatDatensätze() || z.SchlüsselFeld.isEmpty()) return;
    SuchlisteAnfrage anfrage;
    anfrage.RecSet = Data1;
    anfrage.Suchfeld = z.SchlüsselFeld;
    anfrage.SQLText = z.GrundSQL;
    anfrage.ft = C1Elastic1->font();
    try {
        // The current key is only a preset for the search, so a failed read is logged and the list
        // opens without it.
        anfrage.VorgabeSuchRec = Data1.value(z.SchlüsselFeld);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammTabellen.F5"), fehler);
    }
    anfrage.AufrufSuchVorgabe = z.AuswahlBedingung;
    anfrage.Videofeld = z.Videofeld;
    anfrage.StammArt = std::int16_t(z.StammArt);
    if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
        // Old marks go before the move; otherwise they would stay marked beside the row that was
        // found.
        if (TDBGrid1->selectedCount() > 0) TDBGrid1->clearSelectedRows();
        TDBGrid1->setBookmark(*zeichen);
        ZeileGewechselt();
    }
    TDBGrid1->view()->setFocus();
}

// Returns true when the key is used up, and eventFilter then keeps it from the focused control.
// The order matters: fixed keys first, then the hook of the list kind, then the general rules for
// Enter. A hook can therefore change Enter but not F1 or Escape.
bool StammTabellen::TasteBehandeln(int taste, Qt::KeyboardModifiers umschalt) {
    // Records the focus before anything opens. The delayed actions below copy it, because they run
    // after this method has returned.
    const FokusMerken fokus;
    const bool strg = umschalt & Qt::ControlModifier;
    switch (taste) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema, z.Hilfekontext); return true;
    // The windows open after the key's event: not while a cell editor still receives it.
    case Qt::Key_F2:
        system::afterKey(this, taste, [this, fokus] {
            Rechner rechner(this);
            // The calculator is told whether the focus was in a number input when the key was
            // pressed, not what has the focus when it opens.
            rechner.Übernahme(qobject_cast<input::TDBNumber*>(fokus.widget()) != nullptr);
            rechner.exec();
            fokus.zurückgeben();
        });
        return true;
    case Qt::Key_F5:
        // False leaves the key to the focused control. SuchlisteF5 checks the same again, since it
        // runs later and the list may have changed by then.
        if (!hatDatensätze() || z.SchlüsselFeld.isEmpty()) return false;
        system::afterKey(this, taste, [this] { SuchlisteF5(); });
        return true;
    case Qt::Key_F11: NächstesFensterAktivieren(this); return true;
    case Qt::Key_F12:
        // Only kinds 1 and 4 open the text of the record; elsewhere the key passes on.
        if (z.Listenart != 1 && z.Listenart != 4) return false;
        system::afterKey(this, taste, [this, fokus] {
            QString text;
            try {
                // The records are checked only here, at the time the text is read, because the
                // call is delayed. If reading fails, the error is logged and no editor opens, so
                // an empty text is never offered in place of the real one.
                if (!hatDatensätze()) return;
                text = WertAlsText(Data1.value("RTFText"));
            } catch (const std::exception& fehler) {
                jet::logError(QStringLiteral("StammTabellen.F12"), fehler);
                return;
            }
            RTFTextBearbeiten(text, Data1, this, false);
            fokus.zurückgeben();
        });
        return true;
    case Qt::Key_Escape: ActiveBar21_ToolClick("Schließen"); return true;
    default: break;
    }
    if (strg && (umschalt & Qt::ShiftModifier) && taste == Qt::Key_K) {
        system::afterKey(this, taste, [this] { ListenPopup(); });
        return true;
    }
    if (strg && taste == Qt::Key_R) {
        ListeAktualisieren();
        return true;
    }
    // An empty hook is skipped, and a hook that returns false lets the key go on to the Enter
    // rules below.
    if (const auto& haken = ListenartHakenVon(z.Listenart).Taste; haken && haken(*this, taste, umschalt)) return true;
    QWidget* feld = fokus.widget();
    // Enter presses a focused button, as Space does ("Zahlung verbuchen" after the amount).
    if (auto* knopf = qobject_cast<QPushButton*>(feld); knopf && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
        knopf->click();
        return true;
    }
    // Enter moves on like Tab in inputs, drop-down lists and option buttons.
    if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && feld &&
        (qobject_cast<input::InputLine*>(feld) || qobject_cast<QComboBox*>(feld) ||
         qobject_cast<QRadioButton*>(feld)) &&
        feld != NrSuchvorlage) {
        // Moves the focus on as Tab does. The saved-query picker is excluded above, since
        // Suchvorlage_Taste deals with its Enter before this method is reached.
        TabulatorWeiter();
        return true;
    }
    return false;
}

// The hook of the list kind goes first and can end the action by returning true. Otherwise kind
// 201 leads to the payment amount, kinds 1 and 2 open their record through the toolbar commands,
// and the rest do nothing.
void StammTabellen::TDBGrid1_DblClick() {
    if (!hatDatensätze()) return;
    if (const auto& haken = ListenartHakenVon(z.Listenart).ZeileBearbeiten; haken && haken(*this)) return;
    if (z.Listenart == 201) Zahlung->setFocus();
    else if (z.Listenart == 1) ActiveBar21_ToolClick("Artikel");
    else if (z.Listenart == 2) ActiveBar21_ToolClick("Kunden");
}

// Receives the keys that the grid reports. Setting verbraucht tells the grid that the key is done;
// Enter leaves it untouched.
void StammTabellen::GridTaste(int taste, bool* verbraucht) {
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        // In the filter row Enter belongs to the filter and must not open a record.
        if (TDBGrid1->filterRowFocus()) return;
        if (const auto& haken = ListenartHakenVon(z.Listenart).ZeileBearbeiten;
            haken && hatDatensätze() && haken(*this))
            return;
        if (z.Listenart == 201) {
            // An empty list of kind 201 keeps the focus where it is, since there is no invoice to
            // pay.
            if (hatDatensätze()) Zahlung->setFocus();
        } else {
            Combo1[0]->setFocus();
        }
    } else if (taste == Qt::Key_Delete && !TDBGrid1->filterRowFocus()) {
        // While the lock is on, nothing is deleted and the key is not marked as used.
        if (LöschSperreAktiv) return;
        if (const auto& haken = ListenartHakenVon(z.Listenart).ZeileLöschen; haken && haken(*this)) {
            *verbraucht = true;
        } else if (z.Listenart == 201) {
            ActiveBar21_ToolClick("Löschen");
            *verbraucht = true;
        }
    }
}

// Sits on the application and so sees the events of every widget in the program. What gets past
// the first check belongs to this window. The steps then run from special to general: help and
// range values on focus, the picker's keys, the mouse, and last the key preview; returning true
// ends the handling of the event.
bool StammTabellen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    auto* w = qobject_cast<QWidget*>(watched);
    // isAncestorOf is true only within the same window, so dialogs opened from here keep their own
    // keys even though they are its children.
    if (!w || (w != this && !isAncestorOf(w))) return QWidget::eventFilter(watched, event);
    if (typ == QEvent::FocusIn) {
        const QString tag = w ? w->property("Tag").toString() : QString();
        if (w && qobject_cast<QComboBox*>(w) && w != NrSuchvorlage) Hilfe(PanelHilfetext(tag) + " auswählen");
        else if (w == NrVonBis || w == VonBisDatum[0] || w == VonBisDatum[1]) {
            Hilfe(PanelHilfetext(tag) + " eingeben");
            // The counterpart of BereichVerlassen: the value on entry is kept here and compared
            // when the input loses the focus.
            fokusWert_ = w == NrVonBis ? QVariant(NrVonBis->text()) : static_cast<input::TDBDate*>(w)->variantValue();
        } else if (w == NrSuchvorlage) Hilfe("Auswahl einer gespeicherten Suchanfrage, Löschen(ENTF)");
        else if (w == RgFällig) Hilfe("Fälligkeitsdatum eingeben");
        else if (w == Mahnsperre) Hilfe("Mahnsperre ein/ausschalten");
        else if (w == Mahnstufe) Hilfe("Mahnstufe eingeben");
        else if (w == SelektivDruck || w == MahnstufeErhöhen)
            Hilfe(QString(static_cast<QAbstractButton*>(w)->text()).remove('&') + " ein/aus");
        else if (w == ProvisionKontrolle || w == SerienEmail) Hilfe(w->toolTip() + " ein/aus");
        else if (w == Vertreter2) Hilfe(Vertreter2->toolTip());
        // The price correction's base, made by its list kind.
        else if (w->objectName().startsWith(u"PreisBasis_")) Hilfe("Änderung auf basierend auf VK oder EK auswählen");
        else if (w == TDBGrid1->view()) Hilfe(z.Hilfetext);
    }
    // Only the three range inputs start a query on leaving. The event itself goes on, since the
    // control needs it too.
    if (typ == QEvent::FocusOut && (watched == NrVonBis || watched == VonBisDatum[0] || watched == VonBisDatum[1]))
        BereichVerlassen(static_cast<QWidget*>(watched));
    // Has to come before the key preview, so that Delete and Down in the picker get their own
    // meaning; keys it does not use go on below.
    if (typ == QEvent::KeyPress && watched == NrSuchvorlage &&
        Suchvorlage_Taste(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (typ == QEvent::MouseButtonRelease) {
        const Qt::MouseButton taste = static_cast<QMouseEvent*>(event)->button();
        // Handled here and not through clicked, because QPushButton emits that signal for the left
        // button only and the right one has a meaning of its own.
        if (watched == SortErweiterung) {
            SortErweiterung_Klick(taste);
            return true;
        }
        if ((watched == C1Elastic2 || watched == C1Elastic1) && taste == Qt::RightButton) {
            ListenPopup();
            return true;
        }
    }
    // An item view receives its mouse events in the viewport, so that is the widget to compare
    // with. Double clicks in the filter row stay with the grid.
    if (watched == TDBGrid1->view()->viewport() && typ == QEvent::MouseButtonDblClick && !TDBGrid1->filterRowFocus()) {
        TDBGrid1_DblClick();
        return true;
    }
    // Key preview: the window's keys whatever control inside it has the focus.
    if (typ == QEvent::KeyPress && !QApplication::activePopupWidget()) {
        auto* taste = static_cast<QKeyEvent*>(event);
        // Qt offers a key that was not accepted to the parent widgets in turn, and each offer
        // passes this filter again. Comparing with the focused widget handles the key once, and
        // skipping repeats keeps a held key from opening a window several times.
        if (QApplication::focusWidget() == w && !taste->isAutoRepeat() &&
            TasteBehandeln(taste->key(), taste->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarfin
