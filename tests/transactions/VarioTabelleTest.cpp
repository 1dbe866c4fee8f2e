// The Vario table: rows from the field list and back, adding and moving rows
// with the payment-term rows followed, the store of the list, the check of
// typed values and the values between table and record.
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Database.h"
#include "platform/jet/Schema.h"
#include "support/OffeneFirma.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VarioTabelle.h"
#include "transactions/VorgangDaten.h"

using namespace zarfin;
using namespace zarfin::test;

namespace {

// Reads one column from top to bottom as text, so whole columns can be compared; Null and empty
// text look the same in the result.
QStringList spalte(const grid::DatenArray& daten, int s) {
    QStringList werte;
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) werte << daten.Value(r, s).toString();
    return werte;
}

TEST(VarioTabelle, StandardlisteMitFormatenUndZahlungsfeldzeilen) {
    QString liste;
    grid::DatenArray daten;
    Zahlungsfeldpositionen zeilen;
    // An empty list is replaced by the standard one, which the call also writes back into `liste`.
    ZahlungsfelderBeschriften(liste, daten, zeilen);
    EXPECT_EQ(liste, VarioStandardFeldliste());
    EXPECT_EQ(spalte(daten, VarioTitel), (QStringList{"Zieltage", "1. Skonto %", "1. Skontotage", "2. Skonto %",
                                                      "2. Skontotage", "Vario 1", "Vario 2"}));
    EXPECT_EQ(spalte(daten, VarioAnzeigeformat),
              (QStringList{"##0 \\T\\a\\g\\e", "##0.00 \\%", "##0 \\T\\a\\g\\e", "##0.00 \\%", "##0 \\T\\a\\g\\e", "", ""}));
    EXPECT_EQ(spalte(daten, VarioMaximum), (QStringList{"999", "99", "999", "99", "999", "", ""}));
    // The positions follow a fixed order of fields, not of rows: Zieltage, the two Skonto days,
    // then the two Skonto rates. The first rate stands in row 1, hence the 1 in fourth place.
    EXPECT_EQ(zeilen, (Zahlungsfeldpositionen{0, 2, 4, 1, 3}));
    EXPECT_EQ(VarioFeldliste(daten), liste);

    // Any title keeps the formats; an entry without "|" is all field name; "~" and "|" are not escaped.
    liste = "Tage|vorgabefaelligtage~Variofeld3~A|B|C";
    ZahlungsfelderBeschriften(liste, daten, zeilen);
    EXPECT_EQ(spalte(daten, VarioTitel), (QStringList{"Tage", "", "A"}));
    EXPECT_EQ(spalte(daten, VarioFeld), (QStringList{"vorgabefaelligtage", "Variofeld3", "B|C"}));
    // -1 marks a payment field that the table does not show. The field name is found regardless of
    // case, so the lower-case spelling still gives row 0.
    EXPECT_EQ(zeilen, (Zahlungsfeldpositionen{0, -1, -1, -1, -1}));
}

