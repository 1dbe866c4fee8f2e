// The toolbars of the kinds (tool order and texts), the tool enabling on an
// empty list, the rights, the popup, the standard panels and the grid settings.
#include "lists/Auswahlpanel.h"
#include "lists/Listenspalten.h"
#include "lists/Listenwerkzeuge.h"
#include "lists/Provisionsliste.h"
#include "platform/bars/Band.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

// The tool names in order, "|" for a separator.
QString werkzeuge(int art) {
    QStringList namen;
    // The definition separates tools by "|" and their fields by ";". Two bars in a row leave an
    // empty entry between them, which marks a separator: "Export;...||Historie;..." is read as
    // "Export | Historie".
    for (const QString& e : ListenWerkzeugDefinition(art).split('|')) namen << (e.isEmpty() ? "|" : e.section(';', 0, 0));
    return namen.join(' ');
}

// Builds a toolbar with just the names, which is enough for the enabling rules because they look
// tools up by name. Separators are left out, so frei returns nothing but tools.
bars::Band band(int art) {
    bars::Band b("mitb", bars::BandKind::Toolbar);
    for (const QString& e : ListenWerkzeugDefinition(art).split('|')) {
        bars::Tool t;
        t.name = e.section(';', 0, 0);
        if (!t.name.isEmpty()) b.tools.push_back(t);
    }
    return b;
}

// A tool counts as free only if it is both enabled and visible, so hiding and disabling look the
// same in the result.
QString frei(const bars::Band& b) {
    QStringList namen;
    for (const bars::Tool& t : b.tools)
        if (t.enabled && t.visible) namen << t.name;
    return namen.join(' ');
}

TEST(Werkzeugleiste, FolgeJeArt) {
    const struct {
        int art;
        const char* folge;
    } fälle[] = {
        {1, "Drucken DruckenTabelle Suchen Export | Historie PreisInfo Artikel | Schließen"},
        {2, "Drucken DruckenTabelle Suchen Export | Historie PreisInfo Rechnung Zahlungen Kontakte Kunden | Schließen"},
        {3, "Drucken DruckenTabelle Suchen Export | Schließen"},
        {6, "Drucken DruckenTabelle Suchen Export | Schließen"},
        {700, "Drucken DruckenTabelle Suchen Export | Schließen"},
        {201, "Drucken Suchen Löschen Zahlungen ExportBelvan | Schließen"},
        {400, "PreisKorrektur | Schließen"},
        {500, "Drucken | Löschen Verbuchen Bestellung Import Export | Schließen"},
        {600, "Drucken Suchen TextBearbeiten EMail | Schließen"},
        {601, "Drucken Suchen TextBearbeiten Mahnabgleich | Schließen"},
    };
    for (const auto& f : fälle) EXPECT_EQ(werkzeuge(f.art), QString::fromUtf8(f.folge)) << f.art;
}

// The fields of an entry are name, caption, a third one that is often empty, description and key.
// Empty fields keep their semicolons so that the later ones stay in place; at the end of an entry
// they may be missing, as for Schließen.
TEST(Werkzeugleiste, TexteDerEinträge) {
    const QString t = ListenWerkzeugDefinition(201);
    EXPECT_TRUE(t.startsWith("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|Suchen;Suche<F3>;;"));
    EXPECT_TRUE(t.contains("|Löschen;&Löschen;;Markierte Datensätze löschen;Alt+L|"));
    EXPECT_TRUE(t.contains("|ExportBelvan;&Export Belvan;Export;Export nach Belvan durchführen;Alt+E||"));
    EXPECT_TRUE(t.endsWith("||Schließen;;;Arbeitsfenster schließen"));
    EXPECT_TRUE(ListenWerkzeugDefinition(2).contains("|Kunden;Kunden;Kunden;Kundenmaske für den aktuellen Kunden anzeigen;|"));
    EXPECT_TRUE(ListenWerkzeugDefinition(1).contains("|DruckenTabelle;Drucken&Tab;Drucken;Daten per Tabellendruck ausdrucken;Alt+T|"));
}

