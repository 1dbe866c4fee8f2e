// The tools "SammelRg" and "SerienRg": the collective or serial invoice dialog,
// the new invoices (complete as the run stored them) shown in the overview, and
// the offer to print them as one selection.
#include "database/FirmenEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "reports/Vorgangsausgabe.h"
#include "transactions/windows/SammelRechnung.h"
#include "transactions/windows/SerienRechnung.h"
#include "transactions/windows/Vorgangsmaske.h"

namespace zarfin {

void Vorgangsmaske::SammelRgAufruf() {
    QList<qint32> nummern;
    {
        SammelRechnung dialog(this);
        dialog.exec();
        if (!dialog.SammelRgErzeugt(nummern)) return FokusZurück();
    }
    ErzeugteRechnungenDrucken(nummern, QStringLiteral(" erzeugten Sammel-Rechnungen ausgedruckt werden?"));
}

void Vorgangsmaske::SerienRgAufruf() {
    QList<qint32> nummern;
    {
        SerienRechnung dialog(this);
        dialog.exec();
        if (dialog.LetzteLfdNr(nummern) <= 0) return FokusZurück();
    }
    ErzeugteRechnungenDrucken(nummern, QStringLiteral(" erzeugten Serien-Rechnungen ausgedruckt werden?"));
}

void Vorgangsmaske::ErzeugteRechnungenDrucken(const QList<qint32>& nummern, const QString& frageEnde) {
    VorgangPositionieren(nummern.last());
    Vorgangsdruck druck{Data1Vorgang, {QByteArray()}, {this, windowTitle(), {}}, false, 1};
    try {
        for (const qint32 nummer : nummern) {
            Data1Vorgang.Seek("=", {nummer});
            if (!Data1Vorgang.NoMatch()) druck.Druckauswahl << Data1Vorgang.Bookmark();
        }
        // Back onto the invoice the window shows.
        Data1Vorgang.Seek("=", {nummern.last()});
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.ErzeugteRechnungenDrucken"), fehler);
    }
    const qsizetype anzahl = druck.Druckauswahl.size() - 1;
    if (anzahl < 1) return FokusZurück();
    if (!dialogs::askYesNo("Sollen die " + QString::number(anzahl) + frageEnde, false, windowTitle()))
        return FokusZurück();
    // New postings: nothing of an earlier change's reversal carries over.
    Buchungsänderung.StornoZahlung = {};
    Buchungsänderung.StornoExport = false;
    AuswahlDrucken(druck, QStringLiteral("R"));
}

} // namespace zarfin
