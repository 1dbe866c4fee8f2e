/*
 * Checks the functions that only build texts and file names: the status band's texts, the file
 * names a repair works with, and the messages it shows. No database is opened. The inputs are the
 * globals DatenbankPfad and AktuelleHauptwährung, a path, two sizes or a hand-built
 * jet::RepairReport.
 */
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Workspace.h"

#include <gtest/gtest.h>

using namespace zarfin;

TEST(DatenbankStatus, ShowsFileAndCurrencyOnlyWhenOpen) {
    DatenbankPfad = "/srv/firma/ZARFIN.MDB";
    AktuelleHauptwährung = "EUR";
    const DatenbankStatus offen = DatenbankStatusTexte(true);
    EXPECT_EQ(offen.datenbankText, "ZARFIN.MDB");
    EXPECT_EQ(offen.datenbankTipp, "Aktive Zarfin-Datenbank (Wechsel per Mausklick): /srv/firma/ZARFIN.MDB");
    EXPECT_EQ(offen.währungText, " EUR ");

    // Both globals still hold their values here, so the argument alone empties the texts and puts
    // <nicht zugewiesen> into the tip.
    const DatenbankStatus zu = DatenbankStatusTexte(false);
    EXPECT_EQ(zu.datenbankText, "");
    EXPECT_EQ(zu.datenbankTipp, "Aktive Zarfin-Datenbank (Wechsel per Mausklick): <nicht zugewiesen>");
    EXPECT_EQ(zu.währungText, "");
}

TEST(DatenbankReparieren, CopyAndWorkFilesFromTheFirstMdb) {
    struct Fall {
        const char* pfad;
        const char* kopie;
        const char* arbeit;
    };
    // The match ignores case, the new endings are upper case, and everything from the first ".mdb"
    // on is dropped: "/alt.MDB/daten.mdb" gives "/alt.BAK", not a name inside that folder.
    for (const Fall& f : {Fall{"/firma/DATEN.MDB", "/firma/DATEN.BAK", "/firma/DATEN.TMP"},
                          Fall{"/firma/daten.mdb", "/firma/daten.BAK", "/firma/daten.TMP"},
                          Fall{"/alt.MDB/daten.mdb", "/alt.BAK", "/alt.TMP"}}) {
        const auto pfade = ReparaturPfadeVon(f.pfad);
        ASSERT_TRUE(pfade) << f.pfad;
        EXPECT_EQ(pfade->kopie, f.kopie);
        EXPECT_EQ(pfade->arbeit, f.arbeit);
    }
    EXPECT_FALSE(ReparaturPfadeVon("/firma/DATEN.DAT"));
}

TEST(DatenbankReparieren, SizeMessageGroupsThousands) {
    EXPECT_EQ(KomprimierenMeldung(1234567, 987654),
              "Komprimieren der aktuellen Datenbank durchgeführt!\n\nAlte Göße in Bytes: 1.234.567\n"
              "Neue Größe in Bytes: 987.654");
}

TEST(DatenbankReparieren, RepairLinesNameTheTablesThatLostRows) {
    EXPECT_EQ(ReparaturMeldung(jet::RepairReport{}), "") << "an intact file was left as it was";
    // Kunden lost nothing and gets no line, but its 1200 rows count in the total: 1200 + 2990 + 80
    // + 0 = 4270. Artikel is listed despite 0 lost rows because its fourth value is true; the
    // fifth makes Texte "nicht lesbar".
    jet::RepairReport bericht{true, "/firma/DATEN.MDB.defekt", {{"Kunden", 1200, 0}, {"Vorgang", 2990, 1010}, {"Artikel", 80, 0, true}, {"Texte", 0, 0, false, true}}};
    EXPECT_EQ(ReparaturMeldung(bericht),
              "\n\nDie Datenbank war beschädigt und wurde aus den lesbaren Daten neu aufgebaut.\n"
              "Die beschädigte Datei liegt unter: /firma/DATEN.MDB.defekt\n"
              "Vorgang: 2.990 Datensätze gerettet, 1.010 verloren\n"
              "Artikel: 80 Datensätze gerettet, 0 verloren und weitere in unlesbaren Teilen der Datei\n"
              "Texte: nicht lesbar\n"
              "Datensätze insgesamt: 4.270 gerettet, 1.010 verloren");
}