// `zeilen` must name the right rows after each change, since the payment terms are found through
// it; every step therefore checks the table and the positions together.
TEST(VarioTabelle, EinfügenUndVerschiebenFolgenDenZahlungsfeldern) {
    QString liste = "Vario 1|Variofeld1~Zieltage|VorgabeFaelligTage";
    grid::DatenArray daten;
    Zahlungsfeldpositionen zeilen;
    ZahlungsfelderBeschriften(liste, daten, zeilen);

    // Inserting before row 0 moves Zieltage from row 1 to row 2. A field of the standard list gets
    // its usual title, and one that is not in it, like Variofeld7, is titled with its field name.
    VarioFeldEinfügen(daten, zeilen, 0, "SktoProzent2", 2.5);
    // An index equal to the number of rows appends at the end.
    VarioFeldEinfügen(daten, zeilen, 3, "Variofeld7", "x");
    EXPECT_EQ(spalte(daten, VarioTitel), (QStringList{"2. Skonto %", "Vario 1", "Zieltage", "Variofeld7"}));
    EXPECT_EQ(daten.Value(0, VarioWert), QVariant(2.5));
    EXPECT_EQ(zeilen, (Zahlungsfeldpositionen{2, -1, -1, -1, 0}));

    // The flag is true for up and false for down. The first row cannot go up nor the last one
    // down; the call then returns false.
    EXPECT_FALSE(VarioZeileTauschen(daten, zeilen, true, 0));
    EXPECT_FALSE(VarioZeileTauschen(daten, zeilen, false, 3));
    EXPECT_TRUE(VarioZeileTauschen(daten, zeilen, false, 0));
    EXPECT_TRUE(VarioZeileTauschen(daten, zeilen, true, 3));
    // Down from row 0 puts the Skonto rate in row 1, and up from row 3 puts Zieltage in row 3; the
    // positions 1 and 3 below follow from these moves.
    EXPECT_EQ(spalte(daten, VarioFeld), (QStringList{"Variofeld1", "SktoProzent2", "Variofeld7", "VorgabeFaelligTage"}));
    EXPECT_EQ(zeilen, (Zahlungsfeldpositionen{3, -1, -1, -1, 1}));
    // The whole row moves, its limit included, not just title and field.
    EXPECT_EQ(daten.Value(1, VarioMaximum).toInt(), 99);

    // The rows are removed directly in the array, so `zeilen` is not told about it. The next
    // insertion has to work on a table without any rows.
    daten.DeleteRows(0, daten.Count(1));
    EXPECT_EQ(VarioFeldliste(daten), "");
    VarioFeldEinfügen(daten, zeilen, 0, "SktoTage1", {});
    EXPECT_EQ(VarioFeldliste(daten), "1. Skontotage|SktoTage1");
    grid::DatenArray eine(0, 0, 0, VarioFeld);
    EXPECT_FALSE(VarioZeileTauschen(eine, zeilen, false, 0));
}

// Left out are fields already shown and fields that are excluded, both compared without regard to
// case, including the umlaut in WÄHRUNG. The rest keeps the order it came in.
TEST(VarioTabelle, KandidatenOhneAusgeschlosseneUndGezeigte) {
    QString liste = "Zieltage|vorgabefaelligtage";
    grid::DatenArray daten;
    Zahlungsfeldpositionen zeilen;
    ZahlungsfelderBeschriften(liste, daten, zeilen);
    EXPECT_EQ(VarioKandidaten({"Nummer", "VorgabeFaelligTage", "Variofeld1", "netto3", "WÄHRUNG", "SktoTage1",
                               "SystemComputerName"},
                              daten),
              (QStringList{"Variofeld1", "SktoTage1", "SystemComputerName"}));
}

