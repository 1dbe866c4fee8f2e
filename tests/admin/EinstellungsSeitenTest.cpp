/*
 * Exercises the load and save round trip of the settings pages on an open test company. A load
 * function hands out a copy of the values, the test changes that copy, and alleSchritte pushes it
 * through the save steps. The checks then compare the stored rows with the program's global
 * variables, because a save has to reach both. neuLaden closes the circle by filling the variables
 * from the rows again, which exposes values that lived only in memory. Anything needed for a
 * "before" comparison has to be taken before the save, since the variables are shared by the whole
 * program.
 */
#include "admin/IdentNrVorgaben.h"
#include "admin/KontenSchlüssel.h"
#include "admin/Vorgänge.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using EinstellungsSeiten = test::OffeneFirma;

// Saves in steps numbered from 1 up to and including SpeicherschrittAnzahl, in that order, and
// hands the same values to each step. A test that ran just some of the steps would see a
// half-saved page.
template <class Werte, class Speichern>
void alleSchritte(const Werte& w, Speichern speichern) {
    for (int n = 1; n <= SpeicherschrittAnzahl; ++n) speichern(w, Speicherschritt(n));
}

// Reads the company settings again as the next opening of the database does.
void neuLaden() {
    // The loader gets its access to the rows as three callbacks: read with a default, write, and
    // load the shipping table. The last one keeps VersandkostenTabelle in step with its row.
    FirmenEinstellungenLaden({[](const QString& s, const QString& v) { return EinstellungLesen(s, v); },
                              [](const QString& s, const QString& w) { EinstellungSchreiben(s, w); },
                              [] { VersandkostenTabelleLaden(); }});
}

// Flips each switch, so that a switch the save forgets keeps its old value and shows up in the
// comparison.
TEST_F(EinstellungsSeiten, TransactionSwitchesReachVariablesRowsAndTheIniOnlyAtTheEnd) {
    ArbeitsplatzOptionenLaden(1080);
    const QByteArray iniVorher = dir.read("ZARFIN.INI");
    VorgängeWerte w = VorgängeLaden();
    EXPECT_TRUE(w.schalter.at(49)) << "the payment export goes to the SEPA program by default";
    EXPECT_EQ(w.schalter.size(), std::size_t(24));
    for (auto& [index, an] : w.schalter) an = !an;
    // Loaded after the copy was flipped but before the save, so it still shows the old state.
    // Taken after the save, it would hold the new values and the comparison below would fail.
    const VorgängeWerte vorher = VorgängeLaden();
    alleSchritte(w, VorgängeSpeichern);

    for (const VorgangsSchalter& s : VorgangsSchalterListe()) {
        EXPECT_EQ(*s.variable, !vorher.schalter.at(s.index)) << s.index;
        // A switch without a settings name has no row, so just its variable can be checked. The
        // others are stored as "1" or "0".
        if (s.einstellung) {
            EXPECT_EQ(EinstellungLesen(QString::fromUtf8(s.einstellung)), *s.variable ? "1" : "0") << s.einstellung;
        }
    }
    EXPECT_EQ(dir.read("ZARFIN.INI"), iniVorher) << "workstation options wait for the program's end";
    EXPECT_EQ(EinstellungLesen("ArtikelSonderpreisBemerkungHinzufügen"), "0");
    EXPECT_EQ(EinstellungLesen("VorgabeVGDruckVorgangverbuchen"), "0");
    EXPECT_EQ(EinstellungAlsBoolean(EinstellungLesen("ZUGFeRDDatenAufbereiten")), ZUGFeRDDatenAufbereitenAktiv);

    // Switched back, the stored rows follow.
    alleSchritte(vorher, VorgängeSpeichern);
    // The reload overwrites the variables from the rows. Had a row kept its flipped value, the old
    // one would not come back here.
    neuLaden();
    EXPECT_EQ(BruttoModus, vorher.schalter.at(2));
    EXPECT_EQ(UmsatzVerbuchungAktiv, vorher.schalter.at(3));
}

