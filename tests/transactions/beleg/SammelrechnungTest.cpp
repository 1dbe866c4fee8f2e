// Collective invoices from delivery notes: grouping by customer, the header's
// customer fields and defaults, text lines and copied lines numbered without
// gaps, the invoices totalled, the notes marked, and a failure that leaves
// nothing behind; the list's query from filter row and ranges.
#include "Belegfirma.h"

#include "database/FirmenEinstellungen.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "pricing/Blattrechnung.h"
#include "pricing/Einzelzeilen.h"
#include "posting/BelegVerbuchen.h"
#include "posting/VerbuchteAenderung.h"
#include "support/ZweiWaehrungen.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/Sammelrechnung.h"
#include "transactions/VorgangKopieren.h"
#include "transactions/ZeilenUebernahme.h"

#include <QDate>
#include <functional>

namespace zarfin::test {
namespace {

struct Sammelrechnung : Belegfirma {
    void SetUp() override {
        Belegfirma::SetUp();
        Schreibauftrag auftrag{2, "Kunden", "OPKontoNr", {}, true};
        StammsatzSpeichern(HauptDatenbank, {{"OPKontoNr", "V1"}, {"Suchname", "Vertreter"}, {"VorgabeProvision", 7}},
                           auftrag);
        StammsatzSpeichern(HauptDatenbank,
                           {{"OPKontoNr", "K2"}, {"Suchname", "Schulz"}, {"UStPflichtig", false}, {"VertreterNr", "V1"},
                            {"VorgabeFaelligTage", 30}, {"Zahlung", "Lastschrift"}},
                           auftrag);
        EinstellungSchreiben("VorgabeFälligTage:", "14");
        EinstellungSchreiben("LetzteIdentNrR:", "100");
    }

    // A stored delivery note; `kunde` "-" for none.
    static qint32 schein(const char* kunde, QDate datum, const QStringList& artikel, const QString& betreff = {}) {
        Beleg b = BelegNeu("L", urheber());
        if (QString(kunde) != u"-") KundeInBelegÜbernehmen(b, kunde);
        b.kopf.insert("VorgangsDatum", datum);
        b.kopf.insert("Betreff", betreff);
        for (const QString& a : artikel) {
            if (a.startsWith(u'A')) ArtikelzeileAnfügen(b, a, 2);
            else TextzeileAnfügen(b, a);
        }
        BelegBerechnen(b);
        EXPECT_TRUE(BelegSpeichern(b).gespeichert());
        return b.Nummer();
    }
    static Sammelangaben angaben() {
        return {QDate(2026, 12, 15), "Sammel-Rechnung", "LS {vorgang.identnr} vom {VORGANG.VORGANGSDATUM}", true};
    }
    // A stored note `erster` with `positionen` for K1, and an empty one, `zweiter`,
    // that takes over the back order of the first one's line 1.
    static void rückstandÜbernommen(Beleg& erster, Beleg& zweiter, const std::vector<Artikelposition>& positionen) {
        erster = BelegNeu("L", urheber());
        KundeInBelegÜbernehmen(erster, "K1");
        ArtikelzeilenAnfügen(erster, positionen);
        BelegBerechnen(erster);
        ASSERT_TRUE(BelegSpeichern(erster).gespeichert());
        zweiter = BelegNeu("L", urheber());
        KundeInBelegÜbernehmen(zweiter, "K1");
        BelegBerechnen(zweiter);
        ASSERT_TRUE(BelegSpeichern(zweiter).gespeichert());
        ASSERT_EQ(RückständeÜbernehmen(zweiter.Nummer(), QString::number(erster.Nummer()) + ",1",
                                       AktuelleBerechnungseinstellungen()),
                  "");
    }
    static QVariant kopf(qint32 nummer, const char* feld) {
        return wert("SELECT " + QString(feld) + " FROM Vorgang WHERE Nummer = " + QString::number(nummer));
    }
};

TEST_F(Sammelrechnung, EineRechnungJeKundeMitTextzeilenUndKopiertenZeilen) {
    const qint32 k1spät = schein("K1", {2026, 12, 3}, {"A19"});
    const qint32 k1früh = schein("K1", {2026, 12, 1}, {"A7", "Montage"}, "Baustelle Nord");
    const qint32 ohne = schein("-", {2026, 12, 2}, {"A7"});
    const qint32 fehlt = schein("K9", {2026, 12, 2}, {});
    const qint32 fremd = schein("K2", {2026, 12, 4}, {"A19"}, "   ");
    // A note in a foreign currency whose lines are already posted.
    HauptDatenbank.Execute("UPDATE Vorgang SET Währung = 'USD', Währungkurs = 1.1 WHERE Nummer = " +
                           QString::number(fremd));
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET ZeileVerbucht = True WHERE VorgangNr = " + QString::number(fremd));
    const qint32 höchste = wert("SELECT Max(Nummer) FROM Vorgang").toInt();

    const Rechnungslauf lauf = SammelrechnungenErzeugen({k1spät, k1früh, ohne, fehlt, fremd}, angaben());
    ASSERT_EQ(lauf.meldung, "");
    // No customer first, then by customer number; numbers handed out in that order.
    ASSERT_EQ(lauf.rechnungen, (QList<qint32>{höchste + 1, höchste + 2, höchste + 3, höchste + 4}));
    EXPECT_EQ(zeilen("SELECT Nummer, KundenNr, IdentNr, Vorgangsart, Betreff, Währung, Währungkurs FROM Vorgang "
                     "WHERE Vorgangsart = 'R' ORDER BY Nummer"),
              QStringList({QString::number(höchste + 1) + "||101|R|Sammel-Rechnung|EUR|1",
                           QString::number(höchste + 2) + "|K1|102|R|Sammel-Rechnung|EUR|1",
                           QString::number(höchste + 3) + "|K2|103|R|Sammel-Rechnung|USD|1.1",
                           QString::number(höchste + 4) + "|K9|104|R|Sammel-Rechnung|EUR|1"}));
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "104");

