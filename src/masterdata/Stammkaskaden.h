// Writing and deleting a master record together with the rows of other tables
// that carry its key, each as one database transaction: a failure anywhere
// rolls all of it back, so no dependent row is lost or left on an old key.
// Keys enter the statements only through the quoting helper.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <exception>
#include <functional>

namespace zarfin {
namespace jet {
class Database;
class Recordset;
} // namespace jet

// The statements that carry a changed key of a record of kind `art` (1
// articles, 2 persons' accounts, 4 text blocks) from `alt` to `neu`. The two
// special-price tables only while the persons' table is attached (else its
// relations cascade); the live audit rows only for an existing record.
QStringList SchlüsselwechselAnweisungen(int art, const QString& neu, const QString& alt, bool kundenVerknüpft,
                                        bool neuerDatensatz);

// The statements that delete the rows belonging to the record with `schlüssel`.
QStringList LöschAnweisungen(int art, const QString& schlüssel, bool kundenVerknüpft);

// Exact comparison, letter case included; an old key that is Null is no change.
bool SchlüsselGeändert(const QVariant& alt, const QVariant& neu);

// A record's field names and values at one moment, for its audit row.
struct Protokollwerte {
    QStringList felder;
    QVariantList werte;
};
Protokollwerte ProtokollwerteLesen(const jet::Recordset& satz);

// Stores the pending AddNew or Edit of `satz` and, when its key differs from
// `alterSchlüssel`, runs the key-change statements; with `änderung` also the
// audit row of the change (the values before it, filed under the stored key).
// All in one transaction. On failure it throws and nothing is written; `satz`
// is then in edit on the record again with the values it was given.
struct Schreibauftrag {
    int art = 0;
    QString tabelle;
    QString schlüsselfeld;
    QVariant alterSchlüssel;
    bool neuerDatensatz = false;
    bool kundenVerknüpft = false;
    const Protokollwerte* änderung = nullptr;
    // The record as the edit read it: one stored meanwhile with other values
    // was changed at another workstation (optimistic locking).
    const Protokollwerte* stand = nullptr;
};
void StammsatzSchreiben(jet::Database& db, jet::Recordset& satz, const Schreibauftrag& auftrag);

// The same for a record given as values: `werte` (fields by name; fields the
// table lacks are passed over) go into the record whose key is
// `auftrag.alterSchlüssel`, or into a new one when that is Null. Throws
// JetError (3021 when the record is gone, 3197 when it differs from
// `auftrag.stand`) with nothing stored.
void StammsatzSpeichern(jet::Database& db, const QVariantMap& werte, const Schreibauftrag& auftrag);

// A record saved with the rows still open in its detail grids: `zeilenSchreiben`
// writes those rows (false when one was refused), then the record takes
// `werte()` as StammsatzSpeichern does (read after the rows: a bill of
// material's price follows them). One transaction: a refused row or a failed
// write leaves every table as it was. False when a row was refused; throws
// JetError when a write failed.
bool StammsatzMitZeilenSpeichern(jet::Database& db, const std::function<bool()>& zeilenSchreiben,
                                 const std::function<QVariantMap()>& werte, const Schreibauftrag& auftrag);

// `werte` (fields by name) into the record `satz` holds in edit; fields the
// table lacks are passed over.
void VorhandeneFelderSetzen(jet::Recordset& satz, const QVariantMap& werte);

// Deletes the current record of `satz` with its dependent rows and, with
// `löschung`, writes the deletion audit row and dates the record's earlier audit
// rows, all in one transaction. On failure it throws and every row stays.
struct Löschauftrag {
    int art = 0;
    QString tabelle;
    QString schlüsselfeld;
    QString schlüssel;
    bool kundenVerknüpft = false;
    const Protokollwerte* löschung = nullptr;
    QDateTime zeit;
};
void StammsatzLöschen(jet::Database& db, jet::Recordset& satz, const Löschauftrag& auftrag);

// What a user is told when the new record with the key `schlüssel`, stored at
// "Neu" and never saved, could not be deleted again (`fehler`: a full disk, a
// write error): it stays in the list until the user deletes it.
QString NeuerStammsatzBleibtMeldung(const QString& schlüssel, const std::exception& fehler);

// The statement that dates the audit rows of a deleted record still without a deletion date.
QString ProtokollLöschvermerk(const QString& tabelle, const QString& schlüsselfeld, const QString& schlüssel,
                              const QDateTime& zeit);

} // namespace zarfin
