// Filling the tables of a benchmark company row by row on a raw connection:
// each column named with its value for row i, so a benchmark states only what
// its rows hold. Transactions come with their lines and invoice-book rows.
#pragma once

#include "Benchfirma.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace zarfin::bench {

// One column's value in one row: NULL, a whole number, a real number or text.
using Wert = std::variant<std::monostate, qint64, double, QByteArray, QString>;

// A column and its value for row i (counted from 0).
struct Spalte {
    QByteArray name;
    std::function<Wert(int)> wert;
};

// The same value in every row.
inline std::function<Wert(int)> Fest(const Wert& wert) {
    return [wert](int) { return wert; };
}

// The articles' search names, prices, purchase prices and stock the benchmarks share.
inline Wert ArtikelSuchname(int i) { return "Artikel " + QByteArray::number(i % 9973); }
inline Wert ArtikelPreis(int i) { return (i % 1000) / 10.0 + 1; }
inline Wert ArtikelEK(int i) { return (i % 1000) / 20.0; }
inline Wert ArtikelBestand(int i) { return double(i % 50); }

// A date as the engine stores it.
inline QByteArray Datum(const QDate& tag) { return tag.toString("yyyy-MM-dd 00:00:00").toUtf8(); }

inline void WertBinden(sqlite3_stmt* s, int n, const Wert& wert) {
    if (const auto* ganz = std::get_if<qint64>(&wert)) sqlite3_bind_int64(s, n, *ganz);
    else if (const auto* zahl = std::get_if<double>(&wert)) sqlite3_bind_double(s, n, *zahl);
    else if (const auto* text = std::get_if<QByteArray>(&wert))
        sqlite3_bind_text(s, n, text->constData(), int(text->size()), SQLITE_TRANSIENT);
    else if (const auto* zeichen = std::get_if<QString>(&wert)) TextBinden(s, n, *zeichen);
    else sqlite3_bind_null(s, n);
}

// Inserts `anzahl` rows into `tabelle`; a statement the engine refuses ends the fill.
inline void TabelleFüllen(sqlite3* roh, const QByteArray& tabelle, int anzahl, const std::vector<Spalte>& spalten) {
    QByteArray namen, stellen;
    for (const Spalte& spalte : spalten) {
        namen += (namen.isEmpty() ? "" : ", ") + spalte.name;
        stellen += stellen.isEmpty() ? "?" : ", ?";
    }
    const QByteArray sql = "INSERT INTO " + tabelle + " (" + namen + ") VALUES (" + stellen + ")";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(roh, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(roh));
        std::abort();
    }
    for (int i = 0; i < anzahl; ++i) {
        for (std::size_t n = 0; n < spalten.size(); ++n) WertBinden(s, int(n) + 1, spalten[n].wert(i));
        Schritt(s);
    }
    sqlite3_finalize(s);
}

// Transactions numbered 1 to `anzahl`, each with `zeilenJe` article lines and,
// where `buch` names columns, its invoice-book row. In `kopf` and `buch` i is
// the transaction's index; in `zeilen` the line's index over all lines.
struct Belege {
    int anzahl = 0;
    int zeilenJe = 0;
    std::vector<Spalte> kopf, zeilen, buch;
};

inline void BelegeFüllen(sqlite3* roh, const Belege& b) {
    const auto mit = [](std::vector<Spalte> schlüssel, const std::vector<Spalte>& weitere) {
        schlüssel.insert(schlüssel.end(), weitere.begin(), weitere.end());
        return schlüssel;
    };
    const int je = b.zeilenJe;
    const auto nummer = [](int i) -> Wert { return qint64(i) + 1; };
    // The header first: the lines' relation refuses a line without one.
    TabelleFüllen(roh, "Vorgang", b.anzahl, mit({{"Nummer", nummer}}, b.kopf));
    TabelleFüllen(roh, "Vorgangszeilen", b.anzahl * je,
                  mit({{"VorgangNr", [je](int i) -> Wert { return qint64(i / je) + 1; }},
                       {"ZeilenNr", [je](int i) -> Wert { return qint64(i % je) + 1; }},
                       {"Zeilenart", Fest(QByteArray("A"))}},
                      b.zeilen));
    if (!b.buch.empty()) TabelleFüllen(roh, "Rechnungsbuch", b.anzahl, mit({{"VorgangNr", nummer}}, b.buch));
}

} // namespace zarfin::bench
