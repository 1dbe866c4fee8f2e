// The transaction window's context menus and view options, and the header
// field groups that the user shows or hides; the page layouts widen the
// neighbours of a hidden group into its place.
#include "core/ArbeitsplatzOptionen.h"
#include "core/Suchkriterien.h"
#include "platform/bars/windows/BarView.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/LogError.h"
#include "shell/windows/MDIForm1.h"
#include "transactions/VorgangKontextmenue.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace zarfin {

namespace {
// Shows a popup of the main window and returns the chosen entry's number. Without a main window
// the result is 0, which the callers here treat as no choice, so they need no check of their own.
int zeigen(const QStringList& einträge, bool mitIconCheck, QWidget* fenster, const QString& titel) {
    MDIForm1* haupt = MDIForm1::Instanz();
    return haupt ? haupt->PopupAuswahl(einträge, mitIconCheck, fenster, titel, 0, 0, -1) : 0;
}
} // namespace

// Groups 0 and 2 hold no widgets, and no widget stands in two groups. The pointers are read at the
// time of the call and KopfseiteZeigen uses them unchecked, so KopfEingabenAnlegen must have built
// the inputs and the box "C1Elastic2" first.
QList<QWidget*> Vorgangsmaske::KopfGruppe(int gruppe) const {
    switch (gruppe) {
    case 1: return {MskText[4]};
    case 3: return {MskZahl[8], MskZahl[9]};
    case 4: return {MskZahl[4], MskZahl[5], MskZahl[6]};
    case 5: return {MskText[7], MskText[8], MskZahl[12], MskZahl[17], MskZahl[10]};
    case 6: return {TDBGrid3};
    case 7: return {MskZahl[1], MskZahl[7], MskZahl[0]};
    case 8: return {MskZahl[13], MskZahl[14], MskZahl[15], MskZahl[2], MskZahl[16], findChild<QGroupBox*>("C1Elastic2")};
    default: return {};
    }
}

// An input that belongs to no group counts as visible, such as the shipping text MskText[3].
// KundeÜbernehmen asks here before it puts a customer's defaults into an input the user may have
// hidden.
bool Vorgangsmaske::KopfSichtbar(QWidget* feld) const {
    for (int gruppe = 1; gruppe <= 8; ++gruppe)
        if (KopfGruppe(gruppe).contains(feld)) return !Optionen.KopfGruppeAusgeblendet[std::size_t(gruppe)];
    return true;
}

void Vorgangsmaske::KopfseiteZeigen(int Gruppe) {
    // The options array is indexed with the group directly, so a number outside 0 to 8 must stop
    // here.
    if (Gruppe < 0 || Gruppe > 8) return;
    const bool sichtbar = !Optionen.KopfGruppeAusgeblendet[std::size_t(Gruppe)];
    const QList<QWidget*> felder = KopfGruppe(Gruppe);
    for (QWidget* feld : felder) feld->setVisible(sichtbar);
    // A hidden input takes its label along, so the layout gives the place to its neighbours.
    for (QLabel* label : findChildren<QLabel*>())
        if (felder.contains(label->buddy())) label->setVisible(sichtbar);
}

