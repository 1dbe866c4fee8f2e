// What the benchmarks over a company file share: a fresh company made from
// the template, filled in bulk through SQLite directly (the engine's row by
// row path would dominate the set-up), and the start of a benchmark that
// shows windows.
#pragma once

#include "Benchstart.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankZustand.h"
#include "database/Vorlage.h"
#include "platform/jet/sql/JetSql.h"
#include "platform/system/GermanLocale.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace zarfin::bench {

// A fresh company file in `dir` made from the template; its path.
inline QString FirmaAnlegen(const QTemporaryDir& dir) {
    const QString vorlage = dir.filePath("ZARF.MDB");
    const QString pfad = dir.filePath("ZARFIN.MDB");
    database::VorlageSchreiben(vorlage);
    bool fehler = true;
    DatenbankNeuAnlegen(vorlage, pfad, fehler);
    return pfad;
}

// Runs `füllen` on a raw connection to `pfad` inside one transaction.
inline void RohFüllen(const QString& pfad, const std::function<void(sqlite3*)>& füllen) {
    sqlite3* roh = nullptr;
    sqlite3_open(QFile::encodeName(pfad).constData(), &roh);
    jet::sql::registerFunctions(roh);
    sqlite3_exec(roh, "BEGIN", nullptr, nullptr, nullptr);
    füllen(roh);
    sqlite3_exec(roh, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(roh);
}

// Runs the statement `anzahl` times, `binden` setting its values for run i.
inline void Ausführen(sqlite3* roh, const char* sql, int anzahl, const std::function<void(sqlite3_stmt*, int)>& binden) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(roh, sql, -1, &s, nullptr);
    for (int i = 0; i < anzahl; ++i) {
        binden(s, i);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// Steps the bound statement once and resets it; a failed step ends the fill.
inline void Schritt(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(sqlite3_db_handle(s)));
        std::abort();
    }
    sqlite3_reset(s);
}

inline void TextBinden(sqlite3_stmt* s, int n, const QString& wert) {
    const QByteArray b = wert.toUtf8();
    sqlite3_bind_text(s, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Article i of a filled company: number 100000 + i.
inline QString ArtikelNr(int i) { return QString::number(100000 + i); }

// Customer i of a filled company: account 10000 + i.
inline QString KundenNr(int i) { return QString::number(10000 + i); }

// `anzahl` articles by ArtikelNr, search names "Artikel " + i mod 9973, a price of 1 and a stock of 3.
inline void ArtikelFüllen(sqlite3* roh, int anzahl) {
    Ausführen(roh, "INSERT INTO Artikel (Nummer, Suchname, Preis, Bestand) VALUES (?, ?, 1, 3)", anzahl,
              [](sqlite3_stmt* s, int i) {
                  TextBinden(s, 1, ArtikelNr(i));
                  TextBinden(s, 2, QStringLiteral("Artikel %1").arg(i % 9973));
              });
}

// The company of one benchmark, made once per process on first use: filled by
// `Füllen` on a raw connection, with the program's folders and `DatenbankPfad`
// pointing at it.
template <void (*Füllen)(sqlite3*)>
struct Firma {
    QTemporaryDir dir;
    QString pfad;

    static Firma& instanz() {
        static Firma f;
        return f;
    }

private:
    Firma() {
        pfad = FirmaAnlegen(dir);
        RohFüllen(pfad, Füllen);
        KernDiensteEinrichten();
        LokalerOrdner = ProgrammOrdner = GlobalerOrdner = dir.path() + "/";
        DatenbankPfad = pfad;
    }
};

// main of a benchmark that shows windows offscreen with German formats;
// `bereit` sets up the data first and says whether that worked.
inline int FensterBenchmarks(int argc, char** argv, const std::function<bool()>& bereit = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    system::installGermanLocale();
    return BenchmarksLaufen(argc, argv, bereit);
}

} // namespace zarfin::bench
