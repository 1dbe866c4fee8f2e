#include "core/NaechsteNummern.h"

#include "core/Einstellungen.h"
#include "core/Hochzaehlen.h"
#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Turn.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/log/ErrorLog.h"

#include <QElapsedTimer>
#include <QThread>
#include <exception>

namespace zarfin {

namespace {

// Carries the failure of the caller's store past the retry loop, which retries only the draw.
struct Aufgegeben {
    std::exception_ptr fehler;
};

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
        satz.FindFirst(SqlNameKlammern(feld) + QStringLiteral(" = ") + jet::sql::quoted(WertAlsText(kandidat)));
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
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("NächsteFreieNummer"), fehler);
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
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("NächsteFreieNummer"), fehler);
    }
    return kandidat;
}

QString NächsteIdentNr(const QString& vorgangsart, bool nurZahl, const std::function<void(const QString&)>& mitNummer) {
    const QString schlüssel = QStringLiteral("LetzteIdentNr") + vorgangsart + u':';
    // The user waits for the number: give up after a few seconds rather than half a minute.
    constexpr int kHöchstens = 5000;
    QElapsedTimer uhr;
    uhr.start();
    // Workstations drawing at the same moment take turns in the order they came,
    // so none starves behind the others' next draws.
    jet::Turn reihe;
    try {
        if (EinstellungenSatz.isOpen()) reihe = jet::Turn(HauptDatenbank, kHöchstens);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("NächsteIdentNr"), fehler);
        return {};
    }
    // Within the turn a plain editor of the setting or another writer may still
    // hold it for a moment: roll back and try again. Any other failure (a full
    // disk, a write error) leaves at once with its own number and text.
    int letzterFehler = 0;
    while (reihe && uhr.elapsed() < kHöchstens && EinstellungenSatz.isOpen()) {
        try {
            database::Transaktion transaktion;
            try {
                EinstellungszeileBearbeiten(schlüssel);
                const QString alt = OhneRandLeerzeichen(WertAlsText(EinstellungenSatz.value(QStringLiteral("Wert"))));
                QVariant wert = alt;
                const QString neu = alt.isEmpty() ? QStringLiteral("1") : WertAlsText(WertHochzählen(wert, nurZahl));
                EinstellungenSatz.setValue(QStringLiteral("Wert"), neu);
                EinstellungenSatz.Update();
                // The counter's write lock is held from here on, so the caller's
                // store waits for nobody; its failure is its own, not a turn to retry.
                if (mitNummer) {
                    try {
                        mitNummer(neu);
                    } catch (const std::exception&) {
                        throw Aufgegeben{std::current_exception()};
                    }
                }
                transaktion.commit();
                return neu;
            } catch (const jet::JetError&) {
                if (EinstellungenSatz.EditMode() != jet::dbEditNone) EinstellungenSatz.CancelUpdate();
                throw;
            }
        } catch (const jet::JetError& fehler) {
            if (!jet::heldByAnother(fehler.number())) throw;
            letzterFehler = fehler.number();
        } catch (const Aufgegeben& aufgegeben) {
            std::rethrow_exception(aufgegeben.fehler);
        }
        QThread::msleep(2);
    }
    // Without a database there is nothing to draw; a draw that ran out of time is worth a line.
    if (EinstellungenSatz.isOpen())
        errorlog::record(QStringLiteral("NächsteIdentNr"), letzterFehler,
                         QStringLiteral("Keine Belegnummer für die Vorgangsart „%1“: die Einstellung „%2“ blieb länger "
                                        "als fünf Sekunden gesperrt.").arg(vorgangsart, schlüssel));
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
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("NächsteNummerAusFeld"), fehler);
        return 1;
    }
}

} // namespace zarfin