// A new company prepares e-invoice data from the start, and every word the
// switch may be stored in (the settings write "Wahr"/"Falsch") reads back at
// the next opening as what it says.
TEST_F(EinstellungsSeiten, ERechnungAufbereitenIstInNeuerFirmaAnUndLiestSichZurück) {
    EXPECT_TRUE(ZUGFeRDDatenAufbereitenAktiv);
    EXPECT_EQ(EinstellungAlsBoolean(EinstellungLesen("ZUGFeRDDatenAufbereiten")), true);

    // Words count in either language, upper or lower case and with blanks around them: " wahr " is
    // true. So is "-1", the number Access uses for True.
    const std::pair<const char*, bool> fälle[] = {{"Falsch", false}, {"Wahr", true}, {"0", false},
                                                 {"1", true},       {"False", false}, {"True", true},
                                                 {"-1", true},      {" wahr ", true}};
    for (const auto& [text, erwartet] : fälle) {
        ASSERT_TRUE(EinstellungSchreiben("ZUGFeRDDatenAufbereiten", QString::fromUtf8(text)));
        DatenbankSchließen();
        // Set to the opposite first, so that a correct result can come from the stored row alone.
        // For "Falsch" the variable is true before the opening and has to be false after it.
        ZUGFeRDDatenAufbereitenAktiv = !erwartet;
        test::FirmaÖffnen(dir.path(), firma);
        EXPECT_EQ(ZUGFeRDDatenAufbereitenAktiv, erwartet) << text;
    }
    // The same round trip through the setter instead of a hand-written row, which covers the form
    // the program itself stores.
    for (const bool an : {false, true}) {
        ERechnungAufbereitenSetzen(an);
        DatenbankSchließen();
        ZUGFeRDDatenAufbereitenAktiv = !an;
        test::FirmaÖffnen(dir.path(), firma);
        EXPECT_EQ(ZUGFeRDDatenAufbereitenAktiv, an);
    }
}

// A list index that fits no entry must not survive a load. For the printing choice "7" and "x"
// become -1, no selection, while an empty text becomes 0. The next save then writes the corrected
// index over the bad one.
TEST_F(EinstellungsSeiten, ListChoicesOutOfRangeLoadAsNoneOrFirst) {
    const std::tuple<const char*, int, const char*> fälle[] = {
        {"2", 2, "2"}, {"7", -1, "-1"}, {"x", -1, "-1"}, {"", 0, "0"}};
    for (const auto& [gespeichert, index, danach] : fälle) {
        EinstellungSchreiben("VorgabeVGDruckVorgangverbuchen", gespeichert);
        // No neuLaden is needed before this load, as the choice follows the row at once. The
        // special price remark further down is reloaded first.
        const VorgängeWerte w = VorgängeLaden();
        EXPECT_EQ(w.druckVerbuchen, index) << gespeichert;
        alleSchritte(w, VorgängeSpeichern);
        EXPECT_EQ(EinstellungLesen("VorgabeVGDruckVorgangverbuchen"), danach) << gespeichert;
    }
    EinstellungSchreiben("ArtikelSonderpreisBemerkungHinzufügen", "7");
    neuLaden();
    const VorgängeWerte w = VorgängeLaden();
    // This list falls back to its first entry instead of none: the same "7" gives 0 here and -1
    // above.
    EXPECT_EQ(w.sonderpreisBemerkung, 0);
    alleSchritte(w, VorgängeSpeichern);
    EXPECT_EQ(EinstellungLesen("ArtikelSonderpreisBemerkungHinzufügen"), "0");
}