// A typed text is checked against the type passed in and against the limits of its row. The result
// says whether it is taken, which text to show, and whether there is a message.
TEST(VarioTabelle, EingabenPrüfenUndAnzeigen) {
    QString liste = "Zieltage|VorgabeFaelligTage~1. Skontotage|SktoTage1~1. Skonto %|SktoProzent1~V|Variofeld1~"
                    "Kostenstelle|Kostenstelle~Datum|Geändert_am";
    grid::DatenArray daten;
    Zahlungsfeldpositionen zeilen;
    ZahlungsfelderBeschriften(liste, daten, zeilen);
    struct Fall {
        qint64 zeile;
        int typ;
        const char* getippt;
        bool angenommen;
        const char* text;
        bool meldung;
    };
    // A unit behind the number is dropped, so "14 Tage" becomes 14, and a rate is written with two
    // decimals. The comma is the decimal sign: 2,5 is a number, 12.5 is not. 99,5 is a number but
    // above 99, so it is refused with the text already formatted as 99,50. Blank input is accepted
    // as empty except for a date, and a refused date comes without a message.
    const Fall fälle[] = {
        {0, jet::dbInteger, "14 Tage", true, "14", false},
        {1, jet::dbInteger, "1000", false, "1000", true},
        {1, jet::dbInteger, "999", true, "999", false},
        {1, jet::dbInteger, "0", true, "0", false},
        {2, jet::dbSingle, "2,5", true, "2,50", false},
        {2, jet::dbSingle, "99,5", false, "99,50", true},
        {2, jet::dbSingle, "99", true, "99,00", false},
        {2, jet::dbSingle, "abc", false, "abc", true},
        {2, jet::dbSingle, "2 x 5", false, "2 x 5", true},
        {2, jet::dbSingle, "1.2345", false, "1.2345", true},
        {0, jet::dbInteger, "12.5", false, "12.5", true},
        {4, jet::dbDouble, "\u22122,5 EUR", true, "\u22122,5", false},
        {2, jet::dbSingle, "  ", true, "", false},
        {2, jet::dbSingle, "", true, "", false},
        {4, jet::dbDouble, "123456,7", true, "123456,7", false},
        {3, jet::dbText, "Alles; auch | das", true, "Alles; auch | das", false},
        {5, jet::dbDate, "14.12.2026", true, "14.12.2026", false},
        {5, jet::dbDate, "", false, "", false},
        {5, jet::dbDate, "morgen", false, "morgen", false},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.getippt);
        const VarioEingabe e = VarioWertPrüfen(f.typ, QString::fromUtf8(f.getippt), daten, f.zeile);
        EXPECT_EQ(e.angenommen, f.angenommen);
        // The text is checked for refused input too, as that is what the user goes on to correct.
        EXPECT_EQ(e.text, QString::fromUtf8(f.text));
        EXPECT_EQ(e.meldung.isEmpty(), !f.meldung);
    }
    EXPECT_EQ(VarioWertPrüfen(jet::dbInteger, "12.5", daten, 0).meldung,
              "\u201E12.5\u201C ist keine Zahl.\r\rDie Zeile \u201EZieltage\u201C nimmt nur Ziffern, ein Dezimalkomma "
              "und ein Vorzeichen an. Bitte korrigieren Sie die Eingabe!");
    // The range names the row, its limits written as the user writes numbers.
    EXPECT_EQ(VarioWertPrüfen(jet::dbInteger, "1000", daten, 1).meldung,
              "Die Werteingabe ist außerhalb des zugelassenen Bereichs!\r\rFeld: 1. Skontotage\rMinimalwert: 0\r"
              "Maximalwert: 999\r\rBitte korrigieren Sie die Eingabe!");
    // Raises the limit to a value with a decimal only to see how the message writes it; the line
    // after the check puts the 999 back for the display tests below.
    daten.setValue(1, VarioMaximum, 99.5);
    EXPECT_TRUE(VarioWertPrüfen(jet::dbDouble, "100", daten, 1).meldung.contains("\rMaximalwert: 99,5\r"));
    daten.setValue(1, VarioMaximum, 999);

    daten.setValue(0, VarioWert, 14);
    daten.setValue(2, VarioWert, "2,50");
    daten.setValue(3, VarioWert, "frei");
    // The unit comes from the display format of the row and is not part of the value. A row
    // without a format shows its value unchanged, and a row without a value shows nothing, not a
    // lone unit.
    EXPECT_EQ(VarioWertAnzeigen(daten, 0), "14 Tage");
    EXPECT_EQ(VarioWertAnzeigen(daten, 2), "2,50 %");
    EXPECT_EQ(VarioWertAnzeigen(daten, 3), "frei");
    EXPECT_EQ(VarioWertAnzeigen(daten, 1), "");
}

using VarioTabelleFirma = OffeneFirma;

// The list has two homes, the ini file and the settings of the company, and the flag chooses
// between them. What is written to one must not appear in the other.
TEST_F(VarioTabelleFirma, FeldlisteInIniOderEinstellungen) {
    EXPECT_FALSE(VarioFelderAusDatenbankLesen());
    VarioFeldlisteSchreiben(false, "A|Variofeld1");
    EXPECT_EQ(IniLesen("Vorgangsmaske", "VarioTabelleFelder", ""), "A|Variofeld1");
    EXPECT_EQ(VarioFeldlisteLesen(false), "A|Variofeld1");
    EXPECT_EQ(VarioFeldlisteLesen(true), "");

    // A list in the short column moves into the memo column once.
    EinstellungSchreiben("VarioTabFelderausMDB", "-1");
    EXPECT_TRUE(VarioFelderAusDatenbankLesen());
    EinstellungSchreiben("VarioTabelleFelder", "B|Variofeld2");
    // Reading is what moves the list: afterwards the short column is empty and the memo column,
    // asked for with the last argument `true`, holds the text.
    EXPECT_EQ(VarioFeldlisteLesen(true), "B|Variofeld2");
    EXPECT_EQ(EinstellungLesen("VarioTabelleFelder"), "");
    EXPECT_EQ(EinstellungLesen("VarioTabelleFelder", {}, true), "B|Variofeld2");
    // 100 x 13 + 12 = 1312 characters, far more than the 255 a Jet text column can take, so the
    // list comes back whole only from the memo column.
    const QString lang = QString("C|Variofeld3~").repeated(100) + "C|Variofeld3";
    VarioFeldlisteSchreiben(true, lang);
    EXPECT_EQ(VarioFeldlisteLesen(true), lang);
}

