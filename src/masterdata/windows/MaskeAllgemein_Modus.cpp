// Browse and edit mode of the master-data window, its toolbar states, the
// command dispatcher and the phone dial.
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "masterdata/Eingabeereignisse.h"
#include "masks/windows/Maskengestalter.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "masterdata/windows/Detailgrids.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"
#include "shell/windows/MDIForm1.h"
#include "ui/windows/GridDatensatzHilfen.h"

#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QUrl>

namespace zarfin {

// Switches the window between browsing and editing and routes its commands.
// BearbeitungsModusSetzen sets both mode flags before NavigatorAnzeigen reads them, then frees
// either the list with its search boxes or the inputs. Commands from the list's keys and the
// right-click menu pass through ActiveBar21_ToolClick, which drops a tool that is disabled or
// hidden, so the tool states also decide what a key may do. Design mode is tested first there and
// lets just two commands through.
void MaskeAllgemein::BearbeitungsModusSetzen(bool Durchsuchen, bool Neu) {
    if (WerkzeugBand) {
        WerkzeugeBearbeitungsModus(*WerkzeugBand, Durchsuchen, GespeicherteToolZustände);
        ActiveBar21.refreshBand(WerkzeugBand->name);
        ActiveBar21.recalcLayout();
    }
    NeuerDatensatz = Neu;
    BearbeitungsModus = !Durchsuchen;
    Details->ModusSetzen(BearbeitungsModus);
    DatenfelderSperren(this, Durchsuchen);
    SSDBData1->setEnabled(Durchsuchen);
    NavigatorAnzeigen();
    TDBGrid1->setEnabled(Durchsuchen);
    Volltextsuche->setEnabled(Durchsuchen);
    PosSuche->setEnabled(Durchsuchen);
    KnöpfeFreigeben(Durchsuchen);
}

// GestaltenModus must have its new value before this call, as GestaltenUmgeschaltet sees to; the
// tool states are worked out from it.
void MaskeAllgemein::SymbolleisteGestaltenModus() {
    if (!WerkzeugBand) return;
    WerkzeugeGestaltenModus(*WerkzeugBand, GestaltenModus, hatDatensätze(), GespeicherteToolZustände);
    ActiveBar21.refreshBand(WerkzeugBand->name);
    ActiveBar21.recalcLayout();
}

void MaskeAllgemein::SymbolleisteDatensatzFreigabe(bool Erzwingen) {
    if (!WerkzeugBand) return;
    WerkzeugeDatensatzFreigabe(*WerkzeugBand, hatDatensätze(), Erzwingen);
    ActiveBar21.refreshBand(WerkzeugBand->name);
    // The toolbar shows enabled states only when it is laid out again.
    ActiveBar21.recalcLayout();
}

// An unknown name or a window without a toolbar band counts as not ready, so the command is
// dropped without a message.
bool MaskeAllgemein::WerkzeugBereit(const QString& name) const {
    if (!WerkzeugBand) return false;
    const bars::Tool* tool = WerkzeugBand->tool(name);
    return tool && tool->enabled && tool->visible;
}

void MaskeAllgemein::ActiveBar21_ToolClick(const QString& werkzeug) {
    if (!WerkzeugBereit(werkzeug)) return;
    if (GestaltenModus) {
        // While designing, "Neu" reads "Speichern<F9>" and "Schließen" "Abbruch".
        if (werkzeug == u"Neu") Gestalter->MaskeSpeichern();
        else if (werkzeug == u"Schließen") Gestalter->MaskeNeuLaden();
        return;
    }
    // One command with three results: it cancels an open edit, otherwise closes the surrounding
    // MDI frame, so that no empty frame stays behind, or the window itself if it has no such
    // frame.
    if (werkzeug == u"Schließen") {
        if (BearbeitungsModus) Abbrechen();
        else if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget())) rahmen->close();
        else close();
    } else if (werkzeug == u"Neu") {
        NeuBefehl();
    } else if (werkzeug == u"Ändern") {
        Ändern();
    } else if (werkzeug == u"Löschen") {
        Löschen();
    } else if (werkzeug == u"Suchen") {
        Suchen();
    } else if (!DatensatzNochVorhanden()) {
        // The commands from here on work on the current record, so they are reached only after the
        // check that it still exists. A new command that needs no record belongs above it.
        return;
    } else if (werkzeug == u"Drucken") {
        KarteDrucken();
    } else if (werkzeug == u"Briefe") {
        BriefeDrucken();
    } else if (werkzeug == u"Kopie") {
        DatensatzInZwischenablage(Maske.MaskenKopf.ZwischenablageFormat, Data1);
    } else if (QStringList{"Historie", "Kontakte", "PreisInfo", "Rechnung", "Mahnung", "EMail", "Zahlungen", "Protokoll"}
                   .contains(werkzeug)) {
        Sprung(werkzeug);
    }
}

// Returns false solely for the engine's "record deleted" error, and then tells the user. An empty
// or closed recordset gives true, so commands reached after it still have to cope with having no
// record.
bool MaskeAllgemein::DatensatzNochVorhanden() {
    try {
        // Moving by none reads the record afresh.
        if (Data1.isOpen() && !Data1.Eof() && !Data1.Bof()) {
            Data1.Move(0);
            (void)Data1.value(Schlüsselfeld);
        }
        return true;
    } catch (const jet::JetError& fehler) {
        // Any other failure is the command's to meet and report.
        if (fehler.number() != jet::kRecordDeleted) {
            jet::logError(QStringLiteral("MaskeAllgemein.DatensatzNochVorhanden"), fehler);
            return true;
        }
    }
    dialogs::message("Der Datensatz ist nicht mehr vorhanden: er wurde inzwischen an einem anderen Arbeitsplatz "
                     "gelöscht.");
    return false;
}

void MaskeAllgemein::TelefonWählen() {
    MDIForm1* haupt = MDIForm1::Instanz();
    const QStringList einträge = TelefonEinträge(Data1);
    if (einträge.isEmpty() || !haupt) return;
    int x = 0, y = 0;
    PopupPositionErmitteln(this, hülle_, x, y, true);
    const int wahl = haupt->PopupAuswahl(QStringList(einträge) << QString() << "Abbruch;Ende", false, this, "Telefonwahl", x,
                                         y, -1);
    // The choice counts from 1: with two numbers, 2 reads einträge[1]. Values below 1 and those
    // past the numbers, such as the cancel entry, end without dialling.
    if (wahl < 1 || wahl > einträge.size()) return;
    const QString nummer = TelefonNummer(einträge[wahl - 1]);
    // Dialling is the desktop's business: a tel: link, handed over as stored.
    if (!QDesktopServices::openUrl(QUrl("tel:" + nummer)))
        dialogs::message("Die Telefon-Nummer konnte leider nicht gewählt werden: " + nummer);
}

} // namespace zarfin
