/*
 * Turns the texts typed into a grid's filter row into one condition for a Jet query. Each column's
 * DataField is looked up among the recordset's fields, and the field's type decides how the text
 * is read and compared. A column whose text is blank, whose field is not found or whose text does
 * not fit its type adds nothing, so the result can be empty although cells hold text. The
 * recordset serves for field information alone; its rows are not read.
 */
#include "ui/GridFilter.h"

#include "core/Suchkriterien.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <QDate>
#include <QRegularExpression>
#include <optional>

namespace zarfin {

namespace {

// The field's own name is tried over all fields before the "table.field" form, so a field whose
// name itself contains the table wins over one that matches by its source.
std::optional<jet::Field> feldZu(const jet::Recordset& satz, const QString& dataField) {
    if (dataField.isEmpty()) return std::nullopt;
    for (const jet::Field& f : satz.Fields())
        if (f.Name().compare(dataField, Qt::CaseInsensitive) == 0) return f;
    for (const jet::Field& f : satz.Fields())
        if (!f.SourceTable().isEmpty() && (f.SourceTable() + '.' + f.SourceField()).compare(dataField, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

// A truth value as a typed text means it: German numbers (0 false), "Wahr"/"Falsch", "True"/"False".
std::optional<bool> wahrheitswert(const QString& text) {
    const QString t = text.trimmed();
    // Numbers are tried first, so "-1" and "1" both mean true; the words are compared when the
    // text is no number.
    if (const std::optional<double> wert = input::readNumber(t)) return *wert != 0;
    for (const char* w : {"wahr", "true", "ja"})
        if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    for (const char* f : {"falsch", "false", "nein"})
        if (t.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

// Only a full date (day, month and year) counts as a date.
std::optional<QDate> datum(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int jahr = m.captured(3).toInt();
    // Two-digit years below 30 fall in this century: 29 becomes 2029, 30 becomes 1930. Four-digit
    // years are taken as typed.
    if (m.captured(3).size() == 2) jahr += jahr < 30 ? 2000 : 1900;
    // The pattern checks digits alone; a day such as 31.02.2024 passes it and is turned away by
    // isValid().
    QDate d(jahr, m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

QString GridFilterBedingung(const QList<FilterSpalte>& spalten, const jet::Recordset& satz) {
    QString bedingung;
    for (const FilterSpalte& spalte : spalten) {
        if (spalte.Filtertext.trimmed().isEmpty()) continue;
        std::optional<jet::Field> feld = feldZu(satz, spalte.DataField);
        // A calculated column has no source field to name in the condition, so it is passed over.
        if (!feld || feld->SourceField().isEmpty()) continue;
        // The condition names the source table and field, not the column's name in the query,
        // which may be an alias that a Jet WHERE cannot use.
        const QString bezug = SqlNameKlammern(feld->SourceTable() + '.' + feld->SourceField());
        const QString verbinder = bedingung.isEmpty() ? QString() : QStringLiteral(" AND ");
        switch (feld->Type()) {
        case jet::dbText: case jet::dbMemo: case jet::dbCurrency: case jet::dbInteger:
        case jet::dbLong: case jet::dbSingle: case jet::dbDouble:
            // Numbers are compared as text here too: "12" in a number column finds 12, 120 and
            // 1250. The text goes in untrimmed, so a leading blank counts.
            bedingung += verbinder + bezug + QStringLiteral(" LIKE ") + jet::sql::quoted(spalte.Filtertext + '*');
            break;
        case jet::dbBoolean:
            // The connector is added together with the comparison, so an unreadable text leaves no
            // dangling AND behind.
            if (std::optional<bool> w = wahrheitswert(spalte.Filtertext))
                bedingung += verbinder + bezug + QStringLiteral(" = ") + (*w ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case jet::dbDate:
            if (std::optional<QDate> d = datum(spalte.Filtertext))
                bedingung += verbinder + bezug + QStringLiteral(" = ") + SqlDatum(*d);
            break;
        default:
            break;
        }
    }
    // The brackets let a caller join the result to other conditions without changing how its parts
    // bind.
    return bedingung.isEmpty() ? QString() : '(' + bedingung + ')';
}

} // namespace zarfin
