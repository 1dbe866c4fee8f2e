// The passes of a changed cell on the row in edit, over a small company
// database: line-kind changes, article and text-block take-over (default keys,
// bill of material, unknown numbers), the typed discount, and inserting a line.
#include "transactions/Zeileneingabe.h"
#include "Vorgangsdatenbank.h"
#include "Zeilen.h"
#include "database/HauptDatenbank.h"
#include "transactions/KundeUebernehmen.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zarfin;
using namespace zarfin::test;

namespace {

class Zeileneingabe : public Vorgangsdatenbank {
protected:
    Zeilenumfeld u;
    std::vector<QString> geprüft; // article numbers the stock check saw

    void SetUp() override {
        Vorgangsdatenbank::SetUp();
        AktuelleHauptwährung = "EUR";
        kunde("K1");
        artikel("A1", "10.00", {"Provision", 0, "UStSchlüssel", 2, "EK", 6.0, "EKMittel", 7.0, "Mengeneinheit", "Stk",
                                "EinzelGewicht", 1.5, "Warengruppe", "WG"});
        artikel("A2", "10.00", {"Provision", 9});
        artikel("H", "99.00", {"StücklisteBenutzen", true, "StücklisteEinsetzen", true});
        artikel("K1a", "2.00", {"EK", 1.0, "Mengeneinheit", "m"});
        artikel("K2a", "5.00", {"EK", 4.0, "Mengeneinheit", "Stk"});
        ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'K1a', 3, 1)");
        ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('H', 'K2a', 1, 2)");
        ausführen("INSERT INTO Textbausteine (Nummer, Text, RTFText) VALUES ('TB''1', 'Gruß', '{\\rtf1 Gruß}')");
        u.preis.Vorgangsart = "R";
        u.preis.KontoNr = "K1";
        u.einstellungen.UStSätze = {0, 19, 7, 0, 0};
        u.VorgabeUSt = 1;
        u.VorgabeProvision = 5;
        u.texte = {"Aufschlag", "Rabatt", "Summe", "Zwischensumme"};
        u.Listenzeile = ListenzeileLesen;
        u.Bestandsprüfung = [this](Vorgangszeile& z) { geprüft.push_back(z.ArtikelNr); };
    }

    Vorgangszeile artikelzeile(const QString& nummer, double menge, Zeilenliste liste = Zeilenliste::Artikel) {
        Vorgangszeile z;
        z.Zeilenart = "A";
        z.ZeilenNr = 3;
        z.UStSchlüssel = 1;
        z.Liefermenge = menge;
        z.ArtikelNr = nummer;
        ZeileNachSpalte(z, "ArtikelNr", liste, u);
        return z;
    }
};

TEST_F(Zeileneingabe, ZeilenartWechselLeertUndSetztDieZeileAuf) {
    u.gespeicherte = nummeriert({zeile("A", "100", "119"), zeile("A", "50", "59.5")});
    struct Fall {
        const char* art;
        const char* bezeichnung;
        bool mengeLeer, preisLeer, artikelLeer;
        std::optional<jet::Currency> gesamt;
    } fälle[] = {
        {"A", "Teil", false, false, false, betrag("20")},
        {"T", "Teil", true, false, false, betrag("20")},
        {"+", "Aufschlag", false, true, true, betrag("1")}, // 2 % of the line above
        {"-", "Rabatt", false, true, true, betrag("-1")},
        {"Z", "Zwischensumme", true, true, true, betrag("150")},
        {"S", "Summe", true, true, true, betrag("150")},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.art);
        Vorgangszeile z = zeile("A", "20", "23.8");
        z.ZeilenNr = 3;
        z.Bezeichnung = "Teil";
        z.ArtikelNr = "A1";
        z.Liefermenge = 2;
        z.Bestellmenge = 2;
        z.EinzelPreisNetto = betrag("10");
        z.Formel = "2*3";
        z.Rabatt = 5;
        z.Zeilenart = f.art;
        EXPECT_TRUE(ZeileNachSpalte(z, "zeilenart", Zeilenliste::Artikel, u));
        EXPECT_FALSE(z.Rabatt);
        EXPECT_EQ(z.Bezeichnung, f.bezeichnung);
        EXPECT_EQ(!z.Liefermenge, f.mengeLeer);
        EXPECT_NE(z.Bestellmenge.has_value(), f.mengeLeer || f.artikelLeer);
        EXPECT_EQ(!z.EinzelPreisNetto, f.preisLeer);
        EXPECT_EQ(z.ArtikelNr.isEmpty(), f.artikelLeer);
        EXPECT_EQ(z.GesamtPreisNetto, f.gesamt);
    }
}