    const auto ls = [](qint32 n) { return wert("SELECT IdentNr FROM Vorgang WHERE Nummer = " + QString::number(n)).toString(); };
    EXPECT_EQ(zeilen("SELECT ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung FROM Vorgangszeilen WHERE VorgangNr = " +
                     QString::number(höchste + 2) + " ORDER BY ZeilenNr"),
              QStringList({"1|T||LS " + ls(k1früh) + " vom 01.12.2026\r\nBaustelle Nord", "2|A|A7|Artikel A7",
                           "3|T||Montage", "4|T||LS " + ls(k1spät) + " vom 03.12.2026", "5|A|A19|Artikel A19"}));
    // A blank subject adds nothing; the copied line keeps its price and posting flag.
    EXPECT_EQ(zeilen("SELECT ZeilenNr, Bezeichnung, EinzelPreisNetto, ZeileVerbucht FROM Vorgangszeilen WHERE "
                     "VorgangNr = " + QString::number(höchste + 3) + " ORDER BY ZeilenNr"),
              QStringList({"1|LS " + ls(fremd) + " vom 04.12.2026||false", "2|Artikel A19|100|true"}));
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = " + QString::number(höchste + 4)), 1) << "a note without lines";

    // Customer fields only for stored customers; the company default fills what the customer lacks.
    EXPECT_EQ(kopf(höchste + 2, "VorgabeFaelligTage").toInt(), 14);
    EXPECT_EQ(kopf(höchste + 3, "VorgabeFaelligTage").toInt(), 30);
    EXPECT_EQ(kopf(höchste + 3, "Zahlung").toString(), "Lastschrift");
    EXPECT_EQ(kopf(höchste + 3, "VertreterNr").toString(), "V1");
    EXPECT_EQ(kopf(höchste + 3, "VorgabeProvision").toInt(), 7);
    EXPECT_EQ(kopf(höchste + 3, "VorgabeUSt").toInt(), 0) << "K2 is not liable to VAT";
    for (const qint32 n : {höchste + 1, höchste + 4}) {
        EXPECT_NE(kopf(n, "VorgabeFaelligTage").toInt(), 14) << n;
        EXPECT_TRUE(kopf(n, "VertreterNr").isNull() || kopf(n, "VertreterNr").toString().isEmpty()) << n;
    }
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'L' AND LSEinfügung"), 5);

