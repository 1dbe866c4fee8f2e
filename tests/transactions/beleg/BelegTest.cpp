// The document value: made with the table's defaults and the customer's take-over
// without writing anything, lines priced and totalled as typed, saved in one
// transaction and loaded again, typed numbers, changes by another workstation,
// and a failure while the lines are stored that leaves nothing behind.
#include "Belegfirma.h"

#include "platform/log/ErrorLog.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/SlowCommits.h"
#include "support/VollerDatenträger.h"
#include "platform/jet/JetError.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/ZeilenImportUebernahme.h"
#include "transactions/ZeilenUebernahme.h"

#include <QDate>
#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace zarfin::test {
namespace {

using Belegwert = Belegfirma;

// Exercises the document value from creation to storage. BelegNeu and the take-over of customer
// and articles work in memory; BelegSpeichern then draws the number and stores header, lines and
// marks together, and BelegLaden reads the document back. The failure tests keep a copy or a known
// database value and check that a refused save changes neither the tables, nor the number counter,
// nor the user's input. Several of them then save the same value again to show that it is still
// usable.
TEST_F(Belegwert, NeuerBelegTrägtDieVorgabenUndSchreibtNichts) {
    Schreibauftrag auftrag{2, "Kunden", "OPKontoNr", {}, true};
    // V1 is stored with a commission of 3 because K2 names it as its agent. K2 has no commission
    // of its own here, so the 3 expected in the header has to come by way of V1.
    StammsatzSpeichern(HauptDatenbank,
                       {{"OPKontoNr", "V1"}, {"Suchname", "Vertreter"}, {"VorgabeProvision", 3}}, auftrag);
    StammsatzSpeichern(HauptDatenbank,
                       {{"OPKontoNr", "K2"}, {"Suchname", "Schmidt"}, {"UStPflichtig", true},
                        {"WarnhinweisVorgangNeu", "Nur gegen Vorkasse!"}, {"Zahlung", "14 Tage netto"},
                        {"SktoTage1", 10}, {"SktoProzent1", 2.0}, {"VertreterNr", "V1"}},
                       auftrag);

    Beleg beleg = BelegNeu("R", urheber());
    EXPECT_TRUE(beleg.neu());
    // Only a placeholder; the real number is drawn when the document is saved, so an abandoned one
    // uses none up.
    EXPECT_EQ(beleg.IdentNr(), "Automatisch");
    EXPECT_EQ(beleg.kopf.value("VorgabeUSt"), QVariant(1));
    EXPECT_EQ(beleg.kopf.value("VorgangsDatum").toDate(), QDate::currentDate());
    EXPECT_EQ(beleg.kopf.value("Verbucht"), QVariant(false));
    EXPECT_EQ(beleg.kopf.value("Währung").toString(), "EUR");
    EXPECT_EQ(beleg.kopf.value("SystemComputerName").toString(), "PC1");

    const KundenVorgaben vorgaben = KundeInBelegÜbernehmen(beleg, "K2");
    EXPECT_EQ(vorgaben.warnhinweis, "Nur gegen Vorkasse!");
    EXPECT_EQ(beleg.KundenNr(), "K2");
    EXPECT_EQ(beleg.kopf.value("Zahlung").toString(), "14 Tage netto");
    EXPECT_EQ(beleg.kopf.value("SktoTage1").toInt(), 10);
    EXPECT_DOUBLE_EQ(beleg.kopf.value("SktoProzent1").toDouble(), 2.0);
    EXPECT_EQ(beleg.kopf.value("VertreterNr").toString(), "V1");
    EXPECT_EQ(beleg.kopf.value("VorgabeProvision").toInt(), 3);
    // K2 was stored without a currency, and the take-over must not blank the default with that
    // gap.
    EXPECT_EQ(beleg.kopf.value("Währung").toString(), "EUR");

    ArtikelzeileAnfügen(beleg, "A19", 1);
    // After defaults, customer and a line, both tables are still empty: up to here all of it lives
    // in the value.
    EXPECT_EQ(anzahl("Vorgang"), 0);
    EXPECT_EQ(anzahl("Vorgangszeilen"), 0);
}

TEST_F(Belegwert, ZeilenWerdenWieGetipptBepreistUndSummiert) {
    for (const Belegfall& fall : Belegfälle()) {
        SCOPED_TRACE(fall.name);
        const Beleg beleg = getippt(fall, "R");
        ASSERT_EQ(beleg.zeilen.size(), fall.zeilen.size());
        EXPECT_DOUBLE_EQ(beleg.summen.GesamtNetto.toDouble(), fall.netto);
        EXPECT_DOUBLE_EQ(beleg.summen.GesamtUSt.toDouble(), fall.ust);
        EXPECT_DOUBLE_EQ(beleg.summen.GesamtBrutto.toDouble(), fall.brutto);
        EXPECT_DOUBLE_EQ(beleg.summen.Netto[1].toDouble(), fall.netto1);
        EXPECT_DOUBLE_EQ(beleg.summen.Netto[2].toDouble(), fall.netto2);
        // The header carries its own copy of the total, and nothing is paid yet, so the open rest
        // equals the gross amount.
        EXPECT_DOUBLE_EQ(beleg.kopf.value("GesamtBrutto").toDouble(), fall.brutto);
        EXPECT_DOUBLE_EQ(beleg.kopf.value("Rest").toDouble(), fall.brutto);
        // Line numbers start at 1, one above the index in the vector.
        for (std::size_t i = 0; i < beleg.zeilen.size(); ++i) EXPECT_EQ(beleg.zeilen[i].ZeilenNr, int(i) + 1);
    }
    const Beleg beleg = getippt(Belegfälle()[0], "R");
    // The first case in figures: 2 x 100.00 is 200.00 net and 238.00 gross at 19 %. The discount
    // line takes off 20.00 at the same rate, and A7 adds 50.00 at 7 %. That makes 230.00 net,
    // 37.70 tax and 267.70 gross, the total the other tests rely on.
    const Vorgangszeile& a19 = beleg.zeilen[0];
    EXPECT_EQ(a19.Bezeichnung, "Artikel A19");
    EXPECT_EQ(a19.UStSchlüssel, std::int16_t(1));
    EXPECT_EQ(a19.EinzelPreisNetto, jet::Currency::fromDouble(100));
    EXPECT_EQ(a19.GesamtPreisBrutto, jet::Currency::fromDouble(238));
    EXPECT_EQ(beleg.zeilen[1].UStSchlüssel, std::int16_t(1)) << "the discount takes the rate of its base";
    EXPECT_EQ(beleg.zeilen[1].GesamtPreisNetto, jet::Currency::fromDouble(-20));
}

TEST_F(Belegwert, ArtikelzeilenAufEinmalWieEinzelnGetippt) {
    Beleg einzeln = BelegNeu("R", urheber());
    KundeInBelegÜbernehmen(einzeln, "K1");
    // Copied once the customer is in, so both documents share one header and any later difference
    // comes from the way the lines are added.
    Beleg aufEinmal = einzeln;
    TextzeileAnfügen(einzeln, "Ihre Bestellung");
    TextzeileAnfügen(aufEinmal, "Ihre Bestellung");
    // Including a number that is no article: the line stays as typed.
    const std::vector<Artikelposition> positionen{{"A19", 2}, {"A7", 4}, {"X1", 1}, {"A19", 0.5}};
    for (const Artikelposition& p : positionen) ArtikelzeileAnfügen(einzeln, p.artikelNr, p.menge);
    EXPECT_EQ(ArtikelzeilenAnfügen(aufEinmal, positionen), 1u);
    ASSERT_EQ(aufEinmal.zeilen.size(), 5u);
    EXPECT_TRUE(aufEinmal.zeilen == einzeln.zeilen);
    EXPECT_EQ(aufEinmal.kopf, einzeln.kopf);
    // 2 x 100.00 for A19, 50.00 for the four A7 and 0.5 x 100.00 for A19 again; the unknown X1
    // adds nothing.
    EXPECT_DOUBLE_EQ(aufEinmal.summen.GesamtNetto.toDouble(), 200 + 50 + 50);
    EXPECT_EQ(aufEinmal.zeilen[2].Bezeichnung, "Artikel A7");
}

// A discount typed into a line ("5%" read as the window reads it) holds at the
// next quantity after the line is read again, whichever way: 3 x 100.00 less
// 5 % is 285.00, where the customer's 10 % would give 270.00.
TEST_F(Belegwert, GetippterRabattHältNachJedemWiederlesen) {
    Schreibauftrag auftrag{2, "Kunden", "OPKontoNr", {}, true};
    StammsatzSpeichern(HauptDatenbank, {{"OPKontoNr", "K10"}, {"Suchname", "Rabattkunde"}, {"ArtikelRabatt", 10}},
                       auftrag);
    // The customer's own 10 % is what makes the test telling: a line that forgets its typed 5 %
    // falls back to a different price and not to the same one.
    const auto neu = [](const char* art) {
        Beleg b = BelegNeu(art, urheber());
        KundeInBelegÜbernehmen(b, "K10");
        return b;
    };
    // Takes the document by reference because the save writes the drawn number into it, and that
    // number is what gets returned.
    const auto gespeichert = [](Beleg& b) {
        EXPECT_TRUE(BelegSpeichern(b).gespeichert());
        return b.Nummer();
    };
    // 2 delivered of `bestellt`, the discount typed, stored.
    const auto getippt = [&](const char* art, double bestellt) {
        Beleg b = neu(art);
        ArtikelzeilenAnfügen(b, {{"A19", 2, {}, bestellt}});
        ZelleSetzen(b, 0, "Rabatt", "5%");
        // 2 x 100.00 less the typed 5 %; the customer's 10 % would give 180.00.
        EXPECT_EQ(b.zeilen[0].GesamtPreisNetto, jet::Currency::fromDouble(190));
        EXPECT_THROW(ZelleSetzen(b, 0, "Rabatt", "fünf"), jet::JetError);
        EXPECT_EQ(b.zeilen[0].GesamtPreisNetto, jet::Currency::fromDouble(190)) << "a refused value changes nothing";
        return gespeichert(b);
    };
    // Each way gives the document that holds the line read again, and the line's index.
    const struct {
        const char* weg;
        // Kept as a function so that the documents of one way are created only when its turn
        // comes.
        std::function<std::pair<qint32, std::size_t>()> lesen;
    } wege[] = {
        {"gespeichert und geladen", [&] { return std::pair{getippt("R", 2), std::size_t(0)}; }},
        {"Rückstand übernommen",
         [&] {
             // 5 ordered and 2 delivered leave a backlog of 3 for the new delivery note to take
             // over.
             const qint32 quelle = getippt("L", 5);
             Beleg ziel = neu("L");
             // The target is saved while still empty, because the take-over addresses it by its
             // number in the database.
             const qint32 nummer = gespeichert(ziel);
             EXPECT_EQ(RückständeÜbernehmen(nummer, QString::number(quelle) + ",1", AktuelleBerechnungseinstellungen()), "");
             return std::pair{nummer, std::size_t(0)};
         }},
        {"Einfügen LS",
         [&] {
             const qint32 schein = getippt("L", 2);
             Beleg rechnung = neu("R");
             const qint32 nummer = gespeichert(rechnung);
             // An empty text means success here, as with the backlog above.
             EXPECT_EQ(ZeilenAusVorgängenEinfügen(nummer, {schein}, true, false), "");
             // The invoice had no lines, yet the typed line is expected at index 1, since the
             // insert puts a line of its own before it.
             return std::pair{nummer, std::size_t(1)};
         }},
        {"Kalkulieren",
         [&] {
             // Loads the stored document first, so repricing sees only what the database kept of
             // the typed discount. BepreisteZeilenSpeichern then writes the lines back without
             // going through BelegSpeichern.
             Beleg b = *BelegLaden(getippt("R", 2));
             ZeilenNeuBepreisen(b.zeilen, AktuelleBerechnungseinstellungen());
             BepreisteZeilenSpeichern(b.Nummer(), b.zeilen);
             return std::pair{b.Nummer(), std::size_t(0)};
         }},
        {"Artikel-Import",
         [&] {
             const qint32 nummer = getippt("R", 2);
             // The import appends A7 behind the existing line; the line under test stays at index
             // 0 and must keep its discount while the document is stored again.
             ImportzeilenAnfügen(*BelegLaden(nummer), {ImportZeile{"A7", "", 1, std::nullopt, 1}}, 2);
             return std::pair{nummer, std::size_t(0)};
         }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        const auto [nummer, index] = w.lesen();
        Beleg b = *BelegLaden(nummer);
        // The line is accessed by index next, so a way that brought too few lines has to stop
        // here.
        ASSERT_LT(index, b.zeilen.size());
        // The percentage alone would not do: this flag tells a typed discount from one taken from
        // the customer, and it has to survive storage.
        EXPECT_TRUE(b.zeilen[index].RabattGetippt);
        ZelleSetzen(b, index, "Liefermenge", 3);
        EXPECT_EQ(b.zeilen[index].GesamtPreisNetto, jet::Currency::fromDouble(285));
        EXPECT_FLOAT_EQ(b.zeilen[index].Rabatt.value_or(0), 5);
    }
}

TEST_F(Belegwert, GespeichertWieGeladenUndÄnderungErsetztDieZeilen) {
    Beleg beleg = getippt(Belegfälle()[0], "R");
    const Belegspeicherung e = BelegSpeichern(beleg);
    ASSERT_TRUE(e.gespeichert()) << e.fehlertext.toStdString();
    EXPECT_EQ(beleg.Nummer(), 1);
    EXPECT_EQ(beleg.IdentNr(), "1");
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1");
    // The save also puts the document's number into the lines of the value passed in, which is why
    // the loaded lines can equal them below.
    EXPECT_EQ(beleg.zeilen[2].VorgangNr, 1);

    const std::optional<Beleg> geladen = BelegLaden("R", "1");
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->zeilen, beleg.zeilen);
    EXPECT_DOUBLE_EQ(geladen->kopf.value("GesamtBrutto").toDouble(), 267.70);
    EXPECT_EQ(geladen->kopf.value("KundenNr").toString(), "K1");
    EXPECT_EQ(geladen->kopf.value("SystemAnwenderName").toString(), "anna");

    Beleg geändert = *geladen;
    // Index 1 is the discount line, number 2. The others keep their numbers, so the stored lines
    // become 1, 3 and 4: the gap is not closed, and the new text line follows the highest number.
    geändert.zeilen.erase(geändert.zeilen.begin() + 1);
    TextzeileAnfügen(geändert, "Lieferung frei Haus");
    geändert.kopf.insert("Betreff", "Dach");
    ASSERT_TRUE(BelegSpeichern(geändert).gespeichert());
    EXPECT_EQ(zeilen("SELECT ZeilenNr, Zeilenart FROM Vorgangszeilen WHERE VorgangNr = 1 ORDER BY ZeilenNr"),
              (QStringList{"1|A", "3|A", "4|T"}));
    EXPECT_EQ(wert("SELECT Betreff FROM Vorgang WHERE Nummer = 1").toString(), "Dach");
    // Without the discount of 20.00 net, 23.80 gross, the total rises from 267.70 to 291.50.
    EXPECT_DOUBLE_EQ(wert("SELECT GesamtBrutto FROM Vorgang WHERE Nummer = 1").toDouble(), 291.50);
    EXPECT_EQ(wert("SELECT IdentNr FROM Vorgang WHERE Nummer = 1").toString(), "1");
    // A document that already has its number keeps it, so saving again must not move the counter.
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1");
    EXPECT_EQ(anzahl("Vorgang"), 1);
}

// An article kept with a key of no rate, as an older file may hold it: its line
// would count in no total, so the document is neither saved nor, once stored
// with such a line, let through to the print.
TEST_F(Belegwert, ZeileOhneSteuersatzWirdNichtGespeichert) {
    // Written by SQL to get a key into the article that the cell check would refuse.
    HauptDatenbank.Execute("UPDATE Artikel SET UStSchlüssel = 9 WHERE Nummer = 'A19'");
    Beleg beleg = getippt(Belegfälle()[0], "R");
    const Belegspeicherung e = BelegSpeichern(beleg);
    EXPECT_EQ(e.ergebnis, Speicherergebnis::OhneSteuersatz);
    EXPECT_TRUE(e.fehlertext.startsWith("Zeile 1 (Artikel A19) hat den USt-Schlüssel 9")) << e.fehlertext.toStdString();
    // The text shown to the user must end with the reason, so that the line at fault can be found.
    EXPECT_TRUE(SpeicherfehlerMeldung("Fehler beim Speichern!", e).endsWith(e.fehlertext));
    EXPECT_EQ(anzahl("Vorgang"), 0);
    EXPECT_EQ(anzahl("Vorgangszeilen"), 0);

    HauptDatenbank.Execute("UPDATE Artikel SET UStSchlüssel = 1 WHERE Nummer = 'A19'");
    Beleg gültig = getippt(Belegfälle()[0], "R");
    ASSERT_TRUE(BelegSpeichern(gültig).gespeichert());
    EXPECT_FALSE(GespeicherteZeileOhneSteuersatz(gültig.Nummer()));
    // Changes only the stored row and not the document in memory, which shows that the print check
    // reads the database.
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET UStSchlüssel = 7 WHERE ZeilenNr = 3");
    const std::optional<QString> gedruckt = GespeicherteZeileOhneSteuersatz(gültig.Nummer());
    ASSERT_TRUE(gedruckt);
    EXPECT_TRUE(gedruckt->startsWith("Vorgang 1: Zeile 3 (Artikel A7) hat den USt-Schlüssel 7")) << gedruckt->toStdString();
    // No document has the number 99; that counts as nothing found and not as an error.
    EXPECT_FALSE(GespeicherteZeileOhneSteuersatz(99));
}

TEST_F(Belegwert, GetippteNummerDerArtDarfNichtDoppeltSein) {
    Beleg erste = BelegNeu("R", urheber());
    erste.kopf.insert("IdentNr", "R-5");
    ASSERT_TRUE(BelegSpeichern(erste).gespeichert());
    Beleg zweite = BelegNeu("R", urheber());
    // Differs from the first number only in case and must still count as the same.
    zweite.kopf.insert("IdentNr", "r-5");
    EXPECT_EQ(BelegSpeichern(zweite).ergebnis, Speicherergebnis::NummerVergeben);
    EXPECT_TRUE(zweite.neu());
    EXPECT_EQ(anzahl("Vorgang"), 1);
    // Another kind may carry it, and the first one saves again with its own.
    zweite.kopf.insert("Vorgangsart", "N");
    EXPECT_TRUE(BelegSpeichern(zweite).gespeichert());
    erste.kopf.insert("Betreff", "wieder");
    EXPECT_TRUE(BelegSpeichern(erste).gespeichert());
}

TEST_F(Belegwert, VonAndererSeiteGeändertWirdNichtÜberschrieben) {
    Beleg beleg = getippt(Belegfälle()[1], "A");
    ASSERT_TRUE(BelegSpeichern(beleg).gespeichert());
    // Goes straight to the table, as a colleague's save would, while the value in memory still
    // holds the header as it was stored before.
    HauptDatenbank.Execute("UPDATE Vorgang SET Betreff = 'von Berta' WHERE Nummer = 1");
    beleg.kopf.insert("Betreff", "von Anna");
    ErwarteteFehlerprotokollEinträge(1);
    const Belegspeicherung e = BelegSpeichern(beleg);
    EXPECT_EQ(e.ergebnis, Speicherergebnis::Fehlgeschlagen);
    // Jet's number for a record that another user changed after it was read; the save has to stop
    // instead of overwriting.
    EXPECT_EQ(e.fehlerNr, 3197);
    EXPECT_EQ(wert("SELECT Betreff FROM Vorgang WHERE Nummer = 1").toString(), "von Berta");
    EXPECT_EQ(beleg.kopf.value("Betreff").toString(), "von Anna") << "the user's input stays";
}

TEST_F(Belegwert, FehlerBeimZeilenspeichernLässtWederKopfNochNummer) {
    // A counter at 41 makes the next number 42, so a lost or wrongly kept number shows up at once.
    EinstellungSchreiben("LetzteIdentNrR:", "41");
    // The condition matches only the text line added last. The failure therefore comes at the
    // stage of the lines, and whatever the save had written by then has to be rolled back.
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.Bezeichnung = 'kaputt'");
    ErwarteteFehlerprotokollEinträge(1);
    Beleg beleg = getippt(Belegfälle()[0], "R");
    TextzeileAnfügen(beleg, "kaputt");
    const Beleg vorher = beleg;
    const Belegspeicherung e = BelegSpeichern(beleg);
    EXPECT_EQ(e.ergebnis, Speicherergebnis::Fehlgeschlagen);
    EXPECT_EQ(e.stufe, Speicherstufe::Zeilen);
    EXPECT_FALSE(e.fehlertext.isEmpty());
    EXPECT_EQ(anzahl("Vorgang"), 0);
    EXPECT_EQ(anzahl("Vorgangszeilen"), 0);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "41");
    EXPECT_EQ(beleg.kopf, vorher.kopf);
    EXPECT_EQ(beleg.zeilen, vorher.zeilen);
    // A transaction left open would swallow the next save, so the level must be back at 0.
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);

    beleg.zeilen.pop_back();
    ASSERT_TRUE(BelegSpeichern(beleg).gespeichert());
    // With the bad line removed the same value saves, and it gets 42: the failed attempt gave its
    // number back.
    EXPECT_EQ(beleg.IdentNr(), "42");
}

