#include "platform/jet/RecordsetImpl.h"

#include "platform/jet/Constants.h"
#include "platform/jet/Crosstab.h"
#include "platform/jet/DatabaseImpl.h"
#include "platform/jet/Errors.h"
#include "platform/jet/ReadLease.h"
#include "platform/jet/VectorState.h"
#include "platform/jet/WaitNotice.h"
#include "platform/jet/sql/Quoting.h"

#include <QtEndian>
#include <algorithm>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unordered_set>

namespace zarfin::jet::detail {

namespace {

struct Keyword {
    QString word;
    qsizetype at;
};

// Keywords outside quotes and parentheses: enough to see a statement's shape.
QList<Keyword> topLevelWords(const QString& sql) {
    QList<Keyword> words;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size();) {
        QChar c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            QChar close = c == '[' ? QChar(']') : c;
            qsizetype j = sql.indexOf(close, i + 1);
            while (j >= 0 && close != ']' && j + 1 < sql.size() && sql[j + 1] == close) j = sql.indexOf(close, j + 2);
            i = j < 0 ? sql.size() : j + 1;
        } else if (c == '(') {
            ++depth, ++i;
        } else if (c == ')') {
            --depth, ++i;
        } else if (c.isLetter() || c == '_') {
            qsizetype j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
            if (depth == 0) words.append({sql.mid(i, j - i).toUpper(), i});
            i = j;
        } else ++i;
    }
    return words;
}

bool isQuery(const QString& source) {
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QString head = source.trimmed().section(blank, 0, 0).toUpper();
    return head == "SELECT" || head == "TRANSFORM" || head.startsWith('(') || head == "WITH";
}

QString stripBrackets(QString name) {
    name = name.trimmed();
    if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2).replace("]]", "]");
    return name;
}

// "SELECT <list> FROM ..." with the list replaced; empty when the shape does not allow it.
QString withSelectList(const QString& sql, const QString& list) {
    QList<Keyword> words = topLevelWords(sql);
    if (words.isEmpty() || words.front().word != "SELECT") return {};
    for (const auto& w : words)
        if (w.word == "FROM") return "SELECT " + list + ' ' + sql.mid(w.at);
    return {};
}

// Outside a transaction, statements that must see no other session's commit
// between them run in one write transaction; inside one they already do.
class WriteTransaction {
public:
    WriteTransaction(sqlite3* db, bool needed) : db_(needed ? db : nullptr) {
        if (!db_) return;
        const WriteLockWait wait(db_);
        exec(db_, "BEGIN IMMEDIATE");
    }
    ~WriteTransaction() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit() {
        if (db_) exec(db_, "COMMIT");
        db_ = nullptr;
    }

private:
    sqlite3* db_;
};

bool simpleShape(const QString& sql) {
    QList<Keyword> words = topLevelWords(sql);
    if (words.isEmpty() || words.front().word != "SELECT") return false;
    if (words.size() > 1 && words[1].word == "DISTINCT") return false;
    for (const auto& w : words)
        if (w.word == "GROUP" || w.word == "UNION" || w.word == "INTERSECT" || w.word == "EXCEPT" || w.word == "HAVING" ||
            w.word == "WINDOW")
            return false;
    return true;
}

// A simple statement cut at its top-level clauses: "SELECT <list> <from> [WHERE <where>] <tail>".
struct Clauses {
    QString list, from, where, tail;
};

std::optional<Clauses> clausesOf(const QString& sql) {
    QList<Keyword> words = topLevelWords(sql);
    if (words.isEmpty() || words.front().word != "SELECT") return std::nullopt;
    qsizetype from = -1, where = -1, tail = sql.size();
    for (const auto& w : words) {
        if (from < 0 && w.word == "FROM") from = w.at;
        else if (from >= 0 && where < 0 && w.word == "WHERE") where = w.at;
        else if (from >= 0 && (w.word == "ORDER" || w.word == "LIMIT")) {
            tail = w.at;
            break;
        }
    }
    if (from < 0) return std::nullopt;
    const qsizetype fromEnd = where >= 0 ? where : tail;
    return Clauses{sql.mid(6, from - 6).trimmed(), sql.mid(from, fromEnd - from).trimmed(),
                   where >= 0 ? sql.mid(where + 5, tail - where - 5).trimmed() : QString(), sql.mid(tail).trimmed()};
}

// One name as SQL writes it ("x", [x], `x` or bare) from text[at]; empty when none starts there.
QString nameAt(const QString& text, qsizetype& at) {
    while (at < text.size() && text[at].isSpace()) ++at;
    if (at >= text.size()) return {};
    QChar open = text[at];
    if (open == '"' || open == '[' || open == '`') {
        const QChar close = open == '[' ? QChar(']') : open;
        QString name;
        for (qsizetype i = at + 1; i < text.size(); ++i) {
            if (text[i] != close) {
                name += text[i];
            } else if (i + 1 < text.size() && text[i + 1] == close) {
                name += close;
                ++i;
            } else {
                at = i + 1;
                return name;
            }
        }
        return {};
    }
    const qsizetype start = at;
    while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == '_')) ++at;
    return text.mid(start, at - start);
}

// The first table of a FROM clause: its schema, its name and the name it goes by.
struct Source {
    QString schema, table, alias;
};

std::optional<Source> firstSource(const QString& from) {
    qsizetype at = 4;
    Source s{QStringLiteral("main"), nameAt(from, at), {}};
    if (s.table.isEmpty()) return std::nullopt;
    if (at < from.size() && from[at] == '.') {
        s.schema = s.table;
        s.table = nameAt(from, ++at);
        if (s.table.isEmpty()) return std::nullopt;
    }
    s.alias = s.table;
    QString next = nameAt(from, at);
    if (next.compare("AS", Qt::CaseInsensitive) == 0) next = nameAt(from, at);
    static const QStringList joining{"LEFT", "RIGHT", "FULL", "INNER", "CROSS", "NATURAL", "JOIN", "INDEXED", "NOT", "ON"};
    if (!next.isEmpty() && !joining.contains(next.toUpper())) s.alias = next;
    return s;
}

// The starts of the items a FROM clause lists, split at its commas outside quotes and parentheses.
QList<qsizetype> listedItems(const QString& from) {
    QList<qsizetype> starts{4};
    int depth = 0;
    for (qsizetype i = 4; i < from.size(); ++i) {
        const QChar c = from[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            const qsizetype j = from.indexOf(close, i + 1);
            if (j < 0) break;
            i = j;
        } else if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) starts.append(i + 1);
    }
    return starts;
}

