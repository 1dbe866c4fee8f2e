// The history's print through the report engine: the list print dialog with
// a context per history kind and view, then every row of the history with
// five variables that say what was selected.
#include "masterdata/windows/KdHistorie.h"

#include "core/TextHilfen.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/report/Expression.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "ui/Befehlsregister.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {

// Exchanges its settings with the print dialog through the shared DruckAusgabeParameter: some are
// preset here, and the dialog's choices are read back for ReportAusgeben.
void KdHistorie::Drucken() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const QString art =
        HistorieArt == ArtikelHistorie ? QStringLiteral("ArtikelHistorie") : QStringLiteral("KundenHistorie");
    const QString ansicht = Option1[AktuelleAnsicht]->text();
    // After a run in design mode the dialog comes up again; a normal print ends the loop.
    do {
        p.AlleProjektArten = false;
        p.ProjektArtNeu = 2;
        // Reset in each pass, so a dialog left without a choice keeps 0 and ends the method below.
        p.DialogAktion = 0;
        if (!BefehlAusführen("DruckdialogListe", {"Drucken", QString(art + ansicht).remove('&'), 0, {}})) {
            NichtVerfügbar("Drucken");
            return;
        }
        if (p.DialogAktion == 0) return;
        const bool vorlage = NrSuchvorlage->currentIndex() > 0;
        QString suchname;
        // Without a Suchname column the index is negative and the name stays empty.
        if (const int spalte = NrVon->list()->columnSet().indexOf("Suchname"); spalte >= 0)
            suchname = WertAlsText(NrVon->list()->columnValue(spalte));
        const long text = report::typ::Text;
        // The first entry is left blank, so the five named variables have the indexes 1 to 5. For
        // the view text mid(1) cuts the first character, so the button captions must begin with
        // their '&'; the dialog context above removes it at any position.
        AusgabeVariablen variablen{
            AusgabeVariable{},
            {"Allgemeines.HistorieArt", art, text},
            {"Allgemeines.HistorieSuchNr",
             vorlage ? "Suchanfrage " + NrSuchvorlage->currentText() : WertAlsText(NrVon->BoundText()), text},
            {"Allgemeines.HistorieSuchBezeichnung",
             vorlage ? NrSuchvorlage->currentData().toString() : suchname, text},
            {"Allgemeines.HistorieSelektionAllgemein",
             ansicht.mid(1) + " / " + TDBCombo1[AktuelleAnsicht]->currentText(), text},
            {"Allgemeines.HistorieSelektionNr", NrVonBis->text(), text}};
        p.FeldnamenMitTabelle = true;
        ReportAusgeben(Data1, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                       variablen, p.KopienAnzahl, {this, windowTitle(), {}}, nullptr, QString());
    } while (p.Designmodus);
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
}

} // namespace zarfin
