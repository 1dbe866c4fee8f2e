// What a line carries into another document, whichever way it goes: its back
// order exists once and is taken once, its amounts come in the target's
// currency, a down payment and typed shipping are billed once; a take-over
// dropped in any way opens its back order again; a credit note credits only
// the shipping it states; a billed posted note leaves the open amount to its
// invoice.
#include "Belegfirma.h"

#include "database/FirmenEinstellungen.h"
#include "posting/BelegVerbuchen.h"
#include "posting/VerbuchteAenderung.h"
#include "posting/Zahlungsbuchung.h"
#include "posting/Zahlungserfassung.h"
#include "pricing/ArtikelInfoDaten.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/Sammelrechnung.h"
#include "transactions/Serienrechnung.h"
#include "transactions/VorgangBerechnenRecSet.h"
#include "transactions/VorgangDaten.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/VorgangKopieren.h"
#include "transactions/ZeilenUebernahme.h"

#include <QDate>
#include <functional>

namespace zarfin::test {
namespace {

enum class Weg { Umwandeln, Sammelrechnung, EinfügenLS, Zeilenkopie, Übernahme };

const char* wegname(Weg weg) {
    switch (weg) {
    case Weg::Umwandeln: return "Umwandeln";
    case Weg::Sammelrechnung: return "SammelRg";
    case Weg::EinfügenLS: return "Einfügen LS";
    case Weg::Zeilenkopie: return "Zeilen kopieren";
    case Weg::Übernahme: return "Rückstände übernehmen";
    }
    return "";
}

struct Mitnahme : Belegfirma {
    void SetUp() override {
        Belegfirma::SetUp();
        EinstellungSchreiben("LetzteIdentNrR:", "100");
        EinstellungSchreiben("LetzteIdentNrL:", "100");
    }
    void TearDown() override {
        VersandkostenManuellAktiv = false;
        VersandkostenTabelle.clear();
        UmsatzVerbuchungAktiv = false;
        Belegfirma::TearDown();
    }

    // A stored document of K1: A19 (100,00) `menge` delivered of `bestellt`;
    // in US dollars at 0,5 euros each, 200,00 a piece, with `usd`.
    static qint32 beleg(const char* art, double menge = 3, double bestellt = 5, bool usd = false,
                        const QVariantMap& kopf = {}) {
        Beleg b = BelegNeu(art, urheber());
        KundeInBelegÜbernehmen(b, "K1");
        ArtikelzeilenAnfügen(b, {{"A19", menge, {}, bestellt}});
        for (auto it = kopf.cbegin(); it != kopf.cend(); ++it) b.kopf.insert(it.key(), it.value());
        BelegBerechnen(b);
        EXPECT_TRUE(BelegSpeichern(b).gespeichert());
        if (usd) {
            const QString n = QString::number(b.Nummer());
            HauptDatenbank.Execute("UPDATE Vorgang SET Währung = 'USD', Währungseinheit = 1, Währungkurs = 0.5, "
                                   "GesamtNetto = 2 * GesamtNetto, GesamtBrutto = 2 * GesamtBrutto WHERE Nummer = " + n);
            HauptDatenbank.Execute("UPDATE Vorgangszeilen SET EinzelPreisNetto = 2 * EinzelPreisNetto, EinzelPreisBrutto = "
                                   "2 * EinzelPreisBrutto, GesamtPreisNetto = 2 * GesamtPreisNetto, GesamtPreisBrutto = "
                                   "2 * GesamtPreisBrutto WHERE VorgangNr = " + n);
        }
        return b.Nummer();
    }
    // A stored document of K1 without lines, in euros.
    static qint32 leer(const char* art) {
        Beleg b = BelegNeu(art, urheber());
        KundeInBelegÜbernehmen(b, "K1");
        BelegBerechnen(b);
        EXPECT_TRUE(BelegSpeichern(b).gespeichert());
        return b.Nummer();
    }
    static QString paar(qint32 vorgang, int zeile = 1) { return QString::number(vorgang) + "," + QString::number(zeile); }
    // The back orders the article information lists for A19: "VorgangNr|ZeilenNr|Rückstand".
    static QStringList rückstände() {
        return zeilen("SELECT VorgangNr, ZeilenNr, Rückstand FROM (" +
                      SeitenSQL(SeiteRückstände, {"A19", "", true, true, false, false}) + ")");
    }
    // "Bestellmenge|Liefermenge|EinzelPreisNetto|GesamtPreisNetto" of the article lines.
    static QStringList artikelzeilen(qint32 nummer) {
        return zeilen("SELECT Bestellmenge, Liefermenge, EinzelPreisNetto, GesamtPreisNetto FROM Vorgangszeilen WHERE "
                      "Zeilenart = 'A' AND VorgangNr = " + QString::number(nummer) + " ORDER BY ZeilenNr");
    }
    static QVariant kopfwert(qint32 nummer, const char* feld) {
        return wert("SELECT " + QString(feld) + " FROM Vorgang WHERE Nummer = " + QString::number(nummer));
    }
    // The stored document totalled again, with the header a window holds.
    static Beleg berechnet(qint32 nummer, const QVariantMap& kopf = {}) {
        Beleg b = *BelegLaden(nummer);
        for (auto it = kopf.cbegin(); it != kopf.cend(); ++it) b.kopf.insert(it.key(), it.value());
        BelegBerechnen(b);
        return b;
    }
    static Sammelangaben angaben() { return {QDate(2026, 12, 15), "Sammel-Rechnung", "LS {Vorgang.IdentNr}", false}; }

