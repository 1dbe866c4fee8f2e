// What a list print hands the report: the three selection variables as a
// function of the list's state, the dunning fees and interest, the presets
// per kind and the extra sort orders.
#include "core/Einstellungen.h"
#include "lists/Listendruck.h"
#include "platform/report/Expression.h"
#include "reports/DruckAusgabeParameter.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Turns each variable into "Name=Wert", so that a failed comparison shows both. The type is not
// part of the text and is checked separately.
QStringList texte(const AusgabeVariablen& v) {
    QStringList s;
    for (const AusgabeVariable& a : v) s << a.Name + "=" + a.Wert.toString();
    return s;
}

TEST(Listendruck, VariablenAusDemListenstand) {
    using D = Listendruckstand::Datum;
    // The texts are composed from the tags of the panel: "\2" and "&" are dropped, and a date tag
    // is cut to "Von:" or "Bis:", also for due dates. A number of blanks only, or a missing date,
    // leaves its part out. ASC and DESC become words in any case of letters, and a selective print
    // replaces the sort text altogether.
    const struct {
        const char* fall;
        Listendruckstand s;
        QString allgemein, speziell, reihenfolge;
    } fälle[] = {
        {"plain",
         {.art = 2, .allgemein = "Kunden", .speziell = "Alle", .sortFeld = "OPKontoNr", .sortRichtung = "ASC"},
         "Kunden", "Alle", "Nach: OPKontoNr Aufsteigend"},
        {"currency, range, both dates",
         {.art = 3, .allgemein = "Rechnung", .währung = "EUR", .speziell = "Aktive Vorgänge",
          .nrTag = "\\2&Von - Bis KundenNr", .nrText = "K1-K9",
          .daten = {D{"\\2Von-Datum", "01.12.2026"}, D{"\\2Bis-Datum", "14.12.2026"}},
          .sortFeld = "Nummer", .sortRichtung = "DESC"},
         "Rechnung  Währung: EUR", "Aktive Vorgänge Von - Bis KundenNr: K1-K9 Von: 01.12.2026 Bis: 14.12.2026",
         "Nach: Nummer Absteigend"},
        {"due-date tags, only the second date",
         {.art = 601, .allgemein = "Alle", .speziell = "Alle", .nrTag = "\\2&Von - Bis KundenNr", .nrText = "  ",
          .daten = {std::nullopt, D{"\\2Bis-Fälligdatum", "14.12.2026"}},
          .zusatzAktiv = true, .zusatz = "Rechnungsbuch.KundenNr ASC, Rechnungsbuch.VorgangsDatum desc"},
         "Alle", "Alle Bis: 14.12.2026",
         "Erweiterte Sortierung: Rechnungsbuch.KundenNr Aufsteigend, Rechnungsbuch.VorgangsDatum Absteigend"},
        {"extended order stored but off",
         {.art = 1, .allgemein = "Alle", .speziell = "Alle", .zusatzAktiv = false, .zusatz = "Suchname ASC",
          .sortFeld = "Nummer", .sortRichtung = "ASC"},
         "Alle", "Alle", "Nach: Nummer Aufsteigend"},
        {"hit list",
         {.art = 1, .allgemein = "Alle", .speziell = "Hitliste Umsatz", .sortFeld = "Artikel.Umsatz",
          .sortRichtung = "DESC"},
         "Alle", "Hitliste Umsatz", "Nach: Artikel.Umsatz Absteigend"},
        {"selective print",
         {.art = 2, .allgemein = "Alle", .speziell = "Alle", .sortFeld = "OPKontoNr", .sortRichtung = "ASC",
          .selektiv = true},
         "Alle", "Alle", "Selektivdruck nach Einzelauswahl"},
        {"supplier discounts without a supplier",
         {.art = 300, .allgemein = "Artikelpreise mit Lieferanten-Rabatt", .speziell = "Alle",
          .nrTag = "\\2für OPKontoNr", .unterliste = 10, .sortFeld = "Artikel.Nummer", .sortRichtung = "ASC"},
         "Artikelpreise mit Lieferanten-Rabatt", "Artikelpreise mit Lieferanten-Rabatt nicht definiert",
         "Nach: Artikel.Nummer Aufsteigend"},
        {"supplier discounts of one supplier",
         {.art = 300, .allgemein = "Artikelpreise mit Lieferanten-Rabatt", .speziell = "Alle",
          .nrTag = "\\2für OPKontoNr", .nrText = "L1", .unterliste = 10, .sortFeld = "Artikel.Nummer",
          .sortRichtung = "ASC"},
         "Artikelpreise mit Lieferanten-Rabatt", "Artikelpreise mit Lieferanten-Rabatt für Kunden-Nr: L1",
         "Nach: Artikel.Nummer Aufsteigend"},
    };
    for (const auto& f : fälle) {
        const AusgabeVariablen v = ListendruckVariablen(f.s);
        // Has to stop the test here, because the entries 0 to 3 are accessed by index below.
        ASSERT_EQ(v.size(), 4) << f.fall;
        EXPECT_EQ(v[0].Typ, 0);
        // The first variable is of type 0 and carries no selection text, so the comparison starts
        // at the second. The order of the three is part of what is expected.
        EXPECT_EQ(texte(v).mid(1), (QStringList{"Allgemeines.SelektionAllgemein=" + f.allgemein,
                                                "Allgemeines.SelektionSpeziell=" + f.speziell,
                                                "Allgemeines.SortierungReihenfolge=" + f.reihenfolge}))
            << f.fall;
        for (int i = 1; i < 4; ++i) EXPECT_EQ(v[i].Typ, report::typ::Text);
    }
}

