/*
 * Checks search and replace over records: first whether a new content suits its field type and how
 * it is converted, then whole runs on the fixture's articles. A run takes an order with the search
 * result, the keys to visit, the changes and optional callbacks, and returns counts and an error
 * list. Records are read afresh after a run, so the checks see what was really stored and what
 * went into the audit table.
 */
#include "Suchdatenbank.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "search/SuchenErsetzenLauf.h"

#include <gtest/gtest.h>

namespace zarfin {
namespace {

TEST(SuchenErsetzenPrüfung, InhaltJeTyp) {
    struct Fall {
        int typ;
        long größe;
        QString inhalt;
        QString grund;  // "" accepted
    };
    // The size limits text alone, and ten characters just fit. A Boolean takes -1, 0, an empty
    // content or null in any case, but neither 1 nor "Ja". For numbers two refusals are told
    // apart: "abc" is no number, while 70000 is one but exceeds the 32767 of an Integer. A
    // fraction is accepted for an Integer field, because it can be rounded.
    const Fall fälle[] = {
        {jet::dbText, 10, "0123456789", ""},
        {jet::dbText, 10, "01234567890", " darf maximal 10 Zeichen lang sein."},
        {jet::dbBoolean, 0, "-1", ""},
        {jet::dbBoolean, 0, "0", ""},
        {jet::dbBoolean, 0, "nUlL", ""},
        {jet::dbBoolean, 0, "", ""},
        {jet::dbBoolean, 0, "1", " ist keine Boolean Angabe,\rLogikfeld Ja oder Nein (0 für nein oder -1 für ja)."},
        {jet::dbBoolean, 0, "Ja", " ist keine Boolean Angabe,\rLogikfeld Ja oder Nein (0 für nein oder -1 für ja)."},
        {jet::dbInteger, 0, "70000", " ist keine numerische Angabe im Wertebereich für ein Integer-Feld."},
        {jet::dbInteger, 0, "12,5", ""},
        {jet::dbLong, 0, "abc", " ist keine numerische Angabe."},
        {jet::dbLong, 0, "3000000000", " ist keine numerische Angabe im Wertebereich für ein Long-Feld."},
        {jet::dbCurrency, 0, "1.234,56", ""},
        {jet::dbSingle, 0, "10000000000000000000000000000000000000000", " ist keine numerische Angabe im Wertebereich für ein Single-Feld."},
        // A number as every input reads it: no exponent, a point only between groups of three.
        {jet::dbCurrency, 0, "1.000", ""},
        {jet::dbCurrency, 0, "0.125", " ist keine numerische Angabe."},
        {jet::dbDouble, 0, "12.5", " ist keine numerische Angabe."},
        {jet::dbSingle, 0, "1e3", " ist keine numerische Angabe."},
        {jet::dbDate, 0, "31.12.2024", ""},
        {jet::dbDate, 0, "32.13.2024", " ist keine Datumsangabe."},
        {jet::dbMemo, 0, "beliebig", ""},
    };
    for (const Fall& f : fälle) {
        const auto meldung = ErsetzenInhaltPrüfen("Feld", f.inhalt, f.typ, f.größe);
        if (f.grund.isEmpty()) {
            EXPECT_FALSE(meldung.has_value()) << f.inhalt.toStdString();
        } else {
            ASSERT_TRUE(meldung.has_value()) << f.inhalt.toStdString();
            // The function frames the reason with the field name and a request to correct it; the
            // table holds the middle part alone.
            EXPECT_EQ(*meldung, "Der zu ändernde Inhalt für: Feld" + f.grund + "\rBitte korrigieren Sie die Eingabe.");
        }
    }
}

TEST(SuchenErsetzenPrüfung, UmwandlungWieDieDatenbank) {
    EXPECT_EQ(ErsetzenInhaltUmwandeln("12,5", jet::dbCurrency)->toDouble(), 12.5);
    EXPECT_EQ(ErsetzenInhaltUmwandeln("1.234,5", jet::dbDouble)->toDouble(), 1234.5);
    EXPECT_EQ(ErsetzenInhaltUmwandeln("1.000", jet::dbCurrency)->toDouble(), 1000);
    EXPECT_FALSE(ErsetzenInhaltUmwandeln("0.125", jet::dbCurrency).has_value());
    EXPECT_EQ(ErsetzenInhaltUmwandeln("2,5", jet::dbLong)->toLongLong(), 2);  // half to even
    EXPECT_EQ(ErsetzenInhaltUmwandeln("31.12.2024", jet::dbDate)->toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(ErsetzenInhaltUmwandeln("-1", jet::dbBoolean)->toBool(), true);
    // Two kinds of nothing: an optional holding a null value means the field is to be emptied, an
    // optional without a value means the content was refused.
    EXPECT_TRUE(ErsetzenInhaltUmwandeln("null", jet::dbLong)->isNull());
    EXPECT_FALSE(ErsetzenInhaltUmwandeln("abc", jet::dbCurrency).has_value());
    // The percentage runs from the first record to the last: position 1 of 3 gives 1 / (3 - 1),
    // that is 50. With one record there is no such span, and no value is returned.
    EXPECT_EQ(ErsetzenFortschritt(0, 1), std::nullopt);
    EXPECT_EQ(ErsetzenFortschritt(0, 3), 0);
    EXPECT_EQ(ErsetzenFortschritt(1, 3), 50);
    EXPECT_EQ(ErsetzenFortschritt(2, 3), 100);
}

class SuchenErsetzenLauf : public test::Suchdatenbank {
protected:
    // The search result covers prices from 10 up, so A-500 is not in it. Without `protokoll` the
    // audit recordset stays unopened, and the run then writes no audit rows.
    ErsetzenAuftrag auftrag(const QList<QVariant>& schlüssel, const QList<ErsetzenÄnderung>& änderungen, bool protokoll = true) {
        ErsetzenAuftrag a;
        a.Verbundfeld = "Nummer";
        a.Suchkopie = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Preis >= 10", jet::dbOpenDynaset);
        a.Schlüssel = schlüssel;
        a.Änderungen = änderungen;
        if (protokoll) a.Protokoll = ProtokollÖffnen("Artikel");
        return a;
    }
    // Opens a new snapshot on each call, so it shows the stored state and not that of the
    // recordset the run worked on.
    QString feld(const QString& nummer, const QString& name) const {
        jet::Recordset s = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Nummer = '" + nummer + "'", jet::dbOpenSnapshot);
        return s.value(name).toString();
    }
    QStringList protokoll() const { return nummern("SELECT * FROM ProtokollArtikel ORDER BY LfdNr"); }
};

TEST_F(SuchenErsetzenLauf, ÄndertJedenSatzMitProtokollzeile) {
    // "NULL" empties the text field instead of being written into it as a word.
    ErsetzenAuftrag a = auftrag({"A-100", "A-200"}, {{"Preis", "12,5", jet::dbCurrency}, {"Bezeichnung", "neu", jet::dbText},
                                                    {"Suchname", "NULL", jet::dbText}});
    QList<qint64> positionen;
    // Positions count from 0, so two records report 0 and 1.
    a.Fortschritt = [&](qint64 c, qint64) { positionen << c; };
    const ErsetzenErgebnis e = SuchenErsetzenAusführen(a);
    EXPECT_EQ(e.Endtext(), "Bearbeitete Datensätze: 2 davon geändert: 2");
    EXPECT_TRUE(e.Fehlerliste.isEmpty());
    EXPECT_EQ(positionen, QList<qint64>({0, 1}));
    for (const char* nummer : {"A-100", "A-200"}) {
        EXPECT_EQ(feld(nummer, "Preis").toDouble(), 12.5);
        EXPECT_EQ(feld(nummer, "Bezeichnung"), "neu");
        EXPECT_TRUE(feld(nummer, "Suchname").isEmpty());
        // The change date is not among the ordered changes: the run sets it itself.
        EXPECT_FALSE(feld(nummer, "Geändert_am").isEmpty());
    }
    EXPECT_EQ(protokoll(), QStringList({"A-100", "A-200"}));
    // The audit row holds the record as it was.
    EXPECT_EQ(nummern("SELECT * FROM ProtokollArtikel WHERE Nummer = 'A-200'", "Bezeichnung"), QStringList({"Mutter M4"}));
    EXPECT_EQ(feld("A-500", "Bezeichnung"), "Scheibe");
}

TEST_F(SuchenErsetzenLauf, FehlerMittendrinLässtDenSatzWieErWar) {
    // The order of the changes matters: the description is valid and comes first, then the price
    // fails with error 13. The description must not be saved without it. The key A'x exists
    // nowhere and also shows that an apostrophe does not break the lookup.
    ErsetzenAuftrag a = auftrag({"A-100", "A'x", "A-300"}, {{"Bezeichnung", "geändert", jet::dbText}, {"Preis", "abc", jet::dbCurrency}});
    const ErsetzenErgebnis e = SuchenErsetzenAusführen(a);
    // Records that were not found or not saved still count as processed: one read error and two
    // failed saves make three.
    EXPECT_EQ(e.Endtext(), "Bearbeitete Datensätze: 3 davon geändert: 0");
    EXPECT_EQ(e.Lesefehler, 1);
    EXPECT_EQ(e.Stammdatenfehler, 2);
    EXPECT_TRUE(e.Fehlerliste.startsWith("\rDatensatz: Nummer: A-100. Fehler beim Speichern der Änderung, Nr: 13 / "));
    EXPECT_TRUE(e.Fehlerliste.contains("\rDatensatz: Nummer: A'x. Lesefehler, Datensatz wurde nicht gefunden."));
    EXPECT_EQ(feld("A-100", "Bezeichnung"), "Schraube M4");
    EXPECT_EQ(feld("A-300", "Bezeichnung"), "Dübel 6mm");
    // A record that was not changed must not leave an audit row behind either.
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(SuchenErsetzenLauf, EinzelabfrageNeinUndAbbrechen) {
    ErsetzenAuftrag a = auftrag({"A-100", "A-200", "A-300"}, {{"Bezeichnung", "x", jet::dbText}}, false);
    QStringList gefragt;
    a.Einzelabfrage = [&](const QString& schlüssel) {
        gefragt << schlüssel;
        // The answer depends on how many questions came so far: no to the first, yes to the
        // second, cancel at the third.
        return gefragt.size() == 1 ? EinzelAntwort::Nein : gefragt.size() == 2 ? EinzelAntwort::Ja : EinzelAntwort::Abbrechen;
    };
    const ErsetzenErgebnis e = SuchenErsetzenAusführen(a);
    EXPECT_EQ(gefragt, QStringList({"A-100", "A-200", "A-300"}));
    // The record at which the user cancels is counted as processed, hence 3, but A-200 is the sole
    // one changed.
    EXPECT_EQ(e.Endtext(), "Bearbeitete Datensätze: 3 davon geändert: 1");
    EXPECT_EQ(feld("A-100", "Bezeichnung"), "Schraube M4");
    EXPECT_EQ(feld("A-200", "Bezeichnung"), "x");
    EXPECT_EQ(feld("A-300", "Bezeichnung"), "Dübel 6mm");
    EXPECT_TRUE(protokoll().isEmpty());  // no audit table given
}

TEST_F(SuchenErsetzenLauf, FelderOhneSchlüsselUndÄnderungsfelder) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
    QStringList namen;
    // The key field is given in lower case and must still be left out. The two change stamps are
    // missing as well, so they cannot be chosen for replacement.
    for (const ErsetzenFeld& f : ErsetzenFelder(satz, "nummer")) namen << f.Name;
    EXPECT_FALSE(namen.contains("Nummer"));
    EXPECT_FALSE(namen.contains("Geändert_am"));
    EXPECT_FALSE(namen.contains("Geändert_durch"));
    EXPECT_TRUE(namen.contains("Suchname"));
}

TEST_F(SuchenErsetzenLauf, FehlerlisteEndetBei1000Zeichen) {
    QList<QVariant> fehlend;
    // A line for a missing record has a little over 70 characters, so 40 of them would come to
    // nearly 3000.
    for (int i = 0; i < 40; ++i) fehlend << QString("FEHLT-%1").arg(i);
    ErsetzenAuftrag a = auftrag(fehlend, {{"Bezeichnung", "x", jet::dbText}});
    const ErsetzenErgebnis e = SuchenErsetzenAusführen(a);
    // The count goes on after the list has stopped growing. The line that crosses 1000 is kept
    // whole, which is why the size may lie slightly above it.
    EXPECT_EQ(e.Lesefehler, 40);
    EXPECT_LT(e.Fehlerliste.size(), 1100);
    EXPECT_GE(e.Fehlerliste.size(), 1000);
}

} // namespace
} // namespace zarfin
