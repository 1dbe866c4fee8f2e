#include "statistics/VergleichBerechnen.h"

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

namespace zarfin {

namespace {

using jet::Currency;

constexpr qint64 kSummeGelb = 0xFFFF00;
constexpr qint64 kJahrBlau = 0x0000FF;
constexpr qint64 kAlleGrün = 0x00FF00;
const QString kZeilenende = QStringLiteral("\r\n");

QString inListe(const QStringList& werte) {
    QStringList teile;
    for (const QString& w : werte) teile << jet::sql::quoted(w);
    return teile.join(QStringLiteral(", "));
}

// FROM, the join and the conditions both statements share.
QString vergleichBedingungen(const VergleichEingaben& e, const VergleichErgebnis& a) {
    QString s = QStringLiteral(" FROM Vorgang  INNER JOIN Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr"
                               " WHERE Vorgangsart IN('R', 'G')");
    s += " AND Vorgangszeilen.ArtikelNr IN(" + inListe(a.Artikel) + ")";
    s += QStringLiteral(" AND (Year(Vorgangsdatum) BETWEEN %1 AND %2)").arg(a.Anfangsjahr).arg(a.Auswertungsjahr);
    if (!e.Kunden.isEmpty()) s += " AND Vorgang.KundenNr IN(" + inListe(e.Kunden) + ")";
    return s;
}

QString vergleichSummenfeld(const VergleichEingaben& e) {
    return e.ArtikelalsMenge ? QStringLiteral("Liefermenge") : QStringLiteral("GesamtPreisNetto");
}

Currency vergleichZelle(const grid::DatenArray& t, qint64 zeile, int spalte) {
    const QVariant wert = t.Value(zeile, spalte);
    return wert.isNull() ? Currency() : Currency::fromVariant(wert);
}

void zelleAddieren(grid::DatenArray& t, qint64 zeile, int spalte, Currency wert) {
    t.setValue(zeile, spalte, (vergleichZelle(t, zeile, spalte) + wert).toDouble());
}

int artikelPosition(const QStringList& artikel, const QString& nummer) {
    // The statements match article numbers without regard to case; so does the column.
    const QString n = nummer.trimmed();
    for (int p = 0; p < artikel.size(); ++p)
        if (artikel.at(p).compare(n, Qt::CaseInsensitive) == 0) return p;
    return -1;
}

QString kundenSchlüssel(const QVariant& nummer) { return WertAlsText(nummer).trimmed().toUpper(); }

// The fields' positions: the rows are read by position, not by name.
QList<int> feldPositionen(const jet::Recordset& satz, const QStringList& namen) {
    QList<int> positionen;
    for (const QString& name : namen) positionen << satz.Fields()[name].OrdinalPosition();
    return positionen;
}

void zeilenLesen(jet::Database& db, const VergleichEingaben& e, VergleichErgebnis& r, QHash<QString, qint64>& zeileVon) {
    try {
        jet::Recordset satz = db.OpenRecordset(VergleichKundenSQL(e, r), jet::dbOpenDynaset, jet::dbReadOnly);
        zeileVon.reserve(satz.RecordCount());
        satz.ScanColumns(feldPositionen(satz, {"KundenNr", "Suchname"}), [&](const QVariantList& w) {
            const qint64 zeile = r.Tabelle.UpperBound(1) + 1;
            r.Tabelle.InsertRows(zeile);
            r.Tabelle.setValue(zeile, 0, WertAlsText(w.at(0)) + " " + WertAlsText(w.at(1)));
            zeileVon.insert(kundenSchlüssel(w.at(0)), zeile);
        });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VergleichBerechnen.Kunden"), fehler);
        r.Meldungen << jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kundenumsätze."), fehler);
    }
}

void umsätzeLesen(jet::Database& db, const VergleichEingaben& e, VergleichErgebnis& r,
                  const QHash<QString, qint64>& zeileVon) {
    const int n = int(r.Artikel.size());
    const bool monate = e.MonateHintereinander;
    try {
        jet::Recordset satz = db.OpenRecordset(VergleichUmsatzSQL(e, r), jet::dbOpenDynaset, jet::dbReadOnly);
        QStringList felder = {"ArtikelNr", "Jahr", "Monat", "Umsatz"};
        if (!e.NurGesamtsumme) felder.prepend("KundenNr");
        const int erstes = e.NurGesamtsumme ? 0 : 1;
        // The rows come grouped by customer and article: both are looked up when they change.
        QVariant letzterKunde, letzterArtikel;
        qint64 zeile = e.NurGesamtsumme ? 0 : -1;
        int p = -1;
        satz.ScanColumns(feldPositionen(satz, felder), [&](const QVariantList& w) {
            if (!e.NurGesamtsumme) {
                if (w.at(0) != letzterKunde || letzterKunde.isNull()) {
                    letzterKunde = w.at(0);
                    zeile = zeileVon.value(kundenSchlüssel(letzterKunde), -1);
                }
                if (zeile < 0) return;
            }
            if (w.at(erstes) != letzterArtikel || letzterArtikel.isNull()) {
                letzterArtikel = w.at(erstes);
                p = artikelPosition(r.Artikel, WertAlsText(letzterArtikel));
            }
            const int k = w.at(erstes + 1).toInt() - r.Anfangsjahr;
            const int m = w.at(erstes + 2).toInt();
            if (k < 0 || k >= r.Jahresanzahl || m < 1 || m > 12 || p < 0) return;
            const Currency wert = Currency::fromVariant(NzWert(w.at(erstes + 3)));
            // Two article numbers that differ only in case share a column: their sums add up.
            zelleAddieren(r.Tabelle, zeile, VergleichArtikelSpalte(monate, n, k, m, p), wert);
            zelleAddieren(r.Tabelle, zeile,
                     monate ? VergleichArtikelJahressummeSpalte(n, k, p) : VergleichMonatssummeSpalte(n, k, m), wert);
        });
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VergleichBerechnen.Umsätze"), fehler);
        r.Meldungen << jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kunden/Artikelumsätze."), fehler);
    }
}

void summenBilden(const VergleichEingaben& e, VergleichErgebnis& r) {
    const int n = int(r.Artikel.size());
    const int y = r.Jahresanzahl;
    const int letzte = int(r.Spalten.size()) - 1;
    for (qint64 zeile = 0; zeile <= r.Tabelle.UpperBound(1); ++zeile) {
        Currency gesamt;
        if (!e.MonateHintereinander) {
            for (int k = 0; k < y; ++k) {
                Currency jahr;
                for (int m = 1; m <= 12; ++m) jahr = jahr + vergleichZelle(r.Tabelle, zeile, VergleichMonatssummeSpalte(n, k, m));
                r.Tabelle.setValue(zeile, VergleichJahressummeSpalte(n, k), jahr.toDouble());
                gesamt = gesamt + jahr;
            }
        } else if (y > 1) {
            for (int k = 0; k < y; ++k)
                for (int p = 0; p < n; ++p) gesamt = gesamt + vergleichZelle(r.Tabelle, zeile, VergleichArtikelJahressummeSpalte(n, k, p));
        }
        if (y > 1) r.Tabelle.setValue(zeile, letzte, gesamt.toDouble());
    }
}

void fußtexteBilden(VergleichErgebnis& r) {
    r.Fußtexte = QStringList(r.Spalten.size());
    for (int spalte = 1; spalte < r.Spalten.size(); ++spalte) {
        Currency summe;
        for (qint64 zeile = 0; zeile <= r.Tabelle.UpperBound(1); ++zeile) summe = summe + vergleichZelle(r.Tabelle, zeile, spalte);
        if (summe != Currency()) r.Fußtexte[spalte] = format::formatNumber(summe.toDouble(), r.Zahlenformat);
    }
}

VergleichSpalte neueSpalte(VergleichSpaltenart art, const QString& oben, const QString& unten, qint64 farbe, int jahr,
                       int monat = 0, int artikel = -1) {
    return {art, unten.isNull() ? oben : oben + kZeilenende + unten, farbe, jahr, monat, artikel};
}

} // namespace

int VergleichArtikelSpalte(bool monateHintereinander, int n, int k, int m, int p) {
    if (monateHintereinander) return 13 * n * k + 13 * p + m;
    return 1 + k * (12 * (n + 1) + 1) + (m - 1) * (n + 1) + p;
}

int VergleichMonatssummeSpalte(int n, int k, int m) { return 1 + k * (12 * (n + 1) + 1) + (m - 1) * (n + 1) + n; }

int VergleichJahressummeSpalte(int n, int k) { return 1 + k * (12 * (n + 1) + 1) + 12 * (n + 1); }

int VergleichArtikelJahressummeSpalte(int n, int k, int p) { return 13 * n * k + 13 * p + 13; }

QString VergleichZahlenformat(bool ArtikelalsMenge) {
    QString positiv = ZahlenFormate[ArtikelalsMenge ? 3 : 0].section(QLatin1Char(';'), 0, 0);
    if (positiv.isEmpty()) positiv = QStringLiteral("##,###,###,##0.00");
    return positiv + ";-" + positiv + "; ";
}

VergleichErgebnis VergleichAufbauen(const VergleichEingaben& e, int diesesJahr) {
    VergleichErgebnis r;
    r.Auswertungsjahr = e.Auswertungsjahr.value_or(diesesJahr);
    r.Anfangsjahr = r.Auswertungsjahr - std::max(0, e.Vorjahre.value_or(0));
    r.Jahresanzahl = r.Auswertungsjahr - r.Anfangsjahr + 1;
    for (const QString& a : e.Artikel)
        if (!a.trimmed().isEmpty()) r.Artikel << a.trimmed();
    r.Zahlenformat = VergleichZahlenformat(e.ArtikelalsMenge);
    r.Spalten << VergleichSpalte{VergleichSpaltenart::Kunde, QStringLiteral("Kunde")};
    const int n = int(r.Artikel.size());
    if (n > 0) {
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
        if (r.Jahresanzahl > 1)
            r.Spalten << neueSpalte(VergleichSpaltenart::AlleJahre, QStringLiteral("Jahressummen"), QStringLiteral("Alle Jahre"),
                                kAlleGrün, 0);
        r.Titel = QStringLiteral("Umsatzvergleich ") + (e.NurGesamtsumme ? "Kundensummen" : "Einzelkunden") + " " +
                  (r.Anfangsjahr == r.Auswertungsjahr ? QString::number(r.Auswertungsjahr)
                                                      : QStringLiteral("%1 - %2").arg(r.Anfangsjahr).arg(r.Auswertungsjahr));
    }
    r.Tabelle.ReDim(0, -1, 0, int(r.Spalten.size()) - 1);
    for (int c = 1; c < r.Spalten.size(); ++c) r.Tabelle.setColumnType(c, grid::DatenArray::Currency);
    return r;
}

QString VergleichKundenSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau) {
    return "SELECT KundenNr, (SELECT Suchname From Kunden WHERE Kunden.OPKontoNr = Vorgang.KundenNr) as Suchname, "
           "SUM(Vorgangszeilen." +
           vergleichSummenfeld(e) + ") AS Umsatz" + vergleichBedingungen(e, aufbau) + " GROUP BY KundenNr";
}

