// The line layout as its editor's table: reading (the first character of every
// piece dropped), sorting by Position as whole numbers, the rebuilt text, the
// row check and the stored layout of the company.
#include "correspondence/Ausgabespalten.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QLocale>

namespace zarfin {
namespace {

struct Ausgabespalten : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        // Set for the whole process. The row check below expects 1,5 and 1.000 to pass as numbers,
        // which is how German writes them.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
};

// Reads a layout into the table and writes it back, so one string comparison covers splitting,
// sorting and rebuilding.
QString neuGeschrieben(const QString& layout) {
    grid::DatenArray tabelle;
    AusgabespaltenLesen(layout, tabelle);
    return AusgabespaltenText(tabelle);
}

// Besides the order, the cases fix how loose input is cleaned up: blanks around a field are
// trimmed, a sixth field such as "mehr" is cut off, a piece without a name disappears, and missing
// fields come back empty, so {C|9|2} becomes {C|9|2||}.
TEST_F(Ausgabespalten, LesenSortierenUndSchreiben) {
    // Positions 10, 9 and 9 tell the sort apart from a text sort, which would put 10 first. B and
    // C share position 9 and keep the order they were read in.
    const struct {
        const char* layout;
        const char* text;
    } fälle[] = {
        {"{Liefermenge|30|8|rechts|###,##0.00} {Bezeichnung|1|25|links|}",
         "{Bezeichnung|1|25|links|} {Liefermenge|30|8|rechts|###,##0.00}"},
        {"{A|10|1|links|} {B|9|1|links|} {C|9|2}", "{B|9|1|links|} {C|9|2||} {A|10|1|links|}"},
        {"Bezeichnung|1|20|links|}", "{ezeichnung|1|20|links|}"},
        {" {  X | 2 | 3 | rechts | EUR | mehr }  {|1|1|links|} ", "{X|2|3|rechts|EUR}"},
        {"", ""},
    };
    for (const auto& f : fälle) EXPECT_EQ(neuGeschrieben(f.layout), f.text) << f.layout;
}

// The check stops at the first wrong field, in the order field, position, length: the first row
// has all three wrong and reports only the missing field.
TEST_F(Ausgabespalten, ZeilenpruefungInDerReihenfolgeDerFelder) {
    const QString feld = "Bitte wählen Sie ein Ausgabefeld aus.";
    const QString position = "Bitte geben Sie einen numerischen Werte für die Position an.";
    const QString länge = "Bitte geben Sie einen numerischen Werte für die Länge an.";
    // The entry "Bitte auswählen" counts as no field chosen. The last row passes with an unknown
    // name and a negative position, so the check asks for a name and two numbers but not whether
    // the name exists or the position is positive.
    const struct {
        const char* ausgabefeld;
        const char* position;
        const char* länge;
        QString meldung;
        int spalte;
    } fälle[] = {
        {"", "abc", "", feld, SpalteAusgabefeld},
        {"Bitte auswählen", "1", "1", feld, SpalteAusgabefeld},
        {"Bezeichnung", "abc", "", position, SpaltePosition},
        {"Bezeichnung", "", "1", position, SpaltePosition},
        {"Bezeichnung", "1,5", "x", länge, SpalteLänge},
        {"Gibtesnicht", "-3", "1.000", {}, 0},
    };
    for (const auto& f : fälle) {
        const auto fehler = AusgabespalteFehler(QString::fromUtf8(f.ausgabefeld), f.position, f.länge);
        // A row without a fault gives no value, which is mapped to an empty message and column 0
        // to match the table.
        EXPECT_EQ(fehler ? fehler->Meldung : QString(), f.meldung) << f.ausgabefeld << "|" << f.position;
        EXPECT_EQ(fehler ? fehler->Spalte : 0, f.spalte) << f.ausgabefeld << "|" << f.position;
    }
}

TEST_F(Ausgabespalten, FelderVorschlaegeUndGespeicherterAufbau) {
    const QList<Zeilenfeld> felder = VorgangszeilenFelder();
    const QStringList auswahl = AusgabefeldAuswahl(felder);
    // Stops the test here if the list is too short, before its first and last entries are
    // compared.
    ASSERT_GT(auswahl.size(), 20);
    EXPECT_EQ(auswahl.mid(0, 4), QStringList({"Bitte auswählen", "VorgangNr", "ZeilenNr", "Zeilenart"}));
    EXPECT_EQ(auswahl.last(), "Fixtext_SpalteFormat");
    // Looks a field up by name to get its type. The answer "fehlt" keeps a name that is not in the
    // list from passing where an empty list of suggestions is expected.
    auto vorschläge = [&felder](const QString& name) {
        for (const Zeilenfeld& f : felder)
            if (f.Name == name) return FormatVorschläge(f.Typ);
        return QStringList{"fehlt"};
    };
    EXPECT_EQ(vorschläge("EinzelPreisNetto"), QStringList({"###,###,##0.00", "###,##0.00"}));
    EXPECT_EQ(vorschläge("Rabatt"), QStringList({"###,###,##0.00", "###,##0.00"}));
    EXPECT_EQ(vorschläge("ZeilenNr"), QStringList({"###,###,##0", "###,##0"}));
    EXPECT_EQ(vorschläge("ZeileVerbucht"), QStringList({"Yes/No", "On/Off", "True/False"}));
    EXPECT_EQ(vorschläge("Liefermenge"), QStringList());
    EXPECT_EQ(vorschläge("Bezeichnung"), QStringList());

    EXPECT_EQ(ZeilenaufbauLesen(), "");
    EXPECT_TRUE(ZeilenaufbauSchreiben("{Bezeichnung|1|25|links|}").istErledigt());
    EXPECT_EQ(ZeilenaufbauLesen(), "{Bezeichnung|1|25|links|}");
    // A row that cannot be written (locked, a broken disk): the engine's message, the layout as it was.
    test::ändernScheitertBei(firma, "Formulartexte", "1");
    // Announces the one log entry the refused write will cause, so it has to stand before that
    // write.
    test::ErwarteteFehlerprotokollEinträge(1);
    const Ergebnis abgelehnt = ZeilenaufbauSchreiben("{A|1|1|links|}");
    ASSERT_TRUE(abgelehnt.istFehlgeschlagen());
    // Only the fixed parts of the message are compared; the error number and description between
    // them come from the engine.
    EXPECT_TRUE(abgelehnt.meldung().startsWith("Fehler beim Speichern des Zeilenaufbaus!\rNr: "));
    EXPECT_TRUE(abgelehnt.meldung().contains("\rBeschreibung: "));
    EXPECT_EQ(ZeilenaufbauLesen(), "{Bezeichnung|1|25|links|}");
    // dbFailOnError turns a failed delete into an error. The checks below need the row to be
    // really gone, since a missing row counts as done while a refused one counts as failed.
    HauptDatenbank.Execute("DELETE FROM Formulartexte", jet::dbFailOnError);
    EXPECT_TRUE(ZeilenaufbauSchreiben("{A|1|1|links|}").istErledigt());
    EXPECT_EQ(ZeilenaufbauLesen(), "") << "without the row nothing is written and nothing fails";
}

} // namespace
} // namespace zarfin