// On an empty list only tools that need no current row stay free, and which ones these are depends
// on the kind. The last argument takes Löschen away in kind 500 and leaves the others alone.
TEST(Werkzeugleiste, LeereListeLässtNurDieEigenenWerkzeuge) {
    const struct {
        int art;
        bool sperre;
        const char* frei;
    } fälle[] = {
        {1, false, "Suchen Schließen"},
        {201, false, "Suchen Zahlungen Schließen"},
        {500, false, "Löschen Verbuchen Bestellung Import Schließen"},
        {500, true, "Verbuchen Bestellung Import Schließen"},
    };
    for (const auto& f : fälle) {
        bars::Band b = band(f.art);
        ListenWerkzeugeFreigeben(b, f.art, false, false, f.sperre);
        EXPECT_EQ(frei(b), QString::fromUtf8(f.frei)) << f.art;
    }
    bars::Band b = band(2);
    // One tool is disabled and another hidden beforehand, to show that the next call sets both
    // properties again instead of only adding to the old state.
    b.tool("Suchen")->enabled = false;
    b.tool("Kunden")->visible = false;
    ListenWerkzeugeFreigeben(b, 2, false, true, false);
    // The full tool list without its separators, so the hidden Kunden has to be back as well.
    EXPECT_EQ(frei(b), werkzeuge(2).remove("| ").replace(" |", ""));
    ListenWerkzeugeFreigeben(b, 2, true, false, false);
    // Ten blanks stand for all eleven tools of kind 2, so this combination of the two flags must
    // not take any away.
    EXPECT_EQ(frei(b).count(' '), 10);
}

// A right depends on the kind and the tool together: Historie needs a different one for kinds 1
// and 2, and Drucken needs none in kind 2 but one in kinds 600 and 601. An empty list means that
// no right is asked for.
TEST(Werkzeugleiste, RechteUndZahlungsknopf) {
    EXPECT_EQ(WerkzeugRechte(1, "Historie"), QList<int>{33});
    EXPECT_EQ(WerkzeugRechte(2, "Historie"), QList<int>{32});
    EXPECT_EQ(WerkzeugRechte(2, "Rechnung"), (QList<int>{54, 46}));
    EXPECT_EQ(WerkzeugRechte(201, "Löschen"), QList<int>{56});
    EXPECT_EQ(WerkzeugRechte(201, "ExportBelvan"), QList<int>{55});
    EXPECT_TRUE(WerkzeugRechte(2, "Kontakte").isEmpty());
    EXPECT_TRUE(WerkzeugRechte(2, "Drucken").isEmpty());
    EXPECT_EQ(WerkzeugRechte(600, "Drucken"), QList<int>{63});
    EXPECT_EQ(WerkzeugRechte(601, "Drucken"), QList<int>{65});
    EXPECT_EQ(WerkzeugRechte(600, "TextBearbeiten"), QList<int>{64});
    EXPECT_EQ(WerkzeugRechte(601, "TextBearbeiten"), QList<int>{66});
    EXPECT_EQ(WerkzeugRechte(601, "Mahnabgleich"), QList<int>{67});
    // An amount that is missing or 0 gives nothing to book, and the second argument must be true
    // as well. A negative amount passes, so the check is for not equal to 0, not for greater than
    // 0.
    EXPECT_FALSE(ZahlungBuchenFrei(QVariant(), true));
    EXPECT_FALSE(ZahlungBuchenFrei(0.0, true));
    EXPECT_FALSE(ZahlungBuchenFrei(12.5, false));
    EXPECT_TRUE(ZahlungBuchenFrei(-12.5, true));
    // The last field of the toolbar entry is the opposite of the argument: true gives 0 and false
    // gives 1.
    EXPECT_EQ(ListenPopupEinträge(true),
              (QStringList{"Drucken;Drucken", "Symbolleiste ausblenden;;;0", "", "Abbruch;Ende"}));
    EXPECT_EQ(ListenPopupEinträge(false)[1], "Symbolleiste ausblenden;;;1");
    // The key's quote is doubled, or it would end the SQL text early. The field depends on the
    // kind.
    EXPECT_EQ(StammsatzKriterium(2, "K'1"), "OPKontoNr = 'K''1'");
    EXPECT_EQ(StammsatzKriterium(1, "100"), "Nummer = '100'");
}

