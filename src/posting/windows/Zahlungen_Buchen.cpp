// What the user does with the payment window's lists: the editing rules of
// the entries, the heading actions, the lump-sum spread, booking, deleting a
// payment and the two prints of the payments list.
#include "core/windows/Eingabefelder.h"
#include "core/windows/FokusMerken.h"
#include "posting/windows/Zahlungen.h"

#include "core/ZahlenFormate.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/Bereichsmeldungen.h"
#include "platform/input/NumberText.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "posting/Zahlungsbuchung.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Aufrufe.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDrucken.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

namespace zarfin {

using jet::Currency;

// Checks a typed payment before the grid accepts it. Only the payment column is tested, against
// the range that Zahlungsbereich gives for the entry's open amount. Every early return leaves
// *abbrechen as it came, so it must not be read as a refusal.
void Zahlungen::TDBGrid1_BeforeColUpdate(int spalte, bool* abbrechen) {
    grid::TDBGrid* g = TDBGrid1[0];
    const qint64 zeile = g->valueRow();
    if (spalte != ZahlungSp || zeile < 0 || zeile >= qint64(einträge_.size())) return;
    // A text that is no amount at all the cell itself refuses, with what an amount holds.
    const std::optional<double> z = input::readNumber(g->columnValue(ZahlungSp).toString());
    const jet::NumberRange betrag = *jet::storableRange(jet::dbCurrency);
    if (!z || *z < betrag.minimum || *z > betrag.maximum) return;
    const jet::NumberRange bereich = Zahlungsbereich(einträge_[zeile].Offen);
    if (*z >= bereich.minimum && *z <= bereich.maximum) return;
    *abbrechen = true;
    dialogs::message(input::WertebereichMeldung(bereich.minimum, bereich.maximum, QStringLiteral("Zahlung")),
                     dialogs::Icon::Warning);
    g->refusalTold();
}

// Lets one changed cell pull the dependent cells of its row along. The rule runs on a copy of the
// entry; the result goes back into the grid's cells and not into einträge_, which
// TDBGrid1_AfterUpdate fills later.
void Zahlungen::TDBGrid1_AfterColUpdate(int spalte) {
    grid::TDBGrid* g = TDBGrid1[0];
    // The row the value was typed into, which the view need not show as current.
    const qint64 zeile = g->valueRow();
    if (zeile < 0 || zeile >= qint64(einträge_.size())) return;
    // The rule works on the row in edit only: its entry follows once the row is written,
    // so that Esc, which drops the row's changes, leaves nothing to be booked.
    Zahlungseintrag e = einträge_[zeile];
    // These three come from the row in edit because an earlier cell of the same row may already
    // have changed them. The copy's other fields, such as Offen, are those of the loaded entry.
    e.komplett = g->columnValue(Komplett).toBool();
    e.Zahlung = Currency::fromVariant(g->columnValue(ZahlungSp));
    e.Rest = Currency::fromVariant(g->columnValue(RestSp));
    if (spalte == ZahlungSp) ZahlungGeändert(e);
    else if (spalte == Komplett) KomplettGeändert(e);
    // All three cells are written whichever column was edited, since the rule may have changed the
    // other two as well.
    g->setColumnValue(Komplett, e.komplett);
    g->setColumnValue(ZahlungSp, e.Zahlung.toDouble());
    g->setColumnValue(RestSp, e.Rest.toDouble());
    Command1[1]->setEnabled(true);
}

// Takes over every row, not just the written one, and relies on row z of daten_[0] belonging to
// einträge_[z]. RestAusbuchen reaches the entry from the grid only here, as
// TDBGrid1_AfterColUpdate does not handle it.
void Zahlungen::TDBGrid1_AfterUpdate() {
    for (qint64 z = 0; z < qint64(einträge_.size()); ++z) {
        Zahlungseintrag& e = einträge_[z];
        e.komplett = daten_[0].Value(z, Komplett).toBool();
        e.Zahlung = Currency::fromVariant(daten_[0].Value(z, ZahlungSp));
        e.Rest = Currency::fromVariant(daten_[0].Value(z, RestSp));
        e.RestAusbuchen = daten_[0].Value(z, RestAusbuchen).toBool();
    }
}

// Applies a click on the heading of Komplett or RestAusbuchen to all entries at once, after a
// question; other headings do nothing.
void Zahlungen::TDBGrid1_HeadClick(int spalte) {
    if (spalte != Komplett && spalte != RestAusbuchen) return;
    // The bulk rules work on einträge_, so an open cell edit has to be written there first. If the
    // grid does not take it, nothing is changed.
    if (TDBGrid1[0]->update() != grid::Outcome::Done) return;
    if (spalte == Komplett) {
        if (!dialogs::askYesNo("Sollen alle angezeigten Rechnungen komplett ausgebucht werden?")) return;
        AlleKomplettAusbuchen(einträge_);
    } else {
        if (ZahlungszeilenZählen(true) < 1) {
            dialogs::message("Es sind noch keine Zahlungen mit einem Restwert vorhanden.");
            return;
        }
        if (!dialogs::askYesNo("Sollen für alle angezeigten Zahlungen mit einem Restwert diese ausgebucht werden?")) return;
        AlleRestAusbuchen(einträge_);
    }
    // The rule changed the entries and not the rows on display, so each row is brought up to date
    // before the grid reloads.
    for (qint64 z = 0; z < qint64(einträge_.size()); ++z) eintragZeigen(z);
    TDBGrid1[0]->reload();
    buchenFreigeben();
}

// Spreads the lump sum over the entries once the field is left with a new value. The result
// replaces einträge_ as a whole or not at all.
void Zahlungen::Zahlung_LostFocus() {
    // A refused amount spreads nothing.
    if (!Zahlung->commit()) return;
    const std::optional<double> wert = Zahlung->value();
    // Passing through the field without changing it must not overwrite payments typed into the
    // list. With no noted value the comparison is against 0, so a 0 spreads nothing then.
    if (!wert || *wert == notiert_.value(Zahlung).toDouble()) return;
    // An open cell edit is written before einträge_ is copied below, so the spread starts from it.
    if (TDBGrid1[0]->DataChanged()) TDBGrid1[0]->update();
    const Currency betrag = Currency::fromDouble(*wert);
    // Spread on a copy: credit notes that make the amount to spread grow past what an amount holds change nothing.
    Zahlungseinträge einträge = einträge_;
    Currency verteilt;
    try {
        verteilt = PauschalbetragVerteilen(einträge, betrag);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Zahlungen.Zahlung_LostFocus"), fehler);
        dialogs::message(jet::errorMessage("Der Zahlungsbetrag lässt sich nicht verteilen: Mit den Gutschriften des "
                                           "Kunden ergäbe er mehr, als ein Betrag fassen kann.",
                                           fehler, "\r\r"),
                         dialogs::Icon::Warning);
        // The noted value is left alone here, so leaving the field again with the same refused
        // amount tries the spread again.
        return;
    }
    einträge_ = std::move(einträge);
    // The field shows what was really spread: if 500 was typed and 420 comes back, it changes to
    // 420.
    if (verteilt != betrag) Zahlung->setValue(verteilt.toDouble());
    // The note follows the field, otherwise leaving it a second time would count as a change and
    // spread again.
    notiert_[Zahlung] = Zahlung->value().value_or(0.0);
    for (qint64 z = 0; z < qint64(einträge_.size()); ++z) eintragZeigen(z);
    TDBGrid1[0]->reload();
    buchenFreigeben();
}

// Books the listed payments in a fixed order: take over open input, count, ask, book, reload. The
// count and the question read the entries, so they are right only after the open input was taken.
void Zahlungen::Buchen() {
    // An amount, a date or a payment cell refused as typed books nothing.
    if (!EingabeÜbernehmen(this) || TDBGrid1[0]->update() != grid::Outcome::Done) return;
    const int n = ZahlungszeilenZählen(false);
    if (n < 1) {
        dialogs::message("Bitte erst Zahlungsbeträge erfassen.");
        return;
    }
    if (!dialogs::askYesNo("Möchten Sie die in der Tabelle aktuell vorhandenen " + QString::number(n) +
                           " Zahlung(en) verbuchen lassen?\r\r" + ZahlungenAufzählen()))
        return;
    ZahlungsbuchungErgebnis ergebnis;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ergebnis = ZahlungenBuchen(einträge_, Zahlungsdatum->value().value_or(QDate()), Bemerkung->text());
    } catch (const std::exception& fehler) {
        // The wait cursor is taken back on both paths before a message box opens, so the user does
        // not answer it under an hourglass.
        QApplication::restoreOverrideCursor();
        // Journal or payments could not be opened: nothing was booked.
        jet::logError(QStringLiteral("Zahlungen.Buchen"), fehler);
        dialogs::message(jet::errorMessage("Die Zahlungen konnten nicht verbucht werden.", fehler, "\r\r"));
        return;
    }
    QApplication::restoreOverrideCursor();
    if (const QString meldung = ergebnis.meldung(); !meldung.isEmpty()) dialogs::message(meldung);
    // The list is loaded again whether or not the result carried a message. Only the exception
    // path above skips this and keeps the entries as they were typed.
    ZahlungstabelleLaden(0);
}

