// The tool "ArtikelImport": the line in edit stored first, the import dialog,
// and the rows it hands back taken into the transaction as article lines of
// its value, priced as typed lines; the grid then shows the stored lines, the
// totals follow once, and a message says what was taken, refused and noted,
// by the line of the file.
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/jet/ErrorMessage.h"
#include "transactions/ZeilenImportUebernahme.h"
#include "transactions/windows/VorgangArtikelImport.h"
#include "transactions/windows/Vorgangsmaske.h"

#include <QTableView>

namespace zarfin {

void Vorgangsmaske::ArtikelImport() {
    if (!VorgangInBearbeitung) return;
    // A line that cannot be stored stays in edit with its message; nothing is imported.
    if (TDBGrid2->update() != grid::Outcome::Done) return;
    bool abbruch = true;
    QString trenner, rückzeilen;
    QList<qint64> dateizeilen;
    {
        VorgangArtikelImport dialog(font(), KundenNr->text(), Data2, KopfText(1), this);
        dialog.exec();
        abbruch = dialog.AktionAbbruch();
        trenner = dialog.AuswahlImportFeldtrenner();
        rückzeilen = dialog.AktionRückzeilen();
        dateizeilen = dialog.AktionRückzeilenNummern();
    }
    if (abbruch || rückzeilen.isEmpty()) return;
    ZeilenImportieren(rückzeilen, trenner, dateizeilen);
}

void Vorgangsmaske::ZeilenImportieren(const QString& Rückzeilen, const QString& Trenner,
                                      const QList<qint64>& Dateizeilen) {
    const QList<ImportZeile> zeilen = ImportZeilenLesen(Rückzeilen, Trenner, Dateizeilen);
    if (zeilen.isEmpty() || !VorgangInBearbeitung) return;
    if (TDBGrid2->update() != grid::Outcome::Done) return;
    if (!ZeilenSchreibbar()) return;
    std::optional<Importbilanz> bilanz;
    ZeilenImportLäuft = true;
    try {
        bilanz = ImportzeilenAnfügen(BelegInArbeit, zeilen, NächsteZeilenNr());
        ZeilenGeändert = true;
    } catch (const std::exception& fehler) {
        Protokollieren("ZeilenImportieren", fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Einfügen der Einzelzeilen!"), fehler));
    }
    VorgangszeilenLaden();
    ZeilenImportLäuft = false;
    VorgangBerechnen(false);
    TDBGrid2->setCurrentRow(TDBGrid2->model()->rowCount() - 1);
    if (const int zeilenart = Spalte(Spalten.Zeilenart); zeilenart >= 0) TDBGrid2->setCurrentColumn(zeilenart);
    TDBGrid2->view()->setFocus();
    if (bilanz) dialogs::message(QStringLiteral("Artikel-Import: ") + bilanz->Meldung(QStringLiteral("Zeile")));
}

} // namespace zarfin
