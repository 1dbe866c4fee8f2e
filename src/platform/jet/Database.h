// An open database file: Execute(jetSql, dbFailOnError) + RecordsAffected(), OpenRecordset(source, type),
// TableDefs()/Relations()/QueryDefNames() with CreateTableDef/CreateRelation, Version(), CopyTo(path), Close(). Copies share one session.
#pragma once

#include "platform/jet/Errors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace zarfin::jet {

namespace detail {
class DatabaseImpl;
}

class Database {
public:
    Database() = default;
    bool isOpen() const;
    QString Name() const;     // the file path
    QString Version() const;  // the engine version text of the file: "3.0", or "2.0" for an old format
    bool Updatable() const;
    // Why a file that was not asked for read-only was opened so: its file system is
    // mounted read-only. Empty otherwise.
    QString ReadOnlyReason() const;
    // Why each attached table was left out at the opening (German, naming the table, its file and
    // the reason), for the user: a file that not each who may change this one may reach.
    QStringList LeftOutTables() const;
    // Why the file `file`, which this database's data names, is neither to be attached to it
    // nor opened with its user's rights to change (with `change` false: nor read into it): not
    // each who may change this database may search the folders to it, read it and (where
    // `change`) write it (German). Empty where each may.
    QString UnbindableFile(const QString& file, bool change = true) const;

    // Runs an action statement in the Jet dialect; parameters bind to "?" in order.
    void Execute(const QString& sql, int options = 0, const QVariantList& parameters = {});
    qint64 RecordsAffected() const;

    // source: a table name or a Jet SELECT. type 0 takes a table recordset for a local table, else a dynaset.
    Recordset OpenRecordset(const QString& source, int type = 0, int options = 0, int lockEdit = 0);

    // The named fields of every row of a Jet SELECT, read in one pass and handed on
    // without keeping the rows: a long grouped result costs no copy of each row.
    void ScanQuery(const QString& sql, const QStringList& fields, const std::function<void(const QVariantList&)>& row);

    Collection<TableDef> TableDefs() const;
    Collection<Relation> Relations() const;
    // Saved queries: the views of the file, by name. The program saves none; a
    // file from elsewhere may hold some.
    QStringList QueryDefNames() const;
    void DeleteQueryDef(const QString& name);  // 3265 when there is none of that name
    TableDef CreateTableDef(const QString& name = {}, long attributes = 0, const QString& sourceTable = {},
                            const QString& connect = {}) const;
    Relation CreateRelation(const QString& name = {}, const QString& table = {}, const QString& foreignTable = {},
                            long attributes = 0) const;

    // A copy of the file at `path` while it is open and others write: its pages read
    // under one read lock of the engine's, so the copy is one moment of the file, never
    // its bytes as a colleague's commit leaves them half-written. With `attachedFolder` (a folder of
    // the caller's own), each file that an attached table comes from is copied there
    // as of the same moment, under the one read transaction over all of them; the
    // copies made there, by the file each copies. 3218 while writers keep the file
    // locked for seconds. `scratch`: the copies are read back at once and thrown away
    // (packed into an archive), so nothing waits for the disk to hold them.
    struct AttachedCopy {
        QString file;  // the attached file, as its table's connect names it
        QString copy;
    };
    QList<AttachedCopy> CopyTo(const QString& path, const QString& attachedFolder = {}, bool scratch = false) const;
    void Close();

private:
    friend class Workspace;
    friend class Recordset;
    friend class Turn;
    explicit Database(std::shared_ptr<detail::DatabaseImpl> d) : d_(std::move(d)) {}
    detail::DatabaseImpl& impl() const;
    std::shared_ptr<detail::DatabaseImpl> d_;
};

} // namespace zarfin::jet
