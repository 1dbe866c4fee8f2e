/*
 * Tests how search input becomes a Jet SQL condition and how a recordset is searched by typed
 * letters. The text tests compare the generated SQL word for word, and the tests after them run
 * the condition against real records, so a change to the SQL form must satisfy both.
 * SuchkriteriumAusEingabe takes its fields from the recordset it is given, which is why the tests
 * open one before they build a condition. The letter search moves that recordset and keeps the
 * typed text in a variable of the caller.
 */
#include "core/Suchkriterien.h"

#include "KernDatenbank.h"
#include "core/ArbeitsplatzOptionen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace zarfin;

namespace {

class Suchkriterien : public test::KernDatenbankTest {
protected:
    // The default list mixes text and memo fields with a price, a yes/no field and a picture, so
    // the tests see which types are left out.
    jet::Recordset artikel(const QString& felder = "Nummer, Bezeichnung, Preis, Lagerartikel, Grafik, Bemerkung") {
        return HauptDatenbank.OpenRecordset("SELECT " + felder + " FROM Artikel", jet::dbOpenDynaset);
    }
};

} // namespace

TEST(Suchhilfen, DatesNamesAndClearing) {
    // Jet reads date literals with the month first, whatever the locale: 5 March is 03-05.
    EXPECT_EQ(SqlDatum(QDate(2024, 3, 5)), "#03-05-2024#");
    EXPECT_EQ(SqlDatum(QDate(2024, 12, 31)), "#12-31-2024#");
    // After a table name the field gets brackets even if it would not need them. A plain name of
    // letters, digits and underscores standing alone stays as it is.
    EXPECT_EQ(SqlNameKlammern("Kunden.Suchname"), "Kunden.[Suchname]");
    EXPECT_EQ(SqlNameKlammern("Lfd Nr"), "[Lfd Nr]");
    EXPECT_EQ(SqlNameKlammern("Suchname"), "Suchname");
    EXPECT_EQ(SqlNameKlammern("Größe_2"), "Größe_2");
    EXPECT_EQ(SqlNameKlammern("Lfd Tab.Lfd Nr"), "[Lfd Tab].[Lfd Nr]");
    EXPECT_EQ(SqlNameKlammern("Preis]alt"), "[Preis]]alt]") << "a ] doubled inside the brackets";
    EXPECT_EQ(SqlNameKlammern("Preis-Netto"), "[Preis-Netto]");

    SuchZustand z{3, 2, QString("x"), "Ort = 'Bonn'", true};
    SuchZustandLeeren(z);
    // The kind of search survives the clearing; the other four members go back to empty, 0 or
    // false.
    EXPECT_EQ(z.SuchArt, 3);
    EXPECT_EQ(z.Suchunterart, 0);
    EXPECT_EQ(z.Suchwert, QVariant(QString()));
    EXPECT_EQ(z.suchsql, "");
    EXPECT_FALSE(z.SuchVolltextForm);
}

TEST_F(Suchkriterien, VolltextConditionOverTheTextAndMemoFields) {
    jet::Recordset satz = artikel();
    // Only Nummer, Bezeichnung and Bemerkung are joined; the fields that hold no text do not take
    // part.
    const QString l = "([Artikel].[Nummer] & [Artikel].[Bezeichnung] & [Artikel].[Bemerkung])";
    struct Fall {
        QString eingabe, bedingung;
    };
    // Terms are joined strictly from left to right, with one opening bracket per term at the
    // front, so AND has no precedence over OR. Blank, semicolon and | all mean AND. An operator
    // without a word on both sides is dropped, and input without any word gives an empty
    // condition. An apostrophe is doubled and * is put in brackets, so both are searched for
    // literally.
    const Fall fälle[] = {
        {"Müller ODER Meier; Berlin",
         "(((" + l + " LIKE '*Müller*' ) OR " + l + " LIKE '*Meier*' ) AND " + l + " LIKE '*Berlin*' )"},
        {"Müller|Berlin", "((" + l + " LIKE '*Müller*' ) AND " + l + " LIKE '*Berlin*' )"},
        {"a or b  c", "(((" + l + " LIKE '*a*' ) OR " + l + " LIKE '*b*' ) AND " + l + " LIKE '*c*' )"},
        {"ODER Müller UND", "(" + l + " LIKE '*Müller*' )"},
        {"O'Brien", "(" + l + " LIKE '*O''Brien*' )"},
        {"50*", "(" + l + " LIKE '*50[*]*' )"},
        {"UND", ""},
        {" ;| ", ""},
        {"", ""},
    };
    for (const Fall& f : fälle) EXPECT_EQ(SuchkriteriumAusEingabe(f.eingabe, satz), f.bedingung) << qPrintable(f.eingabe);
}