// Takes values from a stored transaction into the table, edits them there and follows them back
// into the database.
TEST_F(VarioTabelleFirma, WerteZwischenTabelleUndVorgang) {
    const int nummer = NeuenVorgangAnlegen(HauptDatenbank, {"EUR", "PC", "anna", QDateTime::currentDateTime()});
    HauptDatenbank.Execute("UPDATE Vorgang SET SktoTage1 = 8, Variofeld1 = 'alt' WHERE Nummer = " + QString::number(nummer));
    // The last row names a field that the table Vorgang does not have; such a row loads as Null
    // and must not reach the header when the values are written.
    QString liste = "1. Skontotage|SktoTage1~1. Skonto %|SktoProzent1~V|Variofeld1~Gibt es nicht|Fehlfeld";
    grid::DatenArray daten;
    Zahlungsfeldpositionen zeilen;
    ZahlungsfelderBeschriften(liste, daten, zeilen);
    Beleg beleg = *BelegLaden(nummer);
    VarioWerteLaden(daten, beleg.kopf);
    EXPECT_EQ(daten.Value(0, VarioWert).toInt(), 8);
    EXPECT_EQ(daten.Value(2, VarioWert).toString(), "alt");
    EXPECT_TRUE(daten.Value(3, VarioWert).isNull());

    // Blanks stand for "no value" and must replace the stored 8 with Null, not with 0.
    daten.setValue(0, VarioWert, "  ");
    daten.setValue(1, VarioWert, "2,50");
    daten.setValue(2, VarioWert, "neu");
    daten.setValue(3, VarioWert, "egal");
    // The field definitions supply the types, so the text "2,50" is stored as the number 2.5, and
    // they also show which fields exist.
    VarioWerteSchreiben(daten, beleg.kopf, HauptDatenbank.TableDefs()["Vorgang"].Fields());
    EXPECT_FALSE(beleg.kopf.contains("Fehlfeld"));
    ASSERT_TRUE(BelegSpeichern(beleg).gespeichert());
    // Read again from the database, since the header in memory would not show whether the values
    // were really stored.
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                                     jet::dbOpenSnapshot);
    EXPECT_TRUE(rs.value("SktoTage1").isNull());
    EXPECT_FLOAT_EQ(rs.value("SktoProzent1").toFloat(), 2.5f);
    EXPECT_EQ(rs.value("Variofeld1").toString(), "neu");
}

} // namespace

namespace {

// An entry is one text whose parts are separated by ";", so the semicolon in the title has to go,
// or it would split the entry. For the first row the "1" in the third part marks moving up, and
// for the last row moving down.
TEST(VarioTabelle, MenüeinträgeJeNachZeileUndModus) {
    const QStringList erste = VarioMenüEinträge({"Zahl;tage", 0, 3, false, false, true, false});
    // Stops here if the count is wrong, as the checks below index entries up to 12.
    ASSERT_EQ(erste.size(), 13);
    EXPECT_EQ(erste[0], "Neue Zeile einfügen vor: 'Zahltage';Neu;");
    EXPECT_EQ(erste[3], "Zeile: 'Zahltage' nach unten verschieben;;");
    EXPECT_EQ(erste[4], "Zeile: 'Zahltage' nach oben verschieben;;1");
    EXPECT_EQ(erste[7], "Zeilentitel editieren ein;Ändern;1");
    EXPECT_EQ(erste[9], "Tabelle im Eingabemodus vergrößern;;;1");
    EXPECT_EQ(erste[10], "Tabellenfelder aus MDB-Datei einlesen;;;");
    EXPECT_EQ(erste[12], "Abbruch;Ende");

    const QStringList letzte = VarioMenüEinträge({"V", 3, 3, true, true, false, true});
    EXPECT_EQ(letzte[3], "Zeile: 'V' nach unten verschieben;;1");
    EXPECT_EQ(letzte[4], "Zeile: 'V' nach oben verschieben;;");
    EXPECT_EQ(letzte[7], "Zeilentitel editieren aus;Ändern;");
    EXPECT_EQ(letzte[10], "Tabellenfelder aus MDB-Datei einlesen;;;1");
    // A single row is first and last at once, so moving down is marked here too, although its
    // number is 0.
    EXPECT_EQ(VarioMenüEinträge({"V", 0, 0, true, false, false, false})[3], "Zeile: 'V' nach unten verschieben;;1");
}

} // namespace