QString Zahlungen::ZahlungenAufzählen() const {
    // Enough lines to check what is booked where; a long list ends with how many more there are.
    constexpr int kZeilen = 12;
    const auto betrag = [](Currency c, const QString& währung) {
        return format::formatNumber(c.toDouble(), ZahlenFormate[0]) + (währung.isEmpty() ? QString() : " " + währung);
    };
    QStringList zeilen;
    int weitere = 0;
    for (qint64 z = 0; z < qint64(einträge_.size()); ++z) {
        const Zahlungseintrag& e = einträge_[z];
        if (e.Zahlung == Currency()) continue;
        // Counting goes on after the twelfth line: with 15 payments the text has 12 lines and ends
        // with "… und 3 weitere".
        if (zeilen.size() == kZeilen) {
            ++weitere;
            continue;
        }
        QString zeile = daten_[0].Value(z, Kunde).toString() + (e.Gutschrift ? ", Gutschrift " : ", Rechnung ") +
                        daten_[0].Value(z, RechnungNr).toString() + ": " + betrag(e.Zahlung, e.Währung);
        if (const Currency abschreibung = Restausbuchung(e); abschreibung != Currency())
            zeile += " und Rest-Ausbuchung " + betrag(abschreibung, e.Währung);
        zeilen << zeile;
    }
    if (weitere > 0) zeilen << QStringLiteral("\u2026 und %1 weitere").arg(weitere);
    return zeilen.join("\r");
}

