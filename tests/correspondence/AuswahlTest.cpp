/*
 * Tests the pick lists that offer variables, text blocks and e-mail addresses for insertion. The
 * variable lists are plain popup entries, and GewählteVariable turns a choice counted from 1 into
 * a placeholder in braces, or into an empty text when the entry is not a variable. The e-mail
 * lists are recordsets from which the chosen row is read by its bookmark. The fixture opens the
 * company database and a query on Vorgang that the list builder is given.
 */
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "support/OffeneFirma.h"
#include "ui/EMailAuswahl.h"
#include "ui/Variablenauswahl.h"

#include <gtest/gtest.h>

namespace zarfin::test {
namespace {

struct Auswahl : OffeneFirma {
    jet::Recordset vorgang;
    void SetUp() override {
        // Comes first, because the query below needs the open database.
        OffeneFirma::SetUp();
        // A computed column beside the table's own fields, as the caller's queries have.
        vorgang = HauptDatenbank.OpenRecordset("SELECT Vorgang.*, Year(VorgangsDatum) AS Jahrzahl FROM Vorgang",
                                               jet::dbOpenDynaset);
    }
};

const QString kundeIdent = "Kunden.OPKontoNr";

TEST_F(Auswahl, StammdatenEinträgeFolgenDenSchaltern) {
    // In the first case the computed Jahrzahl is missing in both spellings, as it belongs to no
    // table. In the second nurText keeps IdentNr and Betreff but drops the date, the amounts and
    // Bemerkung. In the third ohneSatz removes the Vorgang entries although the recordset is
    // passed, while the customer entries stay.
    const struct {
        bool mitKunde, nurText, mitDatum, ohneSatz;
        QStringList dabei, nichtDabei;
    } fälle[] = {
        {false, false, false, false,
         {"Vorgang.IdentNr", "Vorgang.VorgangsDatum", "Vorgang.Bemerkung", "Vorgang.GesamtBrutto"},
         {"Jahrzahl", ".Jahrzahl", kundeIdent, "Zeitvariable Vorgangsdatum -> Jahr"}},
        {false, true, true, false,
         {"Vorgang.IdentNr", "Vorgang.Betreff", "Zeitvariable Vorgangsdatum -> JJJJMMTT"},
         {"Vorgang.VorgangsDatum", "Vorgang.Bemerkung", "Vorgang.GesamtBrutto", "Vorgang.Nummer", kundeIdent}},
        {true, false, true, true, {kundeIdent, "Kunden.BTX"}, {"Vorgang.IdentNr"}},
    };
    for (const auto& f : fälle) {
        const QStringList e = StammdatenVariablenEinträge(&vorgang, f.mitKunde, f.nurText, f.mitDatum, f.ohneSatz);
        for (const QString& s : f.dabei) EXPECT_TRUE(e.contains(s)) << s.toStdString();
        for (const QString& s : f.nichtDabei) EXPECT_FALSE(e.contains(s)) << s.toStdString();
        // Whatever the switches, the list closes with a separator and "Abbruch".
        EXPECT_EQ(e.mid(e.size() - 2), QStringList({"", "Abbruch;Ende"}));
    }
}

TEST_F(Auswahl, DatumseinträgeUndWahlErgebenDenPlatzhalter) {
    const QStringList nurDatum = StammdatenVariablenEinträge(&vorgang, false, false, true, true);
    // Without customer and record entries, 16 date entries remain, followed by the separator and
    // "Abbruch".
    ASSERT_EQ(nurDatum.size(), 18);
    EXPECT_EQ(nurDatum[0], "Zeitvariable Vorgangsdatum -> Jahr");
    // The placeholder drops the blanks of the label: "Mon/Jahr - 1" becomes {Mon/Jahr-1}.
    const struct {
        QString label;
        QString platzhalter;
    } daten[] = {{"Jahr -1", "{Jahr-1}"}, {"Mon/Jahr - 1", "{Mon/Jahr-1}"}, {"Quartal + 1", "{Quartal+1}"},
                 {"JJJJMMTT", "{JJJJMMTT}"}};
    for (const auto& d : daten) {
        // indexOf counts from 0 and a choice from 1. A missing label gives -1 + 1 = 0, which the
        // next line catches.
        const int wahl = int(nurDatum.indexOf("Zeitvariable Vorgangsdatum -> " + d.label)) + 1;
        ASSERT_GT(wahl, 0) << d.label.toStdString();
        EXPECT_EQ(GewählteVariable(nurDatum, wahl), d.platzhalter);
    }
    // No choice, the separator and "Abbruch" give nothing.
    for (int wahl : {0, 17, 18, 19, -1}) EXPECT_EQ(GewählteVariable(nurDatum, wahl), "") << wahl;

    const QStringList felder = StammdatenVariablenEinträge(&vorgang, false, true, false, false);
    // A field of the record keeps its table name in the placeholder, whereas a date entry loses
    // its "Zeitvariable Vorgangsdatum" prefix.
    EXPECT_EQ(GewählteVariable(felder, int(felder.indexOf("Vorgang.IdentNr")) + 1), "{Vorgang.IdentNr}");

    // Nothing to offer: only the separator and "Abbruch", and every choice is empty.
    const QStringList leer = StammdatenVariablenEinträge(&vorgang, false, false, false, true);
    EXPECT_EQ(leer, QStringList({"", "Abbruch;Ende"}));
    for (int wahl : {0, 1, 2}) EXPECT_EQ(GewählteVariable(leer, wahl), "");
}

TEST_F(Auswahl, AllgemeineEinträgeLassenBildSchlüsselBriefUndMahnAus) {
    const QStringList e = AllgemeineVariablenEinträge();
    // The list opens with a separator, so the first variable is choice 2 and choice 1 gives an
    // empty text.
    EXPECT_EQ(e.mid(0, 3), QStringList({"", "Allgemeines.AusgabeReportDatum", ""}));
    EXPECT_EQ(e.mid(e.size() - 2), QStringList({"", "Abbruch;Ende"}));
    EXPECT_TRUE(e.contains("Formulartexte.ZeilenaufbauEinzelzeile"));
    EXPECT_TRUE(e.contains("Formulartexte.EMail"));
    for (const QString s : {"Grafik", "LfdNr", "BriefBetreff", "BriefText1", "MahnBetreff", "MahnText2"})
        EXPECT_FALSE(e.contains("Formulartexte." + s)) << s.toStdString();
    // Wider than the loop above: no entry of any table may contain "Mahn", in upper or lower case.
    for (const QString& s : e) EXPECT_FALSE(s.contains("Mahn", Qt::CaseInsensitive)) << s.toStdString();
    EXPECT_EQ(GewählteVariable(e, 2), "{Allgemeines.AusgabeReportDatum}");
    EXPECT_EQ(GewählteVariable(e, 1), "");
}

TEST(Textbaustein, TeiltAmErstenDoppeltenBackslash) {
    const struct {
        QString text;
        QString body, betreff;
    } fälle[] = {
        {"Ihre Rechnung\\\\Sehr geehrte Damen und Herren", "Sehr geehrte Damen und Herren", "Ihre Rechnung"},
        {"\\\\Nur Text", "Nur Text", ""},
        {"Ganzer Text ohne Betreff", "Ganzer Text ohne Betreff", "alt"},
        {"Betreff\\\\Text mit \\\\ darin", "Text mit \\\\ darin", "Betreff"},
        {"", "alt", "alt"},
    };
    for (const auto& f : fälle) {
        // Both start as "alt" to tell an untouched value from an emptied one: a leading separator
        // empties the subject, a text without a separator leaves it alone, and an empty text
        // changes neither.
        QString body = "alt", betreff = "alt";
        TextbausteinTeilen(f.text, body, betreff);
        EXPECT_EQ(body, f.body) << f.text.toStdString();
        EXPECT_EQ(betreff, f.betreff) << f.text.toStdString();
    }
}

TEST_F(Auswahl, EMailListenNehmenNurGefüllteAdressenUndTextbausteineE) {
    // When no row qualifies, the list comes back with a closed recordset, which callers have to
    // check before using it.
    EXPECT_FALSE(EMailAdressenListe().RecSet.isOpen());
    EXPECT_TRUE(d->showed("Es wurden keine einzufügenden EMail-Adressen aus den Kundendaten ermittelt!"));
    EXPECT_FALSE(EMailTextbausteinListe().RecSet.isOpen());

    // Three customers, with blanks, with Null and with an address; only the last may be listed.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10001', 'Leer', '   ')");
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('10002', 'Null')");
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, BTX) VALUES ('10003', 'Mail', 'a@b.de')");
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('T1', 'B', 'Brief')");
    HauptDatenbank.Execute("INSERT INTO Textbausteine (Nummer, Textart, Text) VALUES ('T2', 'E', 'B\\\\T')");
    // Removes the message of the empty list above, so that the check for no messages covers only
    // the calls that follow.
    d->clear();

