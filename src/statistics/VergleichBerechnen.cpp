/*
 * Computes the sales comparison in a fixed order: layout, rows, amounts, footers.
 * VergleichAufbauen settles years, articles and columns in a VergleichErgebnis, which the
 * statement builders and the later steps read. VergleichBerechnen then creates the rows, and
 * umsätzeLesen places every usable statement row by way of the column functions, whose formulas
 * must match the order in which VergleichAufbauen appends the columns. Errors while reading are
 * logged and added to Meldungen, and the computation goes on with what has been read so far.
 */
#include "statistics/VergleichBerechnen.h"

#include "core/Preise.h"
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "platform/format/Format.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace zarfin {

namespace {

using jet::Currency;

constexpr qint64 kSummeGelb = 0xFFFF00;
constexpr qint64 kJahrBlau = 0x0000FF;
constexpr qint64 kAlleGrün = 0x00FF00;
const QString kZeilenende = QStringLiteral("\r\n");

// An empty list gives an empty text, and IN() is not valid SQL, so callers must rule that case
// out: customers are tested before use, and VergleichBerechnen stops early without articles.
QString inListe(const QStringList& werte) {
    QStringList teile;
    for (const QString& w : werte) teile << jet::sql::quoted(w);
    return teile.join(QStringLiteral(", "));
}

// FROM, the join and the conditions both statements share.
QString vergleichBedingungen(const VergleichEingaben& e, const VergleichErgebnis& a) {
    // Sharing these conditions keeps the two statements in step: the customers that get a row from
    // the first are the ones the second reports amounts for. Years and articles come from the
    // finished layout, not from the raw inputs.
    QString s = QStringLiteral(" FROM Vorgang  INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr"
                               " WHERE Vorgangsart IN('R', 'G')");
    s += " AND Vorgangszeilen.ArtikelNr IN(" + inListe(a.Artikel) + ")";
    s += QStringLiteral(" AND (Year(Vorgangsdatum) BETWEEN %1 AND %2)").arg(a.Anfangsjahr).arg(a.Auswertungsjahr);
    if (!e.Kunden.isEmpty()) s += " AND Vorgang.KundenNr IN(" + inListe(e.Kunden) + ")";
    return s;
}

// Pieces as they stand, amounts in the main currency by their document's rate.
QString vergleichSumme(const VergleichEingaben& e) {
    return e.ArtikelalsMenge ? QStringLiteral("SUM(Vorgangszeilen.Liefermenge)")
                             : SummeInHauptwährungSQL(QStringLiteral("Vorgang"), QStringLiteral("Vorgangszeilen.GesamtPreisNetto"));
}

// The cells of one table row while the statement's rows for it come in: sums
// in Currency by column, written to the table once the row is complete, so
// that no cell is read back and converted for every statement row.
class Zeilensammler {
public:
    explicit Zeilensammler(qsizetype spalten) : summen_(size_t(spalten)), belegt_(size_t(spalten), 0) {}

