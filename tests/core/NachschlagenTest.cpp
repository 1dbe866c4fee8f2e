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
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer) VALUES ('A2')");
    EXPECT_EQ(ArtikelSuchname("A1"), "SCHRAUBE");
    EXPECT_EQ(ArtikelSuchname("A2"), "");
    EXPECT_EQ(ArtikelSuchname("FEHLT"), "");
}

TEST_F(Nachschlagen, KontakteAuswahlListsEachUsedValueOnce) {
    int nr = 0;
    for (const QVariant& verfasser : {QVariant("Meier"), QVariant(), QVariant("   "), QVariant("Meier"), QVariant("Schulz")})
        HauptDatenbank.Execute("INSERT INTO Kontakte (LfdNr, KundenNr, Verfasser) VALUES (?, 'K1', ?)", 0, {++nr, verfasser});
    QStringList werte = KontakteAuswahlWerte("Verfasser");
    werte.sort();
    EXPECT_EQ(werte, (QStringList{"Meier", "Schulz"}));
}

TEST_F(Nachschlagen, ImportDatenbankRefusesTheOpenOne) {
    test::ScriptedDialogsScope d;
    DatenbankPfad = "/srv/firma/ZARFIN.MDB";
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

    d->answerText(QString("/srv/alt/ZARFIN.MDB"));
    EXPECT_EQ(ImportDatenbankWählen("Einstellungen/Formulartexte"), "/srv/alt/ZARFIN.MDB");
    DatenbankPfad.clear();
}