TEST_F(EinstellungsSeiten, ShippingCopyIsSortedDropsEmptyRowsAndReplacesTheTableOnlyAtOk) {
    VorgängeWerte w = VorgängeLaden();
    // Builds a row in which weight and cost can each be missing, so that incomplete rows can be
    // passed in as a user may leave them.
    auto zeile = [](std::optional<float> kg, std::optional<double> euro) {
        VersandkostenZeile z;
        z.gewicht = kg;
        if (euro) z.kosten = jet::Currency::fromDouble(*euro);
        return z;
    };
    // Just the rows 10 and 2.5 are complete with a weight above 0. Weight 0, the missing cost at 4
    // and the missing weight each drop their row. The two left are sorted by weight and stored as
    // "2,5;4,9/10;7,5/", that is weight;cost/ with decimal commas.
    w.versandkosten = {zeile(10, 7.5), zeile(0, 3), zeile(2.5f, 4.9), zeile(4, std::nullopt), zeile(std::nullopt, 1)};
    EXPECT_TRUE(VersandkostenTabelle.isEmpty()) << "the dialog's copy is not the table in use";
    alleSchritte(w, VorgängeSpeichern);
    EXPECT_EQ(EinstellungLesen("VersandKostenNachGewicht"), "2,5;4,9/10;7,5/");
    // Has to stop the test on a wrong size, because the next lines index the rows and dereference
    // their optionals.
    ASSERT_EQ(VersandkostenTabelle.size(), 2);
    EXPECT_EQ(*VersandkostenTabelle[0].gewicht, 2.5f);
    EXPECT_EQ(*VersandkostenTabelle[1].kosten, jet::Currency::fromDouble(7.5));
}

TEST_F(EinstellungsSeiten, NumbersRoundTripAndAnEmptiedNumberStartsAgainAtOne) {
    IdentNrWerte w = IdentNrLaden();
    // The "?" stands in for a missing value, so the check tells an empty number from none at all:
    // here it has to be present and empty.
    for (const std::optional<QString>& nr : w.identNr) EXPECT_EQ(nr.value_or("?"), "") << "a new company has no numbers";
    w.identNr[0] = "100";                 // Rechnung
    w.identNr[5] = "B-07";                // Bestellung
    w.anzeigetext[1] = "Kostenvoranschlag";
    // The four cells cover the cases of a base number: two filled ones, a Null and an emptied one.
    // Null and empty are different inputs, and Null leaves the row alone.
    w.stammNr = {QString("10000"), QString("70000"), std::nullopt, QString("")};
    // Written after the load, so the copy knows nothing of "A-99". It can only survive if the Null
    // cell at index 2 writes nothing.
    EinstellungSchreiben("LetzteDatenNr2:", "A-99");
    alleSchritte(w, IdentNrSpeichern);
    // Asking for the next number also moves the counter: 100 was saved, the call gives 101, and
    // the load further down finds 101 as the last number.
    EXPECT_EQ(NächsteIdentNr("R", true), "101");
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrB:"), "B-07");
    EXPECT_EQ(EinstellungLesen("VorgangsartAnzeigetextN:"), "Kostenvoranschlag");
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr1:"), "70000");
    EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), "A-99") << "a Null cell keeps the stored number";

    const IdentNrWerte geladen = IdentNrLaden();
    EXPECT_EQ(geladen.identNr[0], "101");
    EXPECT_EQ(geladen.stammNr[0], "10000");

    // An emptied number is saved as empty, unlike a Null cell, and counting then starts at 1. The
    // copy still holds the other values from above, which are saved a second time.
    w.identNr[0] = "";
    alleSchritte(w, IdentNrSpeichern);
    EXPECT_EQ(NächsteIdentNr("R", true), "1");
    EXPECT_GT(IdentNrFeldgröße(), 0);
}

