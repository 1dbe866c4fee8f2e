/*
 * Prints transactions through small report projects written for the purpose and compares the text
 * read back from the PDF with expected rows. The fixture adds articles, customers and two projects
 * to the database and folder its base sets up; a test then inserts transactions and lines, and one
 * helper exports them all and collects the bracketed pieces in reading order. What is checked is
 * the numbering of positions by level and the customer, agent and article data that belong to each
 * document.
 */
#include "ReportFirma.h"

#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/report/Project.h"

#include <QRegularExpression>

namespace zarfin::test {
namespace {

struct Vorgangsdaten : ReportFirma {
    // The base must run first: it opens the database the inserts go to and sets ReportOrdner,
    // where both projects are written.
    void SetUp() override {
        ReportFirma::SetUp();
        artikelAnlegen(5);
        kundenAnlegen();
        HauptDatenbank.Execute("UPDATE Kunden SET Geburtstag = #05-17-1970# WHERE OPKontoNr = '10001'", jet::dbFailOnError);
        report::Project liste;
        report::LayoutObject kopf;
        kopf.rect = {20, 20, 170, 12};
        // The brackets and the letters K and V mark the fields, so that they can be found again in
        // the plain text of the PDF. An empty birthday prints "ohne", which makes a missing
        // customer visible as "K[|ohne]".
        kopf.lines = {"\"K[\" & Kunden.Suchname & \"|\" & Wenn(Leer(Kunden.Geburtstag), \"ohne\", Datum(Kunden.Geburtstag)) & \"]\"",
                      "\"V[\" & Vertreter.Suchname & \"]\""};
        liste.objects << kopf;
        report::LayoutObject tabelle;
        tabelle.type = report::LayoutObject::Table;
        tabelle.rect = {20, 40, 170, 240};
        tabelle.columns = {{"Zeile", 170, report::Align::Left,
                            "\"[\" & Vorgangszeilen.RgDruck.PositionsNr & \"|\" & Vorgangszeilen.RgDruck.EbenePositionsNr & "
                            "\"|\" & Vorgangszeilen.Bezeichnung & \"|\" & Vorgangszeilen.Artikel.Suchname & \"]\"",
                            ""}};
        liste.objects << tabelle;
        ASSERT_TRUE(report::writeProject(liste, ReportOrdner + "VGFORMPOS.LST"));
        report::Project karte;
        karte.kind = report::Karte;
        report::LayoutObject text;
        text.rect = {20, 20, 170, 12};
        text.lines = {"\"K[\" & Kunden.Suchname & \"]\""};
        karte.objects << text;
        ASSERT_TRUE(report::writeProject(karte, ReportOrdner + "VGFORMPOS.CRD"));
    }

    void zeile(int vorgang, int nr, const QVariant& art, const QVariant& artikel, const QString& text, double netto,
               const QVariant& ebene) {
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                               "GesamtPreisNetto, EbeneNr) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               jet::dbFailOnError, {vorgang, nr, art, artikel, text, netto, ebene});
    }

