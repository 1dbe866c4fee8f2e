// Saving a transaction as the window does after "Neu" stored it empty: document
// numbers from the kind's counter in both modes, typed numbers, the user
// fields, and two workstations saving at once.
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "support/Arbeitsplätze.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangSpeichern.h"

#include <QSet>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// A transaction created as "Neu" creates it, loaded for editing.
Beleg neuerVorgang(const QString& art) {
    // The row is stored at once and then loaded by its key, so later saves update an existing row
    // and never insert one.
    const int nummer = NeuenVorgangAnlegen(HauptDatenbank, {"EUR", "PC1", "anna", QDateTime::currentDateTime()});
    Beleg beleg = *BelegLaden(nummer);
    // An empty kind is entered as Null, which leads to the counter "LetzteIdentNr:" without a kind
    // letter.
    beleg.kopf.insert("Vorgangsart", art.isEmpty() ? QVariant() : QVariant(art));
    return beleg;
}

QVariant gespeichert(const Beleg& beleg, const QString& feld) {
    // Reads the row afresh, so a check sees what was stored and not what the document holds in
    // memory.
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(beleg.Nummer()), jet::dbOpenSnapshot);
    return rs.value(feld);
}

Speicherangaben angaben() {
    // The three flags mean: first save, number not copied to Variofeld4, inputs changed. Tests
    // take this set and alter single members.
    return {"Anna Admin", "anna", QDateTime(QDate(2026, 12, 14), QTime(9, 30)), true, false, true};
}

Speicherergebnis speichern(Beleg& beleg, const QString& identNr, const Speicherangaben& a = angaben()) {
    // Stands for what the user left in the number field: either the marker or a typed number.
    beleg.kopf.insert("IdentNr", identNr);
    return BelegSpeichern(beleg, a).ergebnis;
}

using VorgangSpeichern = OffeneFirma;