    EMailAuswahlliste adressen = EMailAdressenListe();
    ASSERT_TRUE(adressen.RecSet.isOpen());
    EXPECT_TRUE(d->shown().empty());
    // A Jet recordset counts only the rows visited so far, so RecordCount is reliable only after
    // moving to the last one.
    adressen.RecSet.MoveLast();
    EXPECT_EQ(adressen.RecSet.RecordCount(), 1);
    EXPECT_EQ(EMailAdresseLesen(adressen.RecSet, adressen.RecSet.Bookmark()), "a@b.de");
    EXPECT_EQ(adressen.FesteBedingung, "Trim('' + Btx) <> ''");
    EXPECT_EQ(adressen.StammArt, 2);

    EMailAuswahlliste bausteine = EMailTextbausteinListe();
    ASSERT_TRUE(bausteine.RecSet.isOpen());
    EXPECT_FALSE(bausteine.RecSet.Updatable());
    bausteine.RecSet.MoveLast();
    EXPECT_EQ(bausteine.RecSet.RecordCount(), 1);
    QString body, betreff;
    // The stored text of T2 is B, two backslashes and T, so it splits into subject B and body T.
    TextbausteinLesen(bausteine.RecSet, bausteine.RecSet.Bookmark(), body, betreff);
    EXPECT_EQ(body, "T");
    EXPECT_EQ(betreff, "B");
}

} // namespace
} // namespace zarfin::test
