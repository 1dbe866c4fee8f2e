/*
 * Fills the choice panel of the special lists (kinds 300 and 700) and of the price correction list
 * (kind 400), and runs the actions that belong to them. Before a query, vorAbfrage applies the
 * selected entry to the window's state and, for one entry of kind 300, first writes supplier
 * discounts. For kind 400 two inputs take the place of the date range; each change to the
 * percentage leads to a new decision on whether the tool "PreisKorrektur" is enabled. The inputs
 * are found again by object name, so the names set while building must match those used in the
 * lookups.
 */
#include "lists/windows/SonderlistenPanel.h"

#include "core/windows/Eingabefelder.h"
#include "database/FirmenEinstellungen.h"
#include "lists/Lieferantenrabatte.h"
#include "lists/Preiskorrektur.h"
#include "lists/Sonderlisten.h"
#include "lists/windows/StammTabellen.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "ui/windows/Fensterfortschritt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>

namespace zarfin {

namespace {

const QString kProzent = QStringLiteral("ProzentKorrektur");

input::TDBNumber* prozentEingabe(StammTabellen& w) { return w.findChild<input::TDBNumber*>(kProzent); }
QRadioButton* vkBasis(StammTabellen& w) { return w.findChild<QRadioButton*>(QStringLiteral("PreisBasis_0")); }

void auswahlEinrichten(StammTabellen& w) {
    const int art = w.z.Listenart;
    QComboBox* auswahl = w.Combo1[0];
    auswahl->clear();
    auswahl->addItems(SonderlistenEinträge(art));
    auswahl->setCurrentIndex(0);
    w.Beschriften(auswahl, SonderlistenBeschriftung(art));
    w.PanelZeigen(w.Combo1[1], false);
    w.SelektivDruck->hide();
    // Only kind 700 gets a fixed label here. For kind 300 the label depends on the selected entry
    // and is set in vorAbfrage.
    if (art == 700) w.Beschriften(w.NrVonBis, QStringLiteral("\\2&Von - Bis KundenNr"));
}

// The percentage and the base of the price correction, where the date range stands in other lists.
void preiskorrekturEinrichten(StammTabellen& w) {
    auto* prozent = new input::TDBNumber;
    prozent->setObjectName(kProzent);
    prozent->setAccessibleName(kProzent);
    prozent->setToolTip(QStringLiteral("Mit welchem Prozentsatz sollen die Preise geändert werden"));
    ZahlfeldEinrichten(prozent, -1, QStringLiteral("###,##0.00##%"));
    prozent->setEditFormat(QStringLiteral("###,##0.00##%"));
    // Connected after the number input's own status help, which shows the tool tip.
    QObject::connect(prozent, &input::InputLine::focusEntered, &w,
                     [&w] { w.Hilfe(QStringLiteral("Prozentuale Änderung eingeben")); });
    w.AnStelleVon(w.VonBisDatum[0], prozent, QStringLiteral("\\2&Prozentsatz"));
    auto* basen = new QWidget;
    auto* zeile = new QHBoxLayout(basen);
    zeile->setContentsMargins(0, 0, 0, 0);
    const char* namen[] = {"VK-Basis", "EK-Basis"};
    const char* tipps[] = {"Preisänderung basierend auf VK-Preis", "Preisänderung  basierend auf EK-Preis"};
    for (int i = 0; i < 2; ++i) {
        auto* knopf = new QRadioButton(QString::fromUtf8(namen[i]), basen);
        // Gives PreisBasis_0 for VK and PreisBasis_1 for EK. vkBasis looks up the first, so the
        // order of namen must not change.
        knopf->setObjectName("PreisBasis_" + QString::number(i));
        knopf->setAccessibleName(knopf->text());
        knopf->setToolTip(QString::fromUtf8(tipps[i]));
        // Radio buttons with the same parent exclude each other, so one is checked from the start
        // and an unchecked VK button means EK.
        knopf->setChecked(i == 0);
        zeile->addWidget(knopf);
    }
    w.AnStelleVon(w.VonBisDatum[1], basen, QStringLiteral("\\2 "));
    w.C1Elastic2->setTitle(w.C1Elastic2->title() + " / Eingabe der prozentualen Änderung");
    const auto freigeben = [&w] { w.SymbolleisteFreigabe(false); };
    QObject::connect(prozent, &input::TDBNumber::valueChanged, &w, freigeben);
    // valueChanged alone is not enough: the release reads the typed value, so the tool has to
    // follow the text during typing as well.
    QObject::connect(prozent, &QLineEdit::textEdited, &w, freigeben);
}

// The percentage as the input shows it, also while it is being typed.
std::optional<double> prozentWert(input::TDBNumber* prozent) {
    // A missing input counts as no value, which keeps the tool disabled.
    return prozent ? prozent->typedValue() : std::nullopt;
}

void preisKorrektur(StammTabellen& w) {
    input::TDBNumber* prozent = prozentEingabe(w);
    const double wert = prozent->value().value_or(0.0);
    const bool vk = vkBasis(w)->isChecked();
    qint64 anzahl = 0;
    try {
        // The count is used only in the question. If it cannot be read, the error is logged and
        // the question shows 0.
        anzahl = w.Data1.RecordCount();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("PreisKorrektur"), fehler);
    }
    // Four decimals are written and the trailing zeros cut, with the separator if nothing follows
    // it. With a decimal comma, 2.5 goes from "2,5000" to "2,5" and 10 from "10,0000" to "10"; the
    // zero before the comma stays because the pattern is tied to the end.
    const QString prozentText = QLocale().toString(wert, 'f', 4).remove(QRegularExpression(QStringLiteral("[,.]?0+$")));
    if (!dialogs::askYesNo(PreiskorrekturFrage(anzahl, vk ? QStringLiteral("VK-Basis") : QStringLiteral("EK-Basis"),
                                               prozentText),
                           true, w.windowTitle())) {
        w.TDBGrid1->view()->setFocus();
        return;
    }
    // Declared outside the block because the message needs it afterwards. The block ends the life
    // of fortschritt before that message opens.
    PreiskorrekturErgebnis e;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Fensterfortschritt fortschritt;
        e = PreiseKorrigieren(w.Data1, wert, vk, PreisDezimalstellen, fortschritt);
        QApplication::restoreOverrideCursor();
    }
    dialogs::message(PreiskorrekturMeldung(e), dialogs::Icon::Information);
    // Reads the list again, so that the rows show the prices as they are stored after the run.
    w.ListeAktualisieren();
    w.Hilfe(QString());
    w.TDBGrid1->view()->setFocus();
}