    // No window totals them afterwards: each invoice holds per VAT key the sum of its lines.
    for (const qint32 n : lauf.rechnungen) {
        SCOPED_TRACE(n);
        double gesamt = 0;
        for (int schlüssel = 0; schlüssel <= 4; ++schlüssel) {
            const double netto = wert(QString("SELECT Sum(GesamtPreisNetto) FROM Vorgangszeilen WHERE VorgangNr = %1 "
                                              "AND UStSchlüssel = %2").arg(n).arg(schlüssel)).toDouble();
            EXPECT_DOUBLE_EQ(wert(QString("SELECT Netto%1 FROM Vorgang WHERE Nummer = %2").arg(schlüssel).arg(n)).toDouble(),
                             netto) << "VAT key " << schlüssel;
            gesamt += netto;
        }
        EXPECT_DOUBLE_EQ(kopf(n, "GesamtNetto").toDouble(), gesamt);
    }
    EXPECT_EQ(zeilen("SELECT Netto1, USt1, Netto2, USt2, GesamtNetto, GesamtBrutto, Rest FROM Vorgang WHERE Nummer = " +
                     QString::number(höchste + 2)),
              QStringList({"200|38|25|1.75|225|264.75|264.75"}));
}

// Notes in euros and in dollars are never added up: the customer gets one
// invoice per currency, each in its notes' currency and rate; what was paid
// down on a note's order is paid on its invoice.
using Sammelwährung = OffeneFirma;
TEST_F(Sammelwährung, EineRechnungJeWährung) {
    ZweiWährungenAnlegen();
    HauptDatenbank.Execute("UPDATE Vorgang SET Anzahlung = 50 WHERE Nummer = 4", jet::dbFailOnError);
    const Rechnungslauf lauf = SammelrechnungenErzeugen({4, 3}, {QDate(2026, 12, 15), "Sammel", "LS {Vorgang.IdentNr}", false});
    ASSERT_EQ(lauf.meldung, "");
    ASSERT_EQ(lauf.rechnungen.size(), 2);
    EXPECT_EQ(Belegfirma::zeilen("SELECT KundenNr, Währung, Währungkurs, GesamtNetto, GesamtBrutto, Rest FROM Vorgang "
                                 "WHERE Vorgangsart = 'R' AND Nummer > 4 ORDER BY Nummer"),
              (QStringList{"K1|EUR|1|100|119|119", "K1|USD|0.5|200|238|188"}));
}

TEST_F(Sammelrechnung, ÜbernommeneOderAndereVorgängeBleibenDraußen) {
    const qint32 offen = schein("K1", {2026, 12, 1}, {"A7"});
    const qint32 übernommen = schein("K1", {2026, 12, 2}, {"A7"});
    HauptDatenbank.Execute("UPDATE Vorgang SET LSEinfügung = True WHERE Nummer = " + QString::number(übernommen));
    const Rechnungslauf lauf = SammelrechnungenErzeugen({offen, übernommen}, angaben());
    ASSERT_EQ(lauf.rechnungen.size(), 1);
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = " + QString::number(lauf.rechnungen[0])), 2);
}

TEST_F(Sammelrechnung, FehlerBeimDrittenScheinLässtNichtsZurück) {
    const qint32 a = schein("K1", {2026, 12, 1}, {"A7"});
    const qint32 b = schein("K2", {2026, 12, 2}, {"A19"});
    const qint32 c = schein("K9", {2026, 12, 3}, {"kaputt"});
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.Bezeichnung = 'kaputt' AND NEW.VorgangNr <> " + QString::number(c));
    ErwarteteFehlerprotokollEinträge(1);
    const int zeilenVorher = anzahl("Vorgangszeilen");

    const Rechnungslauf lauf = SammelrechnungenErzeugen({a, b, c}, angaben());
    EXPECT_TRUE(lauf.rechnungen.isEmpty());
    EXPECT_TRUE(lauf.meldung.startsWith("Fehler beim Speichern der Einzelzeilen einer neuen Sammel-Rechnung!\rNr: "))
        << lauf.meldung.toStdString();
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R'"), 0);
    EXPECT_EQ(anzahl("Vorgangszeilen"), zeilenVorher);
    EXPECT_EQ(anzahl("Vorgang", "LSEinfügung"), 0);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "100");
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

// A back order taken over into a second note: the first note orders and bills
// the three pieces it delivered, through a later recalculation too, and both
// notes in one invoice bill the five pieces once.
TEST_F(Sammelrechnung, ÜbernommenerRückstandWirdEinmalBerechnet) {
    Beleg erster, zweiter;
    ASSERT_NO_FATAL_FAILURE(rückstandÜbernommen(erster, zweiter, {{"A19", 3, {}, 5.0}}));
    zweiter = *BelegLaden(zweiter.Nummer());
    BelegBerechnen(zweiter);
    ASSERT_TRUE(BelegSpeichern(zweiter).gespeichert());
    const QString zweiteZeile = "SELECT Bestellmenge, Liefermenge, GesamtPreisNetto FROM Vorgangszeilen "
                                "WHERE VorgangNr = " + QString::number(zweiter.Nummer());
    EXPECT_EQ(zeilen(zweiteZeile), QStringList{"2|2|200"});
    EXPECT_DOUBLE_EQ(kopf(zweiter.Nummer(), "GesamtNetto").toDouble(), 200);

    const auto ersterBleibt = [&](const char* wann, double netto, double brutto) {
        EXPECT_EQ(zeilen("SELECT Bestellmenge, Liefermenge, GesamtPreisNetto, GesamtPreisBrutto "
                         "FROM Vorgangszeilen WHERE ZeilenNr = 1 AND VorgangNr = " + QString::number(erster.Nummer())),
                  QStringList{"5|3|300|357"})
            << wann;
        EXPECT_DOUBLE_EQ(kopf(erster.Nummer(), "GesamtNetto").toDouble(), netto) << wann;
        EXPECT_DOUBLE_EQ(kopf(erster.Nummer(), "GesamtBrutto").toDouble(), brutto) << wann;
    };
    const auto neuBerechnen = [&] {
        erster = *BelegLaden(erster.Nummer());
        BelegBerechnen(erster);
        ASSERT_TRUE(BelegSpeichern(erster).gespeichert());
    };
    ersterBleibt("after the take-over", 300, 357);
    // Another line changed and the note saved again.
    erster = *BelegLaden(erster.Nummer());
    TextzeileAnfügen(erster, "Rest folgt mit dem zweiten Lieferschein");
    BelegBerechnen(erster);
    ASSERT_TRUE(BelegSpeichern(erster).gespeichert());
    ersterBleibt("after a recalculation", 300, 357);
    // The note takes a back order over itself: its own lines keep what they bill.
    Beleg dritter = BelegNeu("L", urheber());
    KundeInBelegÜbernehmen(dritter, "K1");
    ArtikelzeilenAnfügen(dritter, {{"A7", 1, {}, 3.0}});
    BelegBerechnen(dritter);
    ASSERT_TRUE(BelegSpeichern(dritter).gespeichert());
    ASSERT_EQ(RückständeÜbernehmen(erster.Nummer(), QString::number(dritter.Nummer()) + ",1",
                                   AktuelleBerechnungseinstellungen()),
              "");
    neuBerechnen();
    ersterBleibt("after taking a back order over", 325, 383.75);

    const Rechnungslauf lauf = SammelrechnungenErzeugen({erster.Nummer(), zweiter.Nummer()}, angaben());
    ASSERT_EQ(lauf.rechnungen.size(), 1) << lauf.meldung.toStdString();
    // 3 + 2 pieces of A19 at 100.00 and the 2 pieces of A7 at 12.50 taken over.
    EXPECT_DOUBLE_EQ(kopf(lauf.rechnungen[0], "GesamtNetto").toDouble(), 525);
}

// The note whose back order was taken over, converted into a credit note:
// its closed line credits the three pieces it billed, and so does the invoice
// made back from the credit note, also where the line was stored with the
// five ordered as delivered; an ordinary line is priced from its negated
// quantity.
TEST_F(Sammelrechnung, GutschriftDesQuellbelegsSchreibtGutWasErBerechnete) {
    Beleg erster, zweiter;
    ASSERT_NO_FATAL_FAILURE(rückstandÜbernommen(erster, zweiter, {{"A19", 3, {}, 5.0}, {"A7", 2}}));

    const auto umwandeln = [](qint32 quelle, bool negieren, int zielart, const QStringList& zeilenErwartet,
                              double netto, double brutto) {
        const Vorgangsanlage neu = VorgangUmwandeln(quelle, negieren, zielart, AktuelleBerechnungseinstellungen());
        EXPECT_EQ(neu.meldung, "");
        EXPECT_EQ(zeilen("SELECT Bestellmenge, Liefermenge, GesamtPreisNetto, GesamtPreisBrutto FROM Vorgangszeilen "
                         "WHERE VorgangNr = " + QString::number(neu.nummer) + " ORDER BY ZeilenNr"),
                  zeilenErwartet);
        EXPECT_DOUBLE_EQ(kopf(neu.nummer, "GesamtNetto").toDouble(), netto);
        EXPECT_DOUBLE_EQ(kopf(neu.nummer, "GesamtBrutto").toDouble(), brutto);
        return neu.nummer;
    };
    const qint32 gutschrift =
        umwandeln(erster.Nummer(), false, 5, {"-5|-3|-300|-357", "|-2|-25|-26.75"}, -325, -383.75);
    umwandeln(gutschrift, true, 1, {"5|3|300|357", "|2|25|26.75"}, 325, 383.75);
    // A source stored before it kept its delivered quantity: 5 of 5, billing 300.00.
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET Bestellmenge = 5, Liefermenge = 5 WHERE ZeilenNr = 1 AND "
                           "VorgangNr = " + QString::number(erster.Nummer()));
    umwandeln(erster.Nummer(), false, 5, {"-5|-5|-300|-357", "|-2|-25|-26.75"}, -325, -383.75);
}

