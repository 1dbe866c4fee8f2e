// A customer chosen for a transaction: the label, the values of the line
// pricing, and the defaults taken into the header by kind.
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"
#include "transactions/KundeUebernehmen.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Each test gets customers through `kunde`, which inserts a row and hands back what KundeLesen
// finds, so the defaults are worked out from stored values and not from the test's own list.
class KundeÜbernehmen : public OffeneFirma {
protected:
    // `weitere`: pairs of field name and value.
    Feldwerte kunde(const QString& nummer, const QVariantList& weitere = {}) {
        QStringList felder{"OPKontoNr", "Suchname"};
        QVariantList werte{nummer, "Suche " + nummer};
        // Steps by pairs; the bound i + 1 leaves out a last name that has no value, so names and
        // values stay equally many.
        for (qsizetype i = 0; i + 1 < weitere.size(); i += 2) {
            felder << weitere[i].toString();
            werte << weitere[i + 1];
        }
        // The values go in as parameters, which is why a number such as O'Neil needs no quoting
        // here.
        HauptDatenbank.Execute("INSERT INTO Kunden (" + felder.join(", ") + ") VALUES (" +
                                   QStringList(felder.size(), "?").join(", ") + ")",
                               jet::dbFailOnError, werte);
        return *KundeLesen(HauptDatenbank, nummer);
    }
};

// Each payment field is settled by itself: a value in the account goes before the company default,
// and a value out of range becomes Null without falling back to that default. So 99.6 per cent in
// the account gives Null, although the company default is 3.
TEST_F(KundeÜbernehmen, ZahlungsbedingungenVomKundenSonstAusDenEinstellungen) {
    EinstellungSchreiben("VorgabeFälligTage:", "30");
    EinstellungSchreiben("VorgabeSkontoTage1:", "10");
    EinstellungSchreiben("VorgabeSkontoTage2:", "20");
    EinstellungSchreiben("VorgabeSkontoProzent1:", "3");
    EinstellungSchreiben("VorgabeSkontoProzent2:", "150");
    struct Fall {
        QVariantList kunde;
        QVariantList erwartet; // VorgabeFaelligTage, SktoTage1, SktoTage2, SktoProzent1, SktoProzent2
    };
    // In the third case 999 days and 99 per cent are still taken as the upper limits, 1000 days is
    // not, and SktoTage1, missing in the account, comes from the settings as 10.
    const Fall fälle[] = {
        // Nothing in the account: the company defaults, a rate of 150 out of range.
        {{}, {30, 10, 20, 3.0, {}}},
        // 0 is a value of the account and stores Null.
        {{"SktoTage1", 0, "VorgabeFaelligTage", 0}, {{}, {}, 20, 3.0, {}}},
        {{"VorgabeFaelligTage", 999, "SktoTage2", 1000, "SktoProzent1", 99, "SktoProzent2", 2.5},
         {999, 10, {}, 99.0, 2.5}},
        {{"SktoProzent1", 99.6}, {30, 10, 20, {}, {}}},
    };
    int n = 0;
    for (const Fall& f : fälle) {
        SCOPED_TRACE(n);
        // The number is raised inside the argument, after the trace has noted it, so every case
        // has a customer of its own (Z0, Z1, ...) and the trace names the index of the case.
        const KundenVorgaben v = KundenVorgabenErmitteln(kunde("Z" + QString::number(n++), f.kunde), "R", "1", "EUR");
        ASSERT_TRUE(v.zahlungsbedingungen);
        for (qsizetype i = 0; i < 5; ++i) {
            EXPECT_EQ(v.zahlungsfelder[i].isNull(), f.erwartet[i].isNull()) << Zahlungsfelder[i];
            if (!f.erwartet[i].isNull()) {
                EXPECT_DOUBLE_EQ(v.zahlungsfelder[i].toDouble(), f.erwartet[i].toDouble());
            }
        }
    }
}

