// The engine and its workspace: DBEngine::Workspaces(0).OpenDatabase(path, exclusive, readOnly),
// BeginTrans/CommitTrans/Rollback (nesting allowed) over every database open in it; CompactDatabase, RepairDatabase.
#pragma once

#include "platform/jet/Database.h"
#include "platform/system/SharedState.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zarfin::system {
class NewFile;
}

namespace zarfin::jet {

class Workspace {
public:
    Workspace();
    // Shared unless exclusive; JetError 3024 missing file, 3343 not a database, 3049 damaged, 3356 in use.
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false, const QString& connect = {});
    // A new empty database (options dbVersion30 etc. set the version text), opened shared.
    Database CreateDatabase(const QString& path, const QString& locale = {}, int options = 0);
    // `write`: the transaction will write, so each file's write lock is taken
    // before anything is read (waiting for another session's commit), not
    // when the first write comes, which SQLite may refuse after a read.
    void BeginTrans(bool write = false);
    void CommitTrans();
    void Rollback();
    int TransactionLevel() const;
    QList<Database> Databases() const;
    void Close();

private:
    struct Impl;
    std::shared_ptr<Impl> d_;
};

// What a repair saved: per table the rows copied into the fresh file and the rows known to have
// been there that could not be read (found in a scan or an index, lost to damage or a duplicate key).
struct RepairReport {
    struct Table {
        QString name;
        qint64 saved = 0;
        qint64 lost = 0;
        bool uncounted = false;   // further rows were lost on pages that could not be read
        bool unreadable = false;  // the table itself could not be read; how many rows it held is unknown
    };
    bool rebuilt = false;  // false: the file was intact and is left as it was
    QString damagedFile;   // where the damaged file was kept
    QList<Table> tables;
};

class DBEngine {
public:
    static Workspace& Workspaces(int index = 0);
    // Copies source into a new file without free space; the destination must not exist (3204). The new
    // file is shared as its folder shares new files (platform/system/FileAccess.h).
    static void CompactDatabase(const QString& source, const QString& destination, const QString& locale = {}, int options = 0);
    // The same into `destination`, a file made beside where it goes, which its maker puts in place.
    static void CompactDatabase(const QString& source, system::NewFile& destination, const QString& locale = {},
                                int options = 0);
    // Checks the file; when damaged, what can be read is saved into a fresh file under the same name and
    // the damaged one is kept beside it as "<name>.defekt". The fresh file has passed the integrity check;
    // throws 3049 when it would not or nothing can be recovered.
    static RepairReport RepairDatabase(const QString& path);
    // Why the database written into `copy` (a file of this process's, not yet in place)
    // may not take a database's place: it is no whole database file (no SQLite header:
    // empty, text, zeros, a link's text), it fails SQLite's integrity check, or its
    // catalogue does not load, or it lacks any of `tables` (a database of another program)
    // (German, naming its target). Empty where it passes.
    static QString CheckCopy(const system::NewFile& copy, const QStringList& tables = {});
    // Why the file cannot be opened for the journal beside it, which is no file of
    // this program's to open (another user's name): a repair cannot help then.
    // Empty where that is not the cause.
    static QString RefusedJournal(const QString& path);
    // Why nothing may take the file's place now: a journal beside it that would be
    // played into the new file (a transaction not rolled back), named. Empty where none.
    static QString UnfinishedJournal(const QString& path);
    static void SetOption(int option, const QVariant& value);
    static QVariant Option(int option);
    // The engine as at start-up: every database of the workspace closed, no
    // transaction, no options.
    static void Reset();
};
inline const bool engineStateRegistered = system::registerStateReset(DBEngine::Reset);

} // namespace zarfin::jet
