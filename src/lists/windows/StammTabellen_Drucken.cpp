// Printing a list: the print dialog of the list's context, the report with the
// variables of the selection (fees and interest in the dunning list), the
// marked rows of a selective print, the serial letters' address or serial
// mail, and the letter texts from which the user may print.
#include "lists/Listendruck.h"
#include "lists/Sonderlisten.h"
#include "lists/windows/StammTabellen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Aufrufe.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>

namespace zarfin {

// Asks a question first only for list kind 300 with the entry kLieferantenRabattListe chosen and a
// number range that is empty or blank. A yes puts the focus into NrVonBis and ends without
// printing, so that the range can be filled in; in every other case Druckdurchlauf prints with the
// range as it stands.
void StammTabellen::Drucken() {
    if (z.Listenart == 300 && Combo1[0]->currentIndex() == kLieferantenRabattListe && NrVonBis->text().trimmed().isEmpty() &&
        dialogs::askYesNo(LieferantenRabattDruckFrage(Combo1[0]->currentText()), true, dialogs::programTitle())) {
        NrVonBis->setFocus();
        return;
    }
    Druckdurchlauf();
}

// Runs dialog and output once, and again for as long as the dialog leaves Designmodus set, so that
// the user comes back to the dialog after working on the report. The parameters p are a shared
// global that the preparation and the dialog fill and ReportAusgeben then reads.
void StammTabellen::Druckdurchlauf() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    bool nurMarkierte = false;
    QList<QByteArray> marken;
    Ausgabeergebnis ergebnis = Ausgabeergebnis::Abgebrochen;
    do {
        Listendruckvorgabe vorgabe{ProvisionKontrolle->isChecked(), RechnungsbuchDruckMitKunden(), std::nullopt,
                                   SerienEmail->isChecked()};
        // Kind 600 hands over a single BTX value only when one recipient is meant: exactly one
        // marked row in a selective print, or a list with just one record. With two marked rows
        // out of ten the field stays unset.
        if (z.Listenart == 600 && ((SelektivDruck->isChecked() && TDBGrid1->selectedCount() == 1) ||
                                   (hatDatensätze() && Data1.RecordCount() == 1)))
            vorgabe.adresse = Feldtext(QStringLiteral("BTX"));
        const QString kontext = ListendruckVorbereiten(p, z.Listenart, vorgabe);
        // An empty answer keeps the context of the list, which the dialog below and the letter
        // texts use as well.
        if (!kontext.isEmpty()) z.Druckkontext = kontext;
        // The dialog answers through this shared field. Without the reset, a wish left over from
        // an earlier call would pass as the answer of this one.
        p.DialogAktion = 0;
        if (!BefehlAusführen(QStringLiteral("DruckdialogListe"), {QStringLiteral("Drucken"), z.Druckkontext, 0, {}})) {
            NichtVerfügbar(QStringLiteral("Drucken"));
            break;
        }
        // Zero means that no output was asked for. The result is set back because an earlier
        // design pass may have left Erledigt in it, and the hook below would then treat the
        // cancelled print as done.
        if (p.DialogAktion == 0) {
            ergebnis = Ausgabeergebnis::Abgebrochen;
            break;
        }

        Listendruckstand stand;
        stand.art = z.Listenart;
        stand.allgemein = Combo1[0]->currentText();
        if (PanelSichtbar(Combo1[2])) stand.währung = Combo1[2]->currentText();
        stand.speziell = Combo1[1]->currentText();
        stand.nrTag = NrVonBis->property("Tag").toString();
        stand.nrText = NrVonBis->text();
        // Each date counts by itself, so a range may be open at one end; a hidden or empty date
        // leaves its place unset.
        for (int i = 0; i < 2; ++i)
            if (input::TDBDate* datum = VonBisDatum[std::size_t(i)]; PanelSichtbar(datum) && datum->value())
                stand.daten[std::size_t(i)] = Listendruckstand::Datum{datum->property("Tag").toString(), datum->text()};
        stand.unterliste = SonderlistenArt(z.Listenart) ? Combo1[0]->currentIndex() : -1;
        stand.zusatzAktiv = z.ZusatzSortierungAktiv;
        stand.zusatz = z.ZusatzSortierung;
        stand.sortFeld = z.SortFeld;
        stand.sortRichtung = z.SortRichtung;
        // The check box alone is not enough: with no row marked, the whole list is printed.
        nurMarkierte = SelektivDruck->isChecked() && TDBGrid1->selectedCount() > 0;
        marken = nurMarkierte ? TDBGrid1->selectedBookmarks() : QList<QByteArray>{};
        stand.selektiv = nurMarkierte;
        AusgabeVariablen variablen = ListendruckVariablen(stand);
        if (z.Listenart == 601) MahnVariablenAnfügen(variablen);
        QString bildFeld;
        if (z.Listenart == 1 || z.Listenart == 2) {
            p.GrafikAusFormular = true;
            bildFeld = QStringLiteral("Grafik");
        }
        if (nurMarkierte) p.SortierungFest = true;
        // The bookmark list starts with one empty entry, so the marks begin at index 1: three
        // marked rows give four entries, with the marks at 1 to 3.
        ergebnis = ReportAusgeben(Data1, p.ReportProjektArt, nurMarkierte, QList<QByteArray>{{}} + marken, p.Designmodus,
                                  p.ReportDatei, p.AusgabeZiel, variablen, p.KopienAnzahl,
                                  {this, windowTitle(), bildFeld}, nullptr,
                                  ListendruckSortierungen(z.FestSortierung, z.ZusatzSortierung));
    } while (p.Designmodus);
    // Only an output that completed counts as printed.
    if (ergebnis == Ausgabeergebnis::Erledigt)
        if (const auto& haken = ListenartHakenVon(z.Listenart).NachDruck) haken(*this, nurMarkierte, marken);
    if (isVisible()) TDBGrid1->view()->setFocus();
}

// Goes straight to Druckdurchlauf and so passes by the range question that Drucken asks. A missing
// command is reported and ends the call before DialogAktion is looked at.
void StammTabellen::TextBearbeiten() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // The letter texts' window leaves the print wish in DialogAktion.
    p.DialogAktion = 0;
    if (!BefehlAusführen(QStringLiteral("Brieftexte"), {QStringLiteral("TextBearbeiten"), z.Druckkontext, z.Listenart, {}})) {
        NichtVerfügbar(QStringLiteral("Brieftexte"));
        return;
    }
    if (p.DialogAktion != 0) Druckdurchlauf();
}

} // namespace zarfin
