// The schema catalogue checked as data: names, keys, relations, and agreement
// with the upgrade steps that add its fields to older files.
#include "database/Schema.h"
#include "database/UpgradeSteps.h"

#include <gtest/gtest.h>

#include <QSet>

namespace zarfin::database {
namespace {

const Schema& schema() { return companySchema(); }

// Works for any catalogue item with a `name`. Names are compared in lower case because Jet treats
// names that differ only in case as the same: "NUMMER" after "Nummer" is reported, and the loop
// goes on to find further clashes.
template <class T>
void expectUniqueNames(const QList<T>& items, const QString& where)
{
    QSet<QString> seen;
    for (const T& item : items) {
        EXPECT_FALSE(seen.contains(item.name.toLower())) << qPrintable(where) << ": " << qPrintable(item.name);
        seen.insert(item.name.toLower());
    }
}

TEST(Schema, NamesAreUniqueWithoutRegardToCase)
{
    expectUniqueNames(schema().tables, "tables");
    expectUniqueNames(schema().relations, "relations");
    for (const TableSpec& t : schema().tables) {
        expectUniqueNames(t.fields, t.name);
        expectUniqueNames(t.indexes, t.name);
        EXPECT_EQ(schema().relation(t.name), nullptr) << "relation named like table " << qPrintable(t.name);
    }
}

TEST(Schema, FieldsAreWellFormed)
{
    for (const TableSpec& t : schema().tables) {
        EXPECT_FALSE(t.fields.isEmpty()) << qPrintable(t.name);
        for (const FieldSpec& f : t.fields) {
            const QString where = t.name + "." + f.name;
            // Text carries its width, within Jet's limit of 255 characters. The other types must
            // carry 0, which is also what parseFieldSpecList yields for an entry without a size.
            if (f.type == JetType::Text) {
                EXPECT_TRUE(f.size >= 1 && f.size <= 255) << qPrintable(where);
            } else {
                EXPECT_EQ(f.size, 0) << qPrintable(where);
            }
            // AutoNumber is an attribute laid over a Long field, so the flag on another type would
            // describe a field Jet can't create.
            if (f.isAutoNumber()) {
                EXPECT_EQ(f.type, JetType::Long) << qPrintable(where);
            }
            // A required field that allowed "" could be satisfied by an entry with nothing in it,
            // so the catalogue rules the pair out.
            EXPECT_FALSE(f.required && f.allowZeroLength) << qPrintable(where);
            EXPECT_FALSE(f.allowZeroLength && !f.isText()) << qPrintable(where);
        }
    }
}

TEST(Schema, IndexesNameExistingFieldsAndOnePrimaryKey)
{
    for (const TableSpec& t : schema().tables) {
        // The count is only capped at one, so a table without a primary key passes here. The
        // relation test below demands the key where a relation starts from the table.
        int primaries = 0;
        for (const IndexSpec& i : t.indexes) {
            EXPECT_FALSE(i.fields.isEmpty()) << qPrintable(t.name + "." + i.name);
            for (const QString& f : i.fields)
                EXPECT_NE(t.field(f), nullptr) << qPrintable(t.name + "." + i.name + ": " + f);
            if (i.primary) {
                ++primaries;
                EXPECT_EQ(i.name, "PrimaryKey") << qPrintable(t.name);
                EXPECT_TRUE(i.unique) << qPrintable(t.name);
            }
        }
        EXPECT_LE(primaries, 1) << qPrintable(t.name);
    }
}

// Text joins only Text, and the widths aren't compared; otherwise both sides must be Long. An
// AutoNumber key matches a plain Long because attributes are ignored, while Double against Double
// is refused.
bool keysMatch(const FieldSpec& a, const FieldSpec& b)
{
    if (a.type == JetType::Text || b.type == JetType::Text)
        return a.type == b.type;
    return a.type == JetType::Long && b.type == JetType::Long;
}

TEST(Schema, RelationsJoinExistingFieldsOfMatchingType)
{
    for (const RelationSpec& r : schema().relations) {
        const TableSpec* primary = schema().table(r.table);
        const TableSpec* foreign = schema().table(r.foreignTable);
        // ASSERT rather than EXPECT, because the pointers are dereferenced further down. The first
        // unresolved name therefore ends the test, and the relations after it go unchecked.
        ASSERT_NE(primary, nullptr) << qPrintable(r.name);
        ASSERT_NE(foreign, nullptr) << qPrintable(r.name);
        const FieldSpec* key = primary->field(r.field);
        const FieldSpec* foreignKey = foreign->field(r.foreignField);
        ASSERT_NE(key, nullptr) << qPrintable(r.name);
        ASSERT_NE(foreignKey, nullptr) << qPrintable(r.name);
        EXPECT_TRUE(keysMatch(*key, *foreignKey)) << qPrintable(r.name);
        EXPECT_EQ(r.attributes, kCascadeUpdatesAndDeletes) << qPrintable(r.name);
        // Integrity needs a unique key on the primary side.
        const IndexSpec* pk = primary->index("PrimaryKey");
        ASSERT_NE(pk, nullptr) << qPrintable(r.name);
        // The key must consist of this one field. With a primary key over two fields, the joined
        // field alone could repeat and would not identify a single parent row.
        EXPECT_EQ(pk->fields, QStringList{r.field}) << qPrintable(r.name);
    }
}

TEST(Schema, CascadesTheRelationsTheProgramCountsOn)
{
    struct Case { QString parent, child; };
    // The test above only judges relations that are in the catalogue, so one deleted from it would
    // go unnoticed there. These pairs are required by name, and deletion or a lost attribute bit
    // fails here.
    for (const Case& c : {Case{"Vorgang", "Vorgangszeilen"}, Case{"Rechnungsbuch", "Zahlungen"},
                          Case{"Rechnungsbuch", "Buchungszeilen"}, Case{"Kunden", "LieferantenRabatte"},
                          Case{"Kunden", "Sonderpreise"}, Case{"Artikel", "SerienNummern"}}) {
        bool found = false;
        for (const RelationSpec& r : schema().relations)
            found = found || (r.table == c.parent && r.foreignTable == c.child && (r.attributes & 4096));
        EXPECT_TRUE(found) << qPrintable(c.parent + " -> " + c.child);
    }
}

// Every field an upgrade step adds: what the step creates must be the final field.
TEST(Schema, UpgradeStepsNameCatalogueFieldsAsTheUpgradeCreatesThem)
{
    for (const UpgradeStep& step : upgradeSteps()) {
        // Audit tables are derived from their source tables, and AuditTablesCopyEverySourceField
        // checks them against those instead.
        if (step.kind == UpgradeStep::Kind::AuditTables)
            continue;
        const TableSpec* t = schema().table(step.table);
        ASSERT_NE(t, nullptr) << qPrintable(step.table);
        for (const QString& name : step.fields) {
            const FieldSpec* f = t->field(name);
            ASSERT_NE(f, nullptr) << qPrintable(step.table + "." + name);
            // The upgrade adds its fields as optional, without attributes, with "" allowed in
            // text, and with no default except for Lieferdatum. A catalogue entry that deviates
            // would give new files a different field from upgraded ones.
            EXPECT_FALSE(f->required) << qPrintable(name);
            EXPECT_EQ(f->allowZeroLength, f->isText()) << qPrintable(step.table + "." + name);
            EXPECT_EQ(f->attributes, 0) << qPrintable(name);
            EXPECT_EQ(f->defaultValue, name == "Lieferdatum" ? "Date()" : "") << qPrintable(name);
        }
        // For a table created whole, the look goes beyond the fields the step lists: no field in
        // the catalogue's table may have a default.
        if (step.kind == UpgradeStep::Kind::NewTable) {
            for (const FieldSpec& f : t->fields)
                EXPECT_TRUE(f.defaultValue.isEmpty()) << qPrintable(t->name + "." + f.name);
        }
    }
}

// An old file holds the template fields; the upgrade appends its fields behind
// them. The catalogue ends each table with exactly those fields in that order,
// so an upgraded file and a new one have the same field order.
TEST(Schema, UpgradeFieldsCloseEachTableInUpgradeOrder)
{
    // Collects, per table, the field names in the order they are expected at its end. The order of
    // the blocks below is part of the check: for Vorgang the step fields come first, then any
    // currency fields, and LSEinfügung and AnzahlungAus last.
    QMap<QString, QStringList> added;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.kind == UpgradeStep::Kind::AddFields || step.kind == UpgradeStep::Kind::Birthday)
            added[step.table] += step.fields;
    }
    for (const CurrencyFieldList& list : currencyFieldLists()) {
        if (list.table == "Wechselkurse" || list.table == "Formulartexte")
            continue; // created whole, or a template field
        for (const FieldSpec& f : parseFieldSpecList(list.list))
            added[list.table] += f.name;
    }
    added["Formulartexte"] += letterTextFields();
    added["Vorgang"] += {"LSEinfügung", "AnzahlungAus"};
    added["Vorgangszeilen"] += {"ZeileVerbucht", "RabattGetippt", "RückstandVorgangNr", "RückstandZeilenNr", "RückstandMenge",
                                "RückstandBeiQuelle"};
    added["Artikelzugang"] += "SerienNr";
    // Clearing leaves the key in the map with an empty list, which the loop below passes over.
    added["Erlöskonten"].clear(); // created whole in files that lack it

    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        // ProtokollArtikel can't follow this rule: an upgrade puts later fields behind
        // Gelöscht_am, while the catalogue closes an audit table with Gelöscht_am itself.
        if (it->isEmpty() || it.key() == "ProtokollArtikel")
            continue;
        const TableSpec* t = schema().table(it.key());
        ASSERT_NE(t, nullptr);
        QStringList tail;
        // Takes as many names from the end of the table as were collected. With 12 fields and 3
        // added, i runs from 9 to 11.
        for (qsizetype i = t->fields.size() - it->size(); i < t->fields.size(); ++i)
            tail += t->fields[i].name;
        EXPECT_EQ(tail, *it) << qPrintable(it.key());
    }
}

