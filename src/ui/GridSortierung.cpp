/*
 * Keeps a grid's or drop-down's sort order in step with the arrow styles on its column headings.
 * The display functions create those styles and read field and direction from a heading that
 * already has one; the click functions go the other way, changing field and direction and then
 * restyling the headings. The caller holds both strings, and SortierteAbfrage turns them into the
 * ORDER BY of a query. Nothing here runs the query, so after a click that returns true the caller
 * still has to.
 */
#include "ui/GridSortierung.h"

#include "core/Ordner.h"
#include "core/Suchkriterien.h"
#include "platform/jet/Constants.h"

namespace zarfin {

namespace {

using grid::Column;
using grid::ColumnSet;
namespace styles = grid::styles;

QString mitTag(const Column& spalte) {
    return spalte.tableTag.isEmpty() ? spalte.dataField : spalte.tableTag + '.' + spalte.dataField;
}

// Anything other than exactly "ASC", an empty string included, turns into "ASC".
QString umgekehrt(const QString& richtung) { return richtung == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC"); }

void SortstilSetzen(ColumnSet& spalten, int spalte, const QString& richtung) {
    // Resetting all headings first leaves one sorted column at most. `spalte` is not checked here;
    // both callers pass it through klickbar first.
    for (Column& c : spalten.columns) c.headingStyle = styles::Heading;
    spalten.columns[spalte].headingStyle = richtung == QLatin1String("ASC") ? styles::Ascending : styles::Descending;
}

bool klickbar(const ColumnSet& spalten, int spalte, int feldTyp) {
    // The range test must come before the column is read. After it, locked columns, columns
    // without a field and memo fields are refused.
    if (spalte < 0 || spalte >= spalten.columns.size()) return false;
    const Column& c = spalten.columns[spalte];
    return !c.locked && !c.dataField.isEmpty() && feldTyp != jet::dbMemo;
}

void SortstileAnlegen(ColumnSet& spalten) {
    const std::pair<QString, const char*> stile[] = {{styles::Ascending, "SortAufsteigend"}, {styles::Descending, "SortAbsteigend"}};
    for (const auto& [name, bild] : stile) {
        // A style that already exists keeps its picture.
        if (spalten.style(name)) continue;
        grid::Style& s = spalten.ensureStyle(name, styles::Heading);
        s.picture = GrafikOrdner + QLatin1String(bild) + QStringLiteral(".bmp");
    }
}

// The first column with a sort style and a data field.
const Column* Sortspalte(const ColumnSet& spalten) {
    // Goes by display order and not by index, so with several sorted headings the leftmost one
    // wins.
    for (int i : spalten.displayOrder()) {
        const Column& c = spalten.columns[i];
        if (c.headingStyle != styles::Heading && !c.dataField.isEmpty()) return &c;
    }
    return nullptr;
}

} // namespace

QString SpaltenSortFeld(const Column& spalte) {
    // An explicit sort expression comes first, then a field that already names its table, then the
    // tag: "Kunden" and "Suchname" give "Kunden.Suchname".
    if (!spalte.defaultValue.isEmpty()) return spalte.defaultValue;
    if (spalte.dataField.contains('.')) return spalte.dataField;
    return mitTag(spalte);
}

QString SortierteAbfrage(const QString& sql, const ColumnSet& spalten, const QString& SortFeld, const QString& SortRichtung) {
    // Without a sort field the query goes back unchanged. Otherwise the clause is simply appended,
    // so `sql` must not end in an ORDER BY of its own.
    if (SortFeld.isEmpty()) return sql;
    QString feld = SortFeld;
    for (const Column& c : spalten.columns) {
        // Brackets are put on when the sort field names a column, with or without its tag and in
        // either case. An expression from a default value that matches no column is appended as it
        // is, since brackets would turn it into a name.
        if (!c.dataField.isEmpty() && (SortFeld.compare(c.dataField, Qt::CaseInsensitive) == 0 ||
                                       SortFeld.compare(mitTag(c), Qt::CaseInsensitive) == 0)) {
            feld = SqlNameKlammern(SortFeld);
            break;
        }
    }
    QString abfrage = sql + QStringLiteral(" ORDER BY ") + feld;
    // Only a direction goes after the field, whatever a layout file holds.
    const QString richtung = SortRichtung.trimmed().toUpper();
    if (richtung == QLatin1String("ASC") || richtung == QLatin1String("DESC")) abfrage += ' ' + richtung;
    return abfrage;
}

bool GridKopfKlick(ColumnSet& spalten, int spalte, int feldTyp, QString& SortFeld, QString& SortRichtung) {
    if (spalten.allowColSelect || !klickbar(spalten, spalte, feldTyp)) return false;
    const Column& c = spalten.columns[spalte];
    // The current sort may have been stored in any of the forms the column can yield, so all three
    // are compared.
    const bool sortiert = SortFeld == c.dataField || SortFeld == c.tableTag + '.' + c.dataField ||
                          (!c.defaultValue.isEmpty() && SortFeld == c.defaultValue);
    // Must run before SortFeld is overwritten. Clicking another column keeps the direction: under
    // "DESC" the new column also starts descending, and a second click on it gives "ASC".
    if (sortiert) SortRichtung = umgekehrt(SortRichtung);
    SortFeld = SpaltenSortFeld(c);
    SortstilSetzen(spalten, spalte, SortRichtung);
    return true;
}

bool ComboKopfKlick(ColumnSet& spalten, int spalte, int feldTyp, QString& SortFeld, QString& SortRichtung) {
    // Drop-downs are guarded by column moving instead of column selection, and they compare and
    // store the bare data field without tag or default value.
    if (spalten.allowColMove || !klickbar(spalten, spalte, feldTyp)) return false;
    const Column& c = spalten.columns[spalte];
    if (SortFeld == c.dataField) SortRichtung = umgekehrt(SortRichtung);
    SortFeld = c.dataField;
    SortstilSetzen(spalten, spalte, SortRichtung);
    return true;
}

void GridSortierungAnzeigen(ColumnSet& spalten, QString& SortFeld, QString& SortRichtung) {
    SortstileAnlegen(spalten);
    // With no sorted heading both strings keep what the caller passed in.
    if (const Column* c = Sortspalte(spalten)) {
        SortFeld = c->defaultValue.isEmpty() ? mitTag(*c) : c->defaultValue;
        SortRichtung = c->headingStyle == styles::Ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    }
}

void ComboSortierungAnzeigen(ColumnSet& spalten, QString& SortFeld, QString& SortRichtung) {
    SortstileAnlegen(spalten);
    if (const Column* c = Sortspalte(spalten)) {
        SortFeld = c->dataField;
        // Sortspalte accepts a style other than the plain heading, so whatever is not ascending is
        // read as descending.
        SortRichtung = c->headingStyle == styles::Ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    }
}

} // namespace zarfin