// Deletes the payment marked on page 1 after a question. That list also holds journal entry rows,
// for which nothing happens.
void Zahlungen::ZahlungEntfernen() {
    const qint64 zeile = TDBGrid1[1]->currentRow();
    if (zeile < 0 || zeile >= qint64(zahlungszeilen_.size()) || !zahlungszeilen_[zeile].istZahlung()) return;
    // z points into zahlungszeilen_, which is filled anew on loading, so it must not be used after
    // the reload at the end.
    const Zahlungslistenzeile& z = zahlungszeilen_[zeile];
    const QString datum = z.Datum.isNull() ? QString() : z.Datum.toDate().toString("dd.MM.yyyy");
    if (!dialogs::askYesNo("Möchten Sie die in der Tabelle markierte Zahlung löschen?\r\rKunde: " + z.Kunde +
                           "\rZahlung vom: " + datum + "\rBemerkung: " + z.Text +
                           "\rBetrag: " + format::formatNumber(z.Zahlung.toDouble(), ZahlenFormate[0]) + "\r\r"))
        return;
    // A failed deletion is only reported; the list is reloaded in both cases and shows what is
    // stored.
    if (!ZahlungLöschen(z.ZahlungNr)) dialogs::message(kRückbuchungFehler);
    ZahlungstabelleLaden(1);
}

// Prints the grid as it stands. An empty date field leaves its part out of the title, so with only
// the second one filled it begins "Zahlungen bis:".
void Zahlungen::TabelleDrucken() {
    QString titel = QStringLiteral("Zahlungen");
    if (!VonBisDatum[0]->text().isEmpty()) titel += " von: " + VonBisDatum[0]->text();
    if (!VonBisDatum[1]->text().isEmpty()) titel += " bis: " + VonBisDatum[1]->text();
    GridDrucken(TDBGrid1[1], titel, ReportDatum);
}

// Prints the payments list through the report output, with the rows taken from daten_[1] instead
// of a recordset.
void Zahlungen::Reportdruck() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const grid::ColumnSet& spalten = TDBGrid1[1]->columnSet();
    // quelle only points to daten_[1], so the array must stay as it is until printing is over.
    // Names, types and formats are matched by position: grid column c has to show array column c.
    ReportGrid quelle{&daten_[1], {}, {}, {}};
    for (int c = 0; c < spalten.columns.size(); ++c) {
        quelle.Namen << spalten.columns[c].caption;
        quelle.Typen << GridSpaltentyp(daten_[1].ColumnType(c));
        quelle.Zahlenformate << spalten.columns[c].numberFormat;
    }
    const FokusMerken aktiv(focusWidget());
    // While Designmodus is set after an output, the print dialog opens again, so a report can be
    // designed and then printed in one go.
    do {
        p.AlleProjektArten = false;
        p.ProjektArtNeu = 2;
        p.SortierungFest = true;
        // The parameters are shared and outlive this call. Without the reset, a choice from the
        // previous pass would still stand when the dialog is closed without one.
        p.DialogAktion = 0;
        if (!BefehlAusführen("DruckdialogListe", {"Reportdruck", "Zahlungsliste", 0, {}})) {
            NichtVerfügbar("Reportdruck");
            return;
        }
        if (p.DialogAktion == 0) break;
        jet::Recordset keine;
        AusgabeVariablen variablen{AusgabeVariable{}};
        ReportAusgeben(keine, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                       p.KopienAnzahl, {this, windowTitle(), {}}, &quelle, QString());
    } while (p.Designmodus);
    aktiv.zurückgeben();
}

} // namespace zarfin