TEST_F(Suchkriterien, FeldwertAbfrageByFieldType) {
    jet::Recordset satz = artikel();
    EXPECT_EQ(FeldwertAbfrage(satz, "Nummer"),
              "SELECT DISTINCT Nummer FROM Artikel WHERE Trim(Nummer) <> '' ORDER BY Nummer");
    EXPECT_EQ(FeldwertAbfrage(satz, "Preis"), "SELECT DISTINCT Preis FROM Artikel WHERE Trim(Preis) <> '' ORDER BY Preis");
    // A memo field is queried without DISTINCT and ORDER BY, unlike the text and price fields.
    EXPECT_EQ(FeldwertAbfrage(satz, "Bemerkung"), "SELECT Bemerkung FROM Artikel WHERE Trim(Bemerkung) <> ''");
    // Yes/no fields, pictures, unknown names and an empty name give no query at all.
    EXPECT_EQ(FeldwertAbfrage(satz, "Lagerartikel"), "");
    EXPECT_EQ(FeldwertAbfrage(satz, "Grafik"), "");
    EXPECT_EQ(FeldwertAbfrage(satz, "Gibtsnicht"), "");
    EXPECT_EQ(FeldwertAbfrage(satz, ""), "");
}

TEST_F(Suchkriterien, VolltextFindsEveryWordInAnyCase) {
    for (const auto& [nummer, bezeichnung, bemerkung] :
         {std::tuple{"1", "MÜLLER Werkzeug", "Berlin"}, std::tuple{"2", "Meier", "Bonn"},
          std::tuple{"3", "Müller", "Hamburg"}, std::tuple{"4", "Schulz", "50* Rabatt"}}) {
        ArtikelSatz.AddNew();
        ArtikelSatz.setValue("Nummer", nummer);
        ArtikelSatz.setValue("Bezeichnung", bezeichnung);
        ArtikelSatz.setValue("Bemerkung", bemerkung);
        ArtikelSatz.Update();
    }
    jet::Recordset satz = artikel();
    auto treffer = [&](const QString& eingabe) {
        QStringList nummern;
        // The condition stands directly after WHERE, so the input must hold at least one word; an
        // empty condition would make the statement invalid.
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            "SELECT Nummer FROM Artikel WHERE " + SuchkriteriumAusEingabe(eingabe, satz) + " ORDER BY Nummer",
            jet::dbOpenSnapshot);
        for (; !r.Eof(); r.MoveNext()) nummern << r.value(0).toString();
        return nummern;
    };
    EXPECT_EQ(treffer("müller berlin"), QStringList{"1"});
    EXPECT_EQ(treffer("Müller ODER Meier"), (QStringList{"1", "2", "3"}));
    // The OR pair is bracketed first, so Berlin has to hold for both names; Meier in Bonn and
    // Müller in Hamburg drop out.
    EXPECT_EQ(treffer("Müller ODER Meier; Berlin"), QStringList{"1"});
    EXPECT_EQ(treffer("50*"), QStringList{"4"});
    // Record 4 contains 50*, which has a 5 but not the text 5*. An asterisk taken as a placeholder
    // would have found it.
    EXPECT_EQ(treffer("5*"), QStringList{}) << "the asterisk searches for itself";
}