TEST_F(Zeileneingabe, JedeSpalteLäuftIhrenPass) {
    struct Fall {
        const char* feld;
        std::function<void(Vorgangszeile&)> ändern;
        bool geändert;
        std::optional<jet::Currency> netto, brutto;
    } fälle[] = {
        {"UStSchlüssel", [](Vorgangszeile& z) { z.UStSchlüssel = 2; }, true, betrag("20"), betrag("21.4")},
        {"EinzelPreisBrutto", [](Vorgangszeile& z) { z.EinzelPreisBrutto = betrag("23.8"); }, true, betrag("40"), betrag("47.6")},
        {"EinzelPreisNetto", [](Vorgangszeile& z) { z.EinzelPreisNetto = betrag("5"); }, true, betrag("10"), betrag("11.9")},
        {"Formel", [](Vorgangszeile& z) { z.Formel = "3"; }, true, betrag("60"), betrag("71.4")},
        {"PreisProMenge", [](Vorgangszeile& z) { z.PreisProMenge = 2; }, true, betrag("10"), betrag("11.9")},
        {"Bezeichnung", [](Vorgangszeile& z) { z.Bezeichnung = "neu"; }, false, betrag("20"), betrag("23.8")},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.feld);
        Vorgangszeile z = zeile("T", "20", "23.8");
        z.Liefermenge = 2;
        z.EinzelPreisNetto = betrag("10");
        f.ändern(z);
        EXPECT_EQ(ZeileNachSpalte(z, f.feld, Zeilenliste::Artikel, u), f.geändert);
        EXPECT_EQ(z.GesamtPreisNetto, f.netto);
        EXPECT_EQ(z.GesamtPreisBrutto, f.brutto);
    }
}

TEST_F(Zeileneingabe, ArtikelübernahmeFülltDieZeileAusDenStammdaten) {
    const Vorgangszeile z = artikelzeile("A1", 2);
    EXPECT_EQ(z.Bezeichnung, "Teil A1");
    EXPECT_EQ(z.Mengeneinheit, "Stk");
    EXPECT_EQ(z.Warengruppe, "WG");
    EXPECT_EQ(z.SerienNr, "");
    EXPECT_FLOAT_EQ(z.ArtikelEinzelGewicht.value_or(0), 1.5f);
    EXPECT_FLOAT_EQ(z.ArtikelGesamtGewicht.value_or(0), 3.0f);
    EXPECT_EQ(z.Provision, 5); // the article's key 0 gives the document's
    EXPECT_EQ(z.UStSchlüssel, 2);
    EXPECT_EQ(z.EK, betrag("6"));
    EXPECT_EQ(z.EinzelPreisNetto, betrag("10"));
    EXPECT_EQ(z.GesamtPreisNetto, betrag("20"));
    EXPECT_EQ(z.GesamtPreisBrutto, betrag("21.4"));
    EXPECT_EQ(geprüft, std::vector<QString>{"A1"});
    EXPECT_EQ(artikelzeile("A2", 1).Provision, 9);
}

