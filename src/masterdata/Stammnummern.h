// Numbers of new master records: the counter settings "LetzteDatenNr0:" to
// "LetzteDatenNr3:", the draw of the next free key, stored with the new record
// at once so that no other workstation draws it too, and the counter's update
// when that record is saved.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace zarfin {
namespace jet {
class Database;
class Recordset;
}

// "LetzteDatenNr2:" articles, "LetzteDatenNr3:" text blocks; persons' accounts
// "LetzteDatenNr0:" for customers and "LetzteDatenNr1:" for suppliers.
QString NummernSchlüssel(int art, bool lieferant);

// A new record for the list recordset `liste`. Under the workstations' turn and
// in one transaction: reads the counter `nummernSchlüssel` into `neueNummer`,
// draws the first free key of `tabelle` with NächsteFreieNummer (which raises
// neueNummer by one step when it is not empty), adds the record with that key,
// lets `vorbelegen` fill further fields and stores it. `liste` then stands on
// the new record. Throws JetError with nothing stored.
QVariant StammsatzNeuAnlegen(jet::Recordset& liste, jet::Recordset& tabelle, const QString& schlüsselfeld, int breite,
                             const QString& nummernSchlüssel, QString& neueNummer,
                             const std::function<void(jet::Recordset&)>& vorbelegen);

// After a record made by StammsatzNeuAnlegen was saved: the counter takes its
// key when the key's text (Null read as "") is not below `neueNummer` in
// character codes. An empty neueNummer leaves the counter alone. True when written.
bool ZählerFortschreiben(const QString& nummernSchlüssel, const QString& neueNummer, const QVariant& schlüssel);

// The revenue fields a copied record does not take over (Umsatz, LetzterUmsatz,
// OPBetrag, UmsatzVorjahr, UmsatzinStück), by source field name in any case.
bool UmsatzfeldOhneKopie(const QString& quellfeld);

// True when a record of `tabelle` other than the one keyed `eigener` already
// has the key `wert` in `feld` (keys compare without regard to case, as the
// engine's unique index does). An empty `wert` is never taken.
bool SchlüsselVergeben(jet::Database& db, const QString& tabelle, const QString& feld, const QString& wert,
                       const QVariant& eigener);
// The message for a key that is taken, naming it by the field's caption.
QString SchlüsselVergebenMeldung(const QString& beschriftung, const QString& wert);

} // namespace zarfin
