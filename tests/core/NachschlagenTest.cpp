/*
 * Checks small lookups against a test database: an article's search name, the distinct values of a
 * contact column, a report's watermark settings and the choice of a database to import from. The
 * tests first fill tables or settings, then compare what the lookup returns. The dialog test
 * queues its answers before the call and reads the shown dialogs afterwards.
 */
#include "core/Einstellungen.h"
#include "core/Nachschlagen.h"
#include "KernDatenbank.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {
class Nachschlagen : public test::KernDatenbankTest {};
} // namespace

TEST_F(Nachschlagen, ArtikelSuchname) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A1', 'SCHRAUBE')");
    // Leaves Suchname Null; the lookup must give empty text for it, just as for the missing
    // article FEHLT.
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer) VALUES ('A2')");
    EXPECT_EQ(ArtikelSuchname("A1"), "SCHRAUBE");
    EXPECT_EQ(ArtikelSuchname("A2"), "");
    EXPECT_EQ(ArtikelSuchname("FEHLT"), "");
}

TEST_F(Nachschlagen, KontakteAuswahlListsEachUsedValueOnce) {
    int nr = 0;
    // Null and a value of blanks do not count as used, and the second Meier must not appear again,
    // so five rows give two values.
    for (const QVariant& verfasser : {QVariant("Meier"), QVariant(), QVariant("   "), QVariant("Meier"), QVariant("Schulz")})
        HauptDatenbank.Execute("INSERT INTO Kontakte (LfdNr, KundenNr, Verfasser) VALUES (?, 'K1', ?)", 0, {++nr, verfasser});
    QStringList werte = KontakteAuswahlWerte("Verfasser");
    werte.sort();
    EXPECT_EQ(werte, (QStringList{"Meier", "Schulz"}));
}

TEST_F(Nachschlagen, WasserzeichenOfOneReportOnly) {
    for (const char* schlüssel : {"WasserzeichenGrafik:VGFormR.lst:Kopie1", "WasserzeichenGrafik:VGFormR.lst:Kopie2",
                                  "WasserzeichenGrafik:VGFormR.lst:Kopie3", "WasserzeichenGrafik:VGFormRX.lst:Kopie1",
                                  "WasserzeichenGrafik:VG_Form.lst:Kopie1", "WasserzeichenGrafik:VGXForm.lst:Kopie1"})
        EinstellungSchreiben(schlüssel, "x");
    EXPECT_EQ(WasserzeichenZuweisungen(0, "VGFormR.lst"), 3);
    EXPECT_EQ(WasserzeichenZuweisungen(0, "VG_Form.lst"), 1); // "_" is no wildcard in Jet, but "[" and "*" would be
    EXPECT_EQ(WasserzeichenZuweisungen(0, "O'Neil.lst"), 0);
    // The call with 1 takes the report's assignments away: its count falls from 3 to 0, while
    // VGFormRX.lst, which shares the beginning of the name, keeps its 1. The order of these calls
    // therefore matters.
    EXPECT_EQ(WasserzeichenZuweisungen(1, "VGFormR.lst"), 0);
    EXPECT_EQ(WasserzeichenZuweisungen(0, "VGFormR.lst"), 0);
    EXPECT_EQ(WasserzeichenZuweisungen(0, "VGFormRX.lst"), 1);
    EXPECT_EQ(WasserzeichenZuweisungen(2, "VGFormRX.lst"), 0);
}

TEST_F(Nachschlagen, ImportDatenbankRefusesTheOpenOne) {
    test::ScriptedDialogsScope d;
    DatenbankPfad = "/srv/firma/ZARFIN.MDB";
    // Differs from DatenbankPfad in case only and still counts as the open database.
    d->answerText(QString("/srv/firma/zarfin.mdb"));
    EXPECT_EQ(ImportDatenbankWählen("Formulartexte"), "");
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown()[0].title, "Formulartexte aus einer anderen Zarfin-Datenbank importieren");
    EXPECT_TRUE(d->showed("Bitte wählen Sie für diese Aktion eine andere Datenbank aus!"));
    EXPECT_TRUE(d->showed("Die Einstellungen können nicht in sich selbst kopiert werden!"));

    d->clear();
    d->answerText(std::nullopt);
    EXPECT_EQ(ImportDatenbankWählen("Formulartexte"), "");
    EXPECT_EQ(d->shown().size(), 1u);

    // Same file name in another folder: the whole path decides, so this one is accepted.
    d->answerText(QString("/srv/alt/ZARFIN.MDB"));
    EXPECT_EQ(ImportDatenbankWählen("Einstellungen/Formulartexte"), "/srv/alt/ZARFIN.MDB");
}
