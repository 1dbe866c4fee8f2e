// Record rules of the transaction window that touch the company database:
// the key of a new transaction, whether a transaction may be deleted, and
// deleting one by its key.
#pragma once

#include <QDateTime>
#include <QString>
#include <exception>

namespace zarfin::jet {
class Database;
class Recordset;
} // namespace zarfin::jet

namespace zarfin {

// Highest Nummer in use plus one. The journal keeps the numbers of deleted
// transactions, so those count too: a journal row never points at a newer
// transaction that took over a deleted one's number.
int NeueVorgangNummer(jet::Database& db);

// Stores a new, empty transaction at once under NeueVorgangNummer, with the
// main currency, who created it and, unless "", its kind; returns its Nummer.
// Throws JetError.
struct VorgangUrheber {
    QString währung;
    QString computer;
    QString anwender;
    QDateTime zeit;
};
int NeuenVorgangAnlegen(jet::Database& db, const VorgangUrheber& urheber, const QString& vorgangsart = {});

// The message that refuses deleting the transaction in the current row of
// `vorgang`; "" when it may be deleted. A posted transaction must be reversed
// first, or its journal row would be left without its document.
QString VorgangLöschenVerweigert(const jet::Recordset& vorgang);

enum class LöschErgebnis { Gelöscht, Fehlt, Verbucht };

// Deletes the transaction with the key `nummer` and its lines in one database
// transaction. A row gone meanwhile (another workstation) gives Fehlt; a posted
// one Verbucht and stays. Database errors throw JetError.
LöschErgebnis VorgangLöschen(jet::Database& db, int nummer);

// What a user is told when the new transaction stored at "Neu" and never saved
// could not be deleted again (`fehler`: a full disk, a write error): it stays
// until the next opening of the transaction window on this workstation.
QString NeuerVorgangBleibtMeldung(const std::exception& fehler);

// New transactions that were never saved: "Neu" stores an empty row at once,
// and a crash or an ended program leaves it with the placeholder number
// ("Automatisch"). Those made by `urheber`'s computer and user that no session
// holds are deleted with their lines; returns how many. One that another
// session has locked is being entered there and stays.
int UngespeicherteVorgängeEntfernen(jet::Database& db, const VorgangUrheber& urheber);

} // namespace zarfin
