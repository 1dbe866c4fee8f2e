/*
 * Puts the dunning parts on the list window for kind 601 by wrapping hooks already registered for
 * it. The payment term travels from the ini section through DruckAusgabeParameter.Zahlungsfrist
 * into the input when the panel is built, and from the input back to the ini when the window
 * unloads. Raising the levels after a print ends in the same reconciliation that the tool
 * "Mahnabgleich" starts, so both paths finish by refreshing the list. An input named
 * "Zahlungsfrist" has to exist before the panel hook looks for it, otherwise the term steps are
 * skipped.
 */
#include "lists/windows/Mahnliste.h"

#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/windows/Eingabefelder.h"
#include "database/Feldbereiche.h"
#include "lists/Mahnwesen.h"
#include "lists/windows/StammTabellen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "reports/DruckAusgabeParameter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>

namespace zarfin {

namespace {

const QString kAbschnitt = QStringLiteral("Window State");
const QString kFrist = QStringLiteral("MahnungZahlungsfrist");

input::TDBNumber* fristEingabe(StammTabellen& w) { return w.findChild<input::TDBNumber*>(QStringLiteral("Zahlungsfrist")); }

// The days a dunning letter gives to pay, as the input and the stored term take them.
Feldbereich fristBereich() { return FeldbereichVon(kFrist, jet::dbInteger); }

// The stored term, when it is a whole number in that range.
void fristLesen() {
    bool zahl = false;
    const int tage = IniLesen(kAbschnitt, kFrist, QStringLiteral("20")).trimmed().toInt(&zahl);
    // Text such as "14,5" fails the conversion and leaves the shared term as it was, as does a
    // number outside the range. The check comes before the narrowing to 16 bits.
    if (zahl && fristBereich().enthält(tage)) DruckAusgabeParameter.Zahlungsfrist = std::int16_t(tage);
}

void panelEinrichten(StammTabellen& w) {
    w.Beschriften(w.NrVonBis, QStringLiteral("\\2&Von - Bis KundenNr"));
    w.z.NrVonBisFeld = QStringLiteral("Rechnungsbuch.KundenNr");
    w.Combo1[0]->addItem(QStringLiteral("Ohne Gutschriften"));
    w.PanelZeigen(w.Combo1[1], false);
    w.MahnstufeErhöhen->setChecked(
        EinstellungLesen(QStringLiteral("VorgabeEinstellungMahnstufeErhöhen"), QStringLiteral("0")).trimmed().toInt() == 1);
    w.MahnstufeErhöhen->show();
    if (input::TDBNumber* frist = fristEingabe(w)) {
        ZahlfeldEinrichten(frist, 1, QStringLiteral("##,##0 Tage"));
        // The input gets the same range that fristLesen checks, so a stored term that was accepted
        // also fits here.
        frist->setRange(fristBereich().min, fristBereich().max);
        fristLesen();
        frist->setValue(double(DruckAusgabeParameter.Zahlungsfrist));
    }
    for (input::TDBDate* datum : w.VonBisDatum) {
        DatumsfeldEinrichten(datum);
        w.PanelZeigen(datum, true);
    }
    w.VonBisDatum[0]->clearValue();
    w.VonBisDatum[1]->setValue(QDate::currentDate());
    w.z.DatumBeschriftung = {QStringLiteral("\\2Von-Fälligdatum"), QStringLiteral("\\2Bis-Fälligdatum")};
    w.z.DatumVonBisFeld = QStringLiteral("Rechnungsbuch.Fälligdatum");
    if (!w.z.VorgabeKundenNr.isEmpty()) w.NrVonBis->setText(w.z.VorgabeKundenNr);
}

void abgleichen(StammTabellen& w) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MahnabgleichErgebnis e = MahnstufenAbgleichen(w.Optionen.SperrModus);
    // The wait cursor has to go before the message, which waits for the user.
    QApplication::restoreOverrideCursor();
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung, dialogs::Icon::None, dialogs::programTitle());
    w.ListeAktualisieren();
}

void anheben(StammTabellen& w, bool nurMarkierte, const QList<QByteArray>& lesezeichen) {
    if (!w.MahnstufeErhöhen->isChecked()) return;
    w.TDBGrid1->view()->setFocus();
    if (!dialogs::askYesNo(MahnstufenAnhebenFrage(), false, QStringLiteral("Mahnstufe erhöhen"))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty list goes out when the print was not limited to marked rows, whatever bookmarks
    // came with the call.
    MahnstufenAnheben(w.Data1, nurMarkierte ? lesezeichen : QList<QByteArray>{}, MahnangabenEinsetzen(),
                      QDate::currentDate(), w.Optionen.SperrModus);
    QApplication::restoreOverrideCursor();
    abgleichen(w);
}

} // namespace

void MahnlisteEinrichten() {
    static bool eingerichtet = false;
    if (eingerichtet) return;
    eingerichtet = true;
    ListenartHaken haken = ListenartHakenVon(601);
    // The capture is evaluated before the assignment, so vorher holds the earlier hook and not
    // this one. It runs first because panelEinrichten needs the "Zahlungsfrist" input that an
    // earlier hook may have built.
    haken.PanelEinrichten = [vorher = haken.PanelEinrichten](StammTabellen& w) {
        if (vorher) vorher(w);
        panelEinrichten(w);
    };
    haken.Werkzeug = [vorher = haken.Werkzeug](StammTabellen& w, const QString& name) {
        // Other tool names go on to the earlier hook, and without one the answer is false, meaning
        // not handled. "Mahnabgleich" counts as handled even when the question is declined.
        if (name != u"Mahnabgleich") return vorher && vorher(w, name);
        if (dialogs::askYesNo(MahnabgleichFrage(), false, QStringLiteral("Mahnstufen-Abgleich"))) abgleichen(w);
        w.TDBGrid1->view()->setFocus();
        return true;
    };
    haken.NachDruck = anheben;
    haken.Entladen = [vorher = haken.Entladen](StammTabellen& w) {
        if (vorher) vorher(w);
        // A term still being typed when the window closes counts too.
        if (input::TDBNumber* frist = fristEingabe(w)) {
            frist->commit();
            // Rounded to a whole number because fristLesen takes nothing else. An empty input
            // writes nothing, so the stored term remains.
            if (frist->value()) IniSchreiben(kAbschnitt, kFrist, qRound(*frist->value()));
        }
    };
    ListenartHakenSetzen(601, haken);
}

} // namespace zarfin