// A commit the engine refuses, or a full disk, is no colleague holding the
// counter: the save is reported at once with the engine's number, stores nothing
// and leaves the value as given; once the engine takes it, the same value saves.
TEST_F(Belegwert, EinVerweigerterAbschlussWirdGleichGemeldetUndSpeichertNichts) {
    refuseCommits(0);
    DatenbankSchließen();
    DatenbankÖffnen(false);
    struct Fall {
        const char* name;
        // Returns an obstacle that lasts as long as the pointer lives; shared_ptr<void> lets two
        // unrelated kinds share one table.
        std::function<std::shared_ptr<void>()> hindernis;
        int fehlerNr;
    };
    // The first obstacle has no object behind it. A shared_ptr made from nullptr with a deleter
    // still runs the deleter at its end, and that lifts the refusal again.
    const Fall fälle[] = {
        {"verweigert", [] { refuseCommits(1); return std::shared_ptr<void>(nullptr, [](void*) { refuseCommits(0); }); },
         jet::kGenericError},
        {"voll", [] { return std::make_shared<VollerDatenträger>(); }, jet::kDiskFull},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.name);
        Beleg beleg = getippt(Belegfälle()[0], "R");
        const Beleg vorher = beleg;
        QElapsedTimer uhr;
        uhr.start();
        // Declared outside the block, because the result is examined only after the obstacle is
        // gone.
        Belegspeicherung e;
        {
            const std::shared_ptr<void> hindernis = f.hindernis();
            e = BelegSpeichern(beleg);
        }
        // A save that waited and tried again, as for a counter held by a colleague, would run past
        // this limit.
        EXPECT_LT(uhr.elapsed(), 2000);
        EXPECT_EQ(e.ergebnis, Speicherergebnis::Fehlgeschlagen);
        EXPECT_EQ(e.fehlerNr, f.fehlerNr) << e.fehlertext.toStdString();
        EXPECT_EQ(beleg.kopf, vorher.kopf);
        EXPECT_EQ(beleg.zeilen, vorher.zeilen);
        EXPECT_EQ(anzahl("Vorgang"), 0);
        EXPECT_EQ(anzahl("Vorgangszeilen"), 0);
        EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "");
        EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
        EXPECT_EQ(errorlog::entries().size(), 1) << "the failed save is logged";
        // Emptied after each case, so the next one again counts from zero.
        errorlog::clear();
    }
    Beleg beleg = getippt(Belegfälle()[0], "R");
    const Belegspeicherung e = BelegSpeichern(beleg);
    EXPECT_TRUE(e.gespeichert()) << e.fehlerNr << " " << e.fehlertext.toStdString();
    EXPECT_EQ(zeilen("SELECT Nummer, IdentNr FROM Vorgang"), QStringList{"1|1"});
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = 1"), 3);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1");
}