    // The new document `weg` makes of `quellen` (one for all but the collective
    // invoice); `kopf` gets the header amounts carried into a window's edit and
    // `hinweis` what the user reads.
    static qint32 tragen(Weg weg, const QList<qint32>& quellen, QVariantMap* kopf = nullptr, QString* hinweis = nullptr) {
        const qint32 quelle = quellen.first();
        switch (weg) {
        case Weg::Umwandeln: {
            bool negieren = false;
            const Vorgangsanlage neu = VorgangUmwandeln(quelle, negieren, 1, AktuelleBerechnungseinstellungen());
            EXPECT_EQ(neu.meldung, "");
            return neu.nummer;
        }
        case Weg::Sammelrechnung: {
            const Rechnungslauf lauf = SammelrechnungenErzeugen(quellen, angaben());
            EXPECT_EQ(lauf.meldung, "");
            return lauf.rechnungen.value(0);
        }
        case Weg::EinfügenLS:
        case Weg::Zeilenkopie: {
            const qint32 ziel = leer("R");
            QVariantMap zielkopf = BelegLaden(ziel)->kopf;
            EXPECT_EQ(ZeilenAusVorgängenEinfügen(ziel, {quelle}, weg == Weg::EinfügenLS, false, nullptr, &zielkopf, hinweis), "");
            if (kopf) *kopf = zielkopf;
            return ziel;
        }
        case Weg::Übernahme: {
            const qint32 ziel = leer("L");
            EXPECT_EQ(RückständeÜbernehmen(ziel, paar(quelle), AktuelleBerechnungseinstellungen(), nullptr, hinweis), "");
            return ziel;
        }
        }
        return 0;
    }
};

// A note delivering 3 of 5 carried by each way: the article's back orders
// list it once with 2, taking them bills 2 pieces once, and the note keeps
// what was ordered.
TEST_F(Mitnahme, RückstandBestehtEinmalWieAuchDieZeileGetragenWird) {
    for (const Weg weg : {Weg::Umwandeln, Weg::Sammelrechnung, Weg::EinfügenLS, Weg::Zeilenkopie, Weg::Übernahme}) {
        SCOPED_TRACE(wegname(weg));
        HauptDatenbank.Execute("DELETE FROM Vorgangszeilen", jet::dbFailOnError);
        const qint32 schein = beleg("L");
        const qint32 ziel = tragen(weg, {schein});
        if (weg == Weg::Übernahme) {
            EXPECT_EQ(artikelzeilen(ziel), QStringList{"2|2|100|200"});
            EXPECT_EQ(rückstände(), QStringList{});
        } else {
            EXPECT_EQ(artikelzeilen(ziel), QStringList{"5|3|100|300"});
            EXPECT_EQ(rückstände(), QStringList{QString::number(schein) + "|1|2"});
            const qint32 nimmt = leer("L");
            // Named twice, and the copy named too: 2 pieces once.
            ASSERT_EQ(RückständeÜbernehmen(nimmt, paar(schein) + ";" + paar(schein) + ";" + paar(ziel),
                                           AktuelleBerechnungseinstellungen()),
                      "");
            EXPECT_EQ(artikelzeilen(nimmt), QStringList{"2|2|100|200"});
            EXPECT_EQ(rückstände(), QStringList{});
        }
        EXPECT_EQ(artikelzeilen(schein), QStringList{"5|3|100|300"});
    }
}

// Lines of a dollar note (200,00 USD a piece at 0,5) carried into a euro
// document come at 100,00 and say so; the collective invoice bills in the
// note's currency, a conversion keeps it.
TEST_F(Mitnahme, ZeilenKommenInDerWährungDesZiels) {
    const struct {
        Weg weg;
        const char* quellart;
        QStringList zeilen;
        double netto;
        const char* währung;
        bool hinweis;
    } fälle[] = {
        {Weg::Übernahme, "L", {"2|2|100|200"}, 200, "", true},
        {Weg::EinfügenLS, "L", {"5|3|100|300"}, 300, "", true},
        {Weg::Zeilenkopie, "N", {"5|3|100|300"}, 300, "", true},
        {Weg::Sammelrechnung, "L", {"5|3|200|600"}, 600, "USD", false},
        {Weg::Umwandeln, "L", {"5|3|200|600"}, 600, "USD", false},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(wegname(f.weg));
        const qint32 quelle = beleg(f.quellart, 3, 5, true);
        QString hinweis;
        const qint32 ziel = tragen(f.weg, {quelle}, nullptr, &hinweis);
        EXPECT_EQ(artikelzeilen(ziel), f.zeilen);
        EXPECT_DOUBLE_EQ(berechnet(ziel).summen.GesamtNetto.toDouble(), f.netto);
        EXPECT_EQ(kopfwert(ziel, "Währung").toString().replace("EUR", ""), f.währung);
        EXPECT_EQ(hinweis, f.hinweis ? "Die Beträge der übernommenen Zeilen wurden von USD in EUR umgerechnet, zum "
                                       "Kurs dieses Vorgangs."
                                     : "");
    }
}

// A note with a 50,00 down payment and 9,90 shipping typed by hand: each way
// that bills it asks 100,00 + 9,90 net, 130,78 gross, less 50,00; a
// collective invoice of two such notes twice that.
TEST_F(Mitnahme, AnzahlungUndGetippterVersandWerdenEinmalBerechnet) {
    VersandkostenManuellAktiv = true;
    const QVariantMap kopf{{"VersandNetto", 9.9}, {"Anzahlung", 50.0}};
    const struct {
        Weg weg;
        int scheine;
    } fälle[] = {{Weg::Umwandeln, 1}, {Weg::EinfügenLS, 1}, {Weg::Sammelrechnung, 2}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(wegname(f.weg));
        QList<qint32> scheine;
        for (int i = 0; i < f.scheine; ++i) scheine << beleg("L", 1, 1, false, kopf);
        EXPECT_DOUBLE_EQ(kopfwert(scheine[0], "GesamtNetto").toDouble(), 109.9);
        QVariantMap fensterkopf;
        const qint32 ziel = tragen(f.weg, scheine, &fensterkopf);
        const Beleg rechnung = berechnet(ziel, fensterkopf);
        EXPECT_DOUBLE_EQ(rechnung.summen.GesamtNetto.toDouble(), 109.9 * f.scheine);
        EXPECT_DOUBLE_EQ(rechnung.summen.GesamtBrutto.toDouble(), 130.78 * f.scheine);
        EXPECT_DOUBLE_EQ(rechnung.kopf.value("Anzahlung").toDouble(), 50.0 * f.scheine);
    }
}

// An order of 2 x A19 (238,00) with a 100,00 down payment converted twice,
// into two partial deliveries of one piece: the first carries the 100,00,
// the second nothing, and their collective invoice asks 138,00; a delivery
// deleted gives back what it carried.
TEST_F(Mitnahme, AnzahlungEinesAuftragsWirdEinmalGetragen) {
    const qint32 auftrag = beleg("A", 2, 2, false, {{"Anzahlung", 100.0}});
    const auto teillieferung = [&] {
        bool negieren = false;
        const Vorgangsanlage neu = VorgangUmwandeln(auftrag, negieren, 4, AktuelleBerechnungseinstellungen());
        EXPECT_EQ(neu.meldung, "");
        HauptDatenbank.Execute("UPDATE Vorgangszeilen SET Bestellmenge = 1, Liefermenge = 1 WHERE VorgangNr = " +
                               QString::number(neu.nummer));
        Beleg b = *BelegLaden(neu.nummer);
        ZeilenNeuBepreisen(b.zeilen, AktuelleBerechnungseinstellungen());
        BelegBerechnen(b);
        EXPECT_TRUE(BelegSpeichern(b).gespeichert());
        return neu.nummer;
    };
    const qint32 erste = teillieferung();
    const qint32 zweite = teillieferung();
    EXPECT_DOUBLE_EQ(kopfwert(erste, "Anzahlung").toDouble(), 100);
    EXPECT_DOUBLE_EQ(kopfwert(zweite, "Anzahlung").toDouble(), 0);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, zweite), LöschErgebnis::Gelöscht);
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, erste), LöschErgebnis::Gelöscht);
    const qint32 dritte = teillieferung();
    const qint32 vierte = teillieferung();
    EXPECT_DOUBLE_EQ(kopfwert(dritte, "Anzahlung").toDouble(), 100);
    const qint32 rechnung = tragen(Weg::Sammelrechnung, {dritte, vierte});
    EXPECT_DOUBLE_EQ(kopfwert(rechnung, "GesamtBrutto").toDouble(), 238);
    EXPECT_DOUBLE_EQ(kopfwert(rechnung, "Rest").toDouble(), 138);
}

