#include "platform/jet/Workspace.h"

#include "platform/jet/Constants.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <exception>

namespace zarfin::jet {

using namespace detail;

struct Workspace::Impl {
    QList<std::weak_ptr<DatabaseImpl>> members;  // in the order they were opened
    int level = 0;

    QList<std::shared_ptr<DatabaseImpl>> open() {
        members.removeIf([](const std::weak_ptr<DatabaseImpl>& m) {
            auto d = m.lock();
            return !d || !d->isOpen();
        });
        QList<std::shared_ptr<DatabaseImpl>> list;
        for (const auto& m : members) list.append(m.lock());
        return list;
    }
};

Workspace::Workspace() : d_(std::make_shared<Impl>()) {}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString&) {
    auto db = DatabaseImpl::open(path, exclusive, readOnly);
    d_->members.append(db);
    return Database(db);
}

Database Workspace::CreateDatabase(const QString& path, const QString&, int options) {
    QString version = (options & dbVersion40) ? "4.0" : (options & dbVersion20) ? "2.0" : (options & dbVersion11) ? "1.1"
                    : (options & dbVersion10) ? "1.0" : "3.0";
    DatabaseImpl::create(path, version);
    return OpenDatabase(path);
}

void Workspace::BeginTrans(bool write) {
    const int level = d_->level + 1;
    QList<std::shared_ptr<DatabaseImpl>> begun;
    // One write lock per file: a second connection to a file that the first
    // one locked would only wait for its own workspace.
    QSet<QString> locked;
    try {
        for (const auto& db : d_->open()) {
            const QString file = QFileInfo(db->path()).canonicalFilePath();
            db->beginTransaction(level, write && !locked.contains(file));
            locked.insert(file);
            begun.append(db);
        }
    } catch (...) {
        for (const auto& db : begun) db->rollbackTransaction(level);
        throw;
    }
    d_->level = level;
}

// Separately opened files cannot commit as one: the file opened first (the company
// file, whose marks tell what was done) commits last, so a crash in between leaves
// the other files written and the company file as before. A file that fails keeps
// its transaction for the caller's Rollback.
void Workspace::CommitTrans() {
    if (d_->level == 0) raise(kNoTransaction);
    const QList<std::shared_ptr<DatabaseImpl>> open = d_->open();
    for (auto db = open.rbegin(); db != open.rend(); ++db) (*db)->commitTransaction(d_->level);
    --d_->level;
}

void Workspace::Rollback() {
    if (d_->level == 0) raise(kNoTransaction);
    const int level = d_->level--;
    std::exception_ptr failure;
    for (const auto& db : d_->open()) {
        try {
            db->rollbackTransaction(level);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

int Workspace::TransactionLevel() const { return d_->level; }

QList<Database> Workspace::Databases() const {
    QList<Database> list;
    for (const auto& db : d_->open()) list.append(Database(db));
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

QString DBEngine::RefusedJournal(const QString& path) { return detail::refusedJournal(path); }
QString DBEngine::UnfinishedJournal(const QString& path) { return detail::unfinishedJournal(path); }

// Accepted for the program's sake; SQLite has no per-file lock limit to raise.
void DBEngine::SetOption(int option, const QVariant& value) { options().insert(option, value); }
QVariant DBEngine::Option(int option) { return options().value(option); }

void DBEngine::Reset() {
    Workspaces(0).Close();
    options().clear();
}

} // namespace zarfin::jet