    // `spalte` must be below the column count given to the constructor; it is used as an index
    // directly.
    void addieren(int spalte, Currency wert) {
        belegen(spalte);
        summen_[size_t(spalte)] += wert;
    }
    // The column is written even when nothing adds to it (a sum of zero).
    void belegen(int spalte) {
        if (belegt_[size_t(spalte)]) return;
        belegt_[size_t(spalte)] = 1;
        spalten_.push_back(spalte);
    }
    // Writes the row's cells in column order and adds them to the column sums;
    // `ergänzen` adds to what the row holds from an earlier pass.
    void schreiben(grid::DatenArray& t, qint64 zeile, bool ergänzen, std::vector<Currency>& spaltensummen) {
        // Columns were noted in the order the amounts arrived, so they are sorted before writing.
        // The extra reserved cell is the label in column 0.
        std::sort(spalten_.begin(), spalten_.end());
        if (!ergänzen) t.ReserveCells(zeile, int(spalten_.size()) + 1);
        for (int s : spalten_) {
            const Currency summe = summen_[size_t(s)];
            const QVariant alt = ergänzen ? t.Value(zeile, s) : QVariant();
            // If the row already holds 100 and this pass collected 50, the cell becomes 150, while
            // the column sum grows by 50 alone because the 100 was counted when it was first
            // written.
            t.setValue(zeile, s, ((alt.isNull() ? Currency() : Currency::fromVariant(alt)) + summe).toDouble());
            spaltensummen[size_t(s)] += summe;
            // Clearing just the columns that were used readies the collector for the next row
            // without touching the full width.
            summen_[size_t(s)] = Currency();
            belegt_[size_t(s)] = 0;
        }
        spalten_.clear();
    }

private:
    // Indexed by column; zero for every column not noted in `spalten_`.
    std::vector<Currency> summen_;
    // Marks the columns already in `spalten_`, so that none is listed twice.
    std::vector<char> belegt_;
    std::vector<int> spalten_;
};

// Gives the first match, so a number entered twice collects its amounts in the earlier column; -1
// means not among the chosen articles.
int artikelPosition(const QStringList& artikel, const QString& nummer) {
    // The statements match article numbers without regard to case; so does the column.
    const QString n = nummer.trimmed();
    for (int p = 0; p < artikel.size(); ++p)
        if (artikel.at(p).compare(n, Qt::CaseInsensitive) == 0) return p;
    return -1;
}

// The table rows by customer number. The second statement groups by customer
// as the first does, so the row found last and the one after it are tried
// first; only a number that is neither is looked up without regard to case.
class Kundenzeilen {
public:
    // The position in `nummern_` is the table row, so numbers must be added in row order. They
    // must also be complete before the first lookup, since the hash is filled once and not
    // extended later.
    void anfügen(const QString& nummer) { nummern_ << nummer; }

