#include "core/NaechsteNummern.h"

#include "core/Einstellungen.h"
#include "core/Hochzaehlen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/sql/Quoting.h"

#include <QElapsedTimer>
#include <QThread>

namespace zarfin {

namespace {

int größteLänge(const jet::Recordset& satz, const QString& feld) {
    switch (satz.Fields()[feld].Type()) {
    case jet::dbText: return int(satz.Fields()[feld].Size());
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble: return 9;
    case jet::dbInteger: return 4;
    default: return 0;
    }
}

bool vergeben(jet::Recordset& satz, const QString& feld, const QVariant& kandidat) {
    if (KundenVerknüpft && satz.Type() != jet::dbOpenTable) {
        satz.FindFirst(feld + QStringLiteral(" = ") + jet::sql::quoted(WertAlsText(kandidat)));
    } else {
        satz.Seek(QStringLiteral("="), {kandidat});
    }
    return !satz.NoMatch();
}

} // namespace

QVariant NächsteFreieNummer(jet::Recordset& satz, const QString& schlüsselfeld, int länge, QString& startwert) {
    QVariant kandidat = QStringLiteral("0");
    int höchstens = 0;
    try {
        höchstens = größteLänge(satz, schlüsselfeld);
        if (satz.RecordCount() > 0) {
            satz.MoveLast();
            const QVariant letzter = satz.value(schlüsselfeld);
            if (!letzter.isNull()) kandidat = letzter;
        }
    } catch (const jet::JetError&) {
    }
    if (länge > 0)
        kandidat = (QString(länge, u'0') + OhneRandLeerzeichen(WertAlsText(kandidat))).right(länge);
    WertHochzählen(kandidat, false);
    if (!startwert.isEmpty()) {
        QVariant start = startwert;
        kandidat = WertHochzählen(start, false);
        startwert = start.toString();
    }
    int proben = 0;
    try {
        while (vergeben(satz, schlüsselfeld, kandidat)) {
            WertHochzählen(kandidat, false);
            if (++proben == 101) {
                proben = 0;
                kandidat = u'0' + WertAlsText(kandidat);
                if (kandidat.toString().size() > höchstens) break;
            }
        }
    } catch (const jet::JetError&) {
    }
    return kandidat;
}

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
            EinstellungszeileBearbeiten(schlüssel);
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