// The number decides, whatever the kind cell holds: a line without kind or with
// the kind in lower case takes the article as an article line does.
TEST_F(Zeileneingabe, ArtikelnummerOhneOderMitKleinerZeilenartÜbernimmtDenArtikel) {
    for (const char* art : {"", "a"}) {
        SCOPED_TRACE(art);
        Vorgangszeile z;
        z.Zeilenart = art;
        z.UStSchlüssel = 1;
        z.Liefermenge = 2;
        z.ArtikelNr = "a1";
        ASSERT_TRUE(ZeileNachSpalte(z, "ArtikelNr", ZeilenlisteFür(z.Zeilenart), u));
        EXPECT_EQ(ZeilenartGroß(z), "A");
        EXPECT_EQ(z.ArtikelNr, "A1");
        EXPECT_EQ(z.Bezeichnung, "Teil A1");
        EXPECT_EQ(z.Mengeneinheit, "Stk");
        EXPECT_EQ(z.UStSchlüssel, 2);
        EXPECT_EQ(z.GesamtPreisNetto, betrag("20"));
    }
}

TEST_F(Zeileneingabe, ArtikelübernahmeNachEinstellungen) {
    u.VorgabeUSt = 0; // customer without VAT: the line keeps its key
    u.EKMittel = true;
    u.WarengruppeAlsSerienNr = true;
    Vorgangszeile z = artikelzeile("A1", 1);
    EXPECT_EQ(z.UStSchlüssel, 1);
    EXPECT_EQ(z.EK, betrag("7"));
    EXPECT_EQ(z.SerienNr, "WG");
    u.preis.Vorgangsart = "B"; // a purchase order is priced at its purchase price
    u.EKMittel = false;
    EXPECT_EQ(artikelzeile("A1", 1).EinzelPreisNetto, betrag("6"));
}

// The table spells the price unit "PreisproMenge": the line takes it all the
// same, and with it the total of 250 m at 12,50 per 100 m.
TEST_F(Zeileneingabe, PreiseinheitDesArtikelsErreichtDieZeile) {
    artikel("NYM", "12.50", {"PreisproMenge", 100, "EK", 8.0, "Mengeneinheit", "m"});
    const Vorgangszeile z = artikelzeile("NYM", 250);
    EXPECT_EQ(z.PreisProMenge, 100);
    EXPECT_EQ(z.Mengeneinheit, "m");
    EXPECT_EQ(z.EinzelPreisNetto, betrag("12.5"));
    EXPECT_EQ(z.EK, betrag("8"));
    EXPECT_EQ(z.GesamtPreisNetto, betrag("31.25"));
    EXPECT_EQ(z.GesamtPreisBrutto, betrag("37.19"));
}

// The average purchase price is kept per piece (70,00 for 1000 m: 0,07), the
// purchase price per price unit (7,00 per 100 m): a line takes either per its
// price unit, so 250 m cost 17,50 and leave a margin of 13,75 on 31,25; a
// supplier order is priced from it, and so is a component of a bill of material.
TEST_F(Zeileneingabe, MittlererEinkaufspreisJePreiseinheit) {
    artikel("NYM", "12.50", {"PreisproMenge", 100, "EK", 7.0, "EKMittel", 0.07, "GesamtEKWert", 70.0,
                             "GesamtEKStück", 1000, "Mengeneinheit", "m", "Provision", 1});
    artikel("Set", "50.00", {"StücklisteBenutzen", true, "StücklisteEinsetzen", true});
    ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, Menge, LfdNr) VALUES ('Set', 'NYM', 200, 1)");
    Berechnungseinstellungen e;
    e.ProvisionUmsatzModus = 0;
    e.ProvisionsSätze[1] = 5;
    for (const bool mittel : {false, true}) {
        u.EKMittel = mittel;
        u.preis.Vorgangsart = "R";
        std::vector<Vorgangszeile> zeilen{artikelzeile("NYM", 250)};
        EXPECT_EQ(zeilen[0].EK, betrag("7")) << mittel;
        const Vorgangssummen s = VorgangBerechnen(zeilen, {}, e).summen;
        EXPECT_EQ(s.GesamtEK, betrag("17.5")) << mittel;
        EXPECT_EQ(s.GesamtProvision, betrag("0.6875")) << mittel;
        EXPECT_EQ(artikelzeile("Set", 1).EK, betrag("14")) << mittel;
        u.preis.Vorgangsart = "B";
        EXPECT_EQ(artikelzeile("NYM", 250).EinzelPreisNetto, betrag("7")) << mittel;
    }
}

