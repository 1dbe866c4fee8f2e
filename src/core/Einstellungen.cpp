/*
 * Reads and writes single settings rows through one shared recordset, EinstellungenSatz. Reading
 * and writing both seek by key, which moves that recordset's position, and a write also sets its
 * edit state. Database errors end here in the log: a read then falls back to its default, a write
 * returns false.
 */
#include "core/Einstellungen.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

namespace zarfin {

namespace {

QString wertFeld(bool memo) { return memo ? QStringLiteral("memowert") : QStringLiteral("Wert"); }

// Runs inside the handler of a failed write, so it catches its own errors to keep them from
// escaping. EditMode is asked first because the failure may have come before AddNew or Edit.
void änderungVerwerfen() {
    try {
        if (EinstellungenSatz.isOpen() && EinstellungenSatz.EditMode() != jet::dbEditNone) EinstellungenSatz.CancelUpdate();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("EinstellungSchreiben"), fehler);
    }
}

} // namespace

QString EinstellungLesen(const QString& schlüssel, const QVariant& vorgabe, bool memo, bool ungetrimmt) {
    QString wert;
    try {
        if (EinstellungenSatz.isOpen()) {
            EinstellungenSatz.Seek(QStringLiteral("="), {schlüssel});
            if (!EinstellungenSatz.NoMatch()) {
                wert = WertAlsText(EinstellungenSatz.value(wertFeld(memo)));
                // Memo values are trimmed even with ungetrimmt.
                if (memo || !ungetrimmt) wert = OhneRandLeerzeichen(wert);
            }
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("EinstellungLesen"), fehler);
        wert.clear();
    }
    // Emptiness decides, not a missing row: a stored "  " read trimmed also gives the default.
    if (wert.isEmpty() && !vorgabe.isNull()) return WertAlsText(vorgabe);
    return wert;
}

// Catches nothing and does not test isOpen; both are left to the caller.
void EinstellungszeileBearbeiten(const QString& schlüssel) {
    EinstellungenSatz.Seek(QStringLiteral("="), {schlüssel});
    if (EinstellungenSatz.NoMatch()) {
        EinstellungenSatz.AddNew();
        EinstellungenSatz.setValue(QStringLiteral("Einstellung"), schlüssel);
    } else {
        EinstellungenSatz.Edit();
    }
}

bool EinstellungSchreiben(const QString& schlüssel, const QString& wert, bool memo) {
    try {
        if (!EinstellungenSatz.isOpen()) return false;
        // A write of its own waits its turn behind another workstation's save instead of failing at once.
        database::Transaktion transaktion;
        EinstellungszeileBearbeiten(schlüssel);
        EinstellungenSatz.setValue(wertFeld(memo), wert);
        EinstellungenSatz.Update();
        transaktion.commit();
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("EinstellungSchreiben"), fehler);
        änderungVerwerfen();
        return false;
    }
}

// Does not clamp: 12 in 1 to 10 with default 5 gives 5, not 10.
int WertImBereich(int wert, int min, int max, int vorgabe) { return wert >= min && wert <= max ? wert : vorgabe; }

} // namespace zarfin
