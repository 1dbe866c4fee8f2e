// The sales comparison's computation: up to nine articles against the customers
// who bought them (or one total row), month by month over a run of years. Two
// grouped statements over Vorgang and Vorgangszeilen give the sums; the program
// only places them, then adds up month, year and all-years sums in memory.
#pragma once

#include "platform/grid/DatenArray.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

namespace jet {
class Database;
class Recordset;
}

struct VergleichEingaben {
    bool NurGesamtsumme = false;        // one total row instead of one per customer
    bool MonateHintereinander = false;  // per article its twelve months, else per month all articles
    bool ArtikelalsMenge = false;       // delivered quantity instead of the net line value
    bool Spaltensummen = false;
    std::optional<int> Auswertungsjahr; // none: this year
    std::optional<int> Vorjahre;        // earlier years compared; none: 0
    std::array<QString, 9> Artikel;     // the article cells as typed
    QStringList Kunden;                 // customer numbers of an active search; empty: all
};

enum class VergleichSpaltenart { Kunde, Artikel, Monatssumme, Jahressumme, ArtikelJahressumme, AlleJahre };

struct VergleichSpalte {
    VergleichSpaltenart Art = VergleichSpaltenart::Kunde;
    QString Titel;      // two lines joined by CR LF
    qint64 Farbe = -1;  // 0xRRGGBB, -1 for none
    int Jahr = 0;
    int Monat = 0;
    int Artikel = -1;   // position among the filled cells
};

struct VergleichErgebnis {
    int Anfangsjahr = 0;
    int Auswertungsjahr = 0;
    int Jahresanzahl = 1;
    QStringList Artikel;           // the filled cells, trimmed, in order
    QList<VergleichSpalte> Spalten;
    grid::DatenArray Tabelle;      // column 0 the row label, the others amounts or empty
    QString Zahlenformat;          // of every value column
    QString Titel;                 // empty without articles
    QStringList Fußtexte;          // per column; empty without column sums
    QStringList Meldungen;         // failures the user is told about, in order
};

// Column numbers of the layout (k year offset, m month 1..12, p article position).
int VergleichArtikelSpalte(bool monateHintereinander, int n, int k, int m, int p);
int VergleichMonatssummeSpalte(int n, int k, int m);
int VergleichJahressummeSpalte(int n, int k);
int VergleichArtikelJahressummeSpalte(int n, int k, int p);

// The years and articles the inputs give, and the column layout for them.
VergleichErgebnis VergleichAufbauen(const VergleichEingaben& e, int diesesJahr);
// The two statements; the first only for one row per customer.
QString VergleichKundenSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau);
QString VergleichUmsatzSQL(const VergleichEingaben& e, const VergleichErgebnis& aufbau);
// The value format: the amount or quantity format; negatives with "-", zero blank.
QString VergleichZahlenformat(bool ArtikelalsMenge);

// The article selection list's statement and the customer table the search
// dialog offers its fields from.
inline const QString VergleichArtikelSQL = QStringLiteral("SELECT * FROM Artikel");
jet::Recordset VergleichArtikelÖffnen(jet::Database& db);
jet::Recordset VergleichKundenÖffnen(jet::Database& db);
// The customer numbers that the search dialog's condition (built by the dialog
// from what the user entered) selects. Throws the engine's error.
QStringList VergleichKundenNummern(jet::Database& db, const QString& suchsql);

// The whole computation. Without articles no statement runs and the table stays empty.
VergleichErgebnis VergleichBerechnen(jet::Database& db, const VergleichEingaben& e, int diesesJahr);

} // namespace zarfin
