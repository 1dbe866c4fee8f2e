// Builders of the schema's tables, one per table, and the short forms they use.
// Internal to the schema files.
#pragma once

#include "database/Schema.h"

namespace zarfin::database::tables {

// A Text field that accepts empty texts, as every text field the program creates.
inline FieldSpec text(const QString& name, int size)
{
    return {.name = name, .type = JetType::Text, .size = size, .allowZeroLength = true};
}
// A required Text field; required fields never accept empty texts.
inline FieldSpec requiredText(const QString& name, int size)
{
    return {.name = name, .type = JetType::Text, .size = size, .required = true};
}
inline FieldSpec memo(const QString& name)
{
    return {.name = name, .type = JetType::Memo, .allowZeroLength = true};
}
inline FieldSpec plain(const QString& name, JetType type, const QString& defaultValue = {})
{
    return {.name = name, .type = type, .defaultValue = defaultValue};
}
inline FieldSpec autoNumber(const QString& name)
{
    return {.name = name, .type = JetType::Long, .attributes = kAutoIncrement};
}
inline IndexSpec primaryKey(const QStringList& fields)
{
    return {.name = "PrimaryKey", .fields = fields, .primary = true, .unique = true};
}
inline IndexSpec index(const QString& name, const QStringList& fields, bool unique = false)
{
    return {.name = name, .fields = fields, .unique = unique};
}
// "Word1" ... "WordN" as the program numbers fields: decimal, no leading zeros.
QList<FieldSpec> numbered(const FieldSpec& pattern, int first, int last);

TableSpec kunden();
TableSpec artikel();
TableSpec serienNummern();
TableSpec artikelzugang();
TableSpec sonderpreise();
TableSpec mengenpreise();
TableSpec preisgruppen();
TableSpec lieferantenPreise();
TableSpec stueckliste();
TableSpec vorgang();
TableSpec vorgangszeilen();
TableSpec rechnungsbuch();
TableSpec zahlungen();
TableSpec buchungszeilen();
TableSpec anschrift(const QString& name); // Rechnungsanschrift and Lieferanschrift
TableSpec kundenVario();
TableSpec erloeskonten();
TableSpec kontakte();
TableSpec vertreterSchluessel();
TableSpec lieferantenRabatte();
TableSpec textbausteine();
TableSpec briefvorlagen();
TableSpec formulartexte();
TableSpec einstellungen();
TableSpec filtervorlagen();
TableSpec wechselkurse();

} // namespace zarfin::database::tables
