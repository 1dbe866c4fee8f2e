// The field, table and audit-table steps of the structure upgrade, driven by
// the step list and the schema catalogue.
#include "database/Strukturaktualisierung.h"

#include "database/Attempt.h"
#include "database/DatenbankZustand.h"
#include "database/SchemaObjects.h"
#include "database/Transaktion.h"
#include "database/UpgradeSteps.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"

#include <algorithm>

namespace zarfin {

using namespace database;

namespace {

const QString kSchrittAktualisieren = QStringLiteral("StrukturAktualisieren");

const FieldSpec& fieldSpec(const QString& table, const QString& field)
{
    return *companySchema().table(table)->field(field);
}

enum class Outcome { Present, Added, Failed };

// Appends the field when the table lacks it. A table that is not there yet is
// no error to record, but the field stays missing until a later opening.
Outcome addField(jet::Database& db, const QString& tableName, const FieldSpec& spec)
{
    Outcome outcome = Outcome::Failed;
    attempt(kSchrittAktualisieren, [&] {
        if (!hasTable(db, tableName))
            return;
        jet::TableDef table = db.TableDefs()[tableName];
        if (hasField(table, spec.name)) {
            outcome = Outcome::Present;
            return;
        }
        table.Fields().Append(createField(table, spec));
        outcome = Outcome::Added;
    });
    return outcome;
}

// A `Kunden` field. While `Kunden` stands for the bookkeeping program's
// `Personenkonten`, the field goes into that table of the other file.
Outcome addCustomerField(jet::Database& db, const FieldSpec& spec)
{
    jet::TableDef kunden;
    if (!attempt(kSchrittAktualisieren, [&] { kunden = db.TableDefs()["Kunden"]; }))
        return Outcome::Failed;
    if (hasField(kunden, spec.name))
        return Outcome::Present;
    if (!isAttached(kunden))
        return addField(db, "Kunden", spec);

    const QString path = jet::connectFile(kunden.Connect());
    jet::Database bookkeeping;
    if (!attempt(kSchrittAktualisieren,
                 [&] {
                     // The path is the company file's word: its file is changed only where each of its users may.
                     if (const QString refused = db.UnbindableFile(path); !refused.isEmpty())
                         throw jet::JetError(jet::kCannotOpenFile, refused);
                     bookkeeping = jet::DBEngine::Workspaces(0).OpenDatabase(path, ExklusivÖffnen);
                 }))
        return Outcome::Failed;
    const Outcome outcome = addField(bookkeeping, "Personenkonten", spec);
    attempt(kSchrittAktualisieren, [&] { bookkeeping.Close(); });
    return outcome;
}

bool addFields(jet::Database& db, const UpgradeStep& step)
{
    bool ok = true;
    for (const QString& name : step.fields) {
        const FieldSpec& spec = fieldSpec(step.table, name);
        const Outcome outcome =
            step.table == "Kunden" ? addCustomerField(db, spec) : addField(db, step.table, spec);
        ok = ok && outcome != Outcome::Failed;
    }
    return ok;
}

// A missing table whole, and only then the relation that hangs it on its parent.
bool addTable(jet::Database& db, const QString& name)
{
    bool present = true;
    attempt(kSchrittAktualisieren, [&] { present = hasTable(db, name); });
    if (present)
        return true;
    if (!appendTable(db, *companySchema().table(name)))
        return false;
    bool ok = true;
    for (const RelationSpec& relation : companySchema().relations) {
        if (relation.foreignTable == name)
            ok = attempt(kSchrittAktualisieren, [&] { appendRelation(db, relation); }) && ok;
    }
    return ok;
}

// Older files hold the e-mail address in 30 characters. The copy runs in one
// transaction, so a failure leaves `BTX` as it was and no `BtxTmp` behind.
bool widenBtx(jet::Database& db)
{
    return attempt(kSchrittAktualisieren, [&] {
        jet::TableDef kunden = db.TableDefs()["Kunden"];
        if (isAttached(kunden) || kunden.Fields()["BTX"].Size() != 30)
            return;
        Transaktion transaktion;
        if (!hasField(kunden, "BtxTmp"))
            kunden.Fields().Append(createField(kunden, {.name = "BtxTmp", .type = JetType::Text, .size = 255,
                                                        .allowZeroLength = true}));
        db.Execute("UPDATE Kunden Set BtxTmp = Btx", jet::dbFailOnError);
        kunden.Fields().Delete("BTX");
        kunden.Fields()["BtxTmp"].setName("BTX");
        transaktion.commit();
    });
}

// The fields of a table as they stand in the file, by name, type and size.
QList<FieldSpec> fieldsOf(const jet::TableDef& table)
{
    QList<FieldSpec> fields;
    for (const jet::Field& f : table.Fields()) {
        const auto type = static_cast<JetType>(f.Type());
        fields += FieldSpec{.name = f.Name(), .type = type, .size = type == JetType::Text ? int(f.Size()) : 0};
    }
    return fields;
}

bool addAuditTables(jet::Database& db)
{
    bool ok = true;
    for (const AuditPair& pair : auditPairs()) {
        bool present = true;
        attempt(kSchrittAktualisieren, [&] { present = hasTable(db, pair.auditTable); });
        if (present)
            continue;
        QList<FieldSpec> source;
        ok = attempt(kSchrittAktualisieren, [&] { source = fieldsOf(db.TableDefs()[pair.sourceTable]); }) && ok;
        ok = appendTable(db, auditTableOf(pair, source)) && ok;
    }
    return ok;
}

bool addBirthday(jet::Database& db, const UpgradeStep& step)
{
    const FieldSpec& spec = fieldSpec(step.table, step.fields.first());
    const Outcome outcome = addCustomerField(db, spec);
    if (outcome != Outcome::Added)
        return outcome != Outcome::Failed;
    return addField(db, "ProtokollKunden", auditCopyOf(spec)) != Outcome::Failed;
}

bool runStep(jet::Database& db, const UpgradeStep& step)
{
    switch (step.kind) {
    case UpgradeStep::Kind::AddFields:
        return addFields(db, step);
    case UpgradeStep::Kind::NewTable:
        return addTable(db, step.table);
    case UpgradeStep::Kind::WidenBtx:
        return widenBtx(db);
    case UpgradeStep::Kind::AuditTables:
        return addAuditTables(db);
    case UpgradeStep::Kind::Birthday:
        return addBirthday(db, step);
    }
    return false;
}

} // namespace

bool StrukturAktualisieren(jet::Database& db)
{
    bool ok = true;
    for (const UpgradeStep& step : upgradeSteps())
        ok = runStep(db, step) && ok;
    return ok;
}

bool SpäteFelderErgänzen(jet::Database& db)
{
    bool ok = true;
    for (const char* feld : {"RabattGetippt", "RückstandVorgangNr", "RückstandZeilenNr", "RückstandMenge", "RückstandBeiQuelle"})
        ok = addField(db, "Vorgangszeilen", fieldSpec("Vorgangszeilen", QString::fromUtf8(feld))) != Outcome::Failed && ok;
    return addField(db, "Vorgang", fieldSpec("Vorgang", QStringLiteral("AnzahlungAus"))) != Outcome::Failed && ok;
}

namespace {

// The file's index holds the first fields of the schema's and lacks the ones
// added after them: a list that reads those fields then looks each row up.
bool verlängert(const jet::Index& datei, const IndexSpec& schema)
{
    QStringList felder;
    for (const jet::Field& f : datei.Fields())
        felder << f.Name();
    return felder.size() < schema.fields.size() &&
           std::equal(felder.cbegin(), felder.cend(), schema.fields.cbegin(),
                      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool IndizesErgänzen(jet::Database& db)
{
    const QString schritt = QStringLiteral("IndizesErgänzen");
    bool ok = true;
    for (const TableSpec& spec : companySchema().tables) {
        ok = attempt(schritt, [&] {
            if (!hasTable(db, spec.name))
                return;
            jet::TableDef table = db.TableDefs()[spec.name];
            if (isAttached(table))
                return;
            for (const IndexSpec& index : spec.indexes) {
                if (index.primary)
                    continue;
                const bool vorhanden = table.Indexes().Contains(index.name);
                if (vorhanden && !verlängert(table.Indexes()[index.name], index))
                    continue;
                const bool felder = std::all_of(index.fields.cbegin(), index.fields.cend(),
                                                [&](const QString& f) { return hasField(table, f); });
                if (!felder)
                    continue;
                ok = attempt(schritt, [&] {
                         if (vorhanden)
                             table.Indexes().Delete(index.name);
                         table.Indexes().Append(createIndex(table, index));
                     }) && ok;
            }
        }) && ok;
    }
    return ok;
}

bool ProtokolltabellenVervollständigen(jet::Database& db)
{
    const QString schritt = QStringLiteral("ProtokolltabellenVervollständigen");
    bool ok = true;
    for (const AuditPair& pair : auditPairs()) {
        const bool read = attempt(schritt, [&] {
            jet::TableDef audit = db.TableDefs()[pair.auditTable];
            for (const FieldSpec& f : fieldsOf(db.TableDefs()[pair.sourceTable])) {
                if (!hasField(audit, f.name))
                    ok = attempt(schritt, [&] { audit.Fields().Append(createField(audit, auditCopyOf(f))); }) &&
                         ok;
            }
        });
        ok = read && ok;
    }
    return ok;
}

} // namespace zarfin
