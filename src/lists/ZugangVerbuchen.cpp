/*
 * Posts the open stock receipts to the articles and reports the counts. The receipts are walked in
 * batches, each an outer transaction, with a nested transaction per receipt, so one failing
 * receipt is undone without its neighbours. The shared record `ArtikelSatz` is positioned by the
 * loop and then changed by the posting step.
 */
#include "lists/ZugangVerbuchen.h"

#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QDate>

namespace zarfin {

namespace {

// Receipts written in one outer transaction: the file is written once per batch
// instead of once per receipt.
constexpr int kStapel = 500;

// An empty quantity counts as 0.
double mengeVon(const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); }

// One receipt, inside its own (nested) transaction.
void zugangBuchen(jet::Recordset& zugang, jet::Recordset& serienNummern, const QString& nummer) {
    database::Transaktion transaktion;
    const double veränderung = mengeVon(zugang.value(QStringLiteral("Veränderung")));
    ArtikelSatz.Edit();
    // A stock of 10 and a change of -3 give 7.
    ArtikelSatz.setValue(QStringLiteral("Bestand"), mengeVon(ArtikelSatz.value(QStringLiteral("Bestand"))) + veränderung);
    ArtikelSatz.Update();
    zugang.Edit();
    zugang.setValue(QStringLiteral("Verbucht"), true);
    zugang.Update();
    const QVariant serienNr = zugang.value(QStringLiteral("SerienNr"));
    // A serial number names one piece, so a receipt of 5 pieces or an outgoing one (-1) registers
    // none.
    if (!serienNr.toString().trimmed().isEmpty() && veränderung == 1) {
        serienNummern.AddNew();
        serienNummern.setValue(QStringLiteral("ArtikelNr"), nummer);
        serienNummern.setValue(QStringLiteral("SerienNr"), serienNr);
        serienNummern.setValue(QStringLiteral("Zugang"), QDate::currentDate());
        serienNummern.Update();
    }
    transaktion.commit();
}

// Leaves no half-finished edit behind for the next receipt. A failing cancel is logged and goes no
// further, so the run continues.
void bearbeitungVerwerfen(jet::Recordset& satz) {
    try {
        if (satz.EditMode() != jet::dbEditNone) satz.CancelUpdate();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZugangVerbuchen.Abbrechen"), fehler);
    }
}

} // namespace

ZugangsVerbuchung ArtikelzugängeVerbuchen(Fortschritt& fortschritt) {
    ZugangsVerbuchung v;
    fortschritt.melden(QStringLiteral("Artikelzugänge werden verbucht..."));
    jet::Recordset serienNummern = HauptDatenbank.OpenRecordset(QStringLiteral("SerienNummern"), jet::dbOpenTable);
    jet::Recordset zugang =
        HauptDatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Artikelzugang WHERE Verbucht = False"), jet::dbOpenDynaset);
    // 1200 receipts make batches of 500, 500 and 200.
    while (!zugang.Eof()) {
        std::optional<database::Transaktion> stapel(std::in_place);
        int imStapel = 0;
        int verbuchtImStapel = 0;
        // The step also runs after `continue`, so skipped receipts move on and count towards the
        // batch size.
        for (; !zugang.Eof() && imStapel < kStapel; zugang.MoveNext(), ++imStapel) {
            const QString nummer = zugang.value(QStringLiteral("Nummer")).toString();
            // A receipt without an article number stays unposted and appears in no count.
            if (nummer.trimmed().isEmpty()) continue;
            ArtikelSatz.Seek(QStringLiteral("="), {nummer});
            if (ArtikelSatz.NoMatch()) {
                ++v.falscheArtikelNr;
                continue;
            }
            try {
                zugangBuchen(zugang, serienNummern, nummer);
                // Provisional until the batch is committed.
                ++verbuchtImStapel;
            } catch (const jet::JetError& fehler) {
                // The receipt's own transaction has rolled back: it stays unposted for the next run.
                jet::logError(QStringLiteral("ZugangVerbuchen"), fehler);
                for (jet::Recordset* satz : {&ArtikelSatz, &zugang, &serienNummern}) bearbeitungVerwerfen(*satz);
                ++v.fehler;
            }
        }
        try {
            stapel->commit();
            v.verbucht += verbuchtImStapel;
        } catch (const jet::JetError& fehler) {
            // The whole batch is rolled back: none of its receipts is posted.
            jet::logError(QStringLiteral("ZugangVerbuchen.Stapel"), fehler);
            // Receipts that failed singly are already counted: with 3 of 500 failed, a failing
            // commit adds the other 497.
            v.fehler += verbuchtImStapel;
        }
        // Ends this batch's transaction before the next one is opened.
        stapel.reset();
        fortschritt.melden();
    }
    return v;
}

QString ZugangsVerbuchungMeldung(const ZugangsVerbuchung& v) {
    QString text = QStringLiteral("Es wurden %1 Datensätze verbucht.").arg(v.verbucht);
    if (v.falscheArtikelNr > 0) text += QStringLiteral("\rBei %1 Zeilen war eine falsche Artikel-Nr angegeben.").arg(v.falscheArtikelNr);
    if (v.fehler > 0) text += QStringLiteral("\rBei %1 Änderungen traten Fehler auf.").arg(v.fehler);
    return text;
}

} // namespace zarfin
