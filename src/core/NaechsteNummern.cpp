#include "core/NaechsteNummern.h"

#include "core/Hochzaehlen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"

#include <QElapsedTimer>
#include <QThread>

namespace zarfin {

QString NächsteIdentNr(const QString& vorgangsart, bool nurZahl) {
    const QString schlüssel = QStringLiteral("LetzteIdentNr") + vorgangsart + u':';
    // Another workstation drawing at the same moment holds the row or the
    // file's write lock; the loser rolls back and draws again, for half a minute at most.
    QElapsedTimer uhr;
    uhr.start();
    for (int versuch = 0; uhr.elapsed() < 30000 && EinstellungenSatz.isOpen(); ++versuch) {
        HauptArbeitsbereich.BeginTrans();
        try {
            QString neu;
            EinstellungenSatz.Seek(QStringLiteral("="), {schlüssel});
            if (EinstellungenSatz.NoMatch()) {
                EinstellungenSatz.AddNew();
                EinstellungenSatz.setValue(QStringLiteral("Einstellung"), schlüssel);
            } else {
                EinstellungenSatz.Edit();
            }
            const QString alt = OhneRandLeerzeichen(WertAlsText(EinstellungenSatz.value(QStringLiteral("Wert"))));
            if (alt.isEmpty()) {
                neu = QStringLiteral("1");
            } else {
                QVariant wert = alt;
                neu = WertAlsText(WertHochzählen(wert, nurZahl));
            }
            EinstellungenSatz.setValue(QStringLiteral("Wert"), neu);
            EinstellungenSatz.Update();
            HauptArbeitsbereich.CommitTrans();
            return neu;
        } catch (const jet::JetError&) {
            try {
                if (EinstellungenSatz.EditMode() != jet::dbEditNone) EinstellungenSatz.CancelUpdate();
                HauptArbeitsbereich.Rollback();
            } catch (const jet::JetError&) {
            }
        }
        QThread::msleep(5 + versuch % 20);
    }
    return {};
}

QVariant NächsteNummerAusFeld(const jet::Recordset& satz, const QString& feld) {
    try {
        jet::Recordset kopie = satz.Clone();
        QVariant ergebnis = 1;
        if (kopie.RecordCount() > 0 || !kopie.Eof()) {
            kopie.MoveLast();
            const QVariant wert = kopie.value(feld);
            ergebnis = wert.isNull() ? QVariant() : QVariant(wert.toLongLong() + 1);
        }
        kopie.Close();
        return ergebnis;
    } catch (const jet::JetError&) {
        return 1;
    }
}

} // namespace zarfin
