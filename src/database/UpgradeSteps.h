// The structure upgrade as data: its steps in their order, and the field-spec
// lists of the currency step. Types and sizes of the fields come from the
// schema; a step names only what it adds.
#pragma once

#include "database/Schema.h"

namespace zarfin::database {

struct UpgradeStep {
    enum class Kind {
        AddFields,   // each field of `fields` that `table` lacks, appended in order
        NewTable,    // `table` when it is missing, with its indexes and its relation
        WidenBtx,    // Kunden.BTX from 30 to 255 characters, values kept
        AuditTables, // every audit table that is missing, copied from its source
        Birthday,    // Kunden.Geburtstag, and into ProtokollKunden when Kunden got it
    };
    Kind kind;
    QString table;
    QStringList fields;
};

// The steps of the structure upgrade, in the order in which they run.
const QList<UpgradeStep>& upgradeSteps();

// A table and the field-spec list of the currency step for it.
struct CurrencyFieldList {
    QString table;
    QString list;
};

// The currency step's lists in the order of their tables: Vorgang, Rechnungsbuch,
// Wechselkurse, Formulartexte, Artikel, Kunden.
const QList<CurrencyFieldList>& currencyFieldLists();

// The Memo fields that the letter-text step adds to Formulartexte, in order.
const QStringList& letterTextFields();

// Reads a field-spec list: entries cut at ";", each "name,type code,size,attributes"
// cut at ","; parts trimmed; missing or empty numbers count as 0.
QList<FieldSpec> parseFieldSpecList(const QString& list);

} // namespace zarfin::database
