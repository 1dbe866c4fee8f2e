// Serial invoices: exact copies of a template per customer with their own
// customer, date, subject and numbers and nothing posted or exported; a
// missing template and a failure halfway that leave nothing behind.
#include "Belegfirma.h"

#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/Serienrechnung.h"

#include <QDate>

namespace zarfin::test {
namespace {

// Stores one invoice through BelegSpeichern, marks it and its lines as posted and sets the number
// counter to 1000; the invoice tests then run SerienrechnungenErzeugen on it. Results are judged
// by reading the firm's tables and the counter back, since these are the state that a run shares
// with the template. The customer list test at the end uses no fixture, because it compares SQL
// text alone.
struct Serienrechnung : Belegfirma {
    qint32 vorlage = 0;

    void SetUp() override {
        Belegfirma::SetUp();
        Beleg b = getippt(Belegfälle()[0], "R");
        b.kopf.insert("Betreff", "Wartung");
        // Differs from the run's date of 20 December, so a copy that put its own date here would
        // fail the field comparison.
        b.kopf.insert("Lieferdatum", QDate(2026, 11, 30));
        BelegBerechnen(b);
        ASSERT_TRUE(BelegSpeichern(b).gespeichert());
        vorlage = b.Nummer();
        // Posted and exported.
        HauptDatenbank.Execute("UPDATE Vorgang SET Verbucht = True, TolvuExport = True, LSEinfügung = True WHERE "
                               "Nummer = " + QString::number(vorlage));
        HauptDatenbank.Execute("UPDATE Vorgangszeilen SET ZeileVerbucht = True");
        // Set after the template is saved, so the first copy gets 1001 whatever number the
        // template took.
        EinstellungSchreiben("LetzteIdentNrR:", "1000");
    }
    QStringList kopf(qint32 nummer) {
        return zeilen("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer));
    }
    // VorgangNr is left out because it must differ between copy and template. ZeileVerbucht comes
    // last, and the order by ZeilenNr lets the lists be compared by position.
    QStringList zeilenOhneNummer(qint32 nummer) {
        return zeilen("SELECT ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, EinzelPreisNetto, "
                      "GesamtPreisNetto, Rabatt, UStSchlüssel, ZeileVerbucht FROM Vorgangszeilen WHERE VorgangNr = " +
                      QString::number(nummer) + " ORDER BY ZeilenNr");
    }
};

TEST_F(Serienrechnung, KopienTragenAllesDerVorlageBisAufIhreEigenenFelder) {
    const QStringList vorlageKopf = kopf(vorlage);
    // The customers are deliberately unsorted: K2, K1, K3 must get 1001, 1002, 1003 in the order
    // given. The braces in the subject must be stored as they are, not filled in.
    const Rechnungslauf lauf =
        SerienrechnungenErzeugen({"K2", "K1", "K3"}, {vorlage, QDate(2026, 12, 20), "{Vorgang.IdentNr} bleibt"});
    ASSERT_EQ(lauf.meldung, "");
    ASSERT_EQ(lauf.rechnungen, (QList<qint32>{vorlage + 1, vorlage + 2, vorlage + 3}));
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1003");

    // The condition matches no row; the recordset serves for its field list.
    jet::Recordset felder = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE False", jet::dbOpenSnapshot);
    // A copy may differ from the template in these fields. Every other column of the table is
    // compared, so a newly added one is covered without a change here.
    const QStringList eigene = {"Nummer", "KundenNr", "VorgangsDatum", "Betreff", "IdentNr",
                                "Verbucht", "LSEinfügung", "TolvuExport", "Anzahlung", "Rest"};
    const QStringList erwartet = {"K2", "K1", "K3"};
    for (int i = 0; i < 3; ++i) {
        const qint32 n = lauf.rechnungen[i];
        jet::Recordset satz =
            HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(n), jet::dbOpenSnapshot);
        jet::Recordset alt = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " +
                                                              QString::number(vorlage), jet::dbOpenSnapshot);
        for (const jet::Field& f : felder.Fields()) {
            if (!eigene.contains(f.Name())) {
                EXPECT_EQ(satz.value(f.Name()), alt.value(f.Name())) << f.Name().toStdString();
            }
        }
        EXPECT_EQ(satz.value("KundenNr").toString(), erwartet[i]);
        EXPECT_EQ(satz.value("IdentNr").toString(), QString::number(1001 + i));
        EXPECT_EQ(satz.value("VorgangsDatum").toDate(), QDate(2026, 12, 20));
        EXPECT_EQ(satz.value("Betreff").toString(), "{Vorgang.IdentNr} bleibt");
        // What the template's customer paid ahead is no other customer's.
        EXPECT_DOUBLE_EQ(satz.value("Anzahlung").toDouble(), 0);
        // With the prepayment at 0, the whole gross total is still open.
        EXPECT_DOUBLE_EQ(satz.value("Rest").toDouble(), satz.value("GesamtBrutto").toDouble());
        for (const char* flag : {"Verbucht", "LSEinfügung", "TolvuExport"}) EXPECT_FALSE(satz.value(flag).toBool()) << flag;
        QStringList zeilenVorlage = zeilenOhneNummer(vorlage);
        // The template's lines are posted and the copies' are not, so the expected text is turned
        // to false before comparing.
        for (QString& z : zeilenVorlage) z.replace("|true", "|false");
        EXPECT_EQ(zeilenOhneNummer(n), zeilenVorlage);
    }
    EXPECT_EQ(kopf(vorlage), vorlageKopf) << "the template is only read";
}

TEST_F(Serienrechnung, FehlendeVorlageSchreibtNichts) {
    const Rechnungslauf lauf = SerienrechnungenErzeugen({"K1"}, {vorlage + 50, {}, "x"});
    EXPECT_TRUE(lauf.rechnungen.isEmpty());
    EXPECT_TRUE(lauf.meldung.startsWith("Fehler beim Lesen des Kopier-Vorgangs!\rNr: 0\rBeschreibung: "));
    EXPECT_EQ(anzahl("Vorgang"), 1);
}

TEST_F(Serienrechnung, FehlerBeimDrittenVonFünfKundenLässtNichtsZurück) {
    // K1 and K2 would get vorlage + 1 and + 2, which the block lets pass; the lines for K3 are the
    // first to fail.
    einfügenScheitertBei(firma, "Vorgangszeilen", "NEW.VorgangNr = " + QString::number(vorlage + 3));
    ErwarteteFehlerprotokollEinträge(1);
    const Rechnungslauf lauf = SerienrechnungenErzeugen({"K1", "K2", "K3", "K4", "K5"}, {vorlage, {}, "x"});
    EXPECT_TRUE(lauf.rechnungen.isEmpty());
    EXPECT_TRUE(lauf.meldung.startsWith("Fehler beim Speichern der Einzelzeilen einer neuen Serien-Rechnung!\rNr: "))
        << lauf.meldung.toStdString();
    EXPECT_EQ(anzahl("Vorgang"), 1);
    EXPECT_EQ(anzahl("Vorgangszeilen", "VorgangNr <> " + QString::number(vorlage)), 0);
    // The counter goes back too, so the next run starts at 1001 without a gap.
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "1000");
}

TEST(Serienkundenliste, FesteBedingungFilterUndSuche) {
    const QString basis = "SELECT * FROM Kunden WHERE (OPKontoArt = 'K' OR OpKontoArt = 'B')";
    EXPECT_EQ(SerienKundenSQL("", ""), basis);
    // AND binds tighter than OR: without the brackets around the search, customers in Köln would
    // match whatever the fixed condition and the filter say.
    EXPECT_EQ(SerienKundenSQL("Ort = 'Bonn'", "PLZ LIKE '5*' OR Ort = 'Köln'"),
              basis + " AND Ort = 'Bonn' AND (PLZ LIKE '5*' OR Ort = 'Köln')");
}

} // namespace
} // namespace zarfin::test