// The supplier-discount list: the typed supplier's discounts into the articles, or all reset.
void lieferantenRabatte(StammTabellen& w) {
    const QString nummer = w.NrVonBis->text();
    LieferantenRabatteErgebnis e;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Fensterfortschritt fortschritt;
        // The second argument selects the reset, so an empty number field means resetting all
        // discounts and not doing nothing.
        e = LieferantenRabatteEinsetzen(nummer, nummer.isEmpty(), w.Optionen.SperrModus, fortschritt);
        QApplication::restoreOverrideCursor();
    }
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung);
}

void vorAbfrage(StammTabellen& w) {
    const int n = w.Combo1[0]->currentIndex();
    if (w.z.Sonderliste) {
        const QString titel = SonderlisteAnwenden(w.z, n);
        // An empty title leaves the window's title unchanged.
        if (!titel.isEmpty()) w.setWindowTitle(titel);
        if (w.z.Listenart == 300) w.NrVonBis->clear();
    }
    // Kinds 400 and 700 are finished here; the number label and the supplier discounts concern
    // kind 300 alone.
    if (w.z.Listenart != 300) return;
    w.Beschriften(w.NrVonBis, SonderlisteNummernfeld(w.z, n));
    if (n == kLieferantenRabattListe) {
        const QString status = w.HilfeText();
        // Runs before the query, so the list is read with the discounts already written. The
        // status text is taken beforehand and put back afterwards, so nothing the run shows there
        // remains.
        lieferantenRabatte(w);
        w.Hilfe(status);
    }
}

} // namespace

void SonderlistenEinrichten() {
    // Starts from an empty set of hooks and wraps no earlier ones, so a repeated call does not
    // stack them.
    ListenartHaken haken;
    haken.PanelEinrichten = auswahlEinrichten;
    haken.VorAbfrage = vorAbfrage;
    ListenartHakenSetzen(300, haken);
    ListenartHakenSetzen(700, haken);

    // The same variable is used again for kind 400: vorAbfrage stays in it, while the panel hook
    // is replaced. Werkzeug and Freigabe are added only now, after kinds 300 and 700 are
    // registered, and must stay below those calls.
    haken.PanelEinrichten = [](StammTabellen& w) {
        auswahlEinrichten(w);
        preiskorrekturEinrichten(w);
    };
    haken.Werkzeug = [](StammTabellen& w, const QString& name) {
        if (name != u"PreisKorrektur") return false;
        preisKorrektur(w);
        return true;
    };
    haken.Freigabe = [](StammTabellen& w, bool vorhanden, bool) {
        input::TDBNumber* prozent = prozentEingabe(w);
        // The release may be asked for when the percentage input or the tool band does not exist;
        // there is nothing to set then.
        if (!prozent || !w.Werkzeugband) return;
        prozent->setEnabled(vorhanden);
        const std::optional<double> wert = prozentWert(prozent);
        // The tool needs rows and a percentage other than 0: a typed 2.5 enables it, while 0 or an
        // empty input disables it.
        if (bars::Tool* tool = w.Werkzeugband->tool(QStringLiteral("PreisKorrektur")))
            tool->enabled = w.hatDatensätze() && wert && *wert != 0;
    };
    ListenartHakenSetzen(400, haken);
}

} // namespace zarfin
