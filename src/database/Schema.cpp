/*
 * Assembles the company schema as plain data on first use and answers lookups by name in it. The
 * table builders deliver the master tables, the audit tables are then derived from those already
 * in the list, and the relations come last. The schema and the audit pairs are constant
 * function-local statics, so pointers found in companySchema() stay valid while the program runs.
 */
#include "database/Schema.h"

#include "database/SchemaTables.h"

namespace zarfin::database {

namespace {

// Scans from the front and returns the first match, or nullptr. The pointer leads into the list
// itself, so adding to or removing from that list can leave it dangling.
template <class T>
const T* findByName(const QList<T>& items, const QString& name)
{
    for (const T& item : items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

RelationSpec relation(const QString& name, const QString& table, const QString& field, const QString& foreignTable,
                      const QString& foreignField)
{
    return {.name = name, .table = table, .field = field, .foreignTable = foreignTable, .foreignField = foreignField};
}

Schema buildSchema()
{
    using namespace tables;
    Schema s;
    s.tables = {kunden(), artikel(), serienNummern(), artikelzugang(), sonderpreise(), mengenpreise(), preisgruppen(),
                lieferantenPreise(), stueckliste(), vorgang(), vorgangszeilen(), rechnungsbuch(), zahlungen(),
                buchungszeilen(), anschrift("Rechnungsanschrift"), anschrift("Lieferanschrift"), kundenVario(),
                erloeskonten(), kontakte(), vertreterSchluessel(), lieferantenRabatte(), textbausteine(),
                briefvorlagen(), formulartexte(), einstellungen(), filtervorlagen(), wechselkurse()};
    // The lookup result is dereferenced unchecked, so each pair's source table must already stand
    // in s.tables. Appending while reading from the same list works because auditTableOf returns a
    // finished table of its own before += can move the elements.
    for (const AuditPair& pair : auditPairs())
        s.tables += auditTableOf(pair, s.table(pair.sourceTable)->fields);

    // Each relation cascades updates and deletes; the program deletes only the
    // parent rows and counts on the engine for the rest.
    s.relations = {
        relation("VorgangVorgangszeilen", "Vorgang", "Nummer", "Vorgangszeilen", "VorgangNr"),
        relation("KundenSonderpreise", "Kunden", "OPKontoNr", "Sonderpreise", "OPKontoNr"),
        relation("KundenLieferantenRabatte", "Kunden", "OPKontoNr", "LieferantenRabatte", "OPKontoNr"),
        relation("ArtikelSerienNummern", "Artikel", "Nummer", "SerienNummern", "ArtikelNr"),
        relation("ArtikelMengenpreise", "Artikel", "Nummer", "Mengenpreise", "Nummer"),
        relation("ArtikelPreisgruppen", "Artikel", "Nummer", "Preisgruppen", "Nummer"),
        relation("ArtikelLieferantenPreise", "Artikel", "Nummer", "LieferantenPreise", "ArtikelNr"),
        relation("ArtikelStückliste", "Artikel", "Nummer", "Stückliste", "HauptArtikelNr"),
        relation("RgBuchmitZahlungen", "Rechnungsbuch", "LfdNr", "Zahlungen", "RgBuchNr"),
        relation("RgBuchmitZeilen", "Rechnungsbuch", "LfdNr", "Buchungszeilen", "RgBuchNr"),
    };
    return s;
}

} // namespace

// Copies the pattern once per number and appends the number to its name: "Variofeld" with 1 and 8
// gives Variofeld1 to Variofeld8. When first is greater than last, the list is empty.
QList<FieldSpec> tables::numbered(const FieldSpec& pattern, int first, int last)
{
    QList<FieldSpec> fields;
    for (int n = first; n <= last; ++n) {
        FieldSpec f = pattern;
        f.name += QString::number(n);
        fields += f;
    }
    return fields;
}

const FieldSpec* TableSpec::field(const QString& fieldName) const { return findByName(fields, fieldName); }
const IndexSpec* TableSpec::index(const QString& indexName) const { return findByName(indexes, indexName); }
const TableSpec* Schema::table(const QString& tableName) const { return findByName(tables, tableName); }
const RelationSpec* Schema::relation(const QString& relationName) const { return findByName(relations, relationName); }

const Schema& companySchema()
{
    static const Schema schema = buildSchema();
    return schema;
}

const QList<AuditPair>& auditPairs()
{
    static const QList<AuditPair> pairs = {
        {"ProtokollKunden", "Kunden", "OPKontoNr"},
        {"ProtokollArtikel", "Artikel", "Nummer"},
        {"ProtokollTextbausteine", "Textbausteine", "Nummer"},
    };
    return pairs;
}

// Required flag, default value and attributes are left behind, so an AutoNumber source becomes an
// ordinary Long that can take the number of the copied row, and a required source field may stay
// empty.
FieldSpec auditCopyOf(const FieldSpec& source)
{
    return {.name = source.name, .type = source.type, .size = source.size, .allowZeroLength = source.isText()};
}

// LfdNr goes in first, so a source field of that name is already found in t and skipped;
// Gelöscht_am has to be checked by name because it is appended only after the loop. The index
// "Schlüssel" is not unique, so the same key may be logged more than once.
TableSpec auditTableOf(const AuditPair& pair, const QList<FieldSpec>& sourceFields)
{
    TableSpec t{.name = pair.auditTable, .fields = {tables::autoNumber("LfdNr")}};
    for (const FieldSpec& f : sourceFields) {
        // A source field of the audit table's own names would be a duplicate.
        if (!t.field(f.name) && f.name.compare("Gelöscht_am", Qt::CaseInsensitive) != 0)
            t.fields += auditCopyOf(f);
    }
    t.fields += tables::plain("Gelöscht_am", JetType::Date);
    t.indexes = {tables::primaryKey({"LfdNr"}), tables::index("Schlüssel", {pair.keyField})};
    return t;
}

} // namespace zarfin::database