    qint64 zeile(const QString& nummer) {
        // At the start `letzte_` is -1, so row 0 is the first real candidate. After a hit in row
        // 4, rows 4 and 5 are tried.
        for (const qint64 z : {letzte_, letzte_ + 1})
            if (z >= 0 && z < nummern_.size() && nummern_.at(z) == nummer) return letzte_ = z;
        // The hash is built on the first miss, so a run whose numbers arrive in row order never
        // pays for it. If two rows share a key, the later one stays in the hash.
        if (schlüssel_.isEmpty())
            for (qint64 z = 0; z < nummern_.size(); ++z) schlüssel_.insert(schlüssel(nummern_.at(z)), z);
        const qint64 z = schlüssel_.value(schlüssel(nummer), -1);
        if (z >= 0) letzte_ = z;
        return z;
    }

private:
    static QString schlüssel(const QString& nummer) { return nummer.trimmed().toUpper(); }
    QStringList nummern_;
    QHash<QString, qint64> schlüssel_;
    qint64 letzte_ = -1;
};

// Creates one labelled row per customer and registers its number in the same step, which keeps
// table and `zeilen` parallel. After an error the rows read up to then remain and are still filled
// by umsätzeLesen.
void zeilenLesen(jet::Database& db, const VergleichEingaben& e, VergleichErgebnis& r, Kundenzeilen& zeilen) {
    try {
        db.ScanQuery(VergleichKundenSQL(e, r), {"KundenNr", "Suchname"}, [&](const QVariantList& w) {
            // The table starts with an upper bound of -1, so the first customer lands in row 0.
            const qint64 zeile = r.Tabelle.UpperBound(1) + 1;
            const QString nummer = WertAlsText(w.at(0));
            r.Tabelle.InsertRows(zeile);
            r.Tabelle.setValue(zeile, 0, nummer + " " + WertAlsText(w.at(1)));
            zeilen.anfügen(nummer);
        });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VergleichBerechnen.Kunden"), fehler);
        r.Meldungen << jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kundenumsätze."), fehler);
    }
}

// Reads the second statement into the rows and adds the month, year and
// all-years sums as it goes; every row gets its year sums, zero when nothing
// was sold. The column sums come back for the footers.
std::vector<Currency> umsätzeLesen(jet::Database& db, const VergleichEingaben& e, VergleichErgebnis& r,
                                   Kundenzeilen& zeilen) {
    const int n = int(r.Artikel.size());
    const int y = r.Jahresanzahl;
    const bool monate = e.MonateHintereinander;
    const int letzte = int(r.Spalten.size()) - 1;
    std::vector<Currency> spaltensummen(size_t(r.Spalten.size()));
    // Remembers which rows were written before: a second write to a row must add to its cells
    // instead of replacing them. Sized from the table, so all rows have to exist by now.
    std::vector<char> geschrieben(size_t(r.Tabelle.Count(1)), 0);
    Zeilensammler sammler(r.Spalten.size());
    // The table row whose amounts are in the collector; -1 before the first one.
    qint64 offen = -1;
    // Closes a row. Claiming the sum columns first makes them appear as zero even without sales;
    // with months side by side this concerns just the all-years column, and the articles' year
    // sums stay empty if nothing was sold.
    const auto zeileSchreiben = [&](qint64 zeile) {
        if (!monate)
            for (int k = 0; k < y; ++k) sammler.belegen(VergleichJahressummeSpalte(n, k));
        if (y > 1) sammler.belegen(letzte);
        sammler.schreiben(r.Tabelle, zeile, geschrieben[size_t(zeile)], spaltensummen);
        geschrieben[size_t(zeile)] = 1;
    };
    try {
        QStringList felder = {"ArtikelNr", "Jahr", "Monat", "Umsatz"};
        if (!e.NurGesamtsumme) felder.prepend("KundenNr");
        // Without KundenNr in front, the article number moves from position 1 to 0, and year,
        // month and amount follow it.
        const int erstes = e.NurGesamtsumme ? 0 : 1;
        // The column of each article number as the statement spells it: few, so a list.
        QList<std::pair<QString, int>> artikelVon;
        // Stays 0 for the single total row, which VergleichBerechnen has already inserted.
        qint64 zeile = 0;
        db.ScanQuery(VergleichUmsatzSQL(e, r), felder, [&](const QVariantList& w) {
            if (!e.NurGesamtsumme) {
                zeile = zeilen.zeile(WertAlsText(w.at(0)));
                if (zeile < 0) return;
            }
            const QString artikel = WertAlsText(w.at(erstes));
            auto gefunden = std::find_if(artikelVon.cbegin(), artikelVon.cend(), [&](const auto& a) { return a.first == artikel; });
            // A result of -1 is remembered as well, so each spelling is searched for once.
            const int p = gefunden != artikelVon.cend() ? gefunden->second
                                                        : artikelVon.emplaceBack(artikel, artikelPosition(r.Artikel, artikel)).second;
            // The year becomes an offset: with 2021 as first year, 2023 gives k = 2.
            const int k = w.at(erstes + 1).toInt() - r.Anfangsjahr;
            const int m = w.at(erstes + 2).toInt();
            // The column formulas do not check their arguments, and a value out of range would
            // lead to a wrong column or beyond the collector, so such rows are dropped here.
            if (k < 0 || k >= y || m < 1 || m > 12 || p < 0) return;
            // Amounts are collected until the row changes. Should a customer turn up again later,
            // the row is written a second time and added to.
            if (zeile != offen) {
                if (offen >= 0) zeileSchreiben(offen);
                offen = zeile;
            }
            const Currency wert = Currency::fromVariant(NzWert(w.at(erstes + 3)));
            // Two article numbers that differ only in case share a column: their sums add up.
            sammler.addieren(VergleichArtikelSpalte(monate, n, k, m, p), wert);
            // One amount feeds its article cell and the sums of the chosen layout: the article's
            // year sum here, the month and year sums of all articles otherwise.
            if (monate) {
                sammler.addieren(VergleichArtikelJahressummeSpalte(n, k, p), wert);
            } else {
                sammler.addieren(VergleichMonatssummeSpalte(n, k, m), wert);
                sammler.addieren(VergleichJahressummeSpalte(n, k), wert);
            }
            // With a single year the last column is itself a year sum, and adding here would count
            // the amount twice.
            if (y > 1) sammler.addieren(letzte, wert);
        });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VergleichBerechnen.Umsätze"), fehler);
        r.Meldungen << jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kunden/Artikelumsätze."), fehler);
    }
    // The last row is still in the collector, also after an error. It must be written before the
    // untouched rows below, or its amounts would end up in the first of them.
    if (offen >= 0) zeileSchreiben(offen);
    for (qint64 zeile = 0; zeile < qint64(geschrieben.size()); ++zeile)
        if (!geschrieben[size_t(zeile)]) zeileSchreiben(zeile);
    return spaltensummen;
}

// Column 0 and columns that add up to zero keep an empty footer.
void fußtexteBilden(VergleichErgebnis& r, const std::vector<Currency>& spaltensummen) {
    r.Fußtexte = QStringList(r.Spalten.size());
    for (int spalte = 1; spalte < r.Spalten.size(); ++spalte)
        if (spaltensummen[size_t(spalte)] != Currency())
            r.Fußtexte[spalte] = format::formatNumber(spaltensummen[size_t(spalte)].toDouble(), r.Zahlenformat);
}

VergleichSpalte neueSpalte(VergleichSpaltenart art, const QString& oben, const QString& unten, qint64 farbe, int jahr,
                       int monat = 0, int artikel = -1) {
    return {art, unten.isNull() ? oben : oben + kZeilenende + unten, farbe, jahr, monat, artikel};
}

} // namespace

