/*
 * Posts payments from the invoice journal list (kind 201) and adds the payment term input to the
 * dunning list (kind 601). The tool "ZahlungBuchen" and the question asked on leaving a row both
 * end in zahlungBuchen, which writes the changed bound inputs into the row's open edit and hands
 * that row to JournalzahlungBuchen. Rows without a payment are saved by journalValidieren alone.
 * The two paths share the data-changed flag of the Zahlung input and the window's record of
 * changed bound inputs, so both must be reset once a posting has succeeded.
 */
#include "lists/windows/Rechnungsbuchzahlung.h"

#include "core/RechtPrüfen.h"
#include "lists/Listenwerkzeuge.h"
#include "lists/windows/StammTabellen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/RowSource.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "posting/Journalzahlung.h"
#include "reports/DruckAusgabeParameter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {
namespace {

using jet::Currency;

// Runs a function for the events of one input.
class Ereignisse : public QObject {
public:
    // The filter is a child of the input it watches, so it is deleted with that input and the
    // callers need not keep the pointer. The function is stored before the filter is installed.
    Ereignisse(QObject* ziel, std::function<bool(QEvent*)> tun) : QObject(ziel), tun_(std::move(tun)) { ziel->installEventFilter(this); }
    // True from the function stops the event here, false lets the input handle it as usual.
    bool eventFilter(QObject*, QEvent* event) override { return tun_(event); }

private:
    std::function<bool(QEvent*)> tun_;
};

// Called while another error is being handled, so a failure here is only logged. Letting it escape
// would keep the user from seeing the message about the first error.
void bearbeitungAbbrechen(jet::Recordset& satz) {
    try {
        if (satz.EditMode() != jet::dbEditNone) satz.CancelUpdate();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Rechnungsbuch.Abbrechen"), fehler);
    }
}

// Starts the row's edit unless it is in one; false after the message.
bool bearbeitungBeginnen(StammTabellen& w) {
    try {
        if (w.Data1.EditMode() == jet::dbEditNone) w.Data1.Edit();
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Rechnungsbuch.Bearbeiten"), fehler);
        dialogs::message(jet::errorMessage("Fehler beim Versuch der Datenänderung!", fehler));
        return false;
    }
}

// The button "Zahlung verbuchen": the amount on the row and the customer, with
// the bound inputs the user changed on that row.
void zahlungBuchen(StammTabellen& w) {
    // The right and the amount are checked before the row is touched, so a refusal leaves neither
    // an open edit nor changed fields behind.
    if (!RechtPrüfen(57)) return;
    const QVariant wert = w.Zahlung->variantValue();
    if (!ZahlungBuchenFrei(wert, w.hatDatensätze())) return;
    if (w.GebundeneGeändert()) {
        if (!bearbeitungBeginnen(w)) return;
        try {
            // There is no Update here: the fields stay in the open edit, and JournalzahlungBuchen
            // receives the recordset in that state.
            w.GebundeneEintragen();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Rechnungsbuch.Zahlung"), fehler);
            bearbeitungAbbrechen(w.Data1);
            dialogs::message(jet::errorMessage("Fehler beim Versuch der Datenänderung!", fehler));
            return;
        }
    }
    const JournalzahlungErgebnis ergebnis = JournalzahlungBuchen(w.Data1, Currency::fromVariant(wert));
    if (!ergebnis.gebucht) {
        // The amount stays for another try; the row shows what is stored.
        dialogs::message(ergebnis.meldung);
        w.TDBGrid1->model()->refresh();
        return;
    }
    w.GebundeneGeschrieben();
    w.Zahlung->clearValue();
    // journalValidieren reads this flag. Left set, it could bring up the payment question again
    // for an amount already posted.
    w.Zahlung->setDataChanged(false);
    // The list shows what is stored now: an invoice paid in full leaves "Noch offen", and
    // the cursor goes on to the row that followed it (or, after the last, preceded it).
    grid::TDBGrid* liste = w.TDBGrid1;
    const QByteArray gebucht = liste->bookmark();
    const qint64 zeile = liste->currentRow();
    grid::RowSource* zeilen = liste->model()->source();
    // The neighbour has to be found before the refresh, while the row numbers still belong to the
    // old list. With 10 rows, row 4 gives 5 and the last row 9 gives 8; a single row 0 gives -1,
    // and danach stays empty.
    const qint64 nachbar = zeile + 1 < liste->model()->recordCount() ? zeile + 1 : zeile - 1;
    const QByteArray danach = zeilen && nachbar >= 0 ? zeilen->bookmark(nachbar) : QByteArray();
    w.ListeAktualisieren(gebucht);
    // If the cursor is still on the posted row, that row stayed in the list and the cursor remains
    // there. Otherwise it moves to the neighbour, if there was one.
    if (liste->bookmark() != gebucht && !danach.isEmpty()) liste->setBookmark(danach);
}

// Handles leaving a row in two stages: first an amount not yet posted, then the bound inputs.
// Clearing speichern tells the caller that nothing is to be saved.
void journalValidieren(StammTabellen& w, int& aktion, bool& speichern) {
    // On unload the changes are dropped without a question or a write.
    if (aktion == kAktionEntladen) {
        speichern = false;
        return;
    }
    if (w.Zahlung->dataChanged() && ZahlungBuchenFrei(w.Zahlung->variantValue(), true) &&
        dialogs::askYesNo(QStringLiteral("Soll der Zahlungsbetrag verbucht werden?"))) {
        w.ActiveBar21_ToolClick(QStringLiteral("ZahlungBuchen"));
        // Asked anew, because a successful posting has already taken the changed bound inputs
        // along. Without this they would be written a second time.
        speichern = w.GebundeneGeändert();
    }
    if (!speichern || !bearbeitungBeginnen(w)) return;
    try {
        w.GebundeneEintragen();
        w.Data1.Update();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Rechnungsbuch.Speichern"), fehler);
        // The edit is ended before the message, so the recordset is not left in edit mode while
        // the dialog is open.
        bearbeitungAbbrechen(w.Data1);
        dialogs::message(jet::errorMessage("Fehler beim Speichern der Daten!", fehler));
        return;
    }
    w.GebundeneGeschrieben();
}

void journalEingabenEinrichten(StammTabellen& w) {
    new Ereignisse(w.Zahlung, [&w](QEvent* event) {
        if (event->type() == QEvent::FocusIn) w.Hilfe(QStringLiteral("Zahlungsbetrag eingeben <F7>Restwert   <F8>Löschen"));
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7 && w.hatDatensätze()) {
            QVariant rest;
            try {
                rest = w.Data1.value("Rest");
            } catch (const std::exception& fehler) {
                jet::logError(QStringLiteral("Rechnungsbuch.F7"), fehler);
            }
            // A null remainder, or one that could not be read, becomes 0.
            w.Zahlung->setValue(rest.isNull() ? 0.0 : rest.toDouble());
            // Marks the amount as entered, so leaving the row after F7 asks about posting just as
            // it does for a typed amount.
            w.Zahlung->setDataChanged(true);
            return true;
        }
        return false;
    });
    new Ereignisse(w.ZahlungBuchen, [&w](QEvent* event) {
        if (event->type() == QEvent::FocusIn) w.Hilfe(QStringLiteral("Zahlungsbetrag verbuchen"));
        return false;
    });
}

