/*
 * Turns engine failures into JetErrors with a number and a German text, and passes failures to the
 * error log. errorText() looks a number's text up in texts(), and raise() throws the two together.
 * raiseSqlite() narrows a SQLite failure down in steps: messages that carry a Jet number,
 * constraint kinds, a moved file, the primary result code and last the message's wording. The only
 * changing state is the thread's commit refusal, which refuseCommit() must store before
 * raiseSqlite() handles the failed commit.
 */
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"

#include "platform/jet/LogError.h"
#include "platform/jet/WaitNotice.h"
#include "platform/log/ErrorLog.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>
#include <utility>

namespace zarfin::jet {

namespace {

// Built once, on first use, and handed out by reference. A text holds at most the marker %1, which
// errorText() fills, so a number whose text has it should be raised with a name.
const QHash<int, QString>& texts() {
    static const QHash<int, QString> t{
        {kInvalidArgument, "Ungültiger Prozeduraufruf oder ungültiges Argument."},
        {kOverflow, "Überlauf."},
        {kOutOfMemory, "Nicht genügend Speicher."},
        {kDivisionByZero, "Division durch Null."},
        {kOutOfStringSpace, "Nicht genügend Zeichenfolgenspeicher."},
        {kInvalidUseOfNull, "Unzulässige Verwendung von Null."},
        {kCriteriaTypeMismatch, "Datentypen in Kriterienausdruck unverträglich."},
        {kGenericError, "Reservierter Fehler (%1)."},
        {kTableExists, "Die Tabelle '%1' ist bereits vorhanden."},
        {kObjectExists, "Das Objekt '%1' ist bereits vorhanden."},
        {kNotAnIndex, "'%1' ist kein Index dieser Tabelle."},
        {kNoCurrentIndex, "Ungültige Operation ohne aktuellen Index."},
        {kUpdateWithoutEdit, "Update oder CancelUpdate ohne AddNew oder Edit."},
        {kNoCurrentRecord, "Kein aktueller Datensatz."},
        {kDuplicateKey, "Die Änderungen wurden nicht übernommen, da sie im Index, im Primärschlüssel oder in der "
                        "Beziehung doppelte Werte erzeugen würden."},
        {kFileNotFound, "Die Datei '%1' wurde nicht gefunden."},
        {kReadOnly, "Aktualisierung nicht möglich. Die Datenbank oder das Objekt ist schreibgeschützt."},
        {kFieldNotUpdatable, "Feld kann nicht aktualisiert werden."},
        {kNoTransaction, "CommitTrans oder Rollback ohne vorheriges BeginTrans."},
        {kDiskFull, "Nicht genügend Speicherplatz auf dem Datenträger."},
        {kDiskError, "Datenträger- oder Netzwerkfehler."},
        {kDatabaseDamaged, "Die Datenbank '%1' ist beschädigt oder unvollständig."},
        {kCannotOpenFile, "Die Datei '%1' kann nicht geöffnet werden; sie wird bereits verwendet oder Sie haben "
                          "keine Berechtigung."},
        {kNullInIndex, "Index oder Primärschlüssel darf keinen Nullwert enthalten."},
        {kUnknownName, "Unbekannter Name in der Abfrage: %1."},
        {kNoSuchTable, "Die Tabelle oder Abfrage '%1' wurde nicht gefunden."},
        {kInvalidBookmark, "Kein gültiges Lesezeichen."},
        {kFieldTooSmall, "Das Feld '%1' ist zu klein für die Menge der Daten, die Sie hinzufügen wollten."},
        {kRecordDeleted, "Der Datensatz ist gelöscht."},
        {kTooManyFields, "Zu viele Felder definiert."},
        {kFieldExists, "Das Feld '%1' ist bereits vorhanden."},
        {kDataChanged, "Die Daten wurden geändert: ein anderer Benutzer hat denselben Datensatz bearbeitet und "
                       "gespeichert. Bearbeiten Sie den Datensatz erneut."},
        {kRelatedRecordsExist, "Der Datensatz kann nicht gelöscht oder geändert werden, da die Tabelle '%1' in "
                               "Beziehung stehende Datensätze enthält."},
        {kRelatedRecordRequired, "Der Datensatz kann nicht hinzugefügt oder geändert werden, da ein in Beziehung "
                                 "stehender Datensatz in der Tabelle '%1' erforderlich ist."},
        {kDatabaseExists, "Die Datenbank '%1' ist bereits vorhanden."},
        {kLocked, "Aktualisierung nicht möglich; gesperrt."},
        {kInvalidOperation, "Ungültige Operation."},
        {kNotSupported, "Diese Operation wird für diesen Objekttyp nicht unterstützt."},
        {kRecordLocked, "Aktualisierung nicht möglich; der Datensatz ist von einem anderen Benutzer gesperrt."},
        {kNoSuchItem, "Element in dieser Auflistung nicht gefunden: '%1'."},
        {kFieldInIndex, "Das Feld '%1' ist Teil eines Indexes oder einer Beziehung und kann nicht gelöscht werden."},
        {kPrimaryKeyExists, "Primärschlüssel ist bereits vorhanden."},
        {kIndexExists, "Der Index '%1' ist bereits vorhanden."},
        {kRequired, "Das Feld '%1' erfordert einen Wert."},
        {kZeroLength, "Das Feld '%1' darf keine leere Zeichenfolge enthalten."},
        {kNumericOverflow, "Numerischer Feldüberlauf."},
        {kUnrecognizedFormat, "Nicht erkanntes Datenbankformat '%1'."},
        {kExclusive, "Die Datenbank '%1' ist von einem anderen Benutzer geöffnet und kann nicht exklusiv oder "
                     "nicht neben einer exklusiven Sitzung geöffnet werden."},
        {kTypeConversion, "Datentypumwandlungsfehler."},
        {kSelectNotExecutable, "Eine Auswahlabfrage kann nicht ausgeführt werden."},
        {kObjectInvalid, "Objekt ist ungültig oder nicht mehr festgelegt."},
    };
    return t;
}

} // namespace

// kExclusive and kCannotOpenFile do not count here, although their texts also speak of use by
// others.
bool heldByAnother(int number) { return number == kTableInUse || number == kLocked || number == kRecordLocked; }

QString errorText(int number, const QString& arg) {
    // The fallback has its number filled in already, so no marker is left for the next line: a
    // number 9999 without an entry gives "Fehler 9999." and drops `arg`.
    QString text = texts().value(number, QStringLiteral("Fehler %1.").arg(number));
    // arg() on a text without a marker would only log a Qt warning, so such texts are returned as
    // they are.
    return text.contains("%1") ? text.arg(arg) : text;
}

// Never returns. The case labels in raiseSqlite() rely on this, as they have no break after it.
void raise(int number, const QString& arg) { throw JetError(number, errorText(number, arg)); }

// Only builds the text; throwing it is left to the caller. The folder gets a sentence of its own
// because the kDiskFull text has no marker for it.
QString diskFullIn(const QString& folder) {
    return errorText(kDiskFull) + QStringLiteral(" Der Ordner %1 ist voll.").arg(folder);
}

namespace {
// One per thread: SQLite runs a commit hook on the thread that commits, so a refusal cannot turn
// up in another thread's error.
thread_local QString commitRefusal;
} // namespace

void refuseCommit(const QString& why) { commitRefusal = why; }

// Always throws. The order of the tests matters, as the more exact causes come before the general
// result codes that would hide them.
void raiseSqlite(sqlite3* db, int rc) {
    // Copied at once, because SQLite may overwrite its message at the next call on the connection.
    // Without a connection only the general text for `rc` is available.
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    static const QRegularExpression ours("^jet:(\\d+):(.*)$");
    // A message "jet:3022:Kunden" becomes raise(3022, "Kunden"), whatever result code came with
    // it.
    if (auto m = ours.match(message); m.hasMatch()) raise(m.captured(1).toInt(), m.captured(2));
    int extended = db ? sqlite3_extended_errcode(db) : rc;
    // The extended code is needed here, since all of these share the primary code
    // SQLITE_CONSTRAINT. Kinds not listed go on to the tests below and can end as kGenericError.
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: raise(kDuplicateKey);
    // SQLite names table and column, so "NOT NULL constraint failed: Kunden.Ort" gives "Ort", the
    // part after the last dot.
    case SQLITE_CONSTRAINT_NOTNULL: raise(kRequired, message.section('.', -1));
    case SQLITE_CONSTRAINT_COMMITHOOK:
        // exchange() empties the stored reason as it is thrown, so that a later refusal without
        // one does not show it again.
        if (!commitRefusal.isEmpty()) throw JetError(kCannotOpenFile, std::exchange(commitRefusal, QString()));
        break;
    default: break;
    }
    // A write refused because the file's name leads elsewhere by now: the file itself is writable.
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN)
        if (const QString why = db ? detail::movedAway(db) : QString(); !why.isEmpty()) throw JetError(kCannotOpenFile, why);
    // The low byte of a result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xff = 5, SQLITE_BUSY. So `rc` may be passed in either form.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        // What held the file so long is named: a reader's read lock too, which would stop every save.
        if (const QString holder = db ? detail::fileHolder(db) : QString(); !holder.isEmpty())
            throw JetError(kLocked, errorText(kLocked) + "\n\n" + holder + '.');
        raise(kLocked);
    case SQLITE_LOCKED: raise(kLocked);
    case SQLITE_READONLY: {
        // An opening only to read beside a journal with a transaction left in it: the journal
        // is the cause, not a file that may not be written.
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        // The name is empty for a temporary or in-memory database, which has no journal file to
        // look for.
        if (extended == SQLITE_READONLY_ROLLBACK && file && *file) {
            const QString database = QString::fromUtf8(file);
            QString journal = detail::refusedJournal(database);
            // A journal already noted as refused goes first; the search for an unfinished one runs
            // only without it.
            if (journal.isEmpty())
                journal = detail::unfinishedJournal(database, detail::JournalWait::Reading);
            if (!journal.isEmpty()) throw JetError(kCannotOpenFile, journal);
        }
        // Reached when no journal explains the refusal, so the database itself is reported as
        // read-only.
        raise(kReadOnly);
    }
    case SQLITE_NOTADB: raise(kUnrecognizedFormat, QString());
    case SQLITE_CORRUPT: raise(kDatabaseDamaged, QString());
    case SQLITE_FULL: raise(kDiskFull);
    // Without a file name or a journal left behind, the plain kDiskError text is used.
    case SQLITE_IOERR: {
        // A journal that stays where the engine meant to delete it: named, with its owner.
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        if (file && *file)
            if (const QString journal = detail::unremovedJournal(QString::fromUtf8(file)); !journal.isEmpty())
                throw JetError(kDiskError, journal);
        raise(kDiskError);
    }
    case SQLITE_CANTOPEN: {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        if (file && *file) {
            // A journal the file layer refused is the cause: the engine's text would blame the database.
            if (const QString journal = detail::refusedJournal(QString::fromUtf8(file)); !journal.isEmpty())
                throw JetError(kCannotOpenFile, journal);
            raise(kCannotOpenFile, QString::fromUtf8(file));
        }
        // With no file to name, the marker would leave a pair of empty quotes; they are cut out
        // with the blank after them, giving "Die Datei kann nicht geöffnet werden; ...".
        throw JetError(kCannotOpenFile, errorText(kCannotOpenFile, QString()).replace(QLatin1String("'' "), QString()));
    }
    default: break;
    }
    // SQLite has no result code of its own for a missing table or column, so the wording decides.
    // The schema is dropped: "no such table: main.Kunden" gives "Kunden".
    static const QRegularExpression noTable("^no such table: (?:\\w+\\.)?(.*)$");
    if (auto m = noTable.match(message); m.hasMatch()) raise(kNoSuchTable, m.captured(1));
    static const QRegularExpression noColumn("^no such column: (.*)$");
    if (auto m = noColumn.match(message); m.hasMatch()) raise(kUnknownName, m.captured(1));
    // Thrown directly rather than through raise(), so the user sees SQLite's message instead of
    // the "Reservierter Fehler" text.
    throw JetError(kGenericError, message);
}

// A failure that is no JetError is recorded with number 0 and its what() text.
void logError(const QString& step, const std::exception& error) noexcept {
    if (const auto* jet = dynamic_cast<const JetError*>(&error))
        errorlog::record(step, jet->number(), jet->description());
    else
        errorlog::record(step, 0, QString::fromUtf8(error.what()));
}

// Takes the error apart as logError() does, but hands it to note() instead of record().
void logIgnored(const QString& step, const std::exception& error) noexcept {
    if (const auto* jet = dynamic_cast<const JetError*>(&error))
        errorlog::note(step, jet->number(), jet->description());
    else
        errorlog::note(step, 0, QString::fromUtf8(error.what()));
}

} // namespace zarfin::jet