TEST_F(Suchkriterien, BuchstabenSucheMovesWrapsAndReturns) {
    // The mix of upper and lower case shows that order and search ignore case: mertens stands
    // between Meier and Müller.
    for (const char* suchname : {"Adler", "Meier", "mertens", "Müller", "Zander"}) {
        ArtikelSatz.AddNew();
        ArtikelSatz.setValue("Nummer", suchname);
        ArtikelSatz.Update();
    }
    jet::Recordset satz = HauptDatenbank.OpenRecordset("SELECT Nummer FROM Artikel ORDER BY Nummer", jet::dbOpenDynaset);
    auto aktuell = [&] { return satz.value("Nummer").toString(); };
    QString suchtext;

    ErweiterteBuchstabenSucheAktiv = false;
    // Starts on Zander, behind all names with M, so even the first search has to go round to the
    // beginning.
    satz.MoveLast();
    BuchstabenSuche('M', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Meier");
    EXPECT_EQ(suchtext, "M");
    BuchstabenSuche('M', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "mertens");
    BuchstabenSuche('M', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Müller");
    BuchstabenSuche('M', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Meier") << "wraps to the first";
    // Without a hit the record stays where it is and the search text is emptied.
    BuchstabenSuche('X', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Meier");
    EXPECT_EQ(suchtext, "");
    // An apostrophe must not break the search criterion; it simply finds nothing.
    BuchstabenSuche('\'', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Meier");

    ErweiterteBuchstabenSucheAktiv = true;
    satz.MoveFirst();
    // In the extended search the letters add up: M and ME both fit Meier, and only MER moves on to
    // mertens.
    for (const char c : {'M', 'E', 'R'}) BuchstabenSuche(c, suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "mertens");
    EXPECT_EQ(suchtext, "MER");
    BuchstabenSuche('X', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "mertens");
    EXPECT_EQ(suchtext, "");
    // The failed MERX has emptied the text, so Z starts a new search instead of making it longer.
    BuchstabenSuche('Z', suchtext, satz, "Nummer");
    EXPECT_EQ(aktuell(), "Zander");
}

// The full-text condition over all text fields of Kunden is one long chain of &.
TEST_F(Suchkriterien, VolltextOverEveryTextFieldOfKunden) {
    // A database of its own with nothing but Kunden, since the condition needs the full field list
    // of that table.
    test::KernDatenbankAnlegen(dir.file("KUNDEN.MDB"), {"Kunden"});
    jet::Database db = HauptArbeitsbereich.OpenDatabase(dir.file("KUNDEN.MDB"));
    jet::Recordset kunden = db.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset);
    QStringList textfelder;
    for (const jet::Field& feld : kunden.Fields())
        if (feld.Type() == jet::dbText || feld.Type() == jet::dbMemo) textfelder << feld.Name();
    // Guards the access to index 39 below and makes sure that the chain is really long.
    ASSERT_GE(textfelder.size(), 40);
    // Only OPKontoNr gets a value, so nearly all text fields stay Null. The & operator treats Null
    // as empty text; with + one Null would make the whole chain Null and nothing would be found.
    for (const char* nummer : {"K1", "K2"}) {
        kunden.AddNew();
        kunden.setValue("OPKontoNr", nummer);
        kunden.Update();
    }
    // Puts the word into the fortieth text field, deep inside the chain, and only for K2, so K1
    // shows that the condition does not simply match everything.
    db.Execute("UPDATE Kunden SET [" + textfelder[39] + "] = 'Zauberwort' WHERE OPKontoNr = 'K2'");

    jet::Recordset treffer = db.OpenRecordset(
        "SELECT OPKontoNr FROM Kunden WHERE " + SuchkriteriumAusEingabe("zauberWORT", kunden), jet::dbOpenSnapshot);
    ASSERT_FALSE(treffer.Eof());
    EXPECT_EQ(treffer.value(0).toString(), "K2");
    treffer.MoveNext();
    EXPECT_TRUE(treffer.Eof());
    treffer.Close();
    kunden.Close();
    db.Close();
}
