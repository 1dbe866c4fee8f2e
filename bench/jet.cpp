// Speed of the database engine against bare SQLite on the same file: dynaset over
// 1,000,000 rows to its last record, grid pages of 50 rows, Seek on the primary
// key, AddNew/Update of 100,000 rows in one transaction; and a commit of one row on
// a company file with an ACL (of a few entries or 200 more) and on one without, with the
// machine's groups and 4,000 more,
// and through a kept journal a colleague made against one this process made.
#include "platform/jet/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sched.h>
#include <sqlite3.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarfin::jet;

namespace {

constexpr int kRows = 1000000;

void makeTable(Database& db, const QString& name) {
    TableDef t = db.CreateTableDef(name);
    t.Fields().Append(t.CreateField("ArtikelNr", dbText, 20));
    Field bez = t.CreateField("Bezeichnung", dbText, 50);
    bez.setAllowZeroLength(true);
    t.Fields().Append(bez);
    t.Fields().Append(t.CreateField("Preis", dbCurrency));
    t.Fields().Append(t.CreateField("Bestand", dbLong));
    Index pk = t.CreateIndex("PrimaryKey");
    pk.setPrimary(true);
    pk.Fields().Append(pk.CreateField("ArtikelNr"));
    t.Indexes().Append(pk);
    db.TableDefs().Append(t);
}

QString articleNumber(int i) { return QStringLiteral("A%1").arg(i, 7, 10, QChar('0')); }

// The bare SQLite insert loop: one prepared statement, one transaction.
void insertRows(sqlite3* raw, const char* table, int count) {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(table).toUtf8().constData(), -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        QByteArray nr = articleNumber(i).toUtf8();
        sqlite3_bind_text(insert, 1, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, "Schraube M6 verzinkt", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 3, 1.25);
        sqlite3_bind_int(insert, 4, i % 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

// One file for the run: Artikel with 1,000,000 rows, Neu and Roh empty.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    Database db;
    sqlite3* raw = nullptr;

    Fixture() {
        path = dir.filePath("BENCH.MDB");
        db = DBEngine::Workspaces(0).CreateDatabase(path);
        makeTable(db, "Artikel");
        makeTable(db, "Neu");
        makeTable(db, "Roh");
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_create_collation(raw, "JET", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            return QString::compare(QString::fromUtf8(static_cast<const char*>(a), n1), QString::fromUtf8(static_cast<const char*>(b), n2),
                                    Qt::CaseInsensitive);
        });
        insertRows(raw, "Artikel", kRows);
    }
    ~Fixture() { sqlite3_close(raw); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BareRowidScan(benchmark::State& state) {
    sqlite3* raw = fixture().raw;
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid FROM Artikel", -1, &s, nullptr);
        qint64 n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) n += sqlite3_column_int64(s, 0) > 0;
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BareRowidScan)->Unit(benchmark::kMillisecond);

void DynasetOpenMoveLast(benchmark::State& state) {
    Database& db = fixture().db;
    for (auto _ : state) {
        Recordset rs = db.OpenRecordset("SELECT * FROM Artikel", dbOpenDynaset);
        rs.MoveLast();
        benchmark::DoNotOptimize(rs.value("ArtikelNr"));
        if (rs.RecordCount() != kRows) state.SkipWithError("wrong count");
    }
}
BENCHMARK(DynasetOpenMoveLast)->Unit(benchmark::kMillisecond);

void GridPageOf50(benchmark::State& state) {
    Recordset rs = fixture().db.OpenRecordset("SELECT * FROM Artikel ORDER BY ArtikelNr", dbOpenDynaset);
    std::mt19937 random(7);
    for (auto _ : state) {
        rs.setAbsolutePosition(std::uniform_int_distribution<qint64>(0, kRows - 51)(random));
        for (int i = 0; i < 50; ++i) {
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(rs.value(c));
            rs.MoveNext();
        }
    }
}
BENCHMARK(GridPageOf50)->Unit(benchmark::kMicrosecond);

// state.range(0) 1: the seeks run inside one transaction, which holds SQLite's
// read lock instead of taking and dropping it (file locking calls) for every seek.
void SeekPrimaryKey(benchmark::State& state) {
    if (state.range(0)) DBEngine::Workspaces(0).BeginTrans();
    Recordset rs = fixture().db.OpenRecordset("Artikel", dbOpenTable);
    rs.setIndex("PrimaryKey");
    std::mt19937 random(11);
    std::vector<QVariantList> keys;
    for (int i = 0; i < 4096; ++i) keys.push_back({articleNumber(std::uniform_int_distribution<int>(0, kRows - 1)(random))});
    size_t i = 0;
    for (auto _ : state) {
        rs.Seek("=", keys[i++ % keys.size()]);
        if (rs.NoMatch()) state.SkipWithError("not found");
    }
    if (state.range(0)) DBEngine::Workspaces(0).CommitTrans();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SeekPrimaryKey)->Arg(0)->Arg(1);

constexpr int kAdded = 100000;

void AddNewUpdate100k(benchmark::State& state) {
    Database& db = fixture().db;
    for (auto _ : state) {
        state.PauseTiming();
        db.Execute("DELETE FROM Neu");
        Recordset rs = db.OpenRecordset("Neu", dbOpenDynaset);
        state.ResumeTiming();
        DBEngine::Workspaces(0).BeginTrans();
        for (int i = 0; i < kAdded; ++i) {
            rs.AddNew();
            rs.setValue(0, articleNumber(i));
            rs.setValue(1, "Schraube M6 verzinkt");
            rs.setValue(2, 1.25);
            rs.setValue(3, i % 100);
            rs.Update();
        }
        DBEngine::Workspaces(0).CommitTrans();
    }
}
BENCHMARK(AddNewUpdate100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BarePreparedInsert100k(benchmark::State& state) {
    sqlite3* raw = fixture().raw;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(raw, "DELETE FROM Roh", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        insertRows(raw, "Roh", kAdded);
    }
}
BENCHMARK(BarePreparedInsert100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The group database with `extra` groups more than the machine's, for this thread: as
// root, a group file of its own bind-mounted over /etc/group in a mount namespace of its
// own, so that nothing outside the benchmark changes. False where that cannot be done.
bool withGroups(int extra) {
    static int added = 0;
    static bool ownNamespace = false;
    static QTemporaryDir files;
    if (extra == added) return true;
    if (!ownNamespace) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        ownNamespace = true;
    }
    if (added > 0 && ::umount("/etc/group") != 0) return false;
    added = 0;
    if (extra == 0) return true;
    QFile machine("/etc/group"), group(files.filePath(QStringLiteral("group%1").arg(extra)));
    if (!machine.open(QIODevice::ReadOnly) || !group.open(QIODevice::WriteOnly)) return false;
    QByteArray lines = machine.readAll();
    for (int i = 0; i < extra; ++i) lines += QStringLiteral("zarfinbench%1:x:%2:\n").arg(i).arg(900000 + i).toLatin1();
    if (group.write(lines) != lines.size() || !group.flush()) return false;
    if (::mount(QFile::encodeName(group.fileName()).constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
        return false;
    added = extra;
    return true;
}

// FIRMA.MDB in `dir` (in memory where /dev/shm is: what is measured is the program's
// work per commit, not the disk's) with the one-row table Zaehler.
QString counterFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath("FIRMA.MDB");
    Database db = DBEngine::Workspaces(0).CreateDatabase(path);
    TableDef zähler = db.CreateTableDef("Zaehler");
    zähler.Fields().Append(zähler.CreateField("Nr", dbLong));
    db.TableDefs().Append(zähler);
    db.Execute("INSERT INTO Zaehler (Nr) VALUES (0)");
    db.Close();
    return path;
}

// One commit of the loop alone, a function of its own: an instruction counter that
// counts inside one function (valgrind --tool=callgrind --toggle-collect=*commitThroughJournal*)
// counts the commits and nothing of the setting up.
[[gnu::noinline]] void commitThroughJournal(Database& db) {
    db.Execute("UPDATE Zaehler SET Nr = Nr + 1");
}

// One row changed per transaction, as a small save, on a company file of another user
// ("nobody"), so that sharing a journal asks the group database whether its owner is in
// its group. With an ACL on the file its journal is made and removed per transaction and
// each takes the file's access; without, one journal is kept. The second argument names
// that many users more in the ACL: 200 cost what none do, the access taken once per opening.
void CommitOneRow(benchmark::State& state, bool acl) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || !withGroups(int(state.range(0)))) {
        state.SkipWithError("needs root, the user nobody and a mount namespace of its own");
        return;
    }
    QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zarfin-bench-XXXXXX") : QString());
    const QString path = counterFile(dir);
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), nobody->pw_uid, nobody->pw_gid) != 0 || ::chmod(name.constData(), 0660) != 0) {
        state.SkipWithError("the company file cannot be given to nobody");
        return;
    }
    if (acl) {
        QByteArray text = "u::rw-,u:root:rw-,g::rw-,m::rw-,o::---";
        for (int i = 0; i < int(state.range(1)); ++i) text += ",u:" + QByteArray::number(70000 + i) + ":r--";
        acl_t entries = acl_from_text(text.constData());
        const bool set = entries && acl_set_file(name.constData(), ACL_TYPE_ACCESS, entries) == 0;
        acl_free(entries);
        if (!set) {
            state.SkipWithError("no ACL on this file system");
            return;
        }
    }
    Database db = DBEngine::Workspaces(0).OpenDatabase(path);
    for (auto _ : state) commitThroughJournal(db);
    db.Close();
    state.counters["groups_added"] = double(state.range(0));
    state.counters["acl_users_added"] = double(state.range(1));
}
BENCHMARK_CAPTURE(CommitOneRow, kept_journal, false)->Args({0, 0})->Args({4000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CommitOneRow, acl_journal_per_commit, true)
    ->Args({0, 0})
    ->Args({4000, 0})
    ->Args({4000, 200})
    ->Unit(benchmark::kMicrosecond);

// One row changed per transaction through the kept journal beside a company file of
// root's whose group (daemon's) may write it: made by this process, or left there by
// the colleague daemon, whose journal is judged for who may write it (his groups, the
// file's and the journal's bits and ACLs). That is decided once while nothing changes,
// so both cost alike per commit, with the machine's groups and 4,000 more.
void CommitThroughKeptJournal(benchmark::State& state, bool colleagues) {
    const passwd* daemon = ::getpwnam("daemon");
    if (!daemon || !withGroups(int(state.range(0)))) {
        state.SkipWithError("needs root, the user daemon and a mount namespace of its own");
        return;
    }
    QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zarfin-bench-XXXXXX") : QString());
    const QString path = counterFile(dir);
    const QByteArray name = QFile::encodeName(path), journal = name + "-journal";
    ::unlink(journal.constData());
    if (::chown(name.constData(), 0, daemon->pw_gid) != 0 || ::chmod(name.constData(), 0660) != 0) {
        state.SkipWithError("the company file cannot be given to daemon's group");
        return;
    }
    if (colleagues) {
        const int fd = ::open(journal.constData(), O_CREAT | O_EXCL | O_WRONLY, 0660);
        const bool made =
            fd >= 0 && ::fchown(fd, daemon->pw_uid, daemon->pw_gid) == 0 && ::fchmod(fd, 0660) == 0;
        if (fd >= 0) ::close(fd);
        if (!made) {
            state.SkipWithError("daemon's journal cannot be made");
            return;
        }
    }
    Database db = DBEngine::Workspaces(0).OpenDatabase(path);
    db.Execute("UPDATE Zaehler SET Nr = Nr + 1");
    struct stat kept {};
    if (::stat(journal.constData(), &kept) != 0 || kept.st_uid != (colleagues ? daemon->pw_uid : 0)) {
        state.SkipWithError("the journal is not kept as it should be");
        return;
    }
    for (auto _ : state)
        commitThroughJournal(db);
    db.Close();
    state.counters["groups_added"] = double(state.range(0));
}
BENCHMARK_CAPTURE(CommitThroughKeptJournal, own, false)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CommitThroughKeptJournal, colleagues, true)
    ->Arg(0)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