// Every column of the master tables is found by a name spelled in any case, as
// the engine finds it, through the look-ups the line and the header read: the
// shared table recordsets and the queries alike.
TEST_F(Zeileneingabe, StammsatzWerteGeltenUnterJederSchreibweiseDerSpalte) {
    artikel("NYM", "12.50", {"PreisproMenge", 100});
    ausführen("INSERT INTO Textbausteine (Nummer, Text) VALUES ('TB2', 'Text')");
    struct Satz {
        QString abfrage;
        std::optional<Feldwerte> werte;
    };
    std::vector<Satz> sätze = {
        {"SELECT * FROM Artikel WHERE Nummer = 'NYM'", ListenzeileLesen(Zeilenliste::Artikel, "NYM")},
        {"SELECT * FROM Textbausteine WHERE Nummer = 'TB2'", ListenzeileLesen(Zeilenliste::Textbausteine, "TB2")},
        {"SELECT * FROM Kunden WHERE OPKontoNr = 'K1'", KundeLesen(HauptDatenbank, "K1")},
    };
    KundenSatz = HauptDatenbank.OpenRecordset("Kunden", jet::dbOpenTable);
    KundenSatz.setIndex("PrimaryKey");
    sätze.push_back({sätze.back().abfrage, KundeLesen(HauptDatenbank, "K1")});
    KundenSatz.Close();
    KundenSatz = jet::Recordset();
    for (const auto& [abfrage, werte] : sätze) {
        SCOPED_TRACE(abfrage.toStdString());
        ASSERT_TRUE(werte);
        jet::Recordset satz = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot);
        ASSERT_FALSE(satz.Eof());
        for (const jet::Field& feld : satz.Fields())
            for (const QString& name : {feld.Name(), feld.Name().toUpper(), feld.Name().toLower()}) {
                EXPECT_TRUE(werte->hat(name)) << name.toStdString();
                EXPECT_EQ(werte->wert(name), satz.value(feld.Name())) << name.toStdString();
            }
    }
    EXPECT_EQ(sätze[0].werte->wert("PreisProMenge"), 100);
}

TEST_F(Zeileneingabe, StücklisteListetIhreTeileUndGibtDenPreis) {
    const Vorgangszeile z = artikelzeile("H", 1);
    EXPECT_EQ(z.Bezeichnung, "Teil H\r\n3 m\r\nTeil K1a\r\n1 Stk\r\nTeil K2a");
    EXPECT_EQ(z.EinzelPreisNetto, betrag("11"));
    EXPECT_EQ(z.EK, betrag("7"));
}

TEST_F(Zeileneingabe, UnbekannteNummerOderLeeresFeldÄndernNichts) {
    Vorgangszeile z;
    z.Zeilenart = "A";
    z.Bezeichnung = "alt";
    z.EinzelPreisNetto = betrag("4");
    EXPECT_FALSE(ZeileNachSpalte(z, "ArtikelNr", Zeilenliste::Artikel, u));
    z.ArtikelNr = "X'9";
    ZeileNachSpalte(z, "ArtikelNr", Zeilenliste::Artikel, u);
    EXPECT_EQ(z.Bezeichnung, "alt");
    EXPECT_EQ(z.EinzelPreisNetto, betrag("4"));
    EXPECT_TRUE(geprüft.empty());
}