TEST_F(Belegwert, ÜbernommenerLieferscheinScheitertAnDerMarke) {
    Beleg schein = getippt(Belegfälle()[1], "L");
    ASSERT_TRUE(BelegSpeichern(schein).gespeichert());
    Beleg rechnung = getippt(Belegfälle()[1], "R");
    // The mark tells the save to set LSEinfügung on the delivery note, in the same step that
    // stores the invoice.
    rechnung.marken.push_back({schein.Nummer(), "LSEinfügung", true});
    // Another workstation took the note into an invoice meanwhile.
    HauptDatenbank.Execute("UPDATE Vorgang SET LSEinfügung = True WHERE Nummer = " + QString::number(schein.Nummer()));
    ErwarteteFehlerprotokollEinträge(1);
    const Belegspeicherung e = BelegSpeichern(rechnung);
    EXPECT_EQ(e.stufe, Speicherstufe::Marken);
    // The same number as for a header changed by someone else: the mark was already set, so the
    // note must not go into a second invoice.
    EXPECT_EQ(e.fehlerNr, 3197);
    // Only the delivery note remains; the invoice, though its turn came before the marks, is
    // rolled back.
    EXPECT_EQ(anzahl("Vorgang"), 1);
    EXPECT_EQ(rechnung.marken.size(), 1u);
}

} // namespace
} // namespace zarfin::test
