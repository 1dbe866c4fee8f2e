// Browse and edit mode, the tool states and the transaction's title.
#include "core/windows/Eingabefelder.h"
#include "platform/bars/windows/BarView.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/jet/LogError.h"
#include "transactions/VorgangWerkzeuge.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/clsMenuBar.h"

#include <QCheckBox>
#include <QLocale>
#include <QTabWidget>

namespace zarfin {

// Switches the window between browsing and editing, passes the state on to the tools and writes
// the navigator's caption. EingabeModusSetzen stores VorgangNeu and VorgangInBearbeitung before
// its last step, VorgangTitelSetzen, because the caption is built from both flags.
// WerkzeugeFreigeben reads VorgangInBearbeitung too, so a caller that changes the mode has to do
// that first. While EreignisseAktiv is false the caption stays as it is.
void Vorgangsmaske::EingabeModusSetzen(bool Blättern, bool Neuanlage) {
    if (!SuchlistenGeladen) ZeilenDropDownsAufbauen();
    if (WerkzeugBand) {
        VorgangWerkzeugeModus(*WerkzeugBand, Blättern, WerkzeugSichtbarkeit);
        MenüLeiste->ÄndernSperre(!Blättern);
        if (ActiveBar21View) ActiveBar21View->rebuild();
    }
    VorgangNeu = Neuanlage;
    VorgangInBearbeitung = !Blättern;
    DatenfelderSperren(this, Blättern);
    SSDBData1->setEnabled(Blättern);
    ZeilenbereichModus(Blättern);
    TDBGrid1->setEnabled(Blättern);
    // Must run before page 0 is disabled on the next line. Editing from the overview goes to page
    // 1 and a new transaction goes there from any page, but editing an existing one on page 2
    // stays there.
    if (!Blättern && (Neuanlage || C1Tab1->currentIndex() == 0)) C1Tab1->setCurrentIndex(1);
    C1Tab1->setTabEnabled(0, Blättern);
    VarioTitelBearbeitungAus();
    VorgangTitelSetzen();
}

void Vorgangsmaske::WerkzeugeFreigeben(bool AlleWerkzeugeFreigeben) {
    if (!WerkzeugBand) return;
    VorgangWerkzeugeFreigeben(*WerkzeugBand,
                              {hatDatensätze(), MskCheck2->isChecked(), VorgangInBearbeitung, AlleWerkzeugeFreigeben});
    if (ActiveBar21View) ActiveBar21View->rebuild();
}

void Vorgangsmaske::VorgangTitelSetzen() {
    if (!EreignisseAktiv) return;
    VorgangTitelDaten daten{VorgangNeu, VorgangInBearbeitung, {}, {}, {}, {}, {}};
    try {
        // The header inputs are bound to the current row; until they exist the row itself speaks.
        if (Data1Vorgang.isOpen() && !Data1Vorgang.NoMatch() && !Data1Vorgang.Eof() && !Data1Vorgang.Bof()) {
            daten.vorgangsart = Data1Vorgang.value("Vorgangsart").toString();
            daten.identNr = Data1Vorgang.value("IdentNr").toString();
            const QDate datum = Data1Vorgang.value("VorgangsDatum").toDate();
            daten.datum = datum.isValid() ? QLocale().toString(datum, "dd.MM.yyyy") : QString();
            daten.kundenNr = Data1Vorgang.value("KundenNr").toString();
        }
        // For a new transaction Data1 still stands on a row of the overview, so its Suchname would
        // belong to a different transaction; it stays empty.
        if (!VorgangNeu && Data1.isOpen() && !Data1.Eof() && !Data1.Bof()) daten.suchname = Data1.value("Suchname").toString();
    } catch (const std::exception& fehler) {
        // A failed read keeps the values fetched so far, and the caption is still set from them.
        jet::logError(QStringLiteral("Vorgangsmaske.VorgangTitelSetzen"), fehler);
    }
    SSDBData1->setCaption(VorgangTitel(daten));
}

} // namespace zarfin