// The positions in the panel's lists are the indexes the conditions are looked up by, so inserting
// or moving an entry changes what the ones after it select.
TEST(Panel, StandardartenUndKommissionsmonat) {
    const QStringList arten{"Rechnung", "Angebot", "Sonderauftrag", "Lieferschein", "Gutschrift", "Bestellung"};
    const PanelEinrichtung vorgang = StandardPanel(3, arten, false, QDate(2024, 2, 15));
    // Sonderauftrag is at position 2 in arten and at 3 in the list, because one entry is put in
    // front. value() gives an empty text instead of failing if the list is too short.
    EXPECT_EQ(vorgang.Combo1[0].value(3), "Sonderauftrag");
    EXPECT_EQ(vorgang.Combo1[1].size(), 11);
    EXPECT_TRUE(vorgang.WährungZeigen && vorgang.DatumZeigen);
    EXPECT_FALSE(vorgang.Datum[0]);

    // The commission list starts with the whole month of the date passed in: 15 February 2024
    // gives the 1st to the 29th. The document list above leaves its dates open.
    const PanelEinrichtung provision = StandardPanel(6, arten, false, QDate(2024, 2, 15));
    EXPECT_EQ(provision.Datum[0], QDate(2024, 2, 1));
    EXPECT_EQ(provision.Datum[1], QDate(2024, 2, 29));
    EXPECT_EQ(provision.Combo1[0], QStringList{"Alle"});
    // The switch for orders replaces the single entry "Alle" by two; index 1 is the one the query
    // builder turns into IN ('A').
    EXPECT_EQ(StandardPanel(6, arten, true, QDate(2024, 2, 15)).Combo1[0],
              (QStringList{"Rechnungen + Gutschriften", "Aufträge"}));

    const PanelEinrichtung kunden = StandardPanel(2, arten, false, {});
    // The same index 7 gives the birthday condition in the query tests.
    EXPECT_EQ(kunden.Combo1[1].value(7), "Geburtstage heute");
    EXPECT_EQ(kunden.NrVonBisBeschriftung, "\\2&Von - Bis KundenNr");

    const PanelEinrichtung journal = StandardPanel(201, arten, false, {});
    EXPECT_EQ(journal.Combo1[1].last(), "mit Mahnsperre");
    // The journal opens with entry 1 selected instead of entry 0, so it starts with a condition
    // already in force.
    EXPECT_EQ(journal.Combo1Index[1], 1);
    EXPECT_FALSE(journal.NrVonBisZeigen || journal.SelektivDruckZeigen);
    EXPECT_TRUE(journal.Zahlungseingabe);
    EXPECT_EQ(StandardPanel(5, arten, false, {}).Combo1[1].last(), "Nur Gutschriften");
    // The help text is the caption without the leading "\2" and the "&"; the full stop and the
    // blanks within remain.
    EXPECT_EQ(PanelHilfetext("\\2&Allg. Selektion"), "Allg. Selektion");
}