// Each input has its own rule for being emptied: keep the old value, become 0 or be stored empty.
// A common rule for all of them would break some of these checks.
TEST_F(EinstellungsSeiten, DefaultsKeepTheirEmptyInputRulesAndDecimalsRebuildTheFormats) {
    EinstellungSchreiben("VorgabeFälligTage:", "30");
    // Percentages are stored with a decimal comma, so "2,5" has to load as 2.5 and 1.75 is written
    // back as "1,75".
    EinstellungSchreiben("VorgabeSkontoProzent1:", "2,5");
    IdentNrWerte w = IdentNrLaden();
    EXPECT_EQ(w.fälligTage, 30);
    EXPECT_EQ(w.skontoProzent[0], 2.5);
    EXPECT_FALSE(w.skontoProzent[1]) << "a missing percentage leaves the input empty";
    // Remembered before the save, as the emptied row count below has to leave this variable
    // unchanged.
    const std::int16_t zeilenVorher = SuchlistenZeilen;

    w.fälligTage.reset();
    w.skontoTage = {std::nullopt, 14};
    w.skontoProzent = {1.75, std::nullopt};
    w.rabatt.clear();
    w.suchlistenZeilen.reset();
    w.navigatorVerzögerung.reset();
    w.mengenDezimalstellen = 3;
    w.preisDezimalstellen.reset();
    alleSchritte(w, IdentNrSpeichern);

    EXPECT_EQ(EinstellungLesen("VorgabeFälligTage:"), "30") << "emptied due days keep the stored ones";
    // Emptied discount days and percentages become "0", whereas the emptied due days above keep
    // their 30.
    EXPECT_EQ(EinstellungLesen("VorgabeSkontoTage1:"), "0");
    EXPECT_EQ(EinstellungLesen("VorgabeSkontoTage2:"), "14");
    EXPECT_EQ(EinstellungLesen("VorgabeSkontoProzent1:"), "1,75");
    EXPECT_EQ(EinstellungLesen("VorgabeSkontoProzent2:"), "0");
    // A stored text would win over the default, so getting "x" back means that no text is stored.
    EXPECT_EQ(EinstellungLesen("VorgabeRabattzeile:", "x"), "x") << "stored empty";
    EXPECT_EQ(VorgabeZeilentexte.Rabatt, "");
    EXPECT_EQ(SuchlistenZeilen, zeilenVorher) << "an empty row count keeps the rows";
    // An emptied delay becomes 0, and so do the emptied price decimals below, while the emptied
    // row count keeps its value.
    EXPECT_EQ(NavigatorVerzögerung, 0);
    EXPECT_EQ(MengenDezimalstellen, 3);
    EXPECT_EQ(PreisDezimalstellen, 0);
    // The prefix alone would also accept four decimals, so the second condition rules out a
    // further 0 after the three.
    EXPECT_TRUE(ZahlenFormate[3].startsWith("##,###,###,##0.000") && !ZahlenFormate[3].contains("0.0000")) << ZahlenFormate[3].toStdString();
    EXPECT_EQ(EinstellungLesen("MengenNachkommaStellen:"), "3");

    // What the opening reads back: the empty discount text is "Rabatt" again, 3 decimals stay 3.
    neuLaden();
    EXPECT_EQ(VorgabeZeilentexte.Rabatt, "Rabatt");
    EXPECT_EQ(MengenDezimalstellen, 3);

    // Rows may hold text after the number: "14 Tage" loads as 14. With no number in front, as in
    // "Tage", the value is 0.
    EinstellungSchreiben("VorgabeFälligTage:", "14 Tage");
    EinstellungSchreiben("VorgabeSkontoTage1:", "Tage");
    w = IdentNrLaden();
    EXPECT_EQ(w.fälligTage, 14) << "the leading number of an older text";
    EXPECT_EQ(w.skontoTage[0], 0);
}