// Column 0 is the customer. Months side by side take 13 columns per article, 13 * n per year;
// otherwise a month takes n + 1 columns and a year 12 * (n + 1) + 1. For n = 2, k = 1, m = 3, p =
// 1 that gives 26 + 13 + 3 = 42, or 1 + 37 + 6 + 1 = 45.
int VergleichArtikelSpalte(bool monateHintereinander, int n, int k, int m, int p) {
    if (monateHintereinander) return 13 * n * k + 13 * p + m;
    return 1 + k * (12 * (n + 1) + 1) + (m - 1) * (n + 1) + p;
}

// Directly after the month's n articles: for n = 2, k = 1, m = 3 it is column 46. Exists only when
// months are not side by side, as does the year sum below.
int VergleichMonatssummeSpalte(int n, int k, int m) { return 1 + k * (12 * (n + 1) + 1) + (m - 1) * (n + 1) + n; }

// Closes the year's block: for n = 2 the first year ends at column 37 and the second at 74.
int VergleichJahressummeSpalte(int n, int k) { return 1 + k * (12 * (n + 1) + 1) + 12 * (n + 1); }

// The thirteenth column of an article's block, used when its months are side by side: n = 2, k =
// 1, p = 1 gives 52.
int VergleichArtikelJahressummeSpalte(int n, int k, int p) { return 13 * n * k + 13 * p + 13; }

// Only the first section of the stored format is taken; the negative section is built from it and
// the blank third section hides zeros. A positive part "0.00" becomes "0.00;-0.00; ".
QString VergleichZahlenformat(bool ArtikelalsMenge) {
    QString positiv = ZahlenFormate[ArtikelalsMenge ? 3 : 0].section(QLatin1Char(';'), 0, 0);
    if (positiv.isEmpty()) positiv = QStringLiteral("##,###,###,##0.00");
    return positiv + ";-" + positiv + "; ";
}

VergleichErgebnis VergleichAufbauen(const VergleichEingaben& e, int diesesJahr) {
    VergleichErgebnis r;
    r.Auswertungsjahr = e.Auswertungsjahr.value_or(diesesJahr);
    // A negative number of earlier years counts as none. 2024 with two earlier years starts at
    // 2022 and spans three years.
    r.Anfangsjahr = r.Auswertungsjahr - std::max(0, e.Vorjahre.value_or(0));
    r.Jahresanzahl = r.Auswertungsjahr - r.Anfangsjahr + 1;
    for (const QString& a : e.Artikel)
        if (!a.trimmed().isEmpty()) r.Artikel << a.trimmed();
    r.Zahlenformat = VergleichZahlenformat(e.ArtikelalsMenge);
    r.Spalten << VergleichSpalte{VergleichSpaltenart::Kunde, QStringLiteral("Kunde")};
    const int n = int(r.Artikel.size());
    if (n > 0) {
        // The order of appending here is what the column functions calculate; change both
        // together. For two articles and one year, with months not side by side, there are 37
        // value columns after the customer.
        for (int k = 0; k < r.Jahresanzahl; ++k) {
            const int jahr = r.Anfangsjahr + k;
            const QString j = QString::number(jahr);
            if (!e.MonateHintereinander) {
                for (int m = 1; m <= 12; ++m) {
                    const QString oben = Monatsname(m) + " " + j;
                    for (int p = 0; p < n; ++p)
                        r.Spalten << neueSpalte(VergleichSpaltenart::Artikel, oben, r.Artikel.at(p), -1, jahr, m, p);
                    r.Spalten << neueSpalte(VergleichSpaltenart::Monatssumme, oben, QStringLiteral("Summe"), kSummeGelb, jahr, m);
                }
                r.Spalten << neueSpalte(VergleichSpaltenart::Jahressumme, QStringLiteral("Jahressumme"), j, kJahrBlau, jahr);
            } else {
                for (int p = 0; p < n; ++p) {
                    for (int m = 1; m <= 12; ++m)
                        r.Spalten << neueSpalte(VergleichSpaltenart::Artikel, Monatsname(m) + " " + j, r.Artikel.at(p), -1,
                                            jahr, m, p);
                    r.Spalten << neueSpalte(VergleichSpaltenart::ArtikelJahressumme, "Jahressumme " + j, r.Artikel.at(p),
                                        kJahrBlau, jahr, 0, p);
                }
            }
        }
        // Must be appended last, because umsätzeLesen finds this column as the end of the list.
        if (r.Jahresanzahl > 1)
            r.Spalten << neueSpalte(VergleichSpaltenart::AlleJahre, QStringLiteral("Jahressummen"), QStringLiteral("Alle Jahre"),
                                kAlleGrün, 0);
        r.Titel = QStringLiteral("Umsatzvergleich ") + (e.NurGesamtsumme ? "Kundensummen" : "Einzelkunden") + " " +
                  (r.Anfangsjahr == r.Auswertungsjahr ? QString::number(r.Auswertungsjahr)
                                                      : QStringLiteral("%1 - %2").arg(r.Anfangsjahr).arg(r.Auswertungsjahr));
    }
    // The upper row bound of -1 gives a table with its columns set but no rows yet.
    r.Tabelle.ReDim(0, -1, 0, int(r.Spalten.size()) - 1);
    for (int c = 1; c < r.Spalten.size(); ++c) r.Tabelle.setColumnType(c, grid::DatenArray::Currency);
    return r;
}