    // The rows "[flat|level|text|article]" of the table and the head lines, as printed.
    QStringList gedruckt(const QString& projekt) {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang ORDER BY Nummer", jet::dbOpenDynaset);
        QList<QByteArray> auswahl{QByteArray()};
        for (; !vorgang.Eof(); vorgang.MoveNext()) auswahl << vorgang.Bookmark();
        // A test exports several times to the same file name; without the removal, a failed export
        // could pass with the text of the previous one.
        QFile::remove(pdf());
        vorgängeExportieren(vorgang, auswahl, dir.path() + "/", "aus.pdf", "PDF", projekt);
        vorgang.Close();
        QStringList zeilen;
        // A match ends at the first closing bracket, so test texts must not contain one.
        const QRegularExpression muster("([KV]?\\[[^\\]]*\\])");
        for (auto it = muster.globalMatch(PdfText(pdf())); it.hasNext();) zeilen << it.next().captured(1);
        return zeilen;
    }
};

TEST_F(Vorgangsdaten, PositionsnummernKundeVertreterUndArtikelJeDokument) {
    // The agent number is looked up among the customers too: 10003 is expected to print as WEBER.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr, VertreterNr) VALUES (1, 'R', '10001', '10003')",
                           jet::dbFailOnError);
    const QVariant null;
    zeile(1, 1, "A", "A00001", "L1", 10, 0);
    zeile(1, 2, "A", "A00002", "L2", 10, 1);
    zeile(1, 3, "T", null, "Text0", 0, 1);
    zeile(1, 4, "A", "A00003", "L3", 10, 1);
    zeile(1, 5, "A", null, "L4", 10, 2);
    zeile(1, 6, "Z", null, "Zwischensumme", 40, 0);
    zeile(1, 7, "a", "A00002", "klein", 10, 0);
    // Level 5 is expected to count as the third level: after 1.2.1 comes 1.2.2. Below, -1 and null
    // count as level 0 and give 2 and 3.
    zeile(1, 8, "A", "A00004", "L5", 10, 5);
    zeile(1, 9, "A", "A00005", "L6", 10, -1);
    zeile(1, 10, "T", null, "TextPreis", 5, null);
    zeile(1, 11, "A", "X999", "fehlt", 10, 1);
    // No customer, no agent: nothing of the document before remains; the numbers start anew.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart) VALUES (2, 'R')", jet::dbFailOnError);
    // Starting on level 2 without any parent line fills the missing levels with 1, giving 1.1.1;
    // the level 1 line after it becomes 1.2.
    zeile(2, 1, "A", "A00001", "M1", 10, 2);
    zeile(2, 2, "A", "A00001", "M2", 10, 1);
    zeile(2, 3, "-", null, "Rabatt", -5, 0);
    zeile(2, 4, "A", "A00001", "M3", 10, 0);

    const QStringList erwartet = {
        "K[MÜLLER|17.05.1970]", "V[WEBER]",
        "[1|1|L1|Suchname 00001]", "[2|1.1|L2|Suchname 00002]", "[||Text0|]", "[3|1.2|L3|Suchname 00003]",
        "[4|1.2.1|L4|]", "[||Zwischensumme|]", "[||klein|Suchname 00002]", "[5|1.2.2|L5|Suchname 00004]",
        "[6|2|L6|Suchname 00005]", "[7|3|TextPreis|]", "[8|3.1|fehlt|]",
        "K[|ohne]", "V[]",
        "[1|1.1.1|M1|Suchname 00001]", "[2|1.2|M2|Suchname 00001]", "[||Rabatt|]", "[3|2|M3|Suchname 00001]"};
    EXPECT_EQ(gedruckt("VGFORMPOS.LST"), erwartet);
    EXPECT_TRUE(dialoge->shown().empty()) << dialoge->texts().join('|').toStdString();

    // With numbers allowed without a price the text line counts; subtotals never do.
    PositionsNrOhnePreisAktiv = true;
    const QStringList mitText = gedruckt("VGFORMPOS.LST");
    ASSERT_GE(mitText.size(), 8);
    // Entries 0 and 1 are the head and 2 and 3 are L1 and L2, so the slice starts at Text0. It now
    // takes 3 and 1.2, which moves L3 from 1.2 to 1.3 and L4 to 1.3.1.
    EXPECT_EQ(mitText.mid(4, 4), (QStringList{"[3|1.2|Text0|]", "[4|1.3|L3|Suchname 00003]", "[5|1.3.1|L4|]",
                                              "[||Zwischensumme|]"}));
    PositionsNrOhnePreisAktiv = false;

    // As a card the transaction has its customer and no lines.
    EXPECT_EQ(gedruckt("VGFORMPOS.CRD"), (QStringList{"K[MÜLLER]", "K[]"}));
}

} // namespace
} // namespace zarfin::test
