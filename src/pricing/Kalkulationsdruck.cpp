/*
 * Gathers what the print of a calculation sheet needs, as a list of named, typed variables and a
 * grid over the line table. KalkulationsVariablen reads the header first, because its KundenNr
 * selects the customer, and then adds the results from the sheet's kind table. The two reads fail
 * independently of each other, and a failure is logged without stopping the print.
 * KalkulationsReportGrid describes the line table by parallel lists, which must stay in the column
 * order of Blattspalte.
 */
#include "pricing/Kalkulationsdruck.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/report/Expression.h"
#include "pricing/Blattrechnung.h"

namespace zarfin {

// The order follows Blattspalte 0 to 8. KalkulationsReportGrid hands these texts on as field
// names, line breaks included, so rewording a caption also renames the field the report sees.
const QStringList& Blattüberschriften() {
    static const QStringList namen{QStringLiteral("Kalkulations\r\nArt"), QStringLiteral("Fix"),
                                   QStringLiteral("Text"),               QStringLiteral("Menge"),
                                   QStringLiteral("VK Einzel\r\nNetto"), QStringLiteral("VK Gesamt\r\nNetto"),
                                   QStringLiteral("EK"),                 QStringLiteral("Gewinn"),
                                   QStringLiteral("Spanne")};
    return namen;
}

// The order follows Artspalte, from Kalkulationsart to Spanne.
const QStringList& Artüberschriften() {
    static const QStringList namen{QStringLiteral("Kalkulationsart"), QStringLiteral("Rechenart"),
                                   QStringLiteral("Wert"),            QStringLiteral("VK Netto"),
                                   QStringLiteral("EK"),              QStringLiteral("Gewinn"),
                                   QStringLiteral("Spanne")};
    return namen;
}

void SatzVariablenAnfügen(AusgabeVariablen& variablen, const QString& präfix, const jet::Recordset& satz) {
    namespace t = report::typ;
    // Without a current row the loop still runs over the fields, so the names exist with empty
    // values and only the values are not read.
    const bool leer = satz.Eof() || satz.Bof();
    for (const jet::Field& feld : satz.Fields()) {
        const QString name = präfix + "." + feld.Name();
        const QVariant wert = leer ? QVariant() : satz.value(feld.Name());
        switch (feld.Type()) {
        case jet::dbText:
        case jet::dbMemo: variablen.push_back({name, wert.isNull() ? QString() : wert.toString(), t::Text}); break;
        case jet::dbInteger:
        case jet::dbLong:
        case jet::dbSingle:
        case jet::dbDouble:
        case jet::dbCurrency:
            // Null goes out as an empty text though the type stays Zahl, so an empty field can be
            // told from a real 0.
            variablen.push_back({name, wert.isNull() ? QVariant(QString()) : QVariant(wert.toDouble()), t::Zahl});
            break;
        case jet::dbDate:
            // A Null date passes 1e100 in place of a day number, and the type stays Datum.
            variablen.push_back({name, FesteForm(wert.isNull() ? 1e100 : Tageszahl(wert.toDateTime())), t::Datum});
            break;
        case jet::dbBoolean:
            // Null converts to false and so prints as "F".
            variablen.push_back({name, wert.toBool() ? QStringLiteral("T") : QStringLiteral("F"), t::JaNein});
            break;
        case jet::dbLongBinary:
            variablen.push_back({name, qlonglong(BildHandle(wert)), t::Bitmap});
            break;
        // Fields of other types get no variable.
        default: break;
        }
    }
}

void ErgebnisVariablenAnfügen(AusgabeVariablen& variablen, const Blattrechnung& blatt) {
    namespace A = Artspalte;
    namespace t = report::typ;
    auto zahl = [&](int art, int spalte) { return blatt.Arten.Value(art, spalte).isNull() ? 0.0 : blatt.Arten.Value(art, spalte).toDouble(); };
    for (int art = 0; art < 4; ++art) {
        const QString n = QString::number(art + 1);
        // The rule numbers run from 1 to 6 and the names from index 0. An empty cell reads as 0,
        // is raised to 1 and takes name 0; the bounds also keep the index inside the list.
        const int regel = qBound(1, int(zahl(art, A::Rechenart)), 6);
        variablen.push_back({"Ergebnis.Kalkulationsart" + n, blatt.Arten.Value(art, A::Kalkulationsart).toString(), t::Text});
        variablen.push_back({"Ergebnis.Rechenart" + n, Rechenartnamen()[regel - 1], t::Text});
        variablen.push_back({"Ergebnis.Wert" + n, zahl(art, A::Wert), t::Zahl});
        variablen.push_back({"Ergebnis.VKNetto" + n, zahl(art, A::VKNetto), t::Zahl});
        variablen.push_back({"Ergebnis.EK" + n, zahl(art, A::EK), t::Zahl});
        variablen.push_back({"Ergebnis.Gewinn" + n, zahl(art, A::Gewinn), t::Zahl});
        // The sheet holds the margin as a fraction, so 0.25 is handed over as 25.
        variablen.push_back({"Ergebnis.Spanne" + n, zahl(art, A::Spanne) * 100, t::Zahl});
    }
}

AusgabeVariablen KalkulationsVariablen(qint32 vorgangNr, const Blattrechnung& blatt) {
    // One default entry takes position 0, so the real variables start at position 1.
    AusgabeVariablen variablen{AusgabeVariable{}};
    // A header or customer that cannot be read leaves its variables out; the results still print.
    QString kundenNr;
    try {
        jet::Recordset kopf = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(vorgangNr), jet::dbOpenDynaset, jet::dbReadOnly);
        SatzVariablenAnfügen(variablen, QStringLiteral("Vorgang"), kopf);
        // If the header is not found or its reading fails, kundenNr stays empty and the customer
        // query below still runs with it.
        if (!kopf.Eof()) kundenNr = kopf.value(QStringLiteral("KundenNr")).toString();
        kopf.Close();
    } catch (const std::exception& fehler) {
        // Variables appended before the failure stay in the list.
        jet::logError(QStringLiteral("Kalkulation drucken: Vorgang"), fehler);
    }
    try {
        jet::Recordset kunde = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Kunden Where OPKontoNr = " + jet::sql::quoted(kundenNr), jet::dbOpenDynaset, jet::dbReadOnly);
        SatzVariablenAnfügen(variablen, QStringLiteral("Kunden"), kunde);
        kunde.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Kalkulation drucken: Kunde"), fehler);
    }
    ErgebnisVariablenAnfügen(variablen, blatt);
    return variablen;
}

ReportGrid KalkulationsReportGrid(const Blattrechnung& blatt, const std::array<QString, 7>& formate) {
    ReportGrid grid;
    // The grid only points to the sheet's table, so blatt must outlive the returned grid.
    grid.Daten = &blatt.Zeilen;
    grid.Namen = Blattüberschriften();
    // Only columns with a caption get a type; the old prices and helper columns behind Spanne stay
    // out of the description.
    for (int c = 0; c < grid.Namen.size(); ++c) grid.Typen << GridSpaltentyp(blatt.Zeilen.ColumnType(c));
    // One entry per caption: the first three have no format, then the one for Menge, the one for
    // the unit price, three times the amount format and the margin format.
    grid.Zahlenformate = {QString(), QString(), QString(), formate[3], formate[2],
                          formate[0], formate[0], formate[0], Spannenformat};
    return grid;
}

} // namespace zarfin