// The name comes from a subquery instead of a join, so a customer number without an entry in
// Kunden still gets its row.
QString VergleichKundenSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau) {
    return "SELECT KundenNr, (SELECT Suchname From Kunden WHERE Kunden.OPKontoNr = Vorgang.KundenNr) as Suchname, " +
           vergleichSumme(e) + " AS Umsatz" + vergleichBedingungen(e, aufbau) + " GROUP BY KundenNr";
}

// `kunde` stands in both the selection and the grouping, as SQL requires of a column that is not
// aggregated. Dropping it from both yields the totals over all customers.
QString VergleichUmsatzSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau) {
    const QString kunde = e.NurGesamtsumme ? QString() : QStringLiteral("KundenNr, ");
    return "SELECT " + kunde +
           "Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum) as Jahr, Month(Vorgangsdatum) as Monat, " +
           vergleichSumme(e) + " AS Umsatz" + vergleichBedingungen(e, aufbau) + " GROUP BY " + kunde +
           "Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum), Month(Vorgangsdatum)";
}

jet::Recordset VergleichArtikelÖffnen(jet::Database& db) {
    return db.OpenRecordset(VergleichArtikelSQL, jet::dbOpenDynaset, jet::dbReadOnly);
}

jet::Recordset VergleichKundenÖffnen(jet::Database& db) {
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Kunden"), jet::dbOpenDynaset, jet::dbReadOnly);
}

// `suchsql` is appended as it stands and must therefore be a complete condition; an empty one
// leaves the WHERE without an operand.
QStringList VergleichKundenNummern(jet::Database& db, const QString& suchsql) {
    QStringList nummern;
    jet::Recordset kunden = db.OpenRecordset("SELECT * FROM Kunden WHERE " + suchsql, jet::dbOpenDynaset, jet::dbReadOnly);
    for (; !kunden.Eof(); kunden.MoveNext()) nummern << WertAlsText(kunden.value("OPKontoNr"));
    return nummern;
}

VergleichErgebnis VergleichBerechnen(jet::Database& db, const VergleichEingaben& e, int diesesJahr) {
    VergleichErgebnis r = VergleichAufbauen(e, diesesJahr);
    if (r.Artikel.isEmpty()) return r;
    Kundenzeilen zeilen;
    // The rows have to be there before the amounts are read: one fixed row for the total, or one
    // per customer found.
    if (e.NurGesamtsumme) {
        r.Tabelle.InsertRows(0);
        r.Tabelle.setValue(0, 0, QStringLiteral("Gesamtsumme"));
    } else {
        zeilenLesen(db, e, r, zeilen);
    }
    const std::vector<Currency> spaltensummen = umsätzeLesen(db, e, r, zeilen);
    if (e.Spaltensummen) fußtexteBilden(r, spaltensummen);
    return r;
}

} // namespace zarfin