// The dunning list's payment term in days, which dunning texts print as a date.
void zahlungsfristEinrichten(StammTabellen& w) {
    // An existing input of this name is used as it is; one is built only when the search finds
    // none. The object name is therefore fixed, since other code looks the input up by it too.
    auto* frist = w.findChild<input::TDBNumber*>(QStringLiteral("Zahlungsfrist"));
    if (!frist) {
        auto* box = new QWidget(w.Zusatzzeile);
        auto* spalte = new QVBoxLayout(box);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(1);
        frist = new input::TDBNumber(box);
        frist->setObjectName(QStringLiteral("Zahlungsfrist"));
        frist->setDisplayFormat(QStringLiteral("0"));
        frist->setEditFormat(QStringLiteral("0"));
        // Set before valueChanged is connected, so filling the input does not write back to the
        // shared term.
        frist->setValue(DruckAusgabeParameter.Zahlungsfrist);
        auto* label = new QLabel(QStringLiteral("&Zahlungsfrist"), box);
        label->setBuddy(frist);
        spalte->addWidget(label);
        spalte->addWidget(frist);
        if (auto* zeile = qobject_cast<QHBoxLayout*>(w.Zusatzzeile->layout())) zeile->addWidget(box);
        w.Beschriften(frist, QStringLiteral("\\2&Zahlungsfrist"));
        w.Zusatzzeile->show();
    }
    frist->setToolTip(QStringLiteral("Zahlungsfrist in Tagen (Variable <Zahlungsfrist> in Mahnstufentexten)"));
    frist->setAccessibleName(QStringLiteral("Zahlungsfrist"));
    QObject::connect(frist, &input::TDBNumber::valueChanged, frist, [frist] {
        // An emptied input has no value and leaves the last term in place. A fraction is cut off,
        // so 14.7 becomes 14.
        if (const std::optional<double> tage = frist->value()) DruckAusgabeParameter.Zahlungsfrist = std::int16_t(*tage);
    });
    new Ereignisse(frist, [&w, frist](QEvent* event) {
        if (event->type() == QEvent::FocusIn) w.Hilfe(frist->toolTip());
        return false;
    });
}

} // namespace

void RechnungsbuchzahlungEinrichten() {
    // Once per run: a second call would add the hooks a second time.
    static bool eingerichtet = false;
    if (eingerichtet) return;
    eingerichtet = true;
    ListenartHaken journal = ListenartHakenVon(201);
    journal.PanelEinrichten = [vorher = journal.PanelEinrichten](StammTabellen& w) {
        if (vorher) vorher(w);
        journalEingabenEinrichten(w);
    };
    journal.Data1_Validate = journalValidieren;
    // The earlier hook is copied out before the member is replaced, since the new function passes
    // other tool names to it.
    const auto werkzeug = journal.Werkzeug;
    journal.Werkzeug = [werkzeug](StammTabellen& w, const QString& name) {
        if (name == u"ZahlungBuchen") {
            zahlungBuchen(w);
            return true;
        }
        return werkzeug && werkzeug(w, name);
    };
    ListenartHakenSetzen(201, journal);

    ListenartHaken mahnung = ListenartHakenVon(601);
    // Runs after the earlier panel hooks, so an input that one of them created is found and not
    // built twice.
    mahnung.PanelEinrichten = [vorher = mahnung.PanelEinrichten](StammTabellen& w) {
        if (vorher) vorher(w);
        zahlungsfristEinrichten(w);
    };
    ListenartHakenSetzen(601, mahnung);
}

} // namespace zarfin
