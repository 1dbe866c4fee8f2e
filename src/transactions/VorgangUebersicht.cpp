/*
 * Builds the overview's SELECT from the filter state the window holds. ÜbersichtBedingung gathers
 * the parts, asking VorgangsartBedingung and StatusBedingung for those chosen by index;
 * ÜbersichtSQL hangs the result on the base query and lets SortierteAbfrage add the sort. The
 * functions keep no state, and the day comes in as a parameter.
 */
#include "transactions/VorgangUebersicht.h"

#include "core/Suchkriterien.h"
#include "ui/GridSortierung.h"

namespace zarfin {

// The LEFT JOIN keeps transactions without a matching customer. A Null or zero rate or unit counts
// as 1, so the division can't fail: 200 net at rate 90 per 100 units gives 200 * 90 / 100 = 180.
const QString ÜbersichtBasisSQL = QStringLiteral(
    "SELECT Vorgang.*, Kunden.Suchname, CCUR( IIF(isnull(GesamtNetto) or GesamtNetto = 0, 0, GesamtNetto) * "
    "IIF(isnull(Währungkurs) or Währungkurs = 0, 1, Währungkurs) / IIF(isnull(Währungseinheit) or "
    "Währungseinheit = 0, 1, Währungseinheit)) as HWGesamtNetto FROM Vorgang LEFT JOIN Kunden ON "
    "Kunden.OPKontonr = Vorgang.KundenNr");

const QString ÜbersichtSortVorgabe = QStringLiteral("IdentNr");

QStringList StatusFilterEinträge() {
    return {"Alle",
            "Aktive Vorgänge",
            "Nicht aktive Vorgänge",
            "Verbuchte Vorgänge",
            "Nicht verbuchte Vorgänge",
            "Mit WV-Datum",
            "WV-Datum Heute",
            "WV-Datum aktueller Monat",
            "Vorgangsdatum Heute",
            "Vorgangsdatum ab Gestern",
            "Vorgangsdatum aktueller Monat",
            "Erledigte Aufträge (AB -> RG)",
            "Nicht Erledigte Aufträge (AB -> RG)",
            "Erledigte Rechnungen (AB -> RG)"};
}

QString VorgangsartDesFilters(int index) {
    return index >= 1 && index <= kVorgangsarten.size() ? QString(kVorgangsarten.at(index - 1)) : QString();
}

QString VorgangsartBedingung(int index) {
    if (const QString art = VorgangsartDesFilters(index); !art.isEmpty()) return "Vorgang.Vorgangsart = " + jet::sql::quoted(art);
    // The entry after the six letters, index 7, takes invoices and credit notes together.
    if (index == kVorgangsarten.size() + 1) return "Vorgang.Vorgangsart IN ('R', 'G')";
    return {};
}

// The index is the position in StatusFilterEinträge, so an entry inserted there shifts the cases
// here.
QString StatusBedingung(int index, const QDate& heute) {
    switch (index) {
    case 1: return "Vorgang.Aktiv = TRUE";
    case 2: return "Vorgang.Aktiv = FALSE";
    case 3: return "Vorgang.Verbucht = TRUE";
    case 4: return "Vorgang.Verbucht = FALSE";
    // Day of Null is Null, which isn't above 0, so rows without a date drop out.
    case 5: return "Day( Vorgang.WVDatum ) > 0";
    case 6: return "Vorgang.WVDatum = " + SqlDatum(heute);
    case 7: return "Month( Vorgang.WVDatum ) = Month( Date() ) AND Year( Vorgang.WVDatum ) = Year( Date() )";
    case 8: return "Vorgang.Vorgangsdatum >= " + SqlDatum(heute);
    case 9: return "Vorgang.Vorgangsdatum >= " + SqlDatum(heute.addDays(-1));
    case 10:
        return "Month( Vorgang.VorgangsDatum ) = Month( Date() ) AND Year( Vorgang.VorgangsDatum ) = Year( Date() )";
    case 11: return "Vorgang.Vorgangsart = 'A' AND Vorgang.ABUmwandelnInRG = True";
    case 12: return "Vorgang.Vorgangsart = 'A' AND Vorgang.ABUmwandelnInRG = False";
    case 13: return "Vorgang.Vorgangsart = 'R' AND Vorgang.ABUmwandelnInRG = True";
    default: return {};
    }
}

QString ÜbersichtBedingung(const ÜbersichtZustand& zustand, const QDate& heute) {
    QString bedingung;
    auto anfügen = [&bedingung](const QString& teil) {
        if (teil.isEmpty()) return;
        bedingung = bedingung.isEmpty() ? teil : bedingung + " AND " + teil;
    };
    // A part holding OR must be bracketed, since AND binds tighter: "a OR b" joined bare with "c"
    // would read as a OR (b AND c).
    auto geklammert = [](const QString& teil) { return teil.isEmpty() ? teil : "(" + teil + ")"; };
    anfügen(geklammert(zustand.suchsql));
    anfügen(zustand.filterText);
    anfügen(geklammert(zustand.suchvorlage));
    anfügen(zustand.volltext);
    if (zustand.ereignisseAktiv) {
        anfügen(geklammert(VorgangsartBedingung(zustand.vorgangsart)));
        anfügen(geklammert(StatusBedingung(zustand.status, heute)));
    }
    return bedingung;
}

QString ÜbersichtSQL(const ÜbersichtZustand& zustand, const QDate& heute) {
    const QString bedingung = ÜbersichtBedingung(zustand, heute);
    QString sql = ÜbersichtBasisSQL;
    if (!bedingung.isEmpty()) sql += " WHERE " + bedingung;
    return SortierteAbfrage(sql, zustand.spalten, zustand.sortFeld, zustand.sortRichtung);
}

// Uses no part of the filter state, so a faulty typed condition can't reach it.
QString ÜbersichtFallbackSQL() { return ÜbersichtBasisSQL + " ORDER BY " + ÜbersichtSortVorgabe + " ASC"; }

} // namespace zarfin