// Serial invoices from a template with a 5,00 down payment: a customer's
// invoice asks for all of it.
TEST_F(Mitnahme, SerienrechnungBeginntOhneAnzahlung) {
    const qint32 vorlage = beleg("R", 1, 1, false, {{"Anzahlung", 5.0}});
    const Rechnungslauf lauf = SerienrechnungenErzeugen({"K1"}, {vorlage, QDate(2026, 12, 15), "Wartung"});
    ASSERT_EQ(lauf.rechnungen.size(), 1) << lauf.meldung.toStdString();
    EXPECT_DOUBLE_EQ(kopfwert(lauf.rechnungen[0], "Anzahlung").toDouble(), 0);
    EXPECT_DOUBLE_EQ(kopfwert(lauf.rechnungen[0], "Rest").toDouble(), 119);
}

// Whichever way the taking line goes after the take-over, the note's back
// order of 2 is listed again and a new take-over bills 2 pieces.
TEST_F(Mitnahme, VerworfeneÜbernahmeÖffnetDenRückstandWieder) {
    const struct {
        const char* fall;
        bool zweiZeilen;
        std::function<void(qint32 schein, qint32 ziel, VerbuchteÄnderung&, Beleg& vorher)> weg;
    } fälle[] = {
        {"Abbruch einer neuen Lieferung", false,
         [](qint32, qint32 ziel, VerbuchteÄnderung& ä, Beleg&) { NeueÄnderungVerworfen(ä, ziel); }},
        {"Nein beim Verlassen", false,
         [](qint32, qint32, VerbuchteÄnderung& ä, Beleg& vorher) {
             ä.ZeilenGeändert = true;
             ÄnderungVerworfen(ä, vorher);
         }},
        {"Zeile gelöscht und gespeichert", false,
         [](qint32, qint32 ziel, VerbuchteÄnderung&, Beleg&) {
             Beleg b = *BelegLaden(ziel);
             b.zeilen.clear();
             BelegBerechnen(b);
             ASSERT_TRUE(BelegSpeichern(b).gespeichert());
         }},
        {"Lieferung gelöscht", false,
         [](qint32, qint32 ziel, VerbuchteÄnderung&, Beleg&) {
             EXPECT_EQ(VorgangLöschen(HauptDatenbank, ziel), LöschErgebnis::Gelöscht);
         }},
        {"eine von zwei Zeilen gelöscht", true,
         [](qint32 schein, qint32 ziel, VerbuchteÄnderung&, Beleg&) {
             Beleg b = *BelegLaden(ziel);
             std::erase_if(b.zeilen, [&](const Vorgangszeile& z) { return z.RückstandZeilenNr == 1 && z.RückstandVorgangNr == schein; });
             BelegBerechnen(b);
             ASSERT_TRUE(BelegSpeichern(b).gespeichert());
         }},
        {"Absturz, beim nächsten Öffnen entfernt", false,
         [](qint32, qint32 ziel, VerbuchteÄnderung&, Beleg&) {
             HauptDatenbank.Execute("UPDATE Vorgang SET IdentNr = 'Automatisch' WHERE Nummer = " + QString::number(ziel));
             EXPECT_EQ(UngespeicherteVorgängeEntfernen(HauptDatenbank, urheber()), 1);
         }},
        {"anderer Arbeitsplatz speichert die Lieferung", false,
         [](qint32, qint32, VerbuchteÄnderung&, Beleg& vorher) {
             Speicherangaben angaben = AktuelleSpeicherangaben();
             angaben.eingabenGeändert = false;
             ASSERT_TRUE(BelegSpeichern(vorher, angaben).gespeichert());
         }},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.fall);
        HauptDatenbank.Execute("DELETE FROM Vorgangszeilen", jet::dbFailOnError);
        const qint32 schein = beleg("L");
        const qint32 zweiter = f.zweiZeilen ? beleg("L", 1, 4) : 0;
        const qint32 ziel = leer("L");
        Beleg vorher = *BelegLaden(ziel);
        VerbuchteÄnderung änderung;
        ÄnderungBeginnen(änderung, vorher);
        const QString paare = f.zweiZeilen ? paar(schein) + ";" + paar(zweiter) : paar(schein);
        ASSERT_EQ(RückständeÜbernehmen(ziel, paare, AktuelleBerechnungseinstellungen()), "");
        ASSERT_EQ(rückstände(), QStringList{});
        f.weg(schein, ziel, änderung, vorher);
        EXPECT_EQ(rückstände(), QStringList{QString::number(schein) + "|1|2"});
        EXPECT_EQ(artikelzeilen(schein), QStringList{"5|3|100|300"});
        const qint32 nimmt = leer("L");
        ASSERT_EQ(RückständeÜbernehmen(nimmt, paar(schein), AktuelleBerechnungseinstellungen()), "");
        EXPECT_EQ(artikelzeilen(nimmt), QStringList{"2|2|100|200"});
    }
}