// A number that names nothing stored is told in words: the line keeps it, and
// over an earlier number the description and price it brought stay.
TEST_F(Zeileneingabe, UnbekannteNummerWirdGesagt) {
    QStringList gesagt;
    u.NummerUnbekannt = [&gesagt](const QString& text) { gesagt << text; };
    struct Fall {
        const char* art;
        const char* vorher; // the number the line held before, "" for a new line
        const char* nummer;
        const char* hinweis;
    };
    const Fall fälle[] = {
        {"A", "", "XYZ-999", "Artikel XYZ-999 ist nicht gespeichert."},
        {"A", "A1", "XYZ-999", "Artikel XYZ-999 ist nicht gespeichert. Bezeichnung und Preis bleiben vom vorigen Artikel."},
        {"A", "XYZ-999", "A2", ""},
        {"T", "", "TB9", "Textbaustein TB9 ist nicht gespeichert."},
        {"T", "TB'1", "TB9", "Textbaustein TB9 ist nicht gespeichert. Die Bezeichnung bleibt, wie sie war."},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(std::string(f.vorher) + " -> " + f.nummer);
        Vorgangszeile z;
        z.Zeilenart = f.art;
        z.Liefermenge = 1;
        const Zeilenliste liste = ZeilenlisteFür(z.Zeilenart);
        z.ArtikelNr = f.vorher;
        ZeileNachSpalte(z, "ArtikelNr", liste, u);
        const Vorgangszeile vorher = z;
        gesagt.clear();
        z.ArtikelNr = f.nummer;
        ZeileNachSpalte(z, "ArtikelNr", liste, u);
        EXPECT_EQ(gesagt.join(" | "), f.hinweis);
        if (*f.hinweis) {
            EXPECT_EQ(z.ArtikelNr, f.nummer);
            EXPECT_EQ(z.Bezeichnung, vorher.Bezeichnung);
            EXPECT_EQ(z.EinzelPreisNetto, vorher.EinzelPreisNetto);
        }
    }
}

TEST_F(Zeileneingabe, TextbausteinAufTextzeile) {
    Vorgangszeile z;
    z.Zeilenart = "T";
    z.ArtikelNr = "TB'1";
    ASSERT_EQ(ZeilenlisteFür(z.Zeilenart), Zeilenliste::Textbausteine);
    ZeileNachSpalte(z, "ArtikelNr", Zeilenliste::Textbausteine, u);
    EXPECT_EQ(z.Bezeichnung, "Gruß");
    EXPECT_EQ(z.RTFText, "{\\rtf1 Gruß}");
    for (const char* art : {"", "A", "a"}) EXPECT_EQ(ZeilenlisteFür(art), Zeilenliste::Artikel) << art;
    for (const char* art : {"Z", "S", "+", "-"}) EXPECT_EQ(ZeilenlisteFür(art), Zeilenliste::Textbausteine) << art;
}

TEST_F(Zeileneingabe, GetippterRabattGiltNurFürDieseZeile) {
    u.preis.KundenRabatt = 10;
    Vorgangszeile z = artikelzeile("A2", 1);
    EXPECT_EQ(z.EinzelPreisNetto, betrag("9"));
    z.Rabatt = 5;
    ZeileNachSpalte(z, "Rabatt", Zeilenliste::Artikel, u);
    EXPECT_EQ(z.EinzelPreisNetto, betrag("9.5"));
    EXPECT_EQ(z.Rabatt, 5.0);
    z.Rabatt.reset();
    ZeileNachSpalte(z, "Rabatt", Zeilenliste::Artikel, u);
    EXPECT_EQ(z.EinzelPreisNetto, betrag("10"));
    EXPECT_EQ(artikelzeile("A2", 1).EinzelPreisNetto, betrag("9"));
}

