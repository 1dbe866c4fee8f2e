// What the audit-log viewer does with a logged row: restore a master record to
// a logged state, add a deleted record back, purge a deletion, and export a
// person's data as two CSV files. Each change runs in one transaction: a
// failure leaves master and audit rows as they were and says why.
#pragma once

#include "admin/Protokollierung.h"

#include <QString>
#include <QVariant>

namespace zarfin {

namespace jet {
class Database;
}

// What an action did. `meldung` is what the user is told (empty: nothing).
struct Protokollergebnis {
    bool erledigt = false;
    QString meldung;
};

// The questions before each action, lines joined by CR.
QString ZurücksetzenFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname,
                          const QString& geändertAm, const QString& geändertDurch);
QString ZurücknahmeFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname);
QString HerausnahmeFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname);

// Sets the master record of `schlüssel` to the audit row `lfdNr`, stamped with
// now and this user, and logs the state it replaces as one change row.
Protokollergebnis ÄnderungZurücksetzen(jet::Database& db, const Protokollart& p, const QString& schlüssel, qint64 lfdNr);

// Adds the deleted record of the audit row `lfdNr` back in that row's state
// and makes every audit row of its key a change row again. Refused while the
// master table holds the key.
Protokollergebnis LöschungZurücknehmen(jet::Database& db, const Protokollart& p, qint64 lfdNr);

// Deletes the audit rows of `schlüssel` that carry a deletion time.
Protokollergebnis LöschungHerausnehmen(jet::Database& db, const Protokollart& p, const QString& schlüssel);

// The two export files in `ordner`; the key's "/", "\", ":" and ".." become "_".
struct DSGVODateien {
    QString aktuell;
    QString änderungen;
};
DSGVODateien DSGVODateinamen(const QString& ordner, const QString& schlüsselfeld, const QString& schlüssel);

// Writes the current record and the change list of `schlüssel` (code page
// 1252, ";" between values, texts quoted, CR LF before each data line) into
// the folder of the company file, replacing older files. The message names the
// files, or the folder when one could not be written, or the record and field
// whose value code page 1252 cannot hold and what the user can do; a refused
// export removes an earlier export's files of the same names and says so.
Protokollergebnis DSGVOExportieren(jet::Database& db, const Protokollart& p, const QString& schlüssel,
                                   const QString& suchname, const QString& ordner);

} // namespace zarfin
