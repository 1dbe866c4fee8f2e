// A company of two years for the export tests: transactions of every kind,
// lines, journal rows 3, 7, 9 and 12, payments, posting lines, prices, a
// supplier discount and a saved query.
#pragma once

#include "GDPdUFirma.h"

#include "admin/GDPdUDatenbankErzeugen.h"
#include "database/Fortschritt.h"

#include <QFile>
#include <sqlite3.h>

namespace zarfin::test {

// The rows are spread so that two years can be told apart: among the transactions, customer 30 and
// article A3 occur only with R-0 of 2023. Keys are tied together by plain values, so changing one
// in SetUp() means changing its partners.
struct GDPdUExport : GDPdUFirma {
    int prompts = 0, logins = 0;
    // `Nummer` of each transaction as Vorgang() returned it, 0 until SetUp() has run. ohneDatum is
    // stored with a Null date and so lies in no period.
    int rechnung = 0, gutschrift = 0, lieferschein = 0, alt = 0, ohneDatum = 0;

    void SetUp() override {
        GDPdUFirma::SetUp();
        for (const char* k : {"10", "20", "30"})
            HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES (?, ?)", jet::dbFailOnError,
                                   {k, QString("Kunde ") + k});
        for (const char* a : {"A1", "A2", "A3"})
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES (?, ?, 12.3456)", jet::dbFailOnError,
                                   {a, QString("Artikel \"") + a + "\""});
        rechnung = Vorgang("R-1", "R", true, "10", QDate(2024, 3, 1), 1234.5);
        gutschrift = Vorgang("G-1", "G", true, "20", QDate(2024, 4, 1));
        lieferschein = Vorgang("L-1", "L", false, "20", QDate(2024, 5, 1));
        alt = Vorgang("R-0", "R", true, "30", QDate(2023, 6, 1));
        ohneDatum = Vorgang("R-X", "R", false, "10", QVariant());
        Zeile(rechnung, 1, "A", "A1");
        Zeile(rechnung, 2, "T", "A2");
        Zeile(alt, 1, "A", "A3");
        Journal(rechnung, "10", "R-1", false, QDate(2024, 3, 1), 7);
        Journal(gutschrift, "20", "G-1", true, QDate(2024, 4, 1), 9);
        // A second journal row for the same transaction, so a join from rechnung to Rechnungsbuch
        // yields two rows, 7 and 12.
        Journal(rechnung, "10", "R-1b", false, QDate(2024, 6, 1), 12);
        Journal(alt, "30", "R-0", false, QDate(2023, 6, 1), 3);
        HauptDatenbank.Execute("INSERT INTO Zahlungen (RgBuchNr, Betrag) VALUES (7, 100)", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Buchungszeilen (RgBuchNr, Konto) VALUES (7, '8400')", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('10', 'A1', 9)", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel) VALUES ('30', 'X')",
                               jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel) VALUES ('10', 'Y')",
                               jet::dbFailOnError);
        // The view is created over a separate SQLite connection, so the company database is closed
        // before it and opened again afterwards.
        DatenbankSchließen();
        RohAusführen(firma, "CREATE VIEW Offene AS SELECT * FROM Vorgang WHERE Verbucht = 0");
        DatenbankÖffnen(false);
        // Set only after the reopening above, so the counters start at 0 for the test. Counting
        // and answering yes are one expression: the incremented value is above 0.
        Dienste().hauptPasswortAbfragen = [this] { return ++prompts > 0; };
        Dienste().benutzerAnmelden = [this] { ++logins; };
    }

    void Zeile(int vorgang, int nr, const char* art, const char* artikel) {
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr) VALUES (?, ?, ?, ?)",
                               jet::dbFailOnError, {vorgang, nr, art, artikel});
    }

    // A failed ASSERT_EQ leaves only this helper, and the caller goes on. The statement is checked
    // with EXPECT_EQ so that the connection is still closed after an error.
    static void RohAusführen(const QString& datei, const char* sql) {
        sqlite3* roh = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &roh), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(roh, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(roh);
        sqlite3_close(roh);
    }

    // The default period is the whole of 2024, which leaves R-0 of 2023 outside.
    bool erzeugen(const QString& ziel, const GDPdUDatenbereiche& bereiche = {},
                  const GDPdUZeitraum& zeitraum = {QDate(2024, 1, 1), QDate(2024, 12, 31)}) {
        return GDPdUDatenbankErzeugen(ziel, zeitraum, bereiche, OhneFortschritt());
    }
};

} // namespace zarfin::test