TEST_F(Zeileneingabe, NachKundenwechselGeltenDieRegelnDesNeuenKunden) {
    kunde("K10");
    kunde("K0");
    ausführen("UPDATE Kunden SET ArtikelRabatt = 10 WHERE OPKontoNr = 'K10'");
    const auto kundeInKraft = [&](const char* nummer) {
        u.preis.KontoNr = nummer;
        KundenkonditionenLesen(u.preis);
    };
    Vorgangszeile z;
    const auto zelle = [&](const char* feld) { ZeileNachSpalte(z, feld, Zeilenliste::Artikel, u); };
    const auto menge = [&](double m) {
        z.Liefermenge = m;
        zelle("Liefermenge");
    };
    kundeInKraft("K10");
    z = artikelzeile("A2", 1);
    EXPECT_EQ(z.GesamtPreisNetto, betrag("9"));
    EXPECT_EQ(z.Rabatt, 10.0);

    kundeInKraft("K0");
    menge(2);
    EXPECT_EQ(z.EinzelPreisNetto, betrag("10"));
    EXPECT_EQ(z.GesamtPreisNetto, betrag("20"));
    EXPECT_FALSE(z.Rabatt);

    // Back to the customer with discount, and a discount typed for this line:
    // it holds in every later pass, whichever customer is in force, until a
    // new article in the line drops it.
    kundeInKraft("K10");
    z.Rabatt = 5;
    zelle("Rabatt");
    EXPECT_EQ(z.GesamtPreisNetto, betrag("19"));
    menge(3);
    EXPECT_EQ(z.GesamtPreisNetto, betrag("28.5"));
    EXPECT_EQ(z.Rabatt, 5.0);
    kundeInKraft("K0");
    menge(4);
    EXPECT_EQ(z.GesamtPreisNetto, betrag("38"));
    kundeInKraft("K10");
    zelle("ArtikelNr");
    EXPECT_EQ(z.GesamtPreisNetto, betrag("36"));
    EXPECT_EQ(z.Rabatt, 10.0);

    // A typed empty cell keeps the line without discount at the next quantity.
    z.Rabatt.reset();
    zelle("Rabatt");
    menge(5);
    EXPECT_EQ(z.GesamtPreisNetto, betrag("50"));
    EXPECT_FALSE(z.Rabatt);
}

// However a discount reaches a new line (the customer's as the header reads it or
// as a later pass does, a supplier's by the article's supplier number, one typed
// into the line), it is held to what a discount is typed in, -100 to 100, and a
// negative one is no discount: a line never turns into a credit or costs more than
// its price. Its digits are those stored, not those of single precision.
TEST_F(Zeileneingabe, EinRabattJederHerkunftBleibtImBereich) {
    artikel("L", "10.00", {"LieferantenNrArtikel", "LX"});
    const auto überKunde = [&](double wert) {
        ausführen("UPDATE Kunden SET ArtikelRabatt = ? WHERE OPKontoNr = 'K1'", {wert});
        KundenkonditionenLesen(u.preis);
        return artikelzeile("A2", 1);
    };
    const auto überKopf = [&](double wert) {
        ausführen("UPDATE Kunden SET ArtikelRabatt = ? WHERE OPKontoNr = 'K1'", {wert});
        u.preis.KundenRabatt = KundenFormwerteLesen(KundeLesen(HauptDatenbank, "K1")).artikelRabatt;
        return artikelzeile("A2", 1);
    };
    const auto überLieferant = [&](double wert) {
        ausführen("DELETE FROM LieferantenRabatte");
        ausführen("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel, LieferantenRabatt) VALUES ('K1', 'LX', ?)",
                  {wert});
        return artikelzeile("L", 1);
    };
    const auto getippt = [&](double wert) {
        Vorgangszeile z = artikelzeile("A2", 1);
        z.Rabatt = wert;
        ZeileNachSpalte(z, "Rabatt", Zeilenliste::Artikel, u);
        return z;
    };
    const struct {
        const char* weg;
        std::function<Vorgangszeile(double)> zeile;
    } wege[] = {{"Kunde", überKunde}, {"Kopf", überKopf}, {"Lieferant", überLieferant}, {"getippt", getippt}};
    const struct {
        double wert;
        std::optional<double> rabatt;
        const char* einzel;
    } werte[] = {{150, 100, "0"}, {-150, std::nullopt, "10"}, {123456789, 100, "0"}, {12.3, 12.3, "8.77"}};
    for (const auto& w : wege) {
        for (const auto& f : werte) {
            SCOPED_TRACE(std::string(w.weg) + " " + std::to_string(f.wert));
            u.preis.KundenRabatt = 0;
            const Vorgangszeile z = w.zeile(f.wert);
            EXPECT_EQ(z.Rabatt, f.rabatt);
            EXPECT_EQ(z.EinzelPreisNetto, betrag(f.einzel));
            EXPECT_EQ(z.GesamtPreisNetto, betrag(f.einzel));
        }
    }
}

