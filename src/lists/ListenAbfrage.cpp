/*
 * Assembles the WHERE condition and the ORDER BY of a list window from its state and the panel's
 * choices, and keeps the extended sort order in step with its stored setting. ListeAbfrageBauen
 * starts from the fixed condition on each build and adds search, filter, choices and ranges, so it
 * can be called repeatedly on the same state. The order members, by contrast, live on in the state
 * from one build to the next. The stored sort has to be read first, because only builds before
 * activation take it over.
 */
#include "lists/ListenAbfrage.h"

#include "core/Bereichsbedingung.h"
#include "core/Einstellungen.h"
#include "core/Preise.h"
#include "lists/Auswahlbedingungen.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

// The parentheses keep an OR inside a part from reaching its neighbours: "A = 1" followed by "B =
// 2 OR C = 3" gives "(A = 1) AND (B = 2 OR C = 3)". An empty part leaves the condition as it was.
void anfügen(QString& bedingung, const QString& teil) {
    if (teil.isEmpty()) return;
    bedingung += (bedingung.isEmpty() ? "(" : " AND (") + teil + ")";
}

QString datumsTeil(const QString& feld, int i, const QDate& datum) {
    return feld + (i == 0 ? " >= " : " <= ") + jet::sql::dateLiteral(datum);
}

// Sub-list 10 of the article special lists takes a supplier number in the range input.
bool lieferantImBereich(const StammTabellenZustand& z, const ListenAuswahl& p) {
    return z.Listenart == 300 && p.Combo1[0].index == 10;
}

} // namespace

QString ErweiterteSortierungSchlüssel(const QString& titel) { return "ErweiterteSortierung" + titel; }

void ListeAbfrageBauen(StammTabellenZustand& z, const ListenAuswahl& p, const QDate& heute,
                       const QString& gespeicherteSortierung) {
    const int art = z.Listenart;
    if (art == 3) {
        // Only index 3, "Mit WV-Datum", moves the range to the other date. Field and labels are
        // set on every build, so choosing another entry brings the transaction date back.
        const bool wv = p.Combo1[1].index == 3;
        z.DatumVonBisFeld = wv ? "Vorgang.WVDatum" : "Vorgang.Vorgangsdatum";
        z.DatumBeschriftung = wv ? std::array<QString, 2>{"\\2Von-WVDatum", "\\2Bis-WVDatum"}
                                 : std::array<QString, 2>{"\\2Von-Datum", "\\2Bis-Datum"};
    }
    if (art == 6 && p.ProvisionMitAufträgen)
        if (const QString fest = ProvisionsFestBedingung(p.Combo1[0].index); !fest.isEmpty()) z.FestBedingung = fest;
    // The fixed condition and the filter below go in without added parentheses; one with an OR at
    // its top level must bring its own.
    z.AuswahlBedingung = z.FestBedingung;

    if (!z.Aktiviert) {
        if (art == 601) {
            z.ZusatzSortierung = z.FestSortierung;
            z.ZusatzSortierungAktiv = true;
        } else if (!gespeicherteSortierung.isEmpty()) {
            // Takes apart what ErweiterteSortierungWert builds: "1Suchname ASC" means switched on
            // with the order "Suchname ASC". An empty setting leaves both members unchanged.
            z.ZusatzSortierungAktiv = gespeicherteSortierung.startsWith('1');
            z.ZusatzSortierung = gespeicherteSortierung.mid(1);
        }
    }

    anfügen(z.AuswahlBedingung, z.LetzteSuche.suchsql);
    if (!z.FilterBedingung.isEmpty())
        z.AuswahlBedingung += (z.AuswahlBedingung.isEmpty() ? "" : " AND ") + z.FilterBedingung;
    anfügen(z.AuswahlBedingung, p.Suchvorlage);

    // Without clearing, the field of an earlier hit-list choice would survive into this build.
    z.HitlistenFeld.clear();
    const bool sonderliste = art == 300 || art == 400 || art == 700;
    for (int i = 0; i < 3 && !sonderliste; ++i) {
        const ListenAuswahl::Liste& liste = p.Combo1[std::size_t(i)];
        // Index 0 is "Alle" and restricts nothing. Hidden lists are ignored only after activation,
        // so a preselected entry already counts in the first build.
        if ((z.Aktiviert && !liste.sichtbar) || liste.index < 1) continue;
        const Auswahlbedingung b = AuswahlbedingungFür(art, i, liste.index, liste.text, heute, p.ProvisionMitAufträgen);
        // If more than one list names a field, the last one wins.
        if (!b.hitlistenFeld.isEmpty()) z.HitlistenFeld = b.hitlistenFeld;
        anfügen(z.AuswahlBedingung, b.bedingung);
    }

    if (!lieferantImBereich(z, p)) anfügen(z.AuswahlBedingung, BereichsBedingung(z.NrVonBisFeld, p.NrVonBis));
    for (int i = 0; i < 2; ++i)
        if (const std::optional<QDate>& d = p.VonBisDatum[std::size_t(i)]; d && !z.DatumVonBisFeld.isEmpty())
            anfügen(z.AuswahlBedingung, datumsTeil(z.DatumVonBisFeld, i, *d));

    if (z.Aktiviert) {
        if (!z.HitlistenFeld.isEmpty() && z.HitlistenFeld.compare(z.AltesSortFeld, Qt::CaseInsensitive) != 0)
            z.SortFeld = z.HitlistenFeld;
        // From activation on, the commission list falls back to its fixed order on every build,
        // whatever was stored.
        if (art == 6) {
            z.ZusatzSortierung = z.FestSortierung;
            z.ZusatzSortierungAktiv = true;
        }
    }
    if (art == 400) z.SortFeld = "Artikel.Nummer";

    // Keeps only customers whose Rest sums to more than 0 in the main currency within the chosen
    // dates. Entries of 100 and -30 give 70 and stay; 100 and -120 give -20, and both disappear.
    // The leading " AND " relies on the condition not being empty, which the fixed condition of
    // kind 601 ensures.
    if (art == 601) {
        QString innen;
        for (int i = 0; i < 2; ++i)
            if (const std::optional<QDate>& d = p.VonBisDatum[std::size_t(i)]; d && !z.DatumVonBisFeld.isEmpty())
                innen += (innen.isEmpty() ? "" : " AND ") + datumsTeil(z.DatumVonBisFeld, i, *d);
        z.AuswahlBedingung += " AND Rechnungsbuch.KundenNr IN(Select KundenNr From Rechnungsbuch " +
                              (innen.isEmpty() ? QString() : "WHERE " + innen) +
                              " Group By KundenNr Having " + SummeInHauptwährungSQL("Rechnungsbuch", "Rest") + " > 0)";
    }

    z.ListenSQL = z.GrundSQL;
    if (!z.AuswahlBedingung.isEmpty()) z.ListenSQL += " WHERE " + z.AuswahlBedingung;
    z.ListenSQL += " ORDER BY ";
    // The extended order replaces field and direction together; switched on but empty, it falls
    // back to them. Kind 201 starts with "IdentNr DESC".
    z.ListenSQL += z.ZusatzSortierungAktiv && !z.ZusatzSortierung.isEmpty() ? z.ZusatzSortierung
                                                                             : z.SortFeld + " " + z.SortRichtung;
}

