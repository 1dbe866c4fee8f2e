#include "platform/jet/Workspace.h"

#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/Sqlite.h"

#include <QHash>
#include <sqlite3.h>

namespace zarfin::jet {

using namespace detail;

struct Workspace::Impl {
    struct Member {
        std::weak_ptr<DatabaseImpl> db;
        int joinedAt = 0;  // transaction level when the database was opened
    };
    QList<Member> members;
    int level = 0;

    template <class Action>
    void forEach(Action action) {
        members.removeIf([](const Member& m) {
            auto d = m.db.lock();
            return !d || !d->isOpen();
        });
        for (const auto& m : members)
            if (m.joinedAt < level) action(*m.db.lock());
    }
};

Workspace::Workspace() : d_(std::make_shared<Impl>()) {}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString&) {
    auto db = DatabaseImpl::open(path, exclusive, readOnly);
    d_->members.append({db, d_->level});
    return Database(db);
}

Database Workspace::CreateDatabase(const QString& path, const QString&, int options) {
    QString version = (options & dbVersion40) ? "4.0" : (options & dbVersion20) ? "2.0" : (options & dbVersion11) ? "1.1"
                    : (options & dbVersion10) ? "1.0" : "3.0";
    DatabaseImpl::create(path, version);
    return OpenDatabase(path);
}

void Workspace::BeginTrans() {
    ++d_->level;
    QString name = QStringLiteral("zj_trans%1").arg(d_->level);
    d_->forEach([&](DatabaseImpl& db) { exec(db.db(), "SAVEPOINT " + name); });
}

void Workspace::CommitTrans() {
    if (d_->level == 0) raise(kNoTransaction);
    QString name = QStringLiteral("zj_trans%1").arg(d_->level);
    d_->forEach([&](DatabaseImpl& db) { exec(db.db(), "RELEASE " + name); });
    --d_->level;
}

void Workspace::Rollback() {
    if (d_->level == 0) raise(kNoTransaction);
    QString name = QStringLiteral("zj_trans%1").arg(d_->level);
    d_->forEach([&](DatabaseImpl& db) { exec(db.db(), "ROLLBACK TO " + name + "; RELEASE " + name); });
    --d_->level;
}

int Workspace::TransactionLevel() const { return d_->level; }

QList<Database> Workspace::Databases() const {
    QList<Database> list;
    d_->forEach([](DatabaseImpl&) {});
    for (const auto& m : d_->members) list.append(Database(m.db.lock()));
    return list;
}

void Workspace::Close() {
    for (Database db : Databases()) db.Close();
    d_->members.clear();
    d_->level = 0;
}

Workspace& DBEngine::Workspaces(int index) {
    if (index != 0) raise(kNoSuchItem, QString::number(index));
    static Workspace workspace;
    return workspace;
}

namespace {
QHash<int, QVariant>& options() {
    static QHash<int, QVariant> o;
    return o;
}
} // namespace

// Accepted for the program's sake; SQLite has no per-file lock limit to raise.
void DBEngine::SetOption(int option, const QVariant& value) { options().insert(option, value); }
QVariant DBEngine::Option(int option) { return options().value(option); }

} // namespace zarfin::jet