// Totals beyond the currency's range stop the run like a failed store.
TEST_F(Sammelrechnung, FehlerBeimSummierenLässtNichtsZurück) {
    const qint32 a = schein("K1", {2026, 12, 1}, {"A7"});
    const qint32 b = schein("K2", {2026, 12, 2}, {"A19", "A19"});
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET GesamtPreisNetto = 6E14, GesamtPreisBrutto = 6E14 WHERE VorgangNr = " +
                           QString::number(b));
    ErwarteteFehlerprotokollEinträge(1);

    const Rechnungslauf lauf = SammelrechnungenErzeugen({a, b}, angaben());
    EXPECT_TRUE(lauf.rechnungen.isEmpty());
    EXPECT_TRUE(lauf.meldung.startsWith("Fehler beim Erzeugen der neuen Sammel-Rechnungsdaten!\rNr: "))
        << lauf.meldung.toStdString();
    EXPECT_EQ(anzahl("Vorgang", "Vorgangsart = 'R'"), 0);
    EXPECT_EQ(anzahl("Vorgang", "LSEinfügung"), 0);
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "100");
}

TEST(Sammelrechnungstext, PlatzhalterInJederSchreibweiseUndBetreff) {
    const QVariant datum = QDate(2026, 12, 1);
    struct Fall {
        const char* vorlage;
        const char* betreff;
        bool anfügen;
        const char* erwartet;
    } fälle[] = {
        {"LS {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}", "", true, "LS 7 vom 01.12.2026"},
        {"{vorgang.identnr}/{VORGANG.VORGANGSDATUM}", "Bau", true, "7/01.12.2026\r\nBau"},
        {"ohne Platzhalter", "Bau", false, "ohne Platzhalter"},
        {"", "Bau", true, "\r\nBau"},
        {"x", "   ", true, "x"},
        {"{Vorgang.Betreff}", "Bau", false, "{Vorgang.Betreff}"},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(SammelEinfügetext(f.vorlage, "7", datum, f.betreff, f.anfügen), f.erwartet) << f.vorlage;
}

TEST(Sammelrechnungsliste, FilterUndBereicheAlsBedingung) {
    const QString basis = SammelListeBasis + " WHERE (" + SammelListeBedingung + ")";
    struct Fall {
        QString filter;
        std::array<std::array<QString, 2>, 3> bereiche;
        QString erwartet;
    } fälle[] = {
        {"", {}, ""},
        {"", {{{"K1", ""}, {}, {}}}, " AND(KundenNr >= 'K1')"},
        {"Suchname LIKE 'M*'", {{{"K1", "K5"}, {" ", "90"}, {"1.12.2026", "31.12.2026"}}},
         " AND Suchname LIKE 'M*' AND(KundenNr >= 'K1' AND KundenNr <= 'K5' AND IdentNr <= '90' AND "
         "VorgangsDatum >= #12-01-2026# AND VorgangsDatum <= #12-31-2026#)"},
        // A typed apostrophe stays inside the literal.
        {"", {{{"O'Brien", ""}, {}, {}}}, " AND(KundenNr >= 'O''Brien')"},
        {"", {{{}, {}, {"kein Datum", ""}}}, ""},
    };
    for (const Fall& f : fälle) {
        Lieferscheinliste liste;
        liste.filter = f.filter;
        liste.bereiche = f.bereiche;
        EXPECT_EQ(LieferscheinListeSQL(liste), basis + f.erwartet);
    }
    EXPECT_EQ(BereichsdatumPrüfen("1.12.26"), "01.12.2026");
    EXPECT_EQ(BereichsdatumPrüfen("32.12.2026"), std::nullopt);
}

// The source of a back order taken over, 5 ordered and 3 delivered of A19 at
// 100.00 beside 2 x A7: whatever prices its lines again prices its 3 pieces.
TEST_F(Sammelrechnung, RückstandsquelleWirdFürIhreGeliefertenStückeNeuBepreist) {
    using Zeilen = std::vector<Vorgangszeile>;
    const struct {
        const char* fall;
        std::function<void(Zeilen&)> preise;
        const char* a19;
    } fälle[] = {
        {"VK + 0 %", [](Zeilen& z) { EinzelzeilenKalkulieren(z, Einzelzeilenregel::VKPlusProzent, 0, false, 2); }, "5|3|300"},
        {"VK + 10 %", [](Zeilen& z) { EinzelzeilenKalkulieren(z, Einzelzeilenregel::VKPlusProzent, 10, false, 2); }, "5|3|330"},
        {"Kalkulationsblatt",
         [](Zeilen& z) {
             Blattrechnung blatt(2, 2);
             blatt.Füllen(BlattzeilenLesen(z));
             BlattpreiseÜbernehmen(z, blatt, AktuelleBerechnungseinstellungen());
         },
         "5|3|300"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.fall);
        Beleg erster, zweiter;
        ASSERT_NO_FATAL_FAILURE(rückstandÜbernommen(erster, zweiter, {{"A19", 3, {}, 5.0}, {"A7", 2}}));
        erster = *BelegLaden(erster.Nummer());
        f.preise(erster.zeilen);
        ZeilenNeuBepreisen(erster.zeilen, AktuelleBerechnungseinstellungen());
        BepreisteZeilenSpeichern(erster.Nummer(), erster.zeilen);
        EXPECT_EQ(zeilen("SELECT Bestellmenge, Liefermenge, GesamtPreisNetto FROM Vorgangszeilen WHERE ZeilenNr = 1 "
                         "AND VorgangNr = " + QString::number(erster.Nummer())),
                  QStringList{f.a19});
    }
}

// Both notes billed in one invoice: it states 3 and 2 pieces, keeps 500.00
// through "Kalkulieren", and posting it takes 5 pieces from stock; the source
// posted and reversed gives back the 3 it took. A back order taken over once
// is passed over the next time.
TEST_F(Sammelrechnung, RückstandWirdEinmalGeliefertGebuchtUndÜbernommen) {
    BestandsVerbuchungAktiv = UmsatzVerbuchungAktiv = true;
    Beleg erster, zweiter;
    ASSERT_NO_FATAL_FAILURE(rückstandÜbernommen(erster, zweiter, {{"A19", 3, {}, 5.0}}));
    const auto artikel = [] { return zeilen("SELECT Bestand, UmsatzinStück FROM Artikel WHERE Nummer = 'A19'"); };
    erster = *BelegLaden(erster.Nummer());
    ASSERT_TRUE(BelegVerbuchen(erster, false).istErledigt());
    EXPECT_EQ(artikel(), QStringList{"7|3"});
    erster = *BelegLaden(erster.Nummer());
    ASSERT_TRUE(BelegVerbuchen(erster, true).istErledigt());
    EXPECT_EQ(artikel(), QStringList{"10|0"});

    const QString quelle = QString::number(erster.Nummer()) + ",1";
    ASSERT_EQ(RückständeÜbernehmen(zweiter.Nummer(), quelle + ";" + quelle, AktuelleBerechnungseinstellungen()), "");
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr = " + QString::number(zweiter.Nummer())), 1);

    const Rechnungslauf lauf = SammelrechnungenErzeugen({erster.Nummer(), zweiter.Nummer()}, angaben());
    ASSERT_EQ(lauf.rechnungen.size(), 1) << lauf.meldung.toStdString();
    const QString rechnung = QString::number(lauf.rechnungen[0]);
    const QString artikelzeilen = "SELECT Liefermenge, EinzelPreisNetto, GesamtPreisNetto FROM Vorgangszeilen WHERE "
                                  "Zeilenart = 'A' AND VorgangNr = " + rechnung + " ORDER BY ZeilenNr";
    EXPECT_EQ(zeilen(artikelzeilen), (QStringList{"3|100|300", "2|100|200"}));
    Beleg sammel = *BelegLaden(lauf.rechnungen[0]);
    EinzelzeilenKalkulieren(sammel.zeilen, Einzelzeilenregel::VKPlusProzent, 0, false, 2);
    ZeilenNeuBepreisen(sammel.zeilen, AktuelleBerechnungseinstellungen());
    BelegBerechnen(sammel);
    ASSERT_TRUE(BelegSpeichern(sammel).gespeichert());
    EXPECT_EQ(zeilen(artikelzeilen), (QStringList{"3|100|300", "2|100|200"}));
    EXPECT_DOUBLE_EQ(kopf(lauf.rechnungen[0], "GesamtNetto").toDouble(), 500);
    ASSERT_TRUE(BelegVerbuchen(sammel, false).istErledigt());
    EXPECT_EQ(artikel(), QStringList{"5|5"});
}

// A delivery note inserted into a dropped new invoice is offered again.
TEST_F(Sammelrechnung, VerworfeneEinfügungBietetDenLieferscheinWiederAn) {
    const qint32 schein = this->schein("K1", {2026, 12, 1}, {"A19"});
    VerbuchteÄnderung rechnungNeu;
    Beleg rechnung = BelegNeu("R", urheber());
    KundeInBelegÜbernehmen(rechnung, "K1");
    ASSERT_TRUE(BelegSpeichern(rechnung).gespeichert());
    ASSERT_EQ(ZeilenAusVorgängenEinfügen(rechnung.Nummer(), {schein}, true, false, &rechnungNeu.EingefügteLieferscheine), "");
    EXPECT_TRUE(kopf(schein, "LSEinfügung").toBool());
    NeueÄnderungVerworfen(rechnungNeu, rechnung.Nummer());
    EXPECT_FALSE(kopf(schein, "LSEinfügung").toBool());
    EXPECT_EQ(anzahl("Vorgang", LieferscheinBedingung("K1") + " AND Nummer = " + QString::number(schein)), 1);
}

} // namespace
} // namespace zarfin::test