QString ErweiterteSortierungNachLauf(StammTabellenZustand& z) {
    if (z.ZusatzSortierung.isEmpty()) z.ZusatzSortierungAktiv = false;
    return "Erweiterte Sortierung: " + QString(z.ZusatzSortierungAktiv ? "Ein" : "Aus") + "\r\n" +
           (z.ZusatzSortierung.isEmpty() ? QStringLiteral("<nicht festgelegt>") : z.ZusatzSortierung);
}

QString ErweiterteSortierungWert(const StammTabellenZustand& z) {
    return (z.ZusatzSortierungAktiv ? "1" : "0") + z.ZusatzSortierung;
}

QString ErweiterteSortierungLesen(StammTabellenZustand& z) {
    z.SortierungSchlüssel = ErweiterteSortierungSchlüssel(z.ListenTitel);
    z.SortierungWert = EinstellungLesen(z.SortierungSchlüssel, QString(), true);
    return z.SortierungWert;
}

bool ErweiterteSortierungSpeichern(StammTabellenZustand& z) {
    // The title is part of the key. If it has changed since the last read, the comparison below
    // needs the value stored under the new title.
    if (z.SortierungSchlüssel != ErweiterteSortierungSchlüssel(z.ListenTitel)) ErweiterteSortierungLesen(z);
    const QString wert = ErweiterteSortierungWert(z);
    // With nothing stored, an unused extended sort still gives "0", which differs from "" and is
    // written once.
    if (wert == z.SortierungWert) return false;
    // A failed write leaves SortierungWert alone, so the next call sees the difference again and
    // retries.
    if (!EinstellungSchreiben(z.SortierungSchlüssel, wert, true)) return false;
    z.SortierungWert = wert;
    return true;
}

} // namespace zarfin
