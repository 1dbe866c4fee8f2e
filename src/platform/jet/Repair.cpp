// Repair of a damaged file into a fresh one. What SQLite can still read is saved: row by
// row where a table scan stops at damage, table definitions that no longer parse taken
// from the Jet catalogue kept in the file. The fresh file replaces the damaged one only
// after it has passed the integrity check.
#include "platform/jet/Catalog.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Dialect.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JournalVfs.h"
#include "platform/jet/LockFile.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Sqlite.h"
#include "platform/jet/Workspace.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/NewFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace zarfin::jet {

using namespace detail;

namespace {

constexpr qint64 kHighestRowid = std::numeric_limits<qint64>::max();
constexpr qint64 kLowestRowid = std::numeric_limits<qint64>::min();

// Whole, readable by SQLite throughout, and its Jet catalogue loads.
bool intact(const QString& path) {
    try {
        if (!DatabaseImpl::isWhole(path, DatabaseImpl::checkHeader(path))) return false;
        Connection c(path, SQLITE_OPEN_READONLY);
        Statement check(c.db(), "PRAGMA integrity_check");
        if (!check.step() || check.text(0) != "ok") return false;
        std::make_shared<Catalog>(c.db(), "main", false)->load();
        return true;
    } catch (const JetError& fehler) {
        // Not intact is the answer: the repair that follows reads the file as damaged.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        return false;
    }
}

[[noreturn]] void unreadable(const QString& path, const QString& reason) {
    throw JetError(kCannotOpenFile, reason.isEmpty() ? errorText(kCannotOpenFile, path) : reason);
}

// The damaged file is read through a copy: the copy's schema entries may be mended, and the
// original stays as it was for the user to keep. The copy is a NewFile that SQLite reaches
// through its descriptor. No journal holds a transaction for the file (RepairDatabase).
class WorkCopy {
public:
    explicit WorkCopy(const QString& path)
        : file_(QFileInfo(path).absoluteFilePath()), handed_(file_.fileName(), file_.handle(), file_.folder()) {
        QString reason;
        if (file_.handle() < 0) unreadable(path, file_.errorString());
        if (system::copyBytes(path, file_.handle(), &reason) != 0) unreadable(path, reason);
    }
    const QString& path() const { return file_.fileName(); }

private:
    system::NewFile file_;
    HandedName handed_;
};

// writable_schema lets SQLite load the entries of a damaged schema that still parse, and read
// a file shorter than its header says; cell_size_check finds damaged cells before they are used.
// CREATE lets the attached fresh file be made.
std::unique_ptr<Connection> openDamaged(const QString& path) {
    auto c = std::make_unique<Connection>(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    exec(c->db(), "PRAGMA writable_schema = ON; PRAGMA cell_size_check = ON");
    return c;
}

bool readableAfter(Statement& probe, qint64 after) {
    probe.reset();
    probe.bindInt64(1, after);
    try {
        probe.step();
        return true;
    } catch (const JetError& fehler) {
        // Unreadable here: the caller steps past the damaged stretch.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        return false;
    }
}

// The first rowid behind `after` from which a seek reads again: doubling steps past the
// damaged stretch, then halving back to its end. None when the rest of the table is damaged.
std::optional<qint64> pastDamage(Statement& probe, qint64 after) {
    qint64 bad = after, good = 0, step = 1;
    for (;;) {
        if (bad == kHighestRowid) return std::nullopt;
        good = bad > kHighestRowid - step ? kHighestRowid : bad + step;
        if (readableAfter(probe, good)) break;
        bad = good;
        step = step > kHighestRowid / 2 ? kHighestRowid : step * 2;
    }
    while (good - bad > 1) {
        qint64 middle = bad + (good - bad) / 2;
        (readableAfter(probe, middle) ? good : bad) = middle;
    }
    return good;
}

// The rowids a scan in rowid order still reaches, going on behind each damaged stretch.
// False when it met damage: rows on the damaged pages are lost without being counted.
bool reachableRowids(sqlite3* db, const QString& table, std::set<qint64>& rowids) {
    Statement scan(db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid").arg(table));
    Statement probe(db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(table));
    qint64 after = kLowestRowid;
    for (bool whole = true;; whole = false) {
        scan.reset();
        scan.bindInt64(1, after);
        try {
            while (scan.step()) rowids.insert(after = scan.int64(0));
            return whole;
        } catch (const JetError& fehler) {
            // Damage behind `after`: go on where a seek reads again.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        }
        auto resume = pastDamage(probe, after);
        if (!resume) return false;
        after = *resume;
    }
}

// Rows whose table page is lost may still be listed in an index of the table.
void indexedRowids(sqlite3* db, const QString& name, std::set<qint64>& rowids) {
    QStringList indexes;
    try {
        Statement list(db, "SELECT name FROM pragma_index_list(?, 'main')");
        list.bindText(1, name);
        while (list.step()) indexes.append(list.text(0));
    } catch (const JetError& fehler) {
        // Without the list of indexes no index can name further rows.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        return;
    }
    for (const QString& index : indexes) {
        try {
            Statement scan(db, QStringLiteral("SELECT rowid FROM main.%1 INDEXED BY %2").arg(quoteId(name), quoteId(index)));
            while (scan.step()) rowids.insert(scan.int64(0));
        } catch (const JetError& fehler) {
            // A damaged index adds what it listed before the damage.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        }
    }
}

QStringList columnsOf(sqlite3* db, const QString& schema, const QString& table) {
    QStringList columns;
    try {
        Statement s(db, "SELECT name FROM pragma_table_info(?, ?)");
        s.bindText(1, table);
        s.bindText(2, schema);
        while (s.step()) columns.append(s.text(0));
    } catch (const JetError& fehler) {
        // A definition that no longer parses has no columns: the table is mended or counted unreadable.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
    }
    return columns;
}

// Copies a table's rows into the fresh file: all at once when the table reads whole, else each
// row that can be found and read. Named columns keep SQLite from copying the records byte by
// byte, damaged ones included; a row that repeats a unique key is refused, not copied.
RepairReport::Table copyRows(sqlite3* db, const QString& name) {
    RepairReport::Table rows{name};
    QStringList common;
    const QStringList source = columnsOf(db, "main", name);
    for (const QString& column : columnsOf(db, "rescue", name))
        if (source.contains(column)) common.append(quoteId(column));
    if (common.isEmpty()) {
        rows.unreadable = true;
        return rows;
    }
    QString copy = QStringLiteral("INSERT OR IGNORE INTO rescue.%1 (%2) SELECT %2 FROM main.%1").arg(quoteId(name), common.join(", "));
    bool whole = true;
    try {
        exec(db, copy);
    } catch (const JetError& fehler) {
        // The failed statement is undone; go row by row.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        whole = false;
    }
    if (whole) {
        rows.saved = sqlite3_changes64(db);
        try {
            Statement count(db, QStringLiteral("SELECT count(*) FROM main.%1").arg(quoteId(name)));
            count.step();
            rows.lost = std::max<qint64>(0, count.int64(0) - rows.saved);
        } catch (const JetError& fehler) {
            // Counted through a damaged index: the rows read whole, none is known to be lost.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        }
        return rows;
    }
    std::set<qint64> rowids;
    try {
        rows.uncounted = !reachableRowids(db, "main." + quoteId(name), rowids);
    } catch (const JetError& fehler) {
        // A table without rowids: only an index can name its rows.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        rows.uncounted = true;
    }
    indexedRowids(db, name, rowids);
    Statement one(db, copy + " WHERE rowid = ?");
    for (qint64 rowid : rowids) {
        one.reset();
        one.bindInt64(1, rowid);
        try {
            one.step();
            (sqlite3_changes64(db) == 1 ? rows.saved : rows.lost) += 1;
        } catch (const JetError& fehler) {
            // The row is counted lost in the report the user reads.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
            ++rows.lost;
        }
    }
    return rows;
}

struct SchemaEntry {
    QString type, name, sql;
    qint64 rowid;
};

QList<SchemaEntry> schemaOf(sqlite3* db) {
    std::set<qint64> rowids;
    reachableRowids(db, "main.sqlite_master", rowids);
    QList<SchemaEntry> entries;
    Statement entry(db, "SELECT type, name, sql FROM main.sqlite_master WHERE rowid = ?");
    for (qint64 rowid : rowids) {
        entry.reset();
        entry.bindInt64(1, rowid);
        try {
            if (entry.step() && !entry.isNull(2)) entries.append({entry.text(0), entry.text(1), entry.text(2), rowid});
        } catch (const JetError& fehler) {
            // An entry that cannot be read is lost with its object.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        }
    }
    return entries;
}

// Table entries whose SQL SQLite no longer parses get the definition the catalogue gives;
// the entry's root page still leads to the rows. True when an entry was mended.
bool mendTableEntries(sqlite3* db, const QList<SchemaEntry>& entries) {
    auto catalog = std::make_shared<Catalog>(db, "main", false);
    try {
        catalog->load();
    } catch (const JetError& fehler) {
        // Without a catalogue nothing can be mended.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        return false;
    }
    bool mended = false;
    for (const auto& e : entries) {
        if (e.type != "table" || !columnsOf(db, "main", e.name).isEmpty()) continue;
        TablePtr t = catalog->table(e.name);
        if (!t || !t->described || t->attached()) continue;
        try {
            Statement mend(db, "UPDATE main.sqlite_master SET sql = ? WHERE rowid = ?");
            mend.bindText(1, Catalog::createTableSql(*t, quoteId(e.name)));
            mend.bindInt64(2, e.rowid);
            mend.step();
            mended = true;
        } catch (const JetError& fehler) {
            // The entry's page cannot be written either: the table is lost.
            logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        }
    }
    return mended;
}

QString inRescue(const QString& sql) {
    static const QRegularExpression head(R"(^\s*CREATE\s+(UNIQUE\s+)?(TABLE|INDEX|TRIGGER|VIEW)\s+(IF\s+NOT\s+EXISTS\s+)?)",
                                         QRegularExpression::CaseInsensitiveOption);
    auto m = head.match(sql);
    return m.hasMatch() ? sql.left(m.capturedEnd()) + "rescue." + sql.mid(m.capturedEnd()) : QString();
}

// Runs the definition of a schema entry in the fresh file; false when it cannot be made again.
bool recreate(sqlite3* db, const SchemaEntry& e) {
    QString sql = inRescue(e.sql);
    return !sql.isEmpty() && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// AutoNumbers go on behind the highest number the damaged file had given, lost rows included.
void carrySequences(sqlite3* db) {
    const char* sql =
        "INSERT INTO rescue.sqlite_sequence (name, seq) SELECT name, 0 FROM main.sqlite_sequence "
        "WHERE name NOT IN (SELECT name FROM rescue.sqlite_sequence) AND name IN (SELECT name FROM rescue.sqlite_master); "
        "UPDATE rescue.sqlite_sequence SET seq = max(seq, coalesce((SELECT s.seq FROM main.sqlite_sequence AS s "
        "WHERE s.name = rescue.sqlite_sequence.name), 0))";
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);  // no AutoNumber table, or its sequence is lost
}

RepairReport recover(const QString& path, const QString& fresh) {
    WorkCopy work(path);
    auto source = openDamaged(work.path());
    if (mendTableEntries(source->db(), schemaOf(source->db()))) source = openDamaged(work.path());
    sqlite3* db = source->db();
    const QList<SchemaEntry> entries = schemaOf(db);
    if (std::none_of(entries.begin(), entries.end(), [](const SchemaEntry& e) { return e.type == "table"; }))
        raise(kDatabaseDamaged, path);

    Statement attach(db, "ATTACH DATABASE ? AS rescue");
    attach.bindText(1, fresh);
    attach.step();
    // A statement that meets damage must be undone in the fresh file: a journal in memory.
    exec(db, "PRAGMA rescue.journal_mode = MEMORY; PRAGMA rescue.synchronous = OFF");
    RepairReport report;
    QStringList tables;
    for (const auto& e : entries)
        if (e.type == "table" && !e.name.startsWith("sqlite_", Qt::CaseInsensitive)) {
            if (recreate(db, e)) tables.append(e.name);
            else if (!isInternalTable(e.name)) report.tables.append({.name = e.name, .unreadable = true});
        }
    // Unique indexes before the rows, so that a damaged row repeating a key is refused; an index
    // whose definition is lost is made from the catalogue below.
    for (const auto& e : entries)
        if (e.type == "index") recreate(db, e);
    for (const QString& table : tables) {
        RepairReport::Table rows = copyRows(db, table);
        if (!isInternalTable(table)) report.tables.append(rows);
    }
    carrySequences(db);
    // Triggers after the rows: their checks were met when the rows were written.
    for (const auto& e : entries)
        if (e.type == "trigger" || e.type == "view") recreate(db, e);
    try {
        auto rescued = std::make_shared<Catalog>(db, "rescue", true);
        rescued->load();
        rescued->restoreDerived();
    } catch (const JetError& fehler) {
        // A damaged catalogue cannot add what was lost; the definitions made again above stand.
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
    }
    exec(db, "DETACH DATABASE rescue");
    return report;
}

} // namespace

QString DBEngine::CheckCopy(const system::NewFile& copy, const QStringList& tables) {
    char header[16] = {};
    if (::pread(copy.handle(), header, sizeof header, 0) != qint64(sizeof header) ||
        std::memcmp(header, "SQLite format 3", sizeof header) != 0)
        return QStringLiteral("Die Datenbank %1 ist beschädigt: Sie ist keine vollständige Datenbankdatei.").arg(copy.target());
    const HandedName handed(copy.fileName(), copy.handle(), copy.folder());
    if (!intact(copy.fileName()))
        return QStringLiteral("Die Datenbank %1 ist beschädigt: Sie besteht die Prüfung der Datenbank nicht.").arg(copy.target());
    QStringList missing;
    Connection c(copy.fileName(), SQLITE_OPEN_READONLY);
    for (const QString& table : tables) {
        Statement look(c.db(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        look.bindText(1, table);
        if (!look.step()) missing << table;
    }
    if (missing.isEmpty()) return {};
    return QStringLiteral("Die Datenbank %1 ist keine Firmendatenbank: Ihr fehlen die Tabellen %2.")
        .arg(copy.target(), missing.join(QStringLiteral(", ")));
}

RepairReport DBEngine::RepairDatabase(const QString& path) {
    DatabaseImpl::checkHeader(path);
    // Nothing to repair: the file would be read without its journal, or through another user's name,
    // and the journal would be played into the new file.
    if (const QString journal = unfinishedJournal(path); !journal.isEmpty()) throw JetError(kCannotOpenFile, journal);
    LockFile lock(path, true);
    if (intact(path)) return {};
    system::NewFile fresh(QFileInfo(path).absoluteFilePath());
    if (fresh.handle() < 0) throw JetError(kCannotOpenFile, fresh.errorString());
    const HandedName handed(fresh.fileName(), fresh.handle(), fresh.folder());
    RepairReport report;
    try {
        report = recover(path, fresh.fileName());
    } catch (const JetError& fehler) {
        logIgnored(QStringLiteral("DatenbankReparatur"), fehler);
        raise(kDatabaseDamaged, path);
    }
    if (!intact(fresh.fileName())) raise(kDatabaseDamaged, path);
    // The damaged file stays beside for the user to keep; the fresh one takes its access,
    // from the file itself before it moves: another user may take its new name at once.
    const QString damaged = path + ".defekt";
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName()), kept = name + ".defekt";
    const int folder = fresh.folder().handle();
    const system::AccessOf access(fresh.folder(), QFileInfo(path).fileName(), system::AccessOf::Role::CompanyFile);
    // A colleague's crash since the check leaves a journal that belongs to the damaged file.
    if (const QString journal = unfinishedJournal(path); !journal.isEmpty()) throw JetError(kCannotOpenFile, journal);
    if (::renameat(folder, name.constData(), folder, kept.constData()) != 0)
        throw JetError(kCannotOpenFile, system::renameFailure(path, damaged, errno));
    if (!fresh.putInPlace(access, false)) {
        QString why = fresh.errorString();
        if (::renameat(folder, kept.constData(), folder, name.constData()) != 0)
            why += u'\n' + system::renameFailure(damaged, path, errno);
        throw JetError(kCannotOpenFile, why);
    }
    report.rebuilt = true;
    report.damagedFile = damaged;
    return report;
}

} // namespace zarfin::jet