TEST(Schema, CurrencyListsAgreeWithTheCatalogue)
{
    // The fixed count also guards the accesses to entries 0 and 5 at the end of this test, which
    // rely on the order of the lists.
    ASSERT_EQ(currencyFieldLists().size(), 6);
    for (const CurrencyFieldList& list : currencyFieldLists()) {
        const TableSpec* t = schema().table(list.table);
        ASSERT_NE(t, nullptr);
        // A parsed entry says nothing about "", so the expectation comes from the table: among
        // these lists, only the text fields of Artikel and Kunden allow it.
        const bool zeroLengthTexts = list.table == "Artikel" || list.table == "Kunden";
        for (const FieldSpec& parsed : parseFieldSpecList(list.list)) {
            const FieldSpec* f = t->field(parsed.name);
            ASSERT_NE(f, nullptr) << qPrintable(list.table + "." + parsed.name);
            EXPECT_EQ(f->type, parsed.type) << qPrintable(parsed.name);
            EXPECT_EQ(f->size, parsed.size) << qPrintable(parsed.name);
            EXPECT_EQ(f->attributes, parsed.attributes) << qPrintable(parsed.name);
            EXPECT_EQ(f->allowZeroLength, zeroLengthTexts && parsed.type == JetType::Text) << qPrintable(parsed.name);
            EXPECT_FALSE(f->required) << qPrintable(parsed.name);
        }
    }
    EXPECT_EQ(parseFieldSpecList(currencyFieldLists()[0].list).size(), 9);
    EXPECT_EQ(parseFieldSpecList(currencyFieldLists()[5].list).size(), 10);
}