// The first switch moves agent, commission and conditions to the fields ending in 2, the second
// changes from documents to their lines. The statements are compared exactly, down to the two
// blanks after "as Suchname," that appear only when both are on.
TEST(Provisionsliste, SchalterWählenAnweisungUndTitel) {
    const Provisionsansicht beide = ProvisionsansichtFür(true, true);
    EXPECT_EQ(beide.GrundSQL,
              "SELECT Vorgang.*, Vorgangszeilen.*, (SELECT Suchname FROM Kunden WHERE Vorgang.KundenNr = "
              "Kunden.OPKontoNr) as Suchname,  (SELECT Variofeld8 FROM Kunden WHERE Vorgang.VertreterNr2 = "
              "Kunden.OPKontoNr) as VertreterVariofeld8, (SELECT Variofeld7 FROM Kunden WHERE Vorgang.VertreterNr2 = "
              "Kunden.OPKontoNr) as VertreterVariofeld7 FROM Vorgang, Vorgangszeilen, Vorgang INNER JOIN "
              "Vorgangszeilen ON Vorgang.Nummer = Vorgangszeilen.VorgangNr");
    // The title is also part of the key of the stored extended order, so another spelling would no
    // longer find an order saved before.
    EXPECT_EQ(beide.ListenTitel, "Povisionskontrolle");
    EXPECT_EQ(beide.Druckkontext, "ProvisionVertreter2Kontrolle");
    const Provisionsansicht keiner = ProvisionsansichtFür(false, false);
    EXPECT_EQ(keiner.GrundSQL,
              "SELECT * FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.VertreterNr");
    EXPECT_EQ(keiner.FestSortierung, "Vorgang.VertreterNr ASC, Vorgang.Nummer ASC, Vorgang.VorgangsDatum ASC");
    EXPECT_EQ(keiner.ListenTitel, "Povisionsabrechnung");
    EXPECT_TRUE(ProvisionsansichtFür(false, true).GrundSQL.contains("as Suchname, (SELECT Variofeld8"));
    EXPECT_EQ(ProvisionsansichtFür(true, false).FestBedingung,
              "(Vorgang.GesamtProvision2 <> 0 AND Vorgang.Vorgangsart IN ('R', 'G') AND Trim('' + "
              "Vorgang.VertreterNr2) <> '')");
}

TEST(Listenspalten, BreitenPositionenUndFußzeilen) {
    grid::ColumnSet spalten = grid::plainColumns({"LfdNr", "Verbucht", "Veränderung", "Nummer", "SerienNr", "Suchname"});
    const std::array<QString, 7> formate{"#,##0.00", "#,##0", "#,##0.00", "#,##0.000", "", "", ""};
    // One hundredth of the width would show no amount: such columns take the least width given.
    ListenSpaltenEinstellen(spalten, 500, 10000, 1400, formate, true);
    EXPECT_FALSE(spalten.column("LfdNr")->visible);
    EXPECT_EQ(spalten.column("Veränderung")->width, 1400);
    EXPECT_EQ(spalten.column("SerienNr")->width, 2000);
    // Quantities take the fourth of the seven formats, so the order of the array must not change.
    EXPECT_EQ(spalten.column("Veränderung")->numberFormat, "#,##0.000");
    EXPECT_EQ(spalten.column("Nummer")->defaultValue, "Artikelzugang.Nummer");
    QStringList folge;
    for (int i : spalten.displayOrder()) folge << spalten.columns[i].dataField;
    // The hidden LfdNr moves to the end, and the columns are placed in the list's own order, not
    // in that of the query.
    EXPECT_EQ(folge, (QStringList{"Nummer", "Suchname", "SerienNr", "Verbucht", "Veränderung", "LfdNr"}));
    EXPECT_TRUE(spalten.multiSelect);
    EXPECT_FALSE(spalten.columnFooters);

    grid::ColumnSet journal = grid::plainColumns({"Rest", "Zahlung", "KundenNr"});
    ListenSpaltenEinstellen(journal, 201, 10000, 1400, formate, false);
    EXPECT_EQ(journal.column("Rest")->width, 1400);
    EXPECT_EQ(journal.column("Zahlung")->width, 1400);
    // KundenNr stays at a tenth of the width, below 1400: the least width does not apply to it.
    EXPECT_EQ(journal.column("KundenNr")->width, 1000);
    // The second call on the same set has to work the widths out anew: 12 percent of 20000 is
    // 2400, while 12 percent of 10000 was 1200 and was raised to 1400.
    ListenSpaltenEinstellen(journal, 201, 20000, 1400, formate, false);
    EXPECT_EQ(journal.column("Rest")->width, 2400);
    EXPECT_TRUE(journal.columnFooters);
    EXPECT_EQ(journal.column("Zahlung")->footerBackColor, kFußzeileFarbe);
    EXPECT_EQ(journal.style(grid::styles::HighlightRow)->backColor, kMarkiertFarbe);
    // Kind 300 adds the number of its sublist, so each sublist keeps a layout of its own; kind 5
    // ignores the second argument.
    EXPECT_EQ(ListenLayoutCode(300, 4), 304);
    EXPECT_EQ(ListenLayoutCode(5, 3), 5);
}

} // namespace
} // namespace zarfin