// A back order taken over from a note's second line stays with that line
// when the note is renumbered after its first line was deleted.
TEST_F(Mitnahme, ÜbernahmeFolgtDerUmnummeriertenQuellzeile) {
    Beleg b = BelegNeu("L", urheber());
    KundeInBelegÜbernehmen(b, "K1");
    TextzeileAnfügen(b, "Teillieferung");
    ArtikelzeilenAnfügen(b, {{"A19", 3, {}, 5.0}});
    BelegBerechnen(b);
    ASSERT_TRUE(BelegSpeichern(b).gespeichert());
    const qint32 ziel = leer("L");
    ASSERT_EQ(RückständeÜbernehmen(ziel, paar(b.Nummer(), 2), AktuelleBerechnungseinstellungen()), "");
    HauptDatenbank.Execute("DELETE FROM Vorgangszeilen WHERE ZeilenNr = 1 AND VorgangNr = " + QString::number(b.Nummer()),
                           jet::dbFailOnError);
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(b.Nummer()), jet::dbOpenDynaset);
    VorgangBerechnenRecSet(zeilen, BelegVersandangaben(b), AktuelleBerechnungseinstellungen(), true);
    zeilen.Close();
    EXPECT_EQ(artikelzeilen(b.Nummer()), QStringList{"5|3|100|300"});
    EXPECT_EQ(rückstände(), QStringList{});
    EXPECT_EQ(VorgangLöschen(HauptDatenbank, ziel), LöschErgebnis::Gelöscht);
    EXPECT_EQ(rückstände(), QStringList{QString::number(b.Nummer()) + "|1|2"});
}

