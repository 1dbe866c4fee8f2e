/*
 * Builds the Jet SQL and the table title of the sales statistics as text; nothing is run here.
 * UmsatzSQL picks a builder by display form: Zeilenkreuztabelle for the two grouped forms,
 * Jahreskreuztabelle for years by month, Rangliste for the ranking. Each builder chooses columns
 * and joins by data basis and sets datum to the table whose date counts, which Bedingung then uses
 * for the WHERE clause. The parts must be appended in SQL order: FROM, WHERE, GROUP BY, then PIVOT
 * or ORDER BY.
 */
#include "statistics/UmsatzAbfrage.h"

#include "core/Preise.h"
#include "platform/jet/sql/Quoting.h"

#include <QStringList>

namespace zarfin {

namespace {

// In Jet, + with a Null operand gives Null, so without the IIF a customer with no Suchname would
// lose the number as well.
const QString kKundeSpalte = QStringLiteral("(Trim(OPKontoNr) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Kunde");
const QString kArtikelSpalte =
    QStringLiteral("(Trim(Artikel.Nummer) + ' ' + IIF(ISNULL(Suchname), '', Suchname)) AS Artikel");
// Artikel stands here without a join condition; Bedingung adds ArtikelNr = Artikel.Nummer. Without
// that, every line would be paired with every article.
const QString kArtikelVerbund =
    QStringLiteral("FROM Artikel, Vorgang INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr");
// Continues a "Month(" plus table name written by the caller. The IN list fixes twelve columns in
// calendar order, even for months without sales.
const QString kMonatsPivot = QStringLiteral(".Vorgangsdatum) IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)");

// Format patterns of the grouped form's columns, by period; the backslashes keep
// "/" and ":" from becoming the locale's separators.
const QStringList kPeriodenMuster = {
    QStringLiteral("'yyyy'"), QStringLiteral("'yyyy\\/\\Q\\u\\a\\r\\t\\a\\l\\:q'"), QStringLiteral("'yyyy\\/mm\\-mmm'"),
    QStringLiteral("'yyyy\\/K\\W\\:ww'"), QStringLiteral("'yyyy\\/\\M\\o\\n\\-\\T\\a\\g\\:mm\\-dd'")};

QString zahl(int wert) { return QString::number(wert); }

// The sum over lines: pieces, or their net amounts in the main currency.
QString Zeilensumme(const UmsatzAuswahl& a) {
    return a.ArtikelalsMenge ? QStringLiteral("SUM(Vorgangszeilen.Liefermenge)")
                             : SummeInHauptwährungSQL(QStringLiteral("Vorgang"), QStringLiteral("Vorgangszeilen.GesamtPreisNetto"));
}

void verbinden(QString& bedingung, const QString& teil) {
    if (!bedingung.isEmpty()) bedingung += " AND ";
    bedingung += teil;
}

bool zeilenform(Anzeigeform form) { return form == Anzeigeform::Gruppierung || form == Anzeigeform::Monatsgruppierung; }

// Returns the whole WHERE clause with a leading blank, or an empty text when nothing restricts.
// datum is a table name, not a date. On the Rechnungsbuch basis b starts empty, so parts that may
// come first go through verbinden; a bare " AND " is appended only where b already holds
// something.
QString Bedingung(const UmsatzAuswahl& a, const QString& datum) {
    QString b;
    if (a.basis != Datenbasis::KundenRechnung) {
        b = "(Vorgang.Vorgangsart = 'R' OR Vorgang.Vorgangsart = 'G')";
        if (a.basis == Datenbasis::Artikel) {
            b += " AND Vorgangszeilen.Zeilenart = 'A' AND Vorgangszeilen.ArtikelNr = Artikel.Nummer";
            if (a.ArtikelalsWarengruppe) b += " AND Artikel.Warengruppe > ''";
        }
    }
    const QString jahr = "Year(" + datum + ".Vorgangsdatum)";
    // The month form looks only at its own year. With none set, the same months of all years are
    // added up in one column.
    if (a.form == Anzeigeform::Monatsgruppierung) {
        if (a.JahrMonatsgruppierung) verbinden(b, jahr + " =" + zahl(*a.JahrMonatsgruppierung));
    } else if (!a.Vorjahresvergleich) {
        // Either end may be missing, which leaves the range open on that side.
        if (a.JahrBis) verbinden(b, "(" + jahr + " <=" + zahl(*a.JahrBis) + ")");
        if (a.JahrVon) verbinden(b, "(" + jahr + " >=" + zahl(*a.JahrVon) + ")");
    } else if (a.Vorjahr) {
        // Takes the chosen year and the one before: 2024 selects 2024 and 2023.
        verbinden(b, "(" + jahr + " =" + zahl(*a.Vorjahr) + " OR " + jahr + " =" + zahl(*a.Vorjahr - 1) + ")");
        // Only the grouped form narrows the months; the other forms compare whole years.
        if (a.form == Anzeigeform::Gruppierung) {
            const QString monat = "Month(" + datum + ".Vorgangsdatum)";
            const int k = a.Zeitraum;
            auto spanne = [&](int von, int bis) {
                b += " AND (" + monat + " >=" + zahl(von) + " AND " + monat + " <=" + zahl(bis) + ")";
            };
            // Code 14 is the second quarter: 3 * 1 + 1 = 4 to 3 * 1 + 3 = 6. Code 18 gives months
            // 7 to 12. Code 0 adds nothing and leaves the whole year.
            if (k >= 1 && k <= 12) b += " AND (" + monat + " =" + zahl(k) + ")";
            else if (k >= 13 && k <= 16) spanne(3 * (k - 13) + 1, 3 * (k - 13) + 3);
            else if (k == 17 || k == 18) spanne(6 * (k - 17) + 1, 6 * (k - 17) + 6);
        }
    } else {
        // No date has the year 0, so a comparison without a chosen year gives an empty result
        // rather than all years.
        verbinden(b, "(" + jahr + " =0)");
    }
    if (!a.NrVonBis.isEmpty()) {
        if (a.basis == Datenbasis::Artikel) b += " AND Vorgangszeilen.ArtikelNr";
        else verbinden(b, datum + ".KundenNr");
        b += UmsatzBereich(a.NrVonBis);
    }
    // The second range filters by the opposite side: articles for customers, customers for
    // articles. It is limited to the row forms because the customer statements of the other forms
    // do not join Vorgangszeilen. The Rechnungsbuch basis has no lines and ignores it.
    if (UmsatzZweiterBereich(a) && zeilenform(a.form)) {
        if (a.basis == Datenbasis::KundenVorgang) b += " AND Vorgangszeilen.ArtikelNr" + UmsatzBereich(a.NrVonBisArtikel);
        else if (a.basis == Datenbasis::Artikel) b += " AND Vorgang.KundenNr" + UmsatzBereich(a.NrVonBisArtikel);
    }
    return b.isEmpty() ? QString() : " WHERE " + b;
}

// One row per customer, article or article group, with the periods or months as columns.
UmsatzAbfrage Zeilenkreuztabelle(const UmsatzAuswahl& a) {
    UmsatzAbfrage q;
    QString datum = "Vorgang";
    const bool zweiter = UmsatzZweiterBereich(a);
    switch (a.basis) {
    case Datenbasis::KundenVorgang:
        // Without an article range the case total is summed directly. With one, the lines are
        // joined and their own amounts summed, since a case total of 100 would otherwise count 300
        // over three matching lines.
        if (!zweiter) {
            q.sql = "TRANSFORM " + SummeInHauptwährungSQL("Vorgang", "Vorgang.GesamtNetto") + " AS Umsatz SELECT " + kKundeSpalte +
                    " FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = Vorgang.KundenNr";
            q.titel = "Kunden-Umsatz nach Vorgängen";
        } else {
            q.sql = "TRANSFORM " + SummeInHauptwährungSQL("Vorgang", "Vorgangszeilen.GesamtPreisNetto") + " AS Umsatz SELECT " + kKundeSpalte +
                    " FROM Kunden INNER JOIN (Vorgang INNER JOIN Vorgangszeilen ON Vorgangszeilen.VorgangNr = "
                    "Vorgang.Nummer) ON Kunden.OPKontoNr = Vorgang.KundenNr";
            q.titel = "Kunden-Umsatz nach Vorgängen - Artikelbereich: " + a.NrVonBisArtikel;
        }
        break;
    case Datenbasis::KundenRechnung:
        q.sql = "TRANSFORM " + SummeInHauptwährungSQL("Rechnungsbuch", "Rechnungsbuch.GesamtNetto") + " AS Umsatz SELECT " + kKundeSpalte +
                " FROM Kunden INNER JOIN Rechnungsbuch ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr";
        q.titel = "Kunden-Umsatz nach Rechnungsbuch";
        // This statement has no Vorgang table, so the date conditions and the pivot must name
        // Rechnungsbuch.
        datum = "Rechnungsbuch";
        break;
    case Datenbasis::Artikel:
        q.sql = "TRANSFORM " + Zeilensumme(a) + " AS Umsatz SELECT " +
                (a.ArtikelalsWarengruppe ? QStringLiteral("Artikel.Warengruppe") : kArtikelSpalte) + " " + kArtikelVerbund;
        q.titel = zweiter ? "Artikel-Umsatz nach Vorgängen - Kundenbereich: " + a.NrVonBisArtikel
                          : QStringLiteral("Artikel-Umsatz nach Vorgängen");
        break;
    }
    q.sql += Bedingung(a, datum);
    // Jet wants the fields used in the row label in GROUP BY, so this choice has to match the
    // label column selected above.
    if (a.basis != Datenbasis::Artikel) q.sql += " GROUP BY Kunden.OPKontoNr, Kunden.Suchname";
    else if (a.ArtikelalsWarengruppe) q.sql += " GROUP BY Artikel.Warengruppe";
    else q.sql += " GROUP BY Artikel.Nummer, Artikel.Suchname";
    if (a.form == Anzeigeform::Monatsgruppierung) {
        q.sql += " PIVOT Month(" + datum + kMonatsPivot;
    } else {
        // A year comparison always uses yearly columns, so the two years stand side by side
        // whatever period is set.
        const int periode = a.Vorjahresvergleich ? 0 : a.Periode;
        // An unknown period leaves the statement without its PIVOT: the engine refuses it.
        if (periode >= 0 && periode < kPeriodenMuster.size())
            q.sql += " Pivot Format(" + datum + ".Vorgangsdatum, " + kPeriodenMuster.at(periode) + ")";
    }
    return q;
}

// One row per year and twelve month columns, summed over all selected customers or articles. The
// article group switch adds no grouping here, but through Bedingung it still leaves out articles
// without a group.
UmsatzAbfrage Jahreskreuztabelle(const UmsatzAuswahl& a) {
    UmsatzAbfrage q;
    QString datum = "Vorgang";
    switch (a.basis) {
    case Datenbasis::KundenVorgang:
        q.sql = "TRANSFORM " + SummeInHauptwährungSQL("Vorgang", "Vorgang.GesamtNetto") + " AS Umsatz SELECT YEAR(Vorgang.Vorgangsdatum) as Jahr FROM Vorgang";
        q.titel = "Kunden-Umsatz summiert nach Vorgängen";
        break;
    case Datenbasis::KundenRechnung:
        q.sql = "TRANSFORM " + SummeInHauptwährungSQL("Rechnungsbuch", "Rechnungsbuch.GesamtNetto") + " AS Umsatz SELECT YEAR(Rechnungsbuch.Vorgangsdatum) as Jahr "
                "FROM Rechnungsbuch";
        q.titel = "Kunden-Umsatz summiert nach Rechnungsbuch";
        datum = "Rechnungsbuch";
        break;
    case Datenbasis::Artikel:
        q.sql = "TRANSFORM " + Zeilensumme(a) + " AS Umsatz SELECT YEAR(Vorgang.Vorgangsdatum) as Jahr " +
                kArtikelVerbund;
        q.titel = "Artikel-Umsatz summiert nach Vorgängen";
        break;
    }
    q.sql += Bedingung(a, datum);
    q.sql += " GROUP BY Year(" + datum + ".Vorgangsdatum)";
    q.sql += " PIVOT Month(" + datum + kMonatsPivot;
    return q;
}

// One row per customer or article, largest sum first. The article group switch does not change the
// rows, which remain single articles.
UmsatzAbfrage Rangliste(const UmsatzAuswahl& a) {
    UmsatzAbfrage q;
    QString datum = "Vorgang";
    // A missing count or one below 1 gives the full ranking, and TopX is dereferenced only when it
    // is set. Jet's TOP keeps ties for the last place, so "Top 10" can return more than ten rows.
    const QString top = a.TopX.value_or(0) < 1 ? QString() : "Top " + zahl(*a.TopX);
    QString summe;
    switch (a.basis) {
    case Datenbasis::KundenVorgang:
        summe = SummeInHauptwährungSQL("Vorgang", "Vorgang.GesamtNetto");
        q.sql = "SELECT " + top + " " + kKundeSpalte + ", " + summe +
                " AS Umsatz FROM Kunden INNER JOIN Vorgang ON Kunden.OPKontoNr = Vorgang.KundenNr";
        q.titel = "Kunden-Umsatz nach Vorgängen";
        break;
    case Datenbasis::KundenRechnung:
        summe = SummeInHauptwährungSQL("Rechnungsbuch", "Rechnungsbuch.GesamtNetto");
        q.sql = "SELECT " + top + " " + kKundeSpalte + ", " + summe +
                "AS Umsatz FROM Kunden INNER JOIN Rechnungsbuch ON Kunden.OPKontoNr = Rechnungsbuch.KundenNr";
        q.titel = "Kunden-Umsatz nach Rechnungsbuch";
        datum = "Rechnungsbuch";
        break;
    case Datenbasis::Artikel:
        summe = Zeilensumme(a);
        q.sql = "SELECT " + top + " " + kArtikelSpalte + ", " + summe + " AS Umsatz " + kArtikelVerbund;
        q.titel = "Artikel-Umsatz nach Vorgängen";
        break;
    }
    if (!top.isEmpty()) q.titel += " (" + top + ")";
    q.sql += Bedingung(a, datum);
    q.sql += a.basis == Datenbasis::Artikel ? QStringLiteral(" GROUP BY Artikel.Nummer, Artikel.Suchname")
                                            : QStringLiteral(" GROUP BY Kunden.OPKontoNr, Kunden.Suchname");
    // The sum is written out again because Jet does not resolve a column alias in ORDER BY.
    q.sql += " ORDER BY " + summe + " DESC";
    return q;
}

} // namespace

// Looking for "bis" first lets the numbers themselves contain hyphens: "A-1 bis A-9" gives BETWEEN
// 'A-1' AND 'A-9'. The bounds are quoted, so they are compared as text.
QString UmsatzBereich(const QString& text) {
    qsizetype trenner = text.indexOf(QStringLiteral("bis"), 0, Qt::CaseInsensitive);
    qsizetype länge = 3;
    if (trenner < 0) {
        trenner = text.indexOf('-');
        länge = 1;
    }
    if (trenner < 0) return " = " + jet::sql::quoted(text.trimmed());
    return " BETWEEN " + jet::sql::quoted(text.left(trenner).trimmed()) + " AND " +
           jet::sql::quoted(text.mid(trenner + länge).trimmed());
}

bool UmsatzZweiterBereich(const UmsatzAuswahl& auswahl) { return !auswahl.NrVonBisArtikel.trimmed().isEmpty(); }

UmsatzAbfrage UmsatzSQL(const UmsatzAuswahl& auswahl) {
    switch (auswahl.form) {
    case Anzeigeform::Gruppierung:
    case Anzeigeform::Monatsgruppierung: return Zeilenkreuztabelle(auswahl);
    case Anzeigeform::Summierung: return Jahreskreuztabelle(auswahl);
    case Anzeigeform::TopX: return Rangliste(auswahl);
    }
    // Reached only by a form value outside the enum; statement and title are then empty.
    return {};
}

} // namespace zarfin