// The two orders are joined by a semicolon. An equal pair is given once and an empty one is left
// out, so the result holds neither a duplicate nor a stray separator.
TEST(Listendruck, ZusätzlicheSortierungen) {
    EXPECT_EQ(ListendruckSortierungen("A ASC", "A ASC"), "A ASC");
    EXPECT_EQ(ListendruckSortierungen("A ASC", "B DESC"), "A ASC;B DESC");
    EXPECT_EQ(ListendruckSortierungen("", "B DESC"), "B DESC");
    EXPECT_EQ(ListendruckSortierungen("", ""), "");
}

// Vorbereiten changes the parameters in place and returns a name, which is empty for an ordinary
// list. Resetting p between the cases keeps a value set by one kind from satisfying the check of
// the next.
TEST(Listendruck, VorgabenJeArt) {
    TDruckAusgabeParameter p;
    EXPECT_EQ(ListendruckVorbereiten(p, 1, {}), "");
    EXPECT_TRUE(p.AlleProjektArten);
    EXPECT_EQ(p.ProjektArtNeu, 2);
    EXPECT_FALSE(p.FeldnamenMitTabelle);

    p = {};
    ListendruckVorbereiten(p, 6, {.provisionKontrolle = true});
    EXPECT_FALSE(p.AlleProjektArten);
    EXPECT_TRUE(p.FeldnamenMitTabelle);
    EXPECT_FALSE(p.VorgangKundenFelder);
    // Runs on the same p on purpose: the normal commission list has to switch the customer fields
    // on again after the control list had switched them off.
    ListendruckVorbereiten(p, 6, {});
    EXPECT_TRUE(p.VorgangKundenFelder);

    p = {};
    ListendruckVorbereiten(p, 201, {.journalMitKunden = true});
    EXPECT_TRUE(p.KundenFelder);

    // These kinds share the table-qualified field names, and only the dunning list restricts the
    // project kinds.
    for (int art : {300, 500, 700, 601}) {
        p = {};
        ListendruckVorbereiten(p, art, {});
        EXPECT_TRUE(p.FeldnamenMitTabelle) << art;
        EXPECT_EQ(p.AlleProjektArten, art != 601) << art;
    }

    p = {};
    // A letter to one customer: the address given is offered as the mail preset, and the print
    // counts as one for a customer, not as a serial mail.
    EXPECT_EQ(ListendruckVorbereiten(p, 600, {.adresse = "a@example.com"}), "KundenBrief");
    EXPECT_EQ(p.ProjektArtNeu, 3);
    EXPECT_FALSE(p.AlleProjektArten);
    EXPECT_EQ(p.MailAdresseVorgabe, "a@example.com");
    EXPECT_TRUE(p.MailFürKunde);
    EXPECT_FALSE(p.SerienMail);
    // One customer without an address: none is offered, not the last one stored.
    p = {};
    // An address that is given but empty still means a single customer, so MailFürKunde stays true
    // while the preset remains empty.
    ListendruckVorbereiten(p, 600, {.adresse = ""});
    EXPECT_TRUE(p.MailFürKunde);
    EXPECT_TRUE(p.MailAdresseVorgabe.isEmpty());
    p = {};
    // The serial mail goes to many customers, so it takes another name and neither a preset
    // address nor the mark for a single customer.
    EXPECT_EQ(ListendruckVorbereiten(p, 600, {.serienEmail = true}), "KundenEMail");
    EXPECT_TRUE(p.SerienMail);
    EXPECT_TRUE(p.MailAdresseVorgabe.isEmpty());
    EXPECT_FALSE(p.MailFürKunde);
}

using Mahnvariablen = test::OffeneFirma;

TEST_F(Mahnvariablen, GebührenStaffelUndZinsen) {
    // Starts from an empty list on each call, so that it reads the settings as they stand at that
    // moment and nothing from the call before.
    const auto mahnwerte = [] {
        AusgabeVariablen v;
        MahnVariablenAnfügen(v);
        return texte(v);
    };
    // Without any stored setting each value is 0 and still present, so a report finds all five
    // variables.
    EXPECT_EQ(mahnwerte(), (QStringList{"Mahnwesen.MahngebührMahnstufe1=0", "Mahnwesen.MahngebührMahnstufe2=0",
                                        "Mahnwesen.MahngebührMahnstufe3=0", "Mahnwesen.MahngebührMahnstufe4=0",
                                        "Mahnwesen.Verzugszinsen=0"}));
    // The colon at the end belongs to the key. A value under a key without it would not be the one
    // read here.
    EinstellungSchreiben("MahnwesenMahngebührStufe1:", "5");
    EinstellungSchreiben("MahnwesenMahngebührStufe2:", "");
    EinstellungSchreiben("MahnwesenMahngebührStufe3:", "10,5");
    EinstellungSchreiben("MahnwesenMahngebührStufe4:", "0");
    EinstellungSchreiben("MahnwesenVerzugszinsen:", "8,12");
    // A level that is empty or 0 takes the fee of the level before: level 2 gets the 5 of level 1,
    // and level 4 the 10.5 of level 3. The stored decimal comma is read as such, "10,5" giving
    // 10.5.
    EXPECT_EQ(mahnwerte(), (QStringList{"Mahnwesen.MahngebührMahnstufe1=5", "Mahnwesen.MahngebührMahnstufe2=5",
                                        "Mahnwesen.MahngebührMahnstufe3=10.5", "Mahnwesen.MahngebührMahnstufe4=10.5",
                                        "Mahnwesen.Verzugszinsen=8.12"}));
    AusgabeVariablen v;
    MahnVariablenAnfügen(v);
    // The values must arrive as numbers, not as the stored text, for a report to calculate with
    // them.
    for (const AusgabeVariable& a : v) EXPECT_EQ(a.Typ, report::typ::Zahl);
}

} // namespace
} // namespace zarfin