// K1 has no shipping below 50,00 net but 5,90; the company's weight table
// charges 8,00 from 1 kg and 12,00 from 5 kg. A typed credit note credits
// what the lines give and shipping only as typed; one converted from an
// invoice credits what the invoice charged.
TEST_F(Mitnahme, GutschriftSchreibtNurDenGenanntenVersandGut) {
    HauptDatenbank.Execute("UPDATE Kunden SET VersandBisNetto = 50, VersandKosten = 5.9 WHERE OPKontoNr = 'K1'",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("UPDATE Artikel SET EinzelGewicht = 1", jet::dbFailOnError);
    const auto gutschrift = [](double menge, const QVariantMap& kopf = {}) {
        Beleg g = BelegNeu("G", urheber());
        KundeInBelegÜbernehmen(g, "K1");
        ArtikelzeilenAnfügen(g, {{"A19", -menge}});
        for (auto it = kopf.cbegin(); it != kopf.cend(); ++it) g.kopf.insert(it.key(), it.value());
        BelegBerechnen(g);
        return g.summen;
    };
    Vorgangssummen s = gutschrift(1);
    EXPECT_DOUBLE_EQ(s.VersandNetto.toDouble(), 0);
    EXPECT_DOUBLE_EQ(s.GesamtBrutto.toDouble(), -119);

    VersandkostenTabelle = {{1, jet::Currency::fromInteger(8)}, {5, jet::Currency::fromInteger(12)}};
    HauptDatenbank.Execute("UPDATE Kunden SET VersandBisNetto = 0, VersandKosten = 0 WHERE OPKontoNr = 'K1'",
                           jet::dbFailOnError);
    s = gutschrift(1);
    EXPECT_DOUBLE_EQ(s.VersandNetto.toDouble(), 0);
    EXPECT_DOUBLE_EQ(s.GesamtNetto.toDouble(), -100);
    // The invoice of 6 kg charges 12,00; its credit note credits them.
    const qint32 rechnung = beleg("R", 6, 6);
    EXPECT_DOUBLE_EQ(kopfwert(rechnung, "VersandNetto").toDouble(), 12);
    bool negieren = false;
    const Vorgangsanlage neu = VorgangUmwandeln(rechnung, negieren, 5, AktuelleBerechnungseinstellungen());
    ASSERT_EQ(neu.meldung, "");
    EXPECT_DOUBLE_EQ(kopfwert(neu.nummer, "GesamtNetto").toDouble(), -612);
    EXPECT_DOUBLE_EQ(berechnet(neu.nummer).summen.GesamtNetto.toDouble(), -612);
    // Typed by hand, it is credited.
    VersandkostenManuellAktiv = true;
    s = gutschrift(1, {{"VersandNetto", 5.9}});
    EXPECT_DOUBLE_EQ(s.GesamtNetto.toDouble(), -105.9);
}

// Two posted notes of 1 x A19 (119,00 each) billed in a collective invoice
// that is posted and paid: the customer's open amount is the journal's open
// rest at each step after the billing.
TEST_F(Mitnahme, GebuchteLieferscheineUndIhreRechnungErhöhenDenOffenenBetragEinmal) {
    UmsatzVerbuchungAktiv = true;
    const auto offen = [] { return wert("SELECT OPBetrag FROM Kunden WHERE OPKontoNr = 'K1'").toDouble(); };
    const auto journal = [] { return wert("SELECT Nz(Sum(Rest), 0) FROM Rechnungsbuch WHERE KundenNr = 'K1'").toDouble(); };
    QList<qint32> scheine;
    for (int i = 0; i < 2; ++i) {
        scheine << beleg("L", 1, 1);
        Beleg b = *BelegLaden(scheine.last());
        ASSERT_TRUE(BelegVerbuchen(b, false).istErledigt());
    }
    EXPECT_DOUBLE_EQ(offen(), 238);
    const qint32 rechnung = tragen(Weg::Sammelrechnung, scheine);
    EXPECT_DOUBLE_EQ(offen(), journal());
    Beleg r = *BelegLaden(rechnung);
    ASSERT_TRUE(BelegVerbuchen(r, false).istErledigt());
    EXPECT_DOUBLE_EQ(journal(), 238);
    EXPECT_DOUBLE_EQ(offen(), journal());
    Zahlungseintrag e;
    e.Offen = jet::Currency::fromInteger(238);
    e.Zahlung = jet::Currency::fromInteger(238);
    e.KundenNr = "K1";
    e.RgBuchNr = wert("SELECT LfdNr FROM Rechnungsbuch WHERE VorgangNr = " + QString::number(rechnung)).toLongLong();
    ZahlungGeändert(e);
    ASSERT_EQ(ZahlungenBuchen({e}, QDate(2026, 12, 16), "").gebucht, 1);
    EXPECT_DOUBLE_EQ(journal(), 0);
    EXPECT_DOUBLE_EQ(offen(), 0);

    // A posted note put into an invoice and the edit dropped: the note's share is back.
    const qint32 dritter = beleg("L", 1, 1);
    Beleg b = *BelegLaden(dritter);
    ASSERT_TRUE(BelegVerbuchen(b, false).istErledigt());
    VerbuchteÄnderung änderung;
    const qint32 ziel = leer("R");
    ASSERT_EQ(ZeilenAusVorgängenEinfügen(ziel, {dritter}, true, false, &änderung.EingefügteLieferscheine), "");
    EXPECT_DOUBLE_EQ(offen(), 0);
    NeueÄnderungVerworfen(änderung, ziel);
    EXPECT_DOUBLE_EQ(offen(), 119);
}

} // namespace
} // namespace zarfin::test
