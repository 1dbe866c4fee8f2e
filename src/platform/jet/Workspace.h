// The engine and its workspace: DBEngine::Workspaces(0).OpenDatabase(path, exclusive, readOnly),
// BeginTrans/CommitTrans/Rollback (nesting allowed) over every database open in it; CompactDatabase, RepairDatabase.
#pragma once

#include "platform/jet/Database.h"

#include <QList>
#include <QVariant>
#include <memory>

namespace zarfin::jet {

class Workspace {
public:
    Workspace();
    // Shared unless exclusive; JetError 3024 missing file, 3343 not a database, 3049 damaged, 3356 in use.
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false, const QString& connect = {});
    // A new empty database (options dbVersion30 etc. set the version text), opened shared.
    Database CreateDatabase(const QString& path, const QString& locale = {}, int options = 0);
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionLevel() const;
    QList<Database> Databases() const;
    void Close();

private:
    struct Impl;
    std::shared_ptr<Impl> d_;
};

class DBEngine {
public:
    static Workspace& Workspaces(int index = 0);
    // Copies source into a new file without free space; the destination must not exist (3204).
    static void CompactDatabase(const QString& source, const QString& destination, const QString& locale = {}, int options = 0);
    // Checks the file; when damaged, what can be read is saved into a fresh file under the same name and
    // the damaged one is kept beside it as "<name>.defekt". Throws when nothing can be recovered.
    static void RepairDatabase(const QString& path);
    static void SetOption(int option, const QVariant& value);
    static QVariant Option(int option);
};

} // namespace zarfin::jet