TEST_F(Zeileneingabe, ZeileEinfügenNummeriertWeiterUndBelegtVor) {
    ausführen("INSERT INTO Vorgang (Nummer) VALUES (7)");
    for (int nr = 1; nr <= 5; ++nr)
        ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Bezeichnung) VALUES (7, ?, ?)",
                  {nr, QString("Z%1").arg(nr)});
    ZeileEinfügen(HauptDatenbank, 7, 3, 2, QVariant());
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT ZeilenNr, Bezeichnung, UStSchlüssel, Provision FROM Vorgangszeilen WHERE VorgangNr = 7 ORDER BY ZeilenNr",
        jet::dbOpenSnapshot);
    QStringList zeilen;
    for (; !rs.Eof(); rs.MoveNext())
        zeilen << QString("%1 %2 %3 %4").arg(rs.value(0).toInt()).arg(rs.value(1).toString())
                      .arg(rs.value(2).toString(), rs.value(3).toString());
    EXPECT_EQ(zeilen, (QStringList{"1 Z1 1 ", "2 Z2 1 ", "3  2 0", "4 Z3 1 ", "5 Z4 1 ", "6 Z5 1 "}));
}

// A new line the table refuses leaves the numbers of the others as they were.
TEST_F(Zeileneingabe, ZeileEinfügenGanzOderGarNicht) {
    ausführen("INSERT INTO Vorgang (Nummer) VALUES (7)");
    for (int nr = 1; nr <= 3; ++nr)
        ausführen("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Bezeichnung) VALUES (7, ?, 'Z')", {nr});
    HauptDatenbank.TableDefs()["Vorgangszeilen"].Fields()["Bezeichnung"].setRequired(true);
    EXPECT_THROW(ZeileEinfügen(HauptDatenbank, 7, 2, 1, QVariant()), jet::JetError);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT ZeilenNr FROM Vorgangszeilen WHERE VorgangNr = 7 ORDER BY ZeilenNr",
                                                     jet::dbOpenSnapshot);
    QList<int> nummern;
    for (; !rs.Eof(); rs.MoveNext()) nummern << rs.value(0).toInt();
    EXPECT_EQ(nummern, (QList<int>{1, 2, 3}));
}

} // namespace

// A quantity or price whose line amount no amount holds gets the values the line takes,
// the widest whole ones on each side: the limits themselves are taken, one past them not.
// A value the line takes gets none. Nothing is told while trying: no stock check runs.
TEST_F(Zeileneingabe, ZeilenBereichNenntWasDieZeileNimmt) {
    const Vorgangszeile z = artikelzeile("A1", 2); // 10,00 each
    geprüft.clear();
    const auto bereich = [&](const char* feld, double wert) {
        Vorgangszeile getippt = z;
        EXPECT_TRUE(ZeilenfeldSetzen(getippt, feld, wert));
        return ZeilenBereich(getippt, feld, Zeilenliste::Artikel, u);
    };
    const struct {
        const char* feld;
        double wert;
        bool abgelehnt;
    } fälle[] = {
        {"Liefermenge", 999999999.0, false},           {"Liefermenge", 92000000000001.0, true},
        {"Liefermenge", -920000000000000.0, true},     {"EinzelPreisNetto", 1e12, false},
        {"EinzelPreisNetto", 920000000000000.0, true}, {"Rabatt", 100.0, false},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(std::string(f.feld) + " " + std::to_string(f.wert));
        const std::optional<jet::NumberRange> b = bereich(f.feld, f.wert);
        ASSERT_EQ(b.has_value(), f.abgelehnt);
        if (!b) continue;
        EXPECT_GT(b->maximum, 1e13);
        EXPECT_LT(b->maximum, f.wert > 0 ? f.wert : -f.wert);
        EXPECT_EQ(b->minimum, -b->maximum);
        EXPECT_FALSE(bereich(f.feld, b->maximum));
        EXPECT_FALSE(bereich(f.feld, b->minimum));
        EXPECT_TRUE(bereich(f.feld, b->maximum + 1));
        EXPECT_TRUE(bereich(f.feld, b->minimum - 1));
    }
    EXPECT_TRUE(geprüft.empty());
}
