/*
 * Draws keys for new records and tests whether a typed key is free. StammsatzNeuAnlegen reads the
 * counter named by NummernSchlüssel, takes the next free key and stores the record under it, but
 * does not write the counter. ZählerFortschreiben does that once the record is saved, and needs
 * the neueNummer that the draw handed back. SchlüsselVergeben and its message serve keys entered
 * by hand.
 */
#include "masterdata/Stammnummern.h"

#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Database.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Turn.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

QString NummernSchlüssel(int art, bool lieferant) {
    switch (art) {
    case 1: return QStringLiteral("LetzteDatenNr2:");
    case 4: return QStringLiteral("LetzteDatenNr3:");
    default: return lieferant ? QStringLiteral("LetzteDatenNr1:") : QStringLiteral("LetzteDatenNr0:");
    }
}

QVariant StammsatzNeuAnlegen(jet::Recordset& liste, jet::Recordset& tabelle, const QString& schlüsselfeld, int breite,
                             const QString& nummernSchlüssel, QString& neueNummer,
                             const std::function<void(jet::Recordset&)>& vorbelegen) {
    // The user waits for the new record: a few seconds at most behind other workstations.
    constexpr int kHöchstens = 5000;
    // Taken before the transaction and, being declared first, released after it has ended, so the
    // next workstation draws only when this record is committed or rolled back.
    const jet::Turn reihe(HauptDatenbank, kHöchstens);
    if (!reihe) throw jet::JetError(3260, QStringLiteral("Die Nummernvergabe ist an einem anderen Arbeitsplatz gesperrt."));
    database::Transaktion transaktion;
    neueNummer = EinstellungLesen(nummernSchlüssel, QString());
    // The last key counts as the table holds it now, with other workstations' new records.
    tabelle.Requery();
    const QVariant nummer = NächsteFreieNummer(tabelle, schlüsselfeld, breite, neueNummer);
    liste.AddNew();
    try {
        liste.setValue(schlüsselfeld, nummer);
        if (vorbelegen) vorbelegen(liste);
        liste.Update();
    } catch (const jet::JetError&) {
        // Takes the list out of AddNew again before the error goes on to the caller.
        liste.CancelUpdate();
        throw;
    }
    transaktion.commit();
    // Update leaves the recordset on the record that was current before AddNew; this moves it to
    // the new one.
    liste.setBookmark(liste.LastModified());
    return nummer;
}

bool ZählerFortschreiben(const QString& nummernSchlüssel, const QString& neueNummer, const QVariant& schlüssel) {
    if (neueNummer.isEmpty()) return false;
    const QString text = WertAlsText(schlüssel);
    // Compared as text: with neueNummer 00042 the key 00041 leaves the counter alone, while 00042
    // and 00050 are written.
    if (text.compare(neueNummer, Qt::CaseSensitive) < 0) return false;
    return EinstellungSchreiben(nummernSchlüssel, text);
}

bool UmsatzfeldOhneKopie(const QString& quellfeld) {
    static const QStringList felder{"Umsatz", "LetzterUmsatz", "OPBetrag", "UmsatzVorjahr", "UmsatzinStück"};
    return felder.contains(quellfeld, Qt::CaseInsensitive);
}

bool SchlüsselVergeben(jet::Database& db, const QString& tabelle, const QString& feld, const QString& wert,
                       const QVariant& eigener) {
    if (wert.trimmed().isEmpty()) return false;
    QString sql = "SELECT " + jet::sql::name(feld) + " FROM " + jet::sql::name(tabelle) + " WHERE " + jet::sql::name(feld) +
                  " = " + jet::sql::quoted(wert);
    // A new record has no key of its own to leave out.
    if (!eigener.isNull() && !eigener.toString().isEmpty())
        sql += " AND " + jet::sql::name(feld) + " <> " + jet::sql::quoted(eigener.toString());
    jet::Recordset satz = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    return !satz.Eof();
}

QString SchlüsselVergebenMeldung(const QString& beschriftung, const QString& wert) {
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside the typed key
    // stays as it is.
    return QStringLiteral("Die %1 \u201E%2\u201C ist bereits vergeben.\r\rBitte geben Sie eine andere Nummer ein.")
        .arg(beschriftung, wert.trimmed());
}

} // namespace zarfin
