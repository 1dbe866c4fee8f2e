/*
 * Turns the layout text of a line into an editable five-column table and back, and loads or stores
 * that text in the Formulartexte row with LfdNr 1. The stored text passes through
 * AusgabespaltenLesen, which fills and sorts the table, and AusgabespaltenText makes the text that
 * ZeilenaufbauSchreiben saves. Sorting and the row check read numbers through the same regional
 * conversion. The functions that use the database catch exceptions and log them, so callers see an
 * empty result or a failed Ergebnis.
 */
#include "correspondence/Ausgabespalten.h"

#include "core/TextHilfen.h"
#include "correspondence/Einzelzeilen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zarfin {
namespace {

constexpr int kSpalten = 5;
const QString kFormulartexteAbfrage = QStringLiteral("SELECT * FROM Formulartexte WHERE LfdNr = 1");

// Follows the default QLocale: under a German one "12,5" gives 12.5. Empty or unreadable text
// gives no value, which callers can tell apart from a real 0.
std::optional<double> regionaleZahl(const QString& text) {
    bool ok = false;
    const double wert = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(wert) : std::nullopt;
}

// Halves round away from zero, so 2.5 sorts as 3. Unreadable text becomes 0 and goes ahead of the
// positive positions.
qint64 ganzeZahl(const QVariant& wert) { return std::llround(regionaleZahl(wert.toString()).value_or(0)); }

QVariantList tabellenzeile(const grid::DatenArray& tabelle, qint64 zeile) {
    QVariantList werte;
    for (int s = 0; s < kSpalten; ++s) werte << tabelle.Value(zeile, s);
    return werte;
}

} // namespace

void AusgabespaltenLesen(const QString& Layout, grid::DatenArray& Tabelle) {
    // The upper row bound -1 lies below the lower bound 0, so the table starts without rows and
    // the first insert below lands on row 0.
    Tabelle = grid::DatenArray(0, -1, 0, kSpalten - 1);
    for (int s = 0; s < kSpalten; ++s) Tabelle.setColumnType(s, grid::DatenArray::Text);
    for (const QString& stück : TextZerlegen(Layout, QStringLiteral("}"))) {
        const QStringList teile = TextZerlegen(stück, QStringLiteral("|"));
        const QString feld = OhneRandLeerzeichen(teile.value(0).mid(1));
        if (feld.isEmpty()) continue;
        const qint64 zeile = Tabelle.UpperBound(1) + 1;
        Tabelle.InsertRows(zeile);
        Tabelle.setValue(zeile, SpalteAusgabefeld, feld);
        // value(s) gives an empty string for a part that is not there, so a short item such as
        // "{Menge|10}" still fills its row, with Länge, Ausrichtung and Format empty.
        for (int s = SpaltePosition; s < kSpalten; ++s) Tabelle.setValue(zeile, s, teile.value(s));
    }
    AusgabespaltenSortieren(Tabelle);
}

void AusgabespaltenSortieren(grid::DatenArray& Tabelle) {
    // The rows are copied out, sorted and written back over the same row numbers, so no row is
    // added or removed. Comparing numbers instead of text puts "9" before "10".
    QList<QVariantList> zeilen;
    for (qint64 z = Tabelle.LowerBound(1); z <= Tabelle.UpperBound(1); ++z) zeilen << tabellenzeile(Tabelle, z);
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const QVariantList& a, const QVariantList& b) {
        return ganzeZahl(a[SpaltePosition]) < ganzeZahl(b[SpaltePosition]);
    });
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        for (int s = 0; s < kSpalten; ++s) Tabelle.setValue(Tabelle.LowerBound(1) + i, s, zeilen[i][s]);
}

// Empty cells keep their separators, so each value stays in its column when read again: Menge, 10
// and three empty cells give "{Menge|10|||}". A table without rows gives an empty string.
QString AusgabespaltenText(const grid::DatenArray& Tabelle) {
    QStringList posten;
    for (qint64 z = Tabelle.LowerBound(1); z <= Tabelle.UpperBound(1); ++z) {
        QStringList teile;
        for (const QVariant& wert : tabellenzeile(Tabelle, z)) teile << wert.toString();
        posten << "{" + teile.join(u'|') + "}";
    }
    return posten.join(u' ');
}

