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

namespace zarfin {

using namespace database;

namespace {

const FieldSpec& fieldSpec(const QString& table, const QString& field)
{
    return *companySchema().table(table)->field(field);
}

// Appends the field when the table lacks it; true when it was added.
bool addField(jet::Database& db, const QString& tableName, const FieldSpec& spec)
{
    bool added = false;
    attempt([&] {
        jet::TableDef table = db.TableDefs()[tableName];
        if (hasField(table, spec.name))
            return;
        table.Fields().Append(createField(table, spec));
        added = true;
    });
    return added;
}

// A `Kunden` field. While `Kunden` stands for the bookkeeping program's
// `Personenkonten`, the field goes into that table of the other file.
bool addCustomerField(jet::Database& db, const FieldSpec& spec)
{
    jet::TableDef kunden;
    if (!attempt([&] { kunden = db.TableDefs()["Kunden"]; }) || hasField(kunden, spec.name))
        return false;
    if (!isAttached(kunden))
        return addField(db, "Kunden", spec);

    const QString path = kunden.Connect().section('=', 1);
    jet::Database bookkeeping;
    if (!attempt([&] { bookkeeping = jet::DBEngine::Workspaces(0).OpenDatabase(path, ExklusivÖffnen); }))
        return false;
    const bool added = addField(bookkeeping, "Personenkonten", spec);
    attempt([&] { bookkeeping.Close(); });
    return added;
}

void addFields(jet::Database& db, const UpgradeStep& step)
{
    for (const QString& name : step.fields) {
        const FieldSpec& spec = fieldSpec(step.table, name);
        if (step.table == "Kunden")
            addCustomerField(db, spec);
        else
            addField(db, step.table, spec);
    }
}

// A missing table whole, and only then the relation that hangs it on its parent.
void addTable(jet::Database& db, const QString& name)
{
    bool present = true;
    attempt([&] { present = hasTable(db, name); });
    if (present || !appendTable(db, *companySchema().table(name)))
        return;
    for (const RelationSpec& relation : companySchema().relations) {
        if (relation.foreignTable == name)
            attempt([&] { appendRelation(db, relation); });
    }
}

// Older files hold the e-mail address in 30 characters. The copy runs in one
// transaction, so a failure leaves `BTX` as it was and no `BtxTmp` behind.
void widenBtx(jet::Database& db)
{
    attempt([&] {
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

void addAuditTables(jet::Database& db)
{
    for (const AuditPair& pair : auditPairs()) {
        bool present = true;
        attempt([&] { present = hasTable(db, pair.auditTable); });
        if (present)
            continue;
        QList<FieldSpec> source;
        attempt([&] { source = fieldsOf(db.TableDefs()[pair.sourceTable]); });
        appendTable(db, auditTableOf(pair, source));
    }
}

void addBirthday(jet::Database& db, const UpgradeStep& step)
{
    const FieldSpec& spec = fieldSpec(step.table, step.fields.first());
    if (addCustomerField(db, spec))
        addField(db, "ProtokollKunden", auditCopyOf(spec));
}

} // namespace

void StrukturAktualisieren(jet::Database& db)
{
    for (const UpgradeStep& step : upgradeSteps()) {
        switch (step.kind) {
        case UpgradeStep::Kind::AddFields:
            addFields(db, step);
            break;
        case UpgradeStep::Kind::NewTable:
            addTable(db, step.table);
            break;
        case UpgradeStep::Kind::WidenBtx:
            widenBtx(db);
            break;
        case UpgradeStep::Kind::AuditTables:
            addAuditTables(db);
            break;
        case UpgradeStep::Kind::Birthday:
            addBirthday(db, step);
            break;
        }
    }
}

void ProtokolltabellenVervollständigen(jet::Database& db)
{
    for (const AuditPair& pair : auditPairs()) {
        attempt([&] {
            jet::TableDef audit = db.TableDefs()[pair.auditTable];
            for (const FieldSpec& f : fieldsOf(db.TableDefs()[pair.sourceTable])) {
                if (!hasField(audit, f.name))
                    attempt([&] { audit.Fields().Append(createField(audit, auditCopyOf(f))); });
            }
        });
    }
}

} // namespace zarfin