// A rate and its category have to agree after a save, whichever of the two was typed wrongly. The
// table pairs each input with the rate, category and row expected from it.
TEST_F(EinstellungsSeiten, VatKeysReconcileRateAndCategory) {
    struct Fall {
        std::optional<double> satz;
        const char* kategorie;
        float satzDanach;
        const char* kategorieDanach;
        const char* gespeichert;
    };
    // Keys 0 to 4 in one OK.
    const Fall fälle[] = {
        {19, "E", 0, "E", "0"},          // a zero-rate category takes the rate to 0
        {0, "S", 0, "E", "0"},           // standard at 0 is exempt
        {7, "S", 7, "S", "7"},
        {-5, "S", 0, "E", "0"},          // a negative rate is 0
        {2.5, "", 2.5f, "S", "2,5"},     // emptied above 0: standard, not an invalid "E" with a rate
    };
    KontenWerte w = KontenLaden();
    EXPECT_EQ(w.ust[1].satz, 19.0);
    for (int i = 0; i < 5; ++i) {
        w.ust[i].satz = fälle[i].satz;
        w.ust[i].kategorie = fälle[i].kategorie;
        // Each key gets accounts of its own, such as 1772 and 8402 for key 2, so that a mix-up of
        // keys would show.
        w.ust[i].ustKonto = QString("177%1").arg(i);
        w.ust[i].erlöskonto = QString("840%1").arg(i);
    }
    alleSchritte(w, KontenSpeichern);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(UStSätze[i], fälle[i].satzDanach) << i;
        EXPECT_EQ(ZUGFeRDKategorien[i], fälle[i].kategorieDanach) << i;
        EXPECT_EQ(EinstellungLesen(QString("USt%1:").arg(i)), fälle[i].gespeichert) << i;
        EXPECT_EQ(EinstellungLesen(QString("ZUGFeRDUStKategorie%1").arg(i)), fälle[i].kategorieDanach) << i;
        // Keys 0, 1 and 3 end at rate 0 and lose their VAT account; keys 2 and 4 keep "1772" and
        // "1774". The revenue account stays in all five cases.
        EXPECT_EQ(EinstellungLesen(QString("FiBuKontoUSt%1:").arg(i)), fälle[i].satzDanach == 0 ? "" : QString("177%1").arg(i))
            << "a zero rate keeps no VAT account";
        EXPECT_EQ(EinstellungLesen(QString("FiBuKontoErlös%1:").arg(i)), QString("840%1").arg(i));
    }
    // The copy still holds the inputs as typed, not the reconciled results. The emptied rate
    // counts as 0, but "K" is not turned into "E" as "S" was.
    w.ust[3].satz.reset();
    w.ust[3].kategorie = "K";
    alleSchritte(w, KontenSpeichern);
    EXPECT_EQ(UStSätze[3], 0.0f) << "an emptied rate is 0";
    EXPECT_EQ(ZUGFeRDKategorien[3], "K");

    // The opening reads the same back.
    neuLaden();
    // Key 4 was typed without a category, so "S" can come back only if the save stored the
    // completed one.
    EXPECT_EQ(UStSätze[4], 2.5f);
    EXPECT_EQ(ZUGFeRDKategorien[4], "S");
}

TEST_F(EinstellungsSeiten, AllCommissionRowsAreWrittenWithFractionsInTheLocale) {
    ProvisionsWerte w = ProvisionLaden();
    EXPECT_EQ(w.berechnungsart, 1);
    w.prozent[5] = 2.5;
    w.bemerkung[5] = "Außendienst";
    w.prozent[6].reset();
    // Set after the load, so the rate in use differs from the copy. It shows that an emptied cell
    // leaves the variable at 4 instead of setting it to 0.
    ProvisionsSätze[6] = 4;
    w.berechnungsart = 0;
    alleSchritte(w, ProvisionSpeichern);
    EXPECT_EQ(EinstellungLesen("VertreterProvision5:"), "2,5");
    EXPECT_EQ(ProvisionsSätze[5], 2.5f);
    EXPECT_EQ(ProvisionsBemerkungen[5], "Außendienst");
    EXPECT_EQ(ProvisionsSätze[6], 4.0f) << "an emptied cell keeps the rate in use";
    EXPECT_EQ(EinstellungLesen("ProvisionUmsatz:"), "0");
    EXPECT_EQ(ProvisionUmsatzModus, 0);

    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT Count(*) AS n FROM Einstellungen WHERE Einstellung LIKE 'VertreterProvision*'", jet::dbOpenSnapshot);
    // Two rows were edited, yet all 400 have to exist: the save writes the whole list, not just
    // the changes. The asterisk in the query is the Jet wildcard.
    EXPECT_EQ(zeilen.value("n").toInt(), 400);
    neuLaden();
    EXPECT_EQ(ProvisionsSätze[5], 2.5f);
    // The kept rate of 4 was in the variable alone. The reload takes the row, which gives 0.
    EXPECT_EQ(ProvisionsSätze[6], 0.0f);
}

} // namespace
} // namespace zarfin