// The same call serves three situations: the conversion menu alone, the short menu while a
// transaction is edited, and the full menu while browsing. The entry numbers are a contract with
// the list builders, so an entry moved there needs its number moved here.
void Vorgangsmaske::KontextmenüZeigen(bool NurUmwandeln) {
    if (NurUmwandeln) return UmwandelnmenüZeigen();
    if (VorgangInBearbeitung) {
        const int wahl = zeigen(BearbeitungsmenüEinträge(VorgangNeu), false, this, {});
        // Entry n runs the tool at position n - 1: choice 4 gives "Kalkulieren". The third place
        // is empty, so choice 3 does nothing.
        const char* werkzeuge[] = {"Schließen", "Neu", "", "Kalkulieren", "Einfügen LS", "Kopieren"};
        if (wahl >= 1 && wahl <= 6 && *werkzeuge[wahl - 1]) ActiveBar21_ToolClick(QString::fromUtf8(werkzeuge[wahl - 1]));
        return;
    }
    Blätternlage lage{0, {}, LöschSperreAktiv, SEPAVerwendenStattDTA, WerkzeugBand && !WerkzeugBand->visible,
                      Optionen.HintergrundHervorheben, SperreMaskenGenerator, TDBGrid1->columnSet().columnFooters};
    try {
        lage.zeilen = Data1.isOpen() ? Data1.RecordCount() : 0;
        if (lage.zeilen > 0 && !Data1.Eof() && !Data1.Bof()) lage.art = Data1.value("Vorgangsart").toString();
    } catch (const std::exception& fehler) {
        // An overview that cannot be read offers the entries that need no row.
        jet::logIgnored(QStringLiteral("Vorgangsmaske::KontextmenüZeigen"), fehler);
    }
    // Numbers 4, 8 and 11 have no case and end in default, as does the 0 of a menu closed without
    // a choice.
    switch (zeigen(BlätternmenüEinträge(lage), true, this, {})) {
    case 1: return ActiveBar21_ToolClick("Drucken");
    case 2: return ActiveBar21_ToolClick("Suchen");
    case 3:
        // The search state is emptied before the query runs again, as the query would otherwise
        // still find the old criteria.
        SuchZustandLeeren(ÜbersichtSuchZustand);
        return ÜbersichtAbfragen();
    case 5: return ActiveBar21_ToolClick("Ändern");
    case 6: return ActiveBar21_ToolClick("Neu");
    case 7: return ActiveBar21_ToolClick("Löschen");
    case 9: return ActiveBar21_ToolClick("Umwandeln");
    case 10:
        // The export runs when F8 is let go, as the key sent to the window is.
        TasteBehandeln(Qt::Key_F8, Qt::NoModifier, true);
        return;
    case 12:
        if (WerkzeugBand) WerkzeugBand->visible = !WerkzeugBand->visible;
        if (ActiveBar21View) ActiveBar21View->rebuild();
        return;
    case 13: Optionen.HintergrundHervorheben = !Optionen.HintergrundHervorheben; return;
    case 14: return FeldgruppenmenüZeigen();
    case 15: return SpeicheroptionenZeigen();
    case 16:
        // The footer switch is flipped first, so that SpaltenSummenAnzeigen meets the new setting
        // of the grid.
        TDBGrid1->changeColumns([](grid::ColumnSet& spalten) { spalten.columnFooters = !spalten.columnFooters; });
        SpaltenSummenAnzeigen(Data1, TDBGrid1);
        return;
    default: return;
    }
}

// The kind comes from the input, the mark "LSEinfügung" from the header row; if that row cannot be
// read, the mark stays false and the menu still opens. Choices 1 to 6 are passed on as the target
// kind, 8 copies, and 7 does nothing.
void Vorgangsmaske::UmwandelnmenüZeigen() {
    const QString art = MskCB[1]->BoundText().toString();
    bool eingefügt = false;
    try {
        eingefügt = Data1Vorgang.value("LSEinfügung").toBool();
    } catch (const std::exception& fehler) {
        // No current header: nothing is taken into an invoice.
        jet::logIgnored(QStringLiteral("Vorgangsmaske::UmwandelnmenüZeigen"), fehler);
    }
    const int wahl = zeigen(UmwandelnmenüEinträge(art, eingefügt), false, nullptr, "Vorgang umwandeln");
    if (wahl >= 1 && wahl <= 6) {
        // A credit note's quantities turn back when it becomes another kind.
        bool negieren = art.compare("G", Qt::CaseInsensitive) == 0;
        VorgangUmwandeln(negieren, wahl);
    } else if (wahl == 8) {
        VorgangKopieren();
    }
}

void Vorgangsmaske::FeldgruppenmenüZeigen() {
    const int wahl = zeigen(FeldgruppenmenüEinträge(Optionen.KopfGruppeAusgeblendet), false, nullptr,
                            "Eingabefelder anzeigen");
    // The result indexes the options before KopfseiteZeigen checks its range, so FeldgruppeDerWahl
    // has to stay within 1 to 8 for a group and give 0 or less for other choices.
    const int gruppe = FeldgruppeDerWahl(wahl);
    if (gruppe > 0) {
        Optionen.KopfGruppeAusgeblendet[std::size_t(gruppe)] = !Optionen.KopfGruppeAusgeblendet[std::size_t(gruppe)];
        KopfseiteZeigen(gruppe);
    } else if (wahl == 9 || wahl == 10) {
        // Choice 9 hides every group and choice 10 shows them again. Each flag is set before
        // KopfseiteZeigen, which reads it.
        for (int i = 0; i <= 8; ++i) {
            Optionen.KopfGruppeAusgeblendet[std::size_t(i)] = wahl == 9;
            KopfseiteZeigen(i);
        }
    }
}

void Vorgangsmaske::SpeicheroptionenZeigen() {
    const int wahl = zeigen(SpeicheroptionenEinträge(Optionen.SpeicherfeldModus, Optionen.NeueingabenAutomatischDrucken),
                            false, nullptr, "Speicher-Optionen");
    // The stored mode counts from 0: the second entry gives mode 1, with which Enter in the
    // shipping text saves.
    if (wahl >= 1 && wahl <= 3) Optionen.SpeicherfeldModus = wahl - 1;
    if (wahl == 5) Optionen.NeueingabenAutomatischDrucken = !Optionen.NeueingabenAutomatischDrucken;
}

} // namespace zarfin