// One customer is run through several kinds of transaction, so any difference between the results
// comes from the kind or the default VAT key, not from the master data.
TEST_F(KundeÜbernehmen, VorgabenNachVorgangsart) {
    const Feldwerte k = kunde("K1", {"UStPflichtig", true, "Zahlung", "14 Tage netto", "Versand", "frei Haus",
                                       "WährungVorgabe", "CHF", "VertreterNr", "V1", "VertreterNr2", "V2",
                                       "LieferantenKundenNr", "4711", "WarnhinweisVorgangNeu", "Nur Vorkasse!",
                                       "SktoTage1", 8});
    const KundenVorgaben rechnung = KundenVorgabenErmitteln(k, "R", "1", "EUR");
    EXPECT_EQ(rechnung.vorgabeUSt, 1);
    EXPECT_FALSE(rechnung.betreff);
    EXPECT_EQ(rechnung.zahlung, "14 Tage netto");
    EXPECT_EQ(rechnung.versand, "frei Haus");
    EXPECT_EQ(rechnung.zahlungsfelder[1], QVariant(8.0));
    EXPECT_EQ(rechnung.währung, "CHF");
    EXPECT_EQ(rechnung.vertreterNr, "V1");
    EXPECT_EQ(rechnung.vertreterNr2, "V2");
    EXPECT_EQ(rechnung.warnhinweis, "Nur Vorkasse!");
    // For a customer liable to VAT the key passed in is taken over, here 3; for one who is not,
    // the result is 0 whatever key is passed, as K2 shows below.
    EXPECT_EQ(KundenVorgabenErmitteln(k, "R", "3", "EUR").vorgabeUSt, 3);

    // A purchase order names the company's number at the supplier and takes no terms.
    const KundenVorgaben bestellung = KundenVorgabenErmitteln(k, "B", "1", "EUR");
    EXPECT_EQ(bestellung.betreff, "Unsere Kunden-Nr: 4711");
    EXPECT_FALSE(bestellung.zahlungsbedingungen);
    EXPECT_TRUE(bestellung.zahlung.isEmpty());
    EXPECT_EQ(bestellung.währung, "CHF");
    EXPECT_EQ(bestellung.vertreterNr, "V1");

    // K2 has no currency of its own, so the one passed as the last argument is used.
    const KundenVorgaben ohne = KundenVorgabenErmitteln(kunde("K2", {"UStPflichtig", false}), "R", "1", "EUR");
    EXPECT_EQ(ohne.vorgabeUSt, 0);
    EXPECT_EQ(ohne.währung, "EUR");
    EXPECT_TRUE(ohne.zahlung.isEmpty());
    // A new customer is liable to VAT unless told otherwise.
    EXPECT_EQ(KundenVorgabenErmitteln(kunde("K3"), "R", "1", "EUR").vorgabeUSt, 1);
}

// The apostrophe has to survive both storing and searching, and the values come back in the types
// the line pricing works with.
TEST_F(KundeÜbernehmen, BeschriftungUndFormwerte) {
    kunde("O'Neil", {"VersandBisNetto", 250, "VersandKosten", 4.9, "Preisgruppe", 3, "ArtikelRabatt", 5});
    const std::optional<Feldwerte> gefunden = KundeLesen(HauptDatenbank, "O'Neil");
    ASSERT_TRUE(gefunden);
    EXPECT_EQ(KundenFormwerteLesen(gefunden), (KundenFormwerte{jet::Currency::fromInteger(250),
                                                               jet::Currency::fromDouble(4.9), 3, 5.0}));
    // The number must match as a whole: the beginning of one finds nothing, and quotes in it are
    // compared as text and do not become part of the condition.
    EXPECT_FALSE(KundeLesen(HauptDatenbank, "O'"));
    EXPECT_FALSE(KundeLesen(HauptDatenbank, "' OR ''='"));
    EXPECT_EQ(KundenFormwerteLesen(std::nullopt), KundenFormwerte{});

    EXPECT_EQ(SuchnameBeschriftung("O'Neil", "O'Neil", "Suche O'Neil"), "Suche O'Neil");
    // A number that found no customer is told apart from a field left empty.
    EXPECT_EQ(SuchnameBeschriftung("999", "", ""), "<nicht gespeichert>");
    EXPECT_EQ(SuchnameBeschriftung("", "", ""), "<keine Angabe>");
}

// Reading a customer goes through the shared customer table, but never drops
// an edit that is open on it.
TEST_F(KundeÜbernehmen, LesenLässtEineBearbeitungDesGemeinsamenKundensatzesStehen) {
    kunde("K1");
    kunde("K2");
    // The test means something only while the shared recordset is open; otherwise there would be
    // no edit to lose.
    ASSERT_TRUE(KundenSatz.isOpen());
    KundenSatz.Seek("=", {"K1"});
    KundenSatz.Edit();
    KundenSatz.setValue("Suchname", "geändert");
    // K2 is read while the change to K1 is still pending. Moving the shared recordset to K2 would
    // throw away that change, and Update would then have nothing to store.
    EXPECT_EQ(KundeLesen(HauptDatenbank, "K2")->text("Suchname"), "Suche K2");
    ASSERT_EQ(KundenSatz.EditMode(), jet::dbEditInProgress);
    KundenSatz.Update();
    EXPECT_EQ(KundeLesen(HauptDatenbank, "K1")->text("Suchname"), "geändert");
}

TEST_F(KundeÜbernehmen, ProvisionDesVertreters) {
    kunde("V1", {"OPKontoArt", "V", "VorgabeProvision", 7});
    kunde("V2", {"OPKontoArt", "V"});
    EXPECT_EQ(VertreterProvision(HauptDatenbank, "V1").toInt(), 7);
    // V2 exists without a commission and V9 does not exist; both give Null, so a caller cannot
    // tell the two apart by the result.
    EXPECT_TRUE(VertreterProvision(HauptDatenbank, "V2").isNull());
    EXPECT_TRUE(VertreterProvision(HauptDatenbank, "V9").isNull());
}

} // namespace