// The checks run in column order and stop at the first failure, so the user gets one message at a
// time. A fraction passes, since only readability as a number is tested.
std::optional<AusgabespaltenFehler> AusgabespalteFehler(const QString& Ausgabefeld, const QString& Position,
                                                        const QString& Länge) {
    if (Ausgabefeld.isEmpty() || Ausgabefeld == kBitteAuswählen)
        return AusgabespaltenFehler{QStringLiteral("Bitte wählen Sie ein Ausgabefeld aus."), SpalteAusgabefeld};
    if (!regionaleZahl(Position))
        return AusgabespaltenFehler{QStringLiteral("Bitte geben Sie einen numerischen Werte für die Position an."),
                                    SpaltePosition};
    if (!regionaleZahl(Länge))
        return AusgabespaltenFehler{QStringLiteral("Bitte geben Sie einen numerischen Werte für die Länge an."),
                                    SpalteLänge};
    return std::nullopt;
}

// A failure partway through keeps the fields appended so far; the exception does not reach the
// caller.
QList<Zeilenfeld> VorgangszeilenFelder() {
    QList<Zeilenfeld> felder;
    try {
        for (const jet::Field& f : HauptDatenbank.TableDefs()["Vorgangszeilen"].Fields()) felder << Zeilenfeld{f.Name(), f.Type()};
    } catch (const std::exception& fehler) {
        // Without the table the list offers no fields.
        jet::logIgnored(QStringLiteral("VorgangszeilenFelder"), fehler);
    }
    return felder;
}

// The first entry must stay the same constant that AusgabespalteFehler rejects, or the placeholder
// could be stored as a field.
QStringList AusgabefeldAuswahl(const QList<Zeilenfeld>& Felder) {
    QStringList auswahl{kBitteAuswählen};
    for (const Zeilenfeld& f : Felder) auswahl << f.Name;
    return auswahl << kFixtext;
}

QStringList FormatVorschläge(int Typ) {
    switch (Typ) {
    case jet::dbCurrency:
    case jet::dbSingle: return {QStringLiteral("###,###,##0.00"), QStringLiteral("###,##0.00")};
    case jet::dbInteger: return {QStringLiteral("###,###,##0"), QStringLiteral("###,##0")};
    case jet::dbBoolean: return {QStringLiteral("Yes/No"), QStringLiteral("On/Off"), QStringLiteral("True/False")};
    // Types without a case above, text among them, get no suggestions.
    default: return {};
    }
}

QString ZeilenaufbauLesen() {
    try {
        jet::Recordset r = HauptDatenbank.OpenRecordset(kFormulartexteAbfrage, jet::dbOpenSnapshot, jet::dbReadOnly);
        // Eof is tested first because without a row there is no current record to read from.
        const QString layout = r.Eof() ? QString() : r.value("ZeilenaufbauEinzelzeile").toString();
        r.Close();
        return layout;
    } catch (const std::exception& fehler) {
        // To the caller a failed read looks the same as an empty layout; only the log tells them
        // apart.
        jet::logIgnored(QStringLiteral("ZeilenaufbauLesen"), fehler);
        return {};
    }
}

Ergebnis ZeilenaufbauSchreiben(const QString& Layout) {
    // Declared outside the try so that the handler can still reach the recordset and cancel its
    // pending edit.
    jet::Recordset r;
    try {
        r = HauptDatenbank.OpenRecordset(kFormulartexteAbfrage, jet::dbOpenDynaset);
        // A missing row counts as done, not as a failure.
        if (r.Eof()) return Ergebnis::erledigt();
        r.Edit();
        r.setValue("ZeilenaufbauEinzelzeile", Layout);
        r.Update();
        r.Close();
        return Ergebnis::erledigt();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ZeilenaufbauSchreiben"), fehler);
        try {
            // The failure may have come before the recordset was open or before Edit, when there
            // is nothing to cancel. The inner try keeps an error in CancelUpdate from replacing
            // the first one, which is what the user is told about.
            if (r.isOpen() && r.EditMode() != jet::dbEditNone) r.CancelUpdate();
        } catch (const std::exception& rücknahme) {
            // Nothing more to undo.
            jet::logIgnored(QStringLiteral("ZeilenaufbauSchreiben"), rücknahme);
        }
        return Ergebnis::fehlgeschlagen(
            jet::errorMessage(QStringLiteral("Fehler beim Speichern des Zeilenaufbaus!"), fehler));
    }
}

} // namespace zarfin