TEST_F(VorgangSpeichern, BelegnummerAusDemZählerDerArt) {
    struct Fall {
        const char* art;
        const char* eingabe;
        const char* zählerVorher;
        const char* nummer;
        const char* schlüssel;
        const char* zählerNachher;
    };
    // "Automatisch" counts as a number and drops leading zeros, so 007 gives 8. "AutomatischA"
    // keeps text and width, so R-0099 gives R-0100. The marker is recognised only in its exact
    // spelling, which is why "automatisch" is stored as typed.
    const Fall fälle[] = {
        {"R", "Automatisch", "", "1", "LetzteIdentNrR:", "1"},
        {"R", "Automatisch", "0999", "1000", "LetzteIdentNrR:", "1000"},
        {"G", "Automatisch", "007", "8", "LetzteIdentNrG:", "8"},
        {"A", "AutomatischA", "AB-09", "AB-10", "LetzteIdentNrA:", "AB-10"},
        {"L", "AutomatischA", "R-0099", "R-0100", "LetzteIdentNrL:", "R-0100"},
        {"", "Automatisch", "41", "42", "LetzteIdentNr:", "42"},
        // Typed over the marker: stored as typed, the counter stays.
        {"R", "RE-77", "1000", "RE-77", "LetzteIdentNrR:", "1000"},
        {"R", "automatisch", "1000", "automatisch", "LetzteIdentNrR:", "1000"},
    };
    for (const Fall& f : fälle) {
        SCOPED_TRACE(f.eingabe + std::string(" ") + f.zählerVorher);
        EinstellungSchreiben(f.schlüssel, f.zählerVorher);
        Beleg vorgang = neuerVorgang(f.art);
        EXPECT_EQ(speichern(vorgang, f.eingabe), Speicherergebnis::Gespeichert);
        // The number drawn is written back into the document in memory as well as into the row.
        EXPECT_EQ(vorgang.IdentNr(), f.nummer);
        EXPECT_EQ(gespeichert(vorgang, "IdentNr").toString(), f.nummer);
        EXPECT_EQ(EinstellungLesen(f.schlüssel), f.zählerNachher);
    }
    // None of the saves may leave a transaction open.
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST_F(VorgangSpeichern, BenutzerfelderNurBeiGeändertenEingabenUndVariofeld4) {
    Beleg ohne = neuerVorgang("R");
    Speicherangaben a = angaben();
    // Without changed inputs the user fields stay Null, even though this is a first save.
    a.eingabenGeändert = false;
    ASSERT_EQ(speichern(ohne, "R-1", a), Speicherergebnis::Gespeichert);
    EXPECT_TRUE(gespeichert(ohne, "Benutzername").isNull());
    EXPECT_TRUE(gespeichert(ohne, "Geändert_am").isNull());
    EXPECT_TRUE(gespeichert(ohne, "Variofeld4").isNull());

    Beleg neu = neuerVorgang("R");
    a = angaben();
    // 60 characters on purpose: the stored name is cut to 50.
    a.benutzer = QString(60, u'b');
    a.identNrNachVariofeld4 = true;
    ASSERT_EQ(speichern(neu, "Automatisch", a), Speicherergebnis::Gespeichert);
    EXPECT_EQ(gespeichert(neu, "Benutzername").toString(), QString(50, u'b'));
    EXPECT_EQ(gespeichert(neu, "Geändert_durch").toString(), "anna");
    EXPECT_EQ(gespeichert(neu, "Geändert_am").toDateTime(), a.zeit);
    // Variofeld4 gets the number that was drawn, not the marker. It is 1, because the typed R-1
    // above did not move the counter.
    EXPECT_EQ(gespeichert(neu, "Variofeld4").toString(), "1");

    // A changed transaction keeps who saved it first.
    a = angaben();
    a.ersteSpeicherung = false;
    a.benutzer = "Berta";
    a.windowsBenutzer = "berta";
    // The document is saved under the number it already has, which must not be taken for a
    // duplicate.
    ASSERT_EQ(speichern(neu, "1", a), Speicherergebnis::Gespeichert);
    EXPECT_EQ(gespeichert(neu, "Benutzername").toString(), QString(50, u'b'));
    EXPECT_EQ(gespeichert(neu, "Geändert_durch").toString(), "berta");
}

TEST_F(VorgangSpeichern, GetippteNummerDerArtDarfNichtDoppeltSein) {
    Beleg erste = neuerVorgang("R");
    ASSERT_EQ(speichern(erste, "R-5"), Speicherergebnis::Gespeichert);

    Beleg zweite = neuerVorgang("R");
    // The comparison ignores case, so "r-5" collides with the stored "R-5".
    EXPECT_EQ(speichern(zweite, "r-5"), Speicherergebnis::NummerVergeben);
    // The refused save wrote nothing: the row still has the marker it was created with.
    EXPECT_EQ(gespeichert(zweite, "IdentNr").toString(), "Automatisch");
    // Another kind may carry the same number, and saving the first again keeps it.
    zweite.kopf.insert("Vorgangsart", "N");
    EXPECT_EQ(speichern(zweite, "R-5"), Speicherergebnis::Gespeichert);
    Speicherangaben wieder = angaben();
    wieder.ersteSpeicherung = false;
    // The document's own row is left out of the search for duplicates.
    EXPECT_EQ(speichern(erste, "R-5", wieder), Speicherergebnis::Gespeichert);
    EXPECT_TRUE(IdentNrVergebenMeldung("R-5").contains("\"R-5\""));
}

TEST_F(VorgangSpeichern, FehlgeschlagenesSpeichernLässtZählerUndMarkeStehen) {
    EinstellungSchreiben("LetzteIdentNrR:", "10");
    Beleg vorgang = neuerVorgang("R");
    // Another workstation deleted the row meanwhile.
    HauptDatenbank.Execute("DELETE FROM Vorgang WHERE Nummer = " + QString::number(vorgang.Nummer()));
    ErwarteteFehlerprotokollEinträge(1);
    // The update finds its row deleted, which the engine reports as error 3167.
    const Belegspeicherung e = BelegSpeichern(vorgang, angaben());
    EXPECT_EQ(e.ergebnis, Speicherergebnis::Fehlgeschlagen);
    EXPECT_EQ(e.fehlerNr, 3167);
    // The marker is still in the document, so a number drawn during the failed attempt does not
    // stick to it, and the counter stays at 10.
    EXPECT_EQ(vorgang.IdentNr(), "Automatisch");
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "10");
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST(VorgangSpeichernPrüfungen, GutschriftFrageUndKombowert) {
    // The question is raised for a credit note whose amount is zero or positive. A negative
    // amount, a missing one or another kind passes without it.
    EXPECT_TRUE(GutschriftFrageNötig("G", 0));
    EXPECT_TRUE(GutschriftFrageNötig("G", 12.5));
    EXPECT_FALSE(GutschriftFrageNötig("G", -1));
    EXPECT_FALSE(GutschriftFrageNötig("G", QVariant()));
    EXPECT_FALSE(GutschriftFrageNötig("R", 5));
    EXPECT_TRUE(GutschriftFrage().endsWith("\r\rSoll trotzdem gespeichert werden?"));

    EXPECT_EQ(KomboFeldwert("K9", "", 20), QVariant("K9"));
    // Text longer than the given length is cut, here from 22 to 20 characters; an empty entry
    // becomes Null.
    EXPECT_EQ(KomboFeldwert("0123456789ABCDEFGHIJKL", "", 20), QVariant("0123456789ABCDEFGHIJ"));
    EXPECT_TRUE(KomboFeldwert("", "", 20).isNull());
    EXPECT_EQ(KomboFeldwert("EURO1", "EURO1", 3), QVariant("EUR"));
}

// Run by ZweiArbeitsplätzeSpeichernOhneDoppelteNummern in two processes of
// this program: a workstation that saves 200 new invoices one after another.
TEST(VorgangSpeichernArbeitsplatz, DISABLED_Helfer) {
    const QString datei = ArbeitsplatzFirma();
    // Without a file handed over by the parent test there is nothing to work on, for example when
    // disabled tests are run by hand.
    if (datei.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    // This test has no fixture, so it opens the database and the settings recordset itself.
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(datei);
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    // A table-type recordset needs a current index before it can be searched by key.
    EinstellungenSatz.setIndex("PrimaryKey");
    for (int i = 0; i < 200; ++i) {
        // The new row's key is read and written under the write lock, so no
        // other workstation's write refuses it halfway.
        Beleg vorgang = neuerVorgang("R");
        // Stops at the first save that fails, so the parent then finds fewer than 400 rows.
        ASSERT_EQ(speichern(vorgang, "Automatisch"), Speicherergebnis::Gespeichert);
    }
    EinstellungenSatz.Close();
    HauptDatenbank.Close();
}

TEST_F(VorgangSpeichern, ZweiArbeitsplätzeSpeichernOhneDoppelteNummern) {
    // Closes this program's own connection while the helpers work; it is opened again afterwards
    // to read what they left.
    DatenbankSchließen();
    ArbeitsplätzeGleichzeitig("VorgangSpeichernArbeitsplatz.DISABLED_Helfer", firma);
    DatenbankÖffnen(false);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT IdentNr FROM Vorgang WHERE Vorgangsart = 'R'",
                                                     jet::dbOpenSnapshot);
    QSet<QString> nummern;
    int zeilen = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++zeilen) nummern.insert(rs.value(0).toString());
    EXPECT_EQ(zeilen, 400);
    // Two processes with 200 invoices each give 400 rows. As many different numbers as rows means
    // that none was handed out twice.
    EXPECT_EQ(nummern.size(), 400);
    EXPECT_TRUE(nummern.contains("400"));
    // A marker left over would be a row that was created but never got its number.
    EXPECT_FALSE(nummern.contains("Automatisch"));
    // The counter ends exactly at the number of invoices, so no number was skipped either.
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "400");
}

} // namespace