// The tables of a FROM clause in order: the first, each one a JOIN brings in, then the
// others it lists. `listed` tells whether each item listed after the first is a table.
std::vector<Source> sourcesOf(const QString& from, bool* listed = nullptr) {
    std::vector<Source> sources;
    const auto add = [&](const std::optional<Source>& s) {
        if (s && std::none_of(sources.begin(), sources.end(), [&](const Source& o) { return sameName(o.alias, s->alias); }))
            sources.push_back(*s);
    };
    add(firstSource(from));
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\s+"), QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = join.globalMatch(from); it.hasNext();)
        add(firstSource("FROM " + from.mid(it.next().capturedEnd())));
    bool tables = true;
    for (const qsizetype start : listedItems(from).mid(1)) {
        const std::optional<Source> s = firstSource("FROM " + from.mid(start));
        tables &= s.has_value();
        add(s);
    }
    if (listed) *listed = tables;
    return sources;
}

// Whether the ORDER BY names a column of the list that no table has (an alias,
// a computed column): a keyset without the list would read it as a quoted text.
bool sortsByListName(const QList<FieldPtr>& fields, const QString& tail) {
    for (const auto& f : fields) {
        if (sameName(f->name, f->sourceField)) continue;
        const QRegularExpression word("\\b" + QRegularExpression::escape(f->name) + "\\b",
                                      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        if (word.match(tail).hasMatch()) return true;
    }
    return false;
}

// Whether the planner reads no table but the first for this statement: a left
// join that can add no row and that nothing uses is dropped by SQLite.
bool readsFirstTableOnly(sqlite3* h, const QString& sql, const Source& first) {
    Statement plan(h, "EXPLAIN QUERY PLAN " + sql);
    static const QRegularExpression step(QStringLiteral("^(SCAN|SEARCH) (\\S+)"));
    bool any = false;
    while (plan.step()) {
        const QRegularExpressionMatch m = step.match(plan.text(3));
        if (!m.hasMatch()) continue;
        const QString table = m.captured(2);
        if (!sameName(table, first.alias) && !sameName(table, first.table)) return false;
        any = true;
    }
    return any;
}

// The list with its parenthesised subqueries left out: what one sums is a value of its row.
QString withoutSubqueries(const QString& list) {
    static const QRegularExpression subquery(QStringLiteral("\\(\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    int depth = 0, leftOut = -1; // the depth the subquery being left out opened at
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        qsizetype end = i;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            end = list.indexOf(c == '[' ? QChar(']') : c, i + 1);
            if (end < 0) end = list.size() - 1;
        } else if (c == '(') {
            const bool opens = subquery.match(list, i, QRegularExpression::NormalMatch,
                                              QRegularExpression::AnchorAtOffsetMatchOption).hasMatch();
            if (leftOut < 0 && opens) leftOut = depth;
            ++depth;
        } else if (c == ')' && --depth == leftOut) {
            leftOut = -1;
            continue;
        }
        if (leftOut < 0) out += list.mid(i, end - i + 1);
        i = end;
    }
    return out;
}

// Aggregates and window functions of the list itself make rows that no base row stands for.
bool aggregates(const QString& list) {
    static const QRegularExpression summing(QStringLiteral("\\b(count|sum|avg|min|max|total|group_concat|string_agg)\\s*\\(|\\bover\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return summing.match(withoutSubqueries(list)).hasMatch();
}

// Whether every key is there once: a join can repeat a row of its first table.
bool distinctKeys(const std::vector<qint64>& keys, qint64 largest) {
    if (largest >= 0 && largest < (qint64(1) << 28)) {
        std::vector<bool> seen(size_t(largest) + 1);
        for (qint64 k : keys) {
            if (k < 0 || k > largest || seen[size_t(k)]) return false;
            seen[size_t(k)] = true;
        }
        return true;
    }
    std::vector<qint64> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

} // namespace

std::shared_ptr<RecordsetImpl> RecordsetImpl::open(const std::shared_ptr<DatabaseImpl>& db, const QString& source, int type,
                                                   int options, int lockEdit, bool readRows) {
    auto r = std::make_shared<RecordsetImpl>();
    r->db = db;
    r->source_ = source;
    r->name = source;
    r->pessimistic = lockEdit != dbOptimistic;
    bool readOnly = (options & dbReadOnly) || lockEdit == dbReadOnlyLock || db->readOnly();
    sqlite3* h = db->db();
    if (!isQuery(source)) {
        TablePtr t = db->table(stripBrackets(source));
        if (type == 0) type = t->attached() ? dbOpenDynaset : dbOpenTable;
        if (t->attached() && t->storedName.isEmpty()) raise(kNoSuchTable, t->name);
        r->table_ = t;
        r->name = t->name;
        r->base_ = quoteId(t->schema) + '.' + quoteId(t->storedName);
        for (const auto& f : t->fields) {
            auto c = std::make_shared<FieldData>(*f);
            c->table.reset();
            c->sourceTable = t->name;
            c->sourceField = f->name;
            r->fields.append(c);
            r->fetchColumns_.append(quoteId(f->name));
        }
        r->keysetSql_ = "SELECT rowid FROM " + r->base_;
    } else {
        if (type == dbOpenTable) raise(kInvalidOperation);
        if (type == 0) type = dbOpenDynaset;
        sql::Translation t = db->translate(source);
        for (const QString& before : t.before) exec(h, before);
        if (t.crosstab) {
            // Read-only rows that the engine pivots, as Jet's crosstabs are.
            PivotTable table = pivotCrosstab(*db, t);
            r->fields = table.fields;
            r->crosstab_ = std::make_shared<const sql::Translation>(std::move(t));
            r->keyset_->materialized = true;
            r->keyset_->pivot = std::move(table.rows);
            for (qint64 i = 0; i < qint64(r->keyset_->pivot.size()); ++i) r->keyset_->keys.push_back(i);
            r->type = type;
            r->updatable = false;
            r->pos_ = r->count() > 0 ? 0 : -1;
            return r;
        }
        r->querySql_ = t.sql;
        // Prepared afresh for its columns, then kept for the read that follows.
        Statement probe(h, t.sql, true);
        QString schema, table;
        bool oneTable = simpleShape(t.sql);
        for (int i = 0; i < probe.columnCount(); ++i) {
            sqlite3_stmt* s = probe.handle();
            const char* originTable = sqlite3_column_table_name(s, i);
            const char* origin = sqlite3_column_origin_name(s, i);
            const char* originSchema = sqlite3_column_database_name(s, i);
            auto f = std::make_shared<FieldData>();
            f->name = probe.columnName(i);
            f->type = 0;
            if (originTable && origin && originSchema) {
                QString ts = QString::fromUtf8(originSchema), tt = QString::fromUtf8(originTable);
                if (i == 0) schema = ts, table = tt;
                oneTable &= ts == schema && tt == table;
                f->sourceField = QString::fromUtf8(origin);
                if (auto c = db->catalogFor(ts))
                    if (TablePtr bt = c->table(tt)) {
                        f->sourceTable = bt->name;
                        if (FieldPtr bf = bt->field(f->sourceField)) {
                            f->type = bf->type;
                            f->size = bf->size;
                            f->sourceField = bf->name;
                        }
                        if (i == 0) r->table_ = bt;
                    }
                r->fetchColumns_.append(quoteId(f->sourceField));
            } else {
                oneTable = false;
                f->type = int(t.computedTypes.value(f->name.toLower()));
                r->fetchColumns_.append(QString()); // a computed column: nothing to write
            }
            r->fields.append(f);
        }
        // Jet names a field that two joined tables share after its table: "Kunden.KdNr".
        // Fields of one table share nothing; that common case skips the pairwise look.
        const bool oneSource = std::all_of(r->fields.cbegin(), r->fields.cend(), [&](const auto& f) {
            return f->sourceTable == r->fields.front()->sourceTable;
        });
        QList<int> shared;
        for (int i = 0; !oneSource && i < r->fields.size(); ++i)
            for (const auto& other : r->fields)
                if (sameName(other->name, r->fields[i]->name) && !r->fields[i]->sourceTable.isEmpty()
                    && !sameName(other->sourceTable, r->fields[i]->sourceTable)) {
                    shared.append(i);
                    break;
                }
        for (int i : shared) r->fields[i]->name = r->fields[i]->sourceTable + '.' + r->fields[i]->name;
        oneTable &= r->table_ != nullptr;
        // A forward-only read steps the statement once instead of fetching each keyed row apart.
        const bool keyed = type != dbOpenForwardOnly;
        if (keyed && oneTable) {
            const std::optional<Clauses> parts = clausesOf(t.sql);
            const bool withList = parts && sortsByListName(r->fields, parts->tail);
            // An attached table answers under its local name through a view, which has no row ids:
            // the keys come from its file's table under the same name.
            QString keySource = t.sql;
            if (parts && r->table_->schema != "main")
                if (const std::vector<Source> sources = sourcesOf(parts->from); sources.size() == 1)
                    keySource = "SELECT " + parts->list + " FROM " + quoteId(r->table_->schema) + '.' +
                                quoteId(r->table_->storedName) + " AS " + quoteId(sources[0].alias) +
                                (parts->where.isEmpty() ? QString() : " WHERE " + parts->where) +
                                (parts->tail.isEmpty() ? QString() : ' ' + parts->tail);
            for (const QString& rowid : {quoteId(r->table_->storedName) + ".rowid", QStringLiteral("rowid")}) {
                QString keyset = withSelectList(keySource, withList ? rowid + ", " + parts->list : rowid);
                if (keyset.isEmpty()) break;
                // A form of the row id that does not fit the statement: the next one is tried.
                if (Statement::compiles(h, keyset)) {
                    r->keysetSql_ = keyset;
                    break;
                }
            }
        } else if (keyed && simpleShape(t.sql)) r->keyOnFirstTable(t.sql);
        if (r->keysetSql_.isEmpty()) {
            r->keyset_->materialized = true;
            r->table_.reset();
        } else r->base_ = quoteId(r->table_->schema) + '.' + quoteId(r->table_->storedName);
    }
    r->type = type;
    // A join keyed on its first table (each of its rows at most once, as the many
    // side of a one-to-many join) writes that table's fields, as Jet did.
    r->updatable = !readOnly && (type == dbOpenTable || (type == dbOpenDynaset && !r->keyset_->materialized));
    if (type == dbOpenTable || (!readRows && r->keyset_->materialized)) {
        // Opening and Seek need no keys: they are read when a position is first asked for.
        r->keyset_->unread = true;
        r->pos_ = 0;
    } else {
        r->buildKeyset();
        r->pos_ = r->count() > 0 ? 0 : -1;
    }
    return r;
}

void RecordsetImpl::keyOnFirstTable(const QString& sql) {
    keySql_ = sql;
    keyCandidate_ = 0;
    keyOnTable();
}

bool RecordsetImpl::keyOnTable() {
    keysetSql_.clear();
    rowSql_.clear();
    anyRowSql_.clear();
    partnerRowSql_.clear();
    findSql_.clear();
    std::optional<Clauses> parts = clausesOf(keySql_);
    if (!parts || aggregates(parts->list)) return false;
    bool listedTables = false;
    const std::vector<Source> sources = sourcesOf(parts->from, &listedTables);
    if (keyCandidate_ >= sources.size()) return false;
    const Source* first = &sources[keyCandidate_];
    auto catalog = db->catalogFor(first->schema);
    TablePtr base = catalog ? catalog->table(first->table) : nullptr;
    if (!base) return false;
    const QString key = quoteId(first->alias) + ".rowid";
    const QString rest = parts->from + (parts->where.isEmpty() ? QString() : " WHERE " + parts->where) + ' ' + parts->tail;
    // The keys alone spare reading the rows; an ORDER BY on a name of the list needs the list too.
    const bool withList = sortsByListName(fields, parts->tail);
    const auto keysetOf = [&](const QString& keys) -> QString {
        // The next form is tried; without one the rows are read in full.
        for (const QString& list : {keys, keys + ", " + parts->list}) {
            if (withList && list == keys) continue;
            const QString keyset = "SELECT " + list + ' ' + rest;
            if (Statement::compiles(db->db(), keyset)) return keyset;
        }
        return {};
    };
    keysetSql_ = keysetOf(key);
    keyColumns_ = 1;
    if (keysetSql_.isEmpty()) return false;
    if (keyCandidate_ == 0 && keysetSql_.startsWith("SELECT " + key + ' ') && readsFirstTableOnly(db->db(), keysetSql_, *first)) {
        // SQLite decides which columns an index covers before it drops such a join,
        // so the join would cost a row read per key; without it the index covers the keys.
        const QString alone = "SELECT " + key + " FROM " + quoteId(first->schema) + '.' + quoteId(first->table) + " AS "
                              + quoteId(first->alias) + rest.mid(parts->from.size());
        // Otherwise the statement with its join stays.
        if (Statement::compiles(db->db(), alone)) keysetSql_ = alone;
    } else if (keyCandidate_ == 0 && sources.size() > 1 && listedTables) {
        // The keys of every table of the join in the same read: where the first table
        // repeats, the next one that it shows once keys it without a second read. A row
        // read by them is the one the condition chose only where each listed table is keyed.
        QStringList keys;
        for (const Source& s : sources) keys << quoteId(s.alias) + ".rowid";
        const QString all = keysetOf(keys.join(", "));
        if (!all.isEmpty()) {
            keysetSql_ = all;
            keyColumns_ = int(sources.size());
            // Read by its keys, a row needs no condition: one with a subquery would be run again for each row.
            partnerRowSql_ = "SELECT " + parts->list + ' ' + parts->from + " WHERE " + keys.join(" IS ? AND ") + " IS ? LIMIT 1";
        }
    }
    table_ = base;
    // A row is fetched by its key; where a join offers several, one the condition chose, so
    // the condition's indexes find it. A row that no longer meets it is read by its key alone.
    const QString byKey = "SELECT " + parts->list + ' ' + parts->from + " WHERE " + key + " = ?";
    rowSql_ = byKey + (parts->where.isEmpty() ? QString() : " AND (" + parts->where + ")") + " LIMIT 1";
    anyRowSql_ = parts->where.isEmpty() ? QString() : byKey + " LIMIT 1";
    // A search condition names the list's fields as the list shows them, computed ones too;
    // a name qualified by another table of the join is found in the join itself.
    const QString where = parts->where.isEmpty() ? QString() : " WHERE " + parts->where;
    findSql_ = QStringList{"SELECT jet_key FROM (SELECT " + key + " AS jet_key, " + parts->list + ' ' + parts->from + where
                               + ") AS " + quoteId(first->alias) + " WHERE ",
                           "SELECT " + key + ' ' + parts->from + (where.isEmpty() ? " WHERE " : where + " AND ")};
    base_ = quoteId(table_->schema) + '.' + quoteId(table_->storedName);
    return true;
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::clone() const {
    ensureOpen();
    auto r = std::make_shared<RecordsetImpl>();
    r->db = db;
    r->type = type;
    r->name = name;
    r->updatable = updatable;
    r->pessimistic = pessimistic;
    r->fields = fields;
    r->source_ = source_;
    r->keySql_ = keySql_;
    r->keyCandidate_ = keyCandidate_;
    r->keyColumns_ = keyColumns_;
    r->table_ = table_;
    r->base_ = base_;
    r->fetchColumns_ = fetchColumns_;
    r->keysetSql_ = keysetSql_;
    r->querySql_ = querySql_;
    r->rowSql_ = rowSql_;
    r->anyRowSql_ = anyRowSql_;
    r->partnerRowSql_ = partnerRowSql_;
    r->findSql_ = findSql_;
    r->crosstab_ = crosstab_;
    r->keyset_ = keyset_;
    r->index_ = index_;
    r->indexFields_ = indexFields_;
    // A table whose keys are unread stands on its first row as when opened: its
    // keys are read when a position is first asked for, not for the clone.
    r->pos_ = keyset_->unread || r->count() > 0 ? 0 : -1;
    return r;
}

bool RecordsetImpl::isOpen() const { return !closed_ && db && db->isOpen(); }

void RecordsetImpl::ensureOpen() const {
    if (!isOpen()) raise(kObjectInvalid);
}

void RecordsetImpl::buildKeyset() {
    Keyset& k = *keyset_;
    k.keys.clear();
    k.rows.clear();
    k.partners.clear();
    k.positions.clear();
    k.positionsValid = false;
    k.stale = false;
    k.unread = false;
    if (crosstab_) {
        k.pivot = pivotAgain(*db, *crosstab_, fields);
        for (qint64 i = 0; i < qint64(k.pivot.size()); ++i) k.keys.push_back(i);
        return;
    }
    if (k.materialized) {
        ScanCache klein(db->db(), querySql_);
        Statement s = Statement::reused(db->db(), querySql_);
        if (!s.step()) return;
        const HeldConnection held(db->db());
        do {
            QVariantList row;
            row.reserve(fields.size());
            for (int i = 0; i < fields.size(); ++i) row.append(s.value(i, fields[i]->type));
            k.keys.push_back(qint64(k.rows.size()));
            k.rows.push_back(std::move(row));
        } while (s.step());
        return;
    }
    const QString sql = keysetSql_ + tableOrder();
    pendingKey_ = -1;
    ScanCache klein(db->db(), sql);
    // The largest rowid bounds the number of keys: one allocation instead of many.
    Statement last = Statement::reused(db->db(), "SELECT max(rowid) FROM " + base_);
    const qint64 largest = last.step() ? last.int64(0) : 0;
    k.keys.reserve(size_t(std::clamp<qint64>(largest, 0, 1 << 25)));
    Statement s = Statement::reused(db->db(), sql);
    sqlite3_stmt* h = s.handle();
    readLease::beforeStatement(db->db(), h);
    clearUpperVectorState();
    int rc;
    bool keyed = true;
    // The keys of the join's other tables, read beside the first's, and whether none is missing.
    std::vector<std::vector<qint64>> further(size_t(keyColumns_ - 1));
    std::vector<char> furtherKeyed(further.size(), 1);
    for (auto& keys : further) keys.reserve(k.keys.capacity());
    {
        const HeldConnection held(db->db());
        while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
            // Null reads as 0; only then is its type asked (every call takes the connection's mutex).
            const qint64 key = sqlite3_column_int64(h, 0);
            if (key == 0) keyed &= sqlite3_column_type(h, 0) != SQLITE_NULL;
            k.keys.push_back(key);
            for (size_t c = 0; c < further.size(); ++c) {
                const bool found = sqlite3_column_type(h, int(c) + 1) != SQLITE_NULL;
                furtherKeyed[c] &= found;
                further[c].push_back(found ? sqlite3_column_int64(h, int(c) + 1) : kNoRow);
            }
        }
        // Read while held: the read lease's watchdog would reset it to "not an error".
        if (rc != SQLITE_DONE) raiseSqlite(db->db(), rc);
    }
    if (!rowSql_.isEmpty() && !(keyed && distinctKeys(k.keys, largest))) {
        // This join repeats or misses rows of this table: the next table of the join that it
        // shows once keys it instead (the lines of a document list), else its rows are read.
        // A row then stands for one of a later table: the fields written would not be the list's first.
        updatable = false;
        fetch_ = Statement();
        fetchAny_ = Statement();
        fetchPartners_ = Statement();
        for (size_t c = 0; c < further.size(); ++c) {
            const std::vector<qint64>& keys = further[c];
            const qint64 most = keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
            if (!furtherKeyed[c] || !distinctKeys(keys, most)) continue;
            keyCandidate_ = c + 1;
            if (!keyOnTable()) break;
            k.keys = std::move(further[c]);
            return;
        }
        if (further.empty()) {
            ++keyCandidate_;
            if (keyOnTable()) {
                buildKeyset();
                return;
            }
        }
        k.materialized = true;
        rowSql_.clear();
        anyRowSql_.clear();
        partnerRowSql_.clear();
        buildKeyset();
        return;
    }
    if (partnerRowSql_.isEmpty()) return;
    k.partners.reserve(k.keys.size() * further.size());
    for (size_t i = 0; i < k.keys.size(); ++i)
        for (const std::vector<qint64>& keys : further) k.partners.push_back(keys[i]);
}

QString RecordsetImpl::tableOrder() const {
    if (type != dbOpenTable || indexFields_.isEmpty()) return {};
    QStringList order;
    for (const auto& f : indexFields_) order.append(quoteId(f->name) + ((f->attributes & dbDescending) ? " DESC" : ""));
    return " ORDER BY " + order.join(", ") + ", rowid";
}

qint64 RecordsetImpl::firstKey() {
    Statement s = Statement::reused(db->db(), keysetSql_ + tableOrder() + " LIMIT 1");
    return s.step() ? s.int64(0) : -1;
}

void RecordsetImpl::readKeys() {
    if (!keyset_->unread) return;
    const qint64 sought = pendingKey_;
    buildKeyset();
    pendingKey_ = sought;
    // The first row, which opening and a change of index stand on.
    pos_ = keyset_->keys.empty() ? -1 : 0;
}

qint64 RecordsetImpl::positionOf(qint64 key) {
    readKeys();
    Keyset& k = *keyset_;
    // The current row and the first are asked for most: they need no map of all keys.
    for (const qint64 p : {pos_, qint64(0)})
        if (p >= 0 && p < qint64(k.keys.size()) && k.keys[size_t(p)] == key) return p;
    if (!k.positionsValid) {
        k.positions.clear();
        k.positions.reserve(k.keys.size());
        for (size_t i = 0; i < k.keys.size(); ++i) k.positions.emplace(k.keys[i], qint64(i));
        k.positionsValid = true;
    }
    auto it = k.positions.find(key);
    return it == k.positions.end() ? -1 : it->second;
}

void RecordsetImpl::refreshIfStale() {
    readKeys();
    if (!keyset_->stale) return;
    qint64 key = (pos_ >= 0 && pos_ < count()) ? keyset_->keys[size_t(pos_)] : -1;
    buildKeyset();
    qint64 p = key >= 0 ? positionOf(key) : -1;
    pos_ = p >= 0 ? p : (count() > 0 ? 0 : -1);
}

int RecordsetImpl::column(const QString& field) const {
    const int c = findColumn(field);
    if (c < 0) raise(kNoSuchItem, field);
    return c;
}

int RecordsetImpl::findColumn(const QString& field) const {
    // Callers name fields as the table spells them: that is found without
    // comparing every name of a wide table; another spelling is sought.
    if (columnsBySpelling_.size() != fields.size()) {
        columnsBySpelling_.clear();
        for (int i = int(fields.size()) - 1; i >= 0; --i) columnsBySpelling_.insert(fields[i]->name, i);
    }
    if (const auto it = columnsBySpelling_.constFind(field); it != columnsBySpelling_.cend()) return *it;
    for (int i = 0; i < fields.size(); ++i)
        if (sameName(fields[i]->name, field)) return i;
    return -1;
}

bool RecordsetImpl::bof() const { return pendingKey_ < 0 && (count() == 0 || pos_ < 0); }
bool RecordsetImpl::eof() const { return pendingKey_ < 0 && (count() == 0 || pos_ >= count()); }

void RecordsetImpl::resolve() const {
    auto self = const_cast<RecordsetImpl*>(this);
    self->readKeys();
    if (pendingKey_ < 0) return;
    qint64 key = pendingKey_;
    pendingKey_ = -1;
    pos_ = self->tablePositionOf(key);
}

qint64 RecordsetImpl::tablePositionOf(qint64 key) {
    refreshIfStale();
    qint64 p = positionOf(key);
    if (p < 0 && type == dbOpenTable) {
        // A seek may reach a row that SQL added since the keys were read, and a table shows all its rows.
        keyset_->stale = true;
        refreshIfStale();
        p = positionOf(key);
    }
    return p;
}

qint64 RecordsetImpl::currentKey() const { return pendingKey_ >= 0 ? pendingKey_ : keyset_->keys[size_t(pos_)]; }

void RecordsetImpl::ensureCurrent() const {
    ensureOpen();
    if (deleted_) raise(kRecordDeleted);
    if (bof() || eof()) raise(kNoCurrentRecord);
}

void RecordsetImpl::ensureUpdatable() const {
    ensureOpen();
    if (!updatable) raise(kReadOnly);
}

QVariantList RecordsetImpl::fetch(qint64 key) {
    if (crosstab_) return keyset_->pivot.row(size_t(key));
    if (keyset_->materialized) return keyset_->rows[size_t(key)];
    if (QVariantList row; fetchByPartners(key, row)) return row;
    if (!fetch_.valid())
        fetch_ = Statement::reused(db->db(), rowSql_.isEmpty() ? QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(fetchColumns_.join(", "), base_) : rowSql_);
    const auto found = [key](Statement& s) {
        s.reset();
        s.bindInt64(1, key);
        if (s.step()) return true;
        s.reset();
        return false;
    };
    Statement* s = &fetch_;
    if (!found(fetch_)) {
        if (anyRowSql_.isEmpty()) raise(kRecordDeleted);
        if (!fetchAny_.valid()) fetchAny_ = Statement::reused(db->db(), anyRowSql_);
        s = &fetchAny_;
        if (!found(fetchAny_)) raise(kRecordDeleted);
    }
    QVariantList row;
    row.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) row.append(s->value(i, fields[i]->type));
    s->reset();
    return row;
}

bool RecordsetImpl::fetchByPartners(qint64 key, QVariantList& row) {
    const std::vector<qint64>& partners = keyset_->partners;
    const size_t others = size_t(keyColumns_ - 1);
    if (partnerRowSql_.isEmpty() || partners.empty()) return false;
    const qint64 p = positionOf(key);
    // A row added since the keys were read has no partners yet.
    if (p < 0 || (size_t(p) + 1) * others > partners.size()) return false;
    if (!fetchPartners_.valid()) fetchPartners_ = Statement(db->db(), partnerRowSql_);
    Statement& s = fetchPartners_;
    s.reset();
    s.bindInt64(1, key);
    for (size_t c = 0; c < others; ++c) {
        const qint64 partner = partners[size_t(p) * others + c];
        if (partner == kNoRow) s.bind(int(c) + 2, QVariant());
        else s.bindInt64(int(c) + 2, partner);
    }
    if (!s.step()) {
        // A key of the join changed: the condition finds the row's partners again.
        s.reset();
        return false;
    }
    row.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) row.append(s.value(i, fields[i]->type));
    s.reset();
    return true;
}

const QVariantList& RecordsetImpl::row(bool fresh) {
    ensureCurrent();
    qint64 key = currentKey();
    if (fresh || !cacheValid_ || cachedKey_ != key) {
        cacheValid_ = false;
        cached_ = fetch(key);
        cachedKey_ = key;
        cacheValid_ = true;
    }
    return cached_;
}

QVariant RecordsetImpl::value(int c) {
    if (c < 0 || c >= fields.size()) raise(kNoSuchItem, QString::number(c));
    if (editMode_ != dbEditNone) return buffer_[c];
    return row()[c];
}

void RecordsetImpl::setValue(int c, const QVariant& v) {
    ensureOpen();
    if (c < 0 || c >= fields.size()) raise(kNoSuchItem, QString::number(c));
    if (editMode_ == dbEditNone) raise(kUpdateWithoutEdit);
    const FieldData& f = *fields[c];
    if (f.attributes & dbAutoIncrField) raise(kInvalidOperation);
    // Of a join only the first table's own fields are written.
    if (fetchColumns_.value(c).isEmpty() || (!rowSql_.isEmpty() && !sameName(f.sourceTable, table_->name)))
        raise(kFieldNotUpdatable, f.name);
    if (f.type == dbText && f.size > 0 && !v.isNull() && v.toString().size() > f.size) raise(kFieldTooSmall, f.name);
    buffer_[c] = v;
    dirty_[c] = true;
}

void RecordsetImpl::moveTo(qint64 p) {
    ensureOpen();
    pendingKey_ = -1;
    if (editMode_ != dbEditNone) cancelUpdate();
    refreshIfStale();
    deleted_ = false;
    // A record moved to is read afresh, also the one the recordset stood on:
    // it shows what another recordset or workstation wrote meanwhile.
    cacheValid_ = false;
    pos_ = p < 0 ? -1 : std::min(p, count());
}

void RecordsetImpl::moveRelative(qint64 rows) {
    ensureOpen();
    resolve();
    if (deleted_ && rows > 0) {
        // The rows behind a deleted record moved up to its place.
        moveTo(pos_ + rows - 1);
        return;
    }
    moveTo(pos_ + rows);
}

QByteArray RecordsetImpl::bookmark() const {
    ensureCurrent();
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(currentKey(), b.data());
    return b;
}

void RecordsetImpl::setBookmark(const QByteArray& b) {
    ensureOpen();
    if (b.size() != 8) raise(kInvalidBookmark);
    qint64 key = qFromLittleEndian<qint64>(b.constData());
    if (keyset_->unread) {
        // As after Seek: the row is known by its key, its position looked up when needed.
        if (editMode_ != dbEditNone) cancelUpdate();
        try {
            cached_ = fetch(key);
        } catch (const JetError&) {
            raise(kInvalidBookmark);
        }
        cachedKey_ = key;
        cacheValid_ = true;
        pendingKey_ = key;
        deleted_ = false;
        return;
    }
    qint64 p = tablePositionOf(key);
    if (p < 0) raise(kInvalidBookmark);
    moveTo(p);
}

QByteArray RecordsetImpl::lastModified() const {
    if (lastModified_ < 0) raise(kNoCurrentRecord);
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(lastModified_, b.data());
    return b;
}

void RecordsetImpl::setIndex(const QString& name) {
    ensureOpen();
    if (type != dbOpenTable) raise(kNotSupported);
    IndexPtr i = table_->index(name);
    if (!i) raise(kNotAnIndex, name);
    index_ = i->name;
    indexFields_ = i->fields;
    seeks_.clear();
    keyset_->unread = true;
    pendingKey_ = -1;
    pos_ = 0;
    deleted_ = false;
}

void RecordsetImpl::seek(const QString& comparison, const QVariantList& keys) {
    ensureOpen();
    if (type != dbOpenTable) raise(kNotSupported);
    if (indexFields_.isEmpty()) raise(kNoCurrentIndex);
    if (keys.isEmpty() || keys.size() > indexFields_.size()) raise(kInvalidOperation);
    QString op = comparison.trimmed();
    if (op != "=" && op != ">=" && op != ">" && op != "<=" && op != "<") raise(kInvalidOperation);
    if (editMode_ != dbEditNone) cancelUpdate();
    QString cacheKey = op + QString::number(keys.size());
    auto& statement = seeks_[cacheKey];
    if (!statement) {
        bool backwards = op.startsWith('<');
        QStringList order, terms;
        for (const auto& f : indexFields_) {
            bool desc = f->attributes & dbDescending;
            order.append(quoteId(f->name) + ((desc != backwards) ? " DESC" : ""));
        }
        if (op == "=") {
            for (int i = 0; i < keys.size(); ++i) terms.append(QStringLiteral("%1 = ?%2").arg(quoteId(indexFields_[i]->name)).arg(i + 1));
            terms = QStringList{terms.join(" AND ")};
        } else {
            // Lexicographic over the key fields, each in its index direction.
            for (int i = 0; i < keys.size(); ++i) {
                QStringList term;
                for (int j = 0; j < i; ++j) term.append(QStringLiteral("%1 = ?%2").arg(quoteId(indexFields_[j]->name)).arg(j + 1));
                bool desc = indexFields_[i]->attributes & dbDescending;
                bool greater = (op.startsWith('>')) != desc;
                term.append(QStringLiteral("%1 %2 ?%3").arg(quoteId(indexFields_[i]->name), greater ? ">" : "<").arg(i + 1));
                terms.append('(' + term.join(" AND ") + ')');
            }
            if (op.size() == 2) {
                QStringList equal;
                for (int i = 0; i < keys.size(); ++i) equal.append(QStringLiteral("%1 = ?%2").arg(quoteId(indexFields_[i]->name)).arg(i + 1));
                terms.append('(' + equal.join(" AND ") + ')');
            }
        }
        statement = std::make_shared<Statement>(Statement::reused(db->db(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3, rowid%4 LIMIT 1")
                                                              .arg(base_, terms.join(" OR "), order.join(", "), backwards ? " DESC" : "")));
    }
    Statement& s = *statement;
    s.reset();
    for (int i = 0; i < keys.size(); ++i) {
        FieldPtr f = table_->field(indexFields_[i]->name);
        s.bindAs(i + 1, keys[i], f ? f->type : 0);
    }
    bool found = s.step();
    qint64 key = found ? s.int64(0) : 0;
    s.reset();
    noMatch = !found;
    if (!found) return;
    deleted_ = false;
    pendingKey_ = key;
    cacheValid_ = false;
}

void RecordsetImpl::find(const QString& criteria, bool forward, bool fromEnd) {
    ensureOpen();
    resolve();
    if (keyset_->materialized) raise(kNotSupported);
    refreshIfStale();
    QString jet = "SELECT * FROM " + sql::name(table_->schema == "main" ? table_->name : table_->storedName) + " WHERE " + criteria;
    sql::Translation t = db->translate(jet);
    QString sql;
    QStringList tries;
    if (findSql_.isEmpty() && table_->schema != "main") {
        // An attached table's rows are searched in its file, also where this file has a table of the same name.
        if (const std::optional<Clauses> condition = clausesOf(t.sql); condition && !condition->where.isEmpty())
            tries = {"SELECT rowid FROM " + base_ + " WHERE (" + condition->where + ')'};
    } else if (findSql_.isEmpty())
        tries = {withSelectList(t.sql, quoteId(table_->storedName) + ".rowid"), withSelectList(t.sql, "rowid")};
    else if (const std::optional<Clauses> condition = clausesOf(t.sql))
        for (const QString& head : findSql_) tries.append(head + '(' + condition->where + ')');
    for (const QString& attempt : tries) {
        if (Statement::compiles(db->db(), attempt)) {
            sql = attempt;
            break;
        }
    }
    if (sql.isEmpty()) raise(kNotSupported);
    std::unordered_set<qint64> matches;
    Statement s = Statement::reused(db->db(), sql);
    while (s.step()) matches.insert(s.int64(0));
    qint64 n = count();
    qint64 start = fromEnd ? (forward ? 0 : n - 1) : (forward ? (deleted_ ? pos_ : pos_ + 1) : pos_ - 1);
    for (qint64 p = start; p >= 0 && p < n; p += forward ? 1 : -1)
        if (matches.count(keyset_->keys[size_t(p)])) {
            moveTo(p);
            noMatch = false;
            return;
        }
    noMatch = true;
}

qint64 RecordsetImpl::countWhere(const QString& criteria) {
    ensureOpen();
    if (keyset_->materialized || !findSql_.isEmpty() || !table_) raise(kNotSupported);
    readKeys();
    if (keyset_->keys.empty()) return 0;
    const sql::Translation t = db->translate("SELECT * FROM " + sql::name(table_->schema == "main" ? table_->name : table_->storedName) +
                                             " WHERE " + criteria);
    const std::optional<Clauses> condition = clausesOf(t.sql);
    if (!condition || condition->where.isEmpty()) raise(kNotSupported);
    // The keys go in as one bound list, however many there are.
    QByteArray keys;
    keys.reserve(qsizetype(keyset_->keys.size()) * 8 + 2);
    keys += '[';
    for (const qint64 key : keyset_->keys) keys += QByteArray::number(key) + ',';
    keys.back() = ']';
    Statement s(db->db(), "SELECT Count(*) FROM " + base_ + " WHERE rowid IN (SELECT value FROM json_each(?1)) AND (" +
                              condition->where + ')');
    sqlite3_bind_text(s.handle(), 1, keys.constData(), int(keys.size()), SQLITE_STATIC);
    return s.step() ? s.int64(0) : 0;
}

QString RecordsetImpl::lockName() const { return table_ ? table_->storedName : name; }

void RecordsetImpl::lock(qint64 key) {
    if (!db->locks()) return;
    if (!db->locks()->lockRecord(lockName(), key)) {
        const QString who = db->locks()->recordHolders(lockName(), key);
        throw JetError(kRecordLocked, errorText(kRecordLocked) + (who.isEmpty() ? QString() : "\n\n" + who));
    }
    editKey_ = key;
    holdsLock_ = true;
}

bool RecordsetImpl::anyLockedByOther() const {
    if (!db->locks()) return false;
    count();
    for (const qint64 key : keyset_->keys)
        if (db->locks()->lockedByOther(lockName(), key)) return true;
    return false;
}

void RecordsetImpl::releaseLock() {
    if (holdsLock_ && db->locks()) db->locks()->unlockRecord(lockName(), editKey_);
    holdsLock_ = false;
}

void RecordsetImpl::addNew() {
    ensureUpdatable();
    if (editMode_ != dbEditNone) cancelUpdate();
    buffer_ = QVariantList(fields.size());
    dirty_ = QVector<bool>(fields.size(), false);
    editMode_ = dbEditAdd;
}

void RecordsetImpl::edit() {
    ensureUpdatable();
    ensureCurrent();
    if (editMode_ != dbEditNone) cancelUpdate();
    qint64 key = currentKey();
    if (pessimistic) lock(key);
    editKey_ = key;
    try {
        buffer_ = original_ = row(true);
    } catch (...) {
        releaseLock();
        throw;
    }
    dirty_ = QVector<bool>(fields.size(), false);
    editMode_ = dbEditInProgress;
}

void RecordsetImpl::update() {
    ensureOpen();
    if (editMode_ == dbEditNone) raise(kUpdateWithoutEdit);
    // A table whose keys are still unread reads a new row with them later: the
    // row current before AddNew stays current by its key. An empty table reads
    // its keys (none) now, so that it stays without a current row.
    if (editMode_ == dbEditAdd && keyset_->unread && pendingKey_ < 0) {
        pendingKey_ = firstKey();
        if (pendingKey_ < 0) readKeys();
    }
    sqlite3* h = db->db();
    QStringList columns;
    QList<int> indexes;
    for (int i = 0; i < fields.size(); ++i)
        if (dirty_[i]) {
            columns.append(fetchColumns_[i]);
            indexes.append(i);
        }
    if (editMode_ == dbEditAdd) {
        QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(base_)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(base_, columns.join(", "), QString("?, ").repeated(columns.size()).chopped(2));
        runKept(h, sql, indexes, std::nullopt);
        qint64 key = sqlite3_last_insert_rowid(h);
        lastModified_ = key;
        if (!keyset_->unread) {
            Keyset& k = *keyset_;
            bool wasEof = pendingKey_ < 0 && count() > 0 && pos_ >= count();
            k.keys.push_back(key);
            if (k.positionsValid) k.positions.emplace(key, qint64(k.keys.size() - 1));
            if (type == dbOpenTable && !indexFields_.isEmpty()) k.stale = true;
            if (wasEof) pos_ = count();
        }
    } else {
        if (!pessimistic) {
            // Locked while written, so no pessimistic editor reads the record before this commits.
            lock(editKey_);
            try {
                // The comparison and the write share one write lock: nobody commits in between.
                WriteTransaction write(h, !db->inTransaction());
                if (fetch(editKey_) != original_) raise(kDataChanged);
                writeChanges(h, columns, indexes);
                write.commit();
            } catch (...) {
                releaseLock();
                throw;
            }
        } else {
            writeChanges(h, columns, indexes);
        }
        lastModified_ = editKey_;
        releaseLock();
    }
    cacheValid_ = false;
    editMode_ = dbEditNone;
    buffer_.clear();
    original_.clear();
}

// Kept prepared for the next write of the same fields: with a table's
// triggers, preparing costs more than the write itself.
void RecordsetImpl::runKept(sqlite3* h, const QString& sql, const QList<int>& indexes, std::optional<qint64> key) {
    auto& s = seeks_["\x01" + sql];
    if (!s) s = std::make_shared<Statement>(Statement::reused(h, sql));
    s->reset();
    for (int i = 0; i < indexes.size(); ++i) s->bindAs(i + 1, buffer_[indexes[i]], fields[indexes[i]]->type);
    if (key) s->bindInt64(int(indexes.size()) + 1, *key);
    try {
        s->step();
    } catch (...) {
        s->reset();
        throw;
    }
    s->reset();
}

void RecordsetImpl::writeChanges(sqlite3* h, const QStringList& columns, const QList<int>& indexes) {
    if (columns.isEmpty()) return;
    QStringList assignments;
    for (const auto& c : columns) assignments.append(c + " = ?");
    runKept(h, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(base_, assignments.join(", ")), indexes, editKey_);
    if (sqlite3_changes(h) == 0) raise(kRecordDeleted);
    if (type == dbOpenTable)
        for (const auto& f : indexFields_)
            if (dirty_[column(f->name)]) keyset_->stale = true;
}

void RecordsetImpl::cancelUpdate() {
    ensureOpen();
    if (editMode_ == dbEditNone) raise(kUpdateWithoutEdit);
    releaseLock();
    editMode_ = dbEditNone;
    buffer_.clear();
    original_.clear();
}

void RecordsetImpl::remove() {
    ensureUpdatable();
    ensureCurrent();
    resolve();
    if (editMode_ != dbEditNone) cancelUpdate();
    qint64 key = keyset_->keys[size_t(pos_)];
    lock(key);
    try {
        Statement s(db->db(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(base_));
        s.bindInt64(1, key);
        s.step();
    } catch (...) {
        releaseLock();
        throw;
    }
    releaseLock();
    Keyset& k = *keyset_;
    const size_t others = size_t(keyColumns_ - 1);
    if (others > 0 && (size_t(pos_) + 1) * others <= k.partners.size())
        k.partners.erase(k.partners.begin() + pos_ * qint64(others), k.partners.begin() + (pos_ + 1) * qint64(others));
    k.keys.erase(k.keys.begin() + pos_);
    k.positionsValid = false;
    cacheValid_ = false;
    deleted_ = true;
}

void RecordsetImpl::scan(const QList<int>& columns, const std::function<void(const QVariantList&)>& row) {
    ensureOpen();
    for (int c : columns)
        if (c < 0 || c >= fields.size()) raise(kNoSuchItem, QString::number(c));
    QVariantList values(columns.size());
    if (keyset_->materialized && keyset_->unread) {
        ScanCache klein(db->db(), querySql_);
        Statement s = Statement::reused(db->db(), querySql_);
        while (s.step()) {
            for (qsizetype i = 0; i < columns.size(); ++i) values[i] = s.value(columns[i], fields[columns[i]]->type);
            row(values);
        }
        return;
    }
    if (keyset_->materialized) {
        for (qint64 key : keyset_->keys) {
            if (crosstab_) {
                keyset_->pivot.values(size_t(key), columns, values);
            } else {
                const QVariantList& stored = keyset_->rows[size_t(key)];
                for (qsizetype i = 0; i < columns.size(); ++i) values[i] = stored[columns[i]];
            }
            row(values);
        }
        return;
    }
    const QString sql = scanSql(columns);
    ScanCache klein(db->db(), sql);
    Statement s(db->db(), sql);
    while (s.step()) {
        for (qsizetype i = 0; i < columns.size(); ++i) values[i] = s.value(int(i), fields[columns[i]]->type);
        row(values);
    }
}

QString RecordsetImpl::scanSql(const QList<int>& columns) const {
    QStringList list;
    if (querySql_.isEmpty()) {
        for (int c : columns) list << fetchColumns_[c];
        return "SELECT " + (list.isEmpty() ? QStringLiteral("NULL") : list.join(", ")) + " FROM " + base_;
    }
    // Only the chosen columns of the statement as a subquery, which SQLite flattens: the other
    // columns, sub-selects among them, are not computed, and an order does not change a sum.
    QString body = querySql_;
    if (const std::optional<Clauses> parts = clausesOf(querySql_); parts && parts->tail.startsWith("ORDER", Qt::CaseInsensitive)) {
        const QList<Keyword> words = topLevelWords(parts->tail);
        if (std::none_of(words.cbegin(), words.cend(), [](const Keyword& w) { return w.word == "LIMIT"; }))
            body = "SELECT " + parts->list + ' ' + parts->from + (parts->where.isEmpty() ? QString() : " WHERE " + parts->where);
    }
    // The names SQLite gives the subquery's columns, a name that two tables share made distinct.
    Statement names(db->db(), "SELECT * FROM (" + body + ")");
    for (int c : columns) list << quoteId(names.columnName(c));
    return "SELECT " + (list.isEmpty() ? QStringLiteral("NULL") : list.join(", ")) + " FROM (" + body + ") AS jet_scan";
}

void RecordsetImpl::requery() {
    ensureOpen();
    if (editMode_ != dbEditNone) cancelUpdate();
    buildKeyset();
    cacheValid_ = false;
    deleted_ = false;
    pos_ = count() > 0 ? 0 : -1;
}

void RecordsetImpl::close() {
    if (closed_) return;
    if (editMode_ != dbEditNone && db && db->isOpen()) releaseLock();
    editMode_ = dbEditNone;
    fetch_ = Statement();
    fetchAny_ = Statement();
    fetchPartners_ = Statement();
    seeks_.clear();
    closed_ = true;
}

} // namespace zarfin::jet::detail