TEST(Schema, FieldSpecListParsing)
{
    // Entries are split at ";" and their parts at ",": name, type, size, attributes. Blanks around
    // a part are dropped, the fifth part "extra" is ignored, and the size that "Kurs,7" lacks
    // becomes 0.
    const QList<FieldSpec> fields = parseFieldSpecList(" Hauptwährung , 10 , 5 , ;LfdNr,4,0,16,extra;Kurs,7;,,,");
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0].name, "Hauptwährung");
    EXPECT_EQ(fields[0].type, JetType::Text);
    EXPECT_EQ(fields[0].size, 5);
    EXPECT_EQ(fields[0].attributes, 0);
    EXPECT_EQ(fields[1].attributes, kAutoIncrement);
    EXPECT_EQ(fields[2].type, JetType::Double);
    EXPECT_EQ(fields[2].size, 0);
    // An entry of bare commas is not skipped; it yields a fourth field with no name and type 0.
    EXPECT_EQ(fields[3].name, "");
    EXPECT_EQ(static_cast<int>(fields[3].type), 0);
}

TEST(Schema, AuditTablesCopyEverySourceField)
{
    for (const AuditPair& pair : auditPairs()) {
        const TableSpec* audit = schema().table(pair.auditTable);
        const TableSpec* source = schema().table(pair.sourceTable);
        ASSERT_NE(audit, nullptr);
        ASSERT_NE(source, nullptr);
        // The two extra fields are LfdNr in front and Gelöscht_am at the end, so source field i
        // stands at i + 1 in the audit table. A source of 3 fields gives 5, with the copies at 1
        // to 3. The loop relies on this size.
        ASSERT_EQ(audit->fields.size(), source->fields.size() + 2) << qPrintable(pair.auditTable);
        EXPECT_EQ(audit->fields.first().name, "LfdNr");
        EXPECT_TRUE(audit->fields.first().isAutoNumber());
        EXPECT_EQ(audit->fields.last().name, "Gelöscht_am");
        for (qsizetype i = 0; i < source->fields.size(); ++i) {
            const FieldSpec& s = source->fields[i];
            const FieldSpec& a = audit->fields[i + 1];
            EXPECT_EQ(a.name, s.name);
            EXPECT_EQ(a.type, s.type) << qPrintable(s.name);
            EXPECT_EQ(a.size, s.size) << qPrintable(s.name);
            // The copy keeps name, type and size but drops the rules on the value: nothing is
            // required, nothing is filled in by default, and text may be "".
            EXPECT_FALSE(a.required) << qPrintable(s.name);
            EXPECT_TRUE(a.defaultValue.isEmpty()) << qPrintable(s.name);
            EXPECT_EQ(a.attributes, 0) << qPrintable(s.name);
            EXPECT_EQ(a.allowZeroLength, s.isText()) << qPrintable(s.name);
        }
        const IndexSpec* key = audit->index("Schlüssel");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->fields, QStringList{pair.keyField});
        // The source key may occur more than once in the audit table, where LfdNr tells the rows
        // apart. A unique index would refuse the second record for the same key.
        EXPECT_FALSE(key->unique);
    }
}

TEST(Schema, AuditCopyOfAnAutoNumberIsAPlainLong)
{
    // Jet allows one AutoNumber per table, and in an audit table that is LfdNr. A source number
    // that kept the attribute would clash with it, and it has to hold the original number rather
    // than a fresh one.
    const FieldSpec copy = auditCopyOf({.name = "Nr", .type = JetType::Long, .required = true,
                                        .defaultValue = "1", .attributes = kAutoIncrement});
    EXPECT_EQ(copy.type, JetType::Long);
    EXPECT_FALSE(copy.isAutoNumber());
    EXPECT_FALSE(copy.required);
    EXPECT_TRUE(copy.defaultValue.isEmpty());
}

} // namespace
} // namespace zarfin::database