QString VergleichUmsatzSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau) {
    const QString kunde = e.NurGesamtsumme ? QString() : QStringLiteral("KundenNr, ");
    return "SELECT " + kunde +
           "Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum) as Jahr, Month(Vorgangsdatum) as Monat, SUM(Vorgangszeilen." +
           vergleichSummenfeld(e) + ") AS Umsatz" + vergleichBedingungen(e, aufbau) + " GROUP BY " + kunde +
           "Vorgangszeilen.ArtikelNr, Year(Vorgangsdatum), Month(Vorgangsdatum)";
}

jet::Recordset VergleichArtikelÖffnen(jet::Database& db) {
    return db.OpenRecordset(VergleichArtikelSQL, jet::dbOpenDynaset, jet::dbReadOnly);
}

jet::Recordset VergleichKundenÖffnen(jet::Database& db) {
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Kunden"), jet::dbOpenDynaset, jet::dbReadOnly);
}

QStringList VergleichKundenNummern(jet::Database& db, const QString& suchsql) {
    QStringList nummern;
    jet::Recordset kunden = db.OpenRecordset("SELECT * FROM Kunden WHERE " + suchsql, jet::dbOpenDynaset, jet::dbReadOnly);
    for (; !kunden.Eof(); kunden.MoveNext()) nummern << WertAlsText(kunden.value("OPKontoNr"));
    return nummern;
}

VergleichErgebnis VergleichBerechnen(jet::Database& db, const VergleichEingaben& e, int diesesJahr) {
    VergleichErgebnis r = VergleichAufbauen(e, diesesJahr);
    if (r.Artikel.isEmpty()) return r;
    QHash<QString, qint64> zeileVon;
    if (e.NurGesamtsumme) {
        r.Tabelle.InsertRows(0);
        r.Tabelle.setValue(0, 0, QStringLiteral("Gesamtsumme"));
    } else {
        zeilenLesen(db, e, r, zeileVon);
    }
    umsätzeLesen(db, e, r, zeileVon);
    summenBilden(e, r);
    if (e.Spaltensummen) fußtexteBilden(r);
    return r;
}

} // namespace zarfin
