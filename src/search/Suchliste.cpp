/*
 * Builds the SQL text behind the selection list and finds a chosen record again on another
 * recordset. A kind number gives the table and first sort column; the caller's condition and the
 * search term become one fixed condition, which SuchlisteAbfrage joins with the filter and the
 * saved query into the full statement. SchlüsselKriterium writes the criterion that SatzFinden
 * hands to FindFirst. The functions keep no state between calls.
 */
#include "search/Suchliste.h"

#include "core/Suchkriterien.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "ui/GridSortierung.h"

#include <exception>

namespace zarfin {

SuchlisteTabelle SuchlisteTabelleZuArt(std::int16_t stammArt) {
    switch (stammArt) {
    case 1: return {QStringLiteral("Artikel"), QStringLiteral("Nummer")};
    case 2: return {QStringLiteral("Kunden"), QStringLiteral("OPKontoNr")};
    case 3:
    case 6: return {QStringLiteral("Vorgang"), QStringLiteral("Nummer")};
    case 4: return {QStringLiteral("Textbausteine"), QStringLiteral("Nummer")};
    case 5:
    case 201: return {QStringLiteral("Rechnungsbuch"), QStringLiteral("LfdNr")};
    default: return {};
    }
}

QString SuchlisteFesteBedingung(const QString& aufrufSuchVorgabe, const QString& f3SuchText, const jet::Recordset& satz) {
    QString bedingung;
    if (!aufrufSuchVorgabe.isEmpty()) bedingung = u'(' + aufrufSuchVorgabe + u')';
    if (f3SuchText.isEmpty()) return bedingung;
    QStringList felder;
    try {
        for (const jet::Field& feld : satz.Fields()) {
            if (feld.SourceField().isEmpty() || (feld.Type() != jet::dbText && feld.Type() != jet::dbMemo)) continue;
            felder << SqlNameKlammern(feld.Name());
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchlisteFesteBedingung"), fehler);
    }
    if (felder.isEmpty()) return bedingung;
    // Jet's & treats Null as empty text, so one empty column does not turn the whole comparison
    // into Null. The term can also match across the join of two neighbouring columns.
    const QString klausel = u'(' + felder.join(QStringLiteral(" & ")) + QStringLiteral(") LIKE ") +
                            jet::sql::quoted(u'*' + jet::sql::likeLiteral(f3SuchText) + u'*');
    return bedingung + (bedingung.isEmpty() ? QStringLiteral(" (") : QStringLiteral(" AND (")) + klausel + u')';
}

QString SuchlisteAbfrage(const QString& sqlText, const QString& festeBedingung, const QString& filterBedingung,
                         const QString& gespeicherteAbfrage, const QString& sortFeld, const QString& sortRichtung,
                         const grid::ColumnSet& spalten) {
    QString bedingung;
    // The first part opens with WHERE and later ones go on with AND, so sqlText must come without
    // a WHERE of its own when a part is given.
    const auto anfügen = [&bedingung](const QString& teil) {
        bedingung += (bedingung.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + teil;
    };
    if (!festeBedingung.isEmpty()) anfügen(festeBedingung);
    if (!filterBedingung.isEmpty()) anfügen(filterBedingung);
    // AND binds tighter than OR: without the brackets an OR in the saved query would let in
    // records that the other conditions exclude.
    if (!gespeicherteAbfrage.isEmpty()) anfügen(u'(' + gespeicherteAbfrage + u')');
    return SortierteAbfrage(sqlText + bedingung, spalten, sortFeld, sortRichtung);
}

QString SuchlisteLayoutName(const QString& titel) { return (titel + QStringLiteral("F5Suchliste")).left(30); }

QString SchlüsselKriterium(const QString& feld, const QVariant& wert, bool textSpalte) {
    const QString text = wert.toString();
    bool zahl = false;
    text.toDouble(&zahl);
    return SqlNameKlammern(feld) + QStringLiteral(" = ") + (textSpalte || !zahl ? jet::sql::quoted(text) : text);
}

std::optional<QByteArray> SatzFinden(jet::Recordset& satz, const QString& feld, const QVariant& wert) {
    try {
        // An empty recordset stands on Bof and Eof at once and has nothing to search.
        if (satz.Bof() && satz.Eof()) return std::nullopt;
        const int typ = satz.Fields()[feld].Type();
        satz.FindFirst(SchlüsselKriterium(feld, wert, typ == jet::dbText || typ == jet::dbMemo));
        if (satz.NoMatch()) return std::nullopt;
        return satz.Bookmark();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SatzFinden"), fehler);
        return std::nullopt;
    }
}

} // namespace zarfin
