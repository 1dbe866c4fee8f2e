// Saving a transaction's header: document numbers from the kind's counter in
// both modes, typed numbers, the user fields, and two workstations saving at once.
#include "core/Einstellungen.h"
#include "core/NaechsteNummern.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "support/Arbeitsplätze.h"
#include "support/OffeneFirma.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangSpeichern.h"

#include <QSet>

using namespace zarfin;
using namespace zarfin::test;

namespace {

// A transaction created as "Neu" creates it, open for editing in a table recordset.
jet::Recordset neuerVorgang(const QString& art) {
    const int nummer = NeuenVorgangAnlegen(HauptDatenbank, {"EUR", "PC1", "anna", QDateTime::currentDateTime()});
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("Vorgang", jet::dbOpenTable);
    vorgang.setIndex("PrimaryKey");
    vorgang.Seek("=", {nummer});
    vorgang.Edit();
    vorgang.setValue("Vorgangsart", art.isEmpty() ? QVariant() : QVariant(art));
    return vorgang;
}

QVariant gespeichert(const jet::Recordset& vorgang, const QString& feld) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + vorgang.value("Nummer").toString(), jet::dbOpenSnapshot);
    return rs.value(feld);
}

KopfSpeicherung speicherung(const QString& art, const QString& identNr) {
    return {art, identNr, true, true, false, "Anna Admin", "anna", QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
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
        jet::Recordset vorgang = neuerVorgang(f.art);
        KopfSpeicherung k = speicherung(f.art, f.eingabe);
        EXPECT_EQ(VorgangKopfSpeichern(HauptDatenbank, vorgang, k), KopfErgebnis::Gespeichert);
        EXPECT_EQ(k.identNr, f.nummer);
        EXPECT_EQ(gespeichert(vorgang, "IdentNr").toString(), f.nummer);
        EXPECT_EQ(EinstellungLesen(f.schlüssel), f.zählerNachher);
    }
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST_F(VorgangSpeichern, BenutzerfelderNurBeiGeändertenEingabenUndVariofeld4) {
    jet::Recordset ohne = neuerVorgang("R");
    KopfSpeicherung k = speicherung("R", "R-1");
    k.eingabenGeändert = false;
    ASSERT_EQ(VorgangKopfSpeichern(HauptDatenbank, ohne, k), KopfErgebnis::Gespeichert);
    EXPECT_TRUE(gespeichert(ohne, "Benutzername").isNull());
    EXPECT_TRUE(gespeichert(ohne, "Geändert_am").isNull());
    EXPECT_TRUE(gespeichert(ohne, "Variofeld4").isNull());

    jet::Recordset neu = neuerVorgang("R");
    k = speicherung("R", "Automatisch");
    k.benutzer = QString(60, u'b');
    k.identNrNachVariofeld4 = true;
    ASSERT_EQ(VorgangKopfSpeichern(HauptDatenbank, neu, k), KopfErgebnis::Gespeichert);
    EXPECT_EQ(gespeichert(neu, "Benutzername").toString(), QString(50, u'b'));
    EXPECT_EQ(gespeichert(neu, "Geändert_durch").toString(), "anna");
    EXPECT_EQ(gespeichert(neu, "Geändert_am").toDateTime(), k.zeit);
    EXPECT_EQ(gespeichert(neu, "Variofeld4").toString(), "1");

    // A changed transaction keeps who saved it first.
    neu.Edit();
    k = speicherung("R", "1");
    k.neu = false;
    k.benutzer = "Berta";
    k.windowsBenutzer = "berta";
    ASSERT_EQ(VorgangKopfSpeichern(HauptDatenbank, neu, k), KopfErgebnis::Gespeichert);
    EXPECT_EQ(gespeichert(neu, "Benutzername").toString(), QString(50, u'b'));
    EXPECT_EQ(gespeichert(neu, "Geändert_durch").toString(), "berta");
}

TEST_F(VorgangSpeichern, GetippteNummerDerArtDarfNichtDoppeltSein) {
    jet::Recordset erste = neuerVorgang("R");
    KopfSpeicherung k = speicherung("R", "R-5");
    ASSERT_EQ(VorgangKopfSpeichern(HauptDatenbank, erste, k), KopfErgebnis::Gespeichert);

    jet::Recordset zweite = neuerVorgang("R");
    k = speicherung("R", "r-5");
    EXPECT_EQ(VorgangKopfSpeichern(HauptDatenbank, zweite, k), KopfErgebnis::NummerVergeben);
    EXPECT_EQ(zweite.EditMode(), jet::dbEditInProgress);
    EXPECT_EQ(gespeichert(zweite, "IdentNr").toString(), "Automatisch");
    // Another kind may carry the same number, and saving the first again keeps it.
    k = speicherung("N", "R-5");
    zweite.setValue("Vorgangsart", "N");
    EXPECT_EQ(VorgangKopfSpeichern(HauptDatenbank, zweite, k), KopfErgebnis::Gespeichert);
    erste.Edit();
    k = speicherung("R", "R-5");
    EXPECT_EQ(VorgangKopfSpeichern(HauptDatenbank, erste, k), KopfErgebnis::Gespeichert);
    EXPECT_TRUE(IdentNrVergebenMeldung("R-5").contains("\"R-5\""));
}

TEST_F(VorgangSpeichern, FehlgeschlagenesSpeichernLässtZählerUndMarkeStehen) {
    EinstellungSchreiben("LetzteIdentNrR:", "10");
    jet::Recordset vorgang = neuerVorgang("R");
    // Another workstation deleted the row meanwhile.
    HauptDatenbank.Execute("DELETE FROM Vorgang WHERE Nummer = " + vorgang.value("Nummer").toString());
    KopfSpeicherung k = speicherung("R", "Automatisch");
    EXPECT_THROW(VorgangKopfSpeichern(HauptDatenbank, vorgang, k), jet::JetError);
    EXPECT_EQ(k.identNr, "Automatisch");
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "10");
    EXPECT_EQ(HauptArbeitsbereich.TransactionLevel(), 0);
}

TEST(VorgangSpeichernPrüfungen, GutschriftFrageUndKombowert) {
    EXPECT_TRUE(GutschriftFrageNötig("G", 0));
    EXPECT_TRUE(GutschriftFrageNötig("G", 12.5));
    EXPECT_FALSE(GutschriftFrageNötig("G", -1));
    EXPECT_FALSE(GutschriftFrageNötig("G", QVariant()));
    EXPECT_FALSE(GutschriftFrageNötig("R", 5));
    EXPECT_TRUE(GutschriftFrage().endsWith("\r\rSoll trotzdem gespeichert werden?"));

    EXPECT_EQ(KomboFeldwert("K9", "", 20), QVariant("K9"));
    EXPECT_EQ(KomboFeldwert("0123456789ABCDEFGHIJKL", "", 20), QVariant("0123456789ABCDEFGHIJ"));
    EXPECT_TRUE(KomboFeldwert("", "", 20).isNull());
    EXPECT_EQ(KomboFeldwert("EURO1", "EURO1", 3), QVariant("EUR"));
}

// Run by ZweiArbeitsplätzeSpeichernOhneDoppelteNummern in two processes of
// this program: a workstation that saves 200 new invoices one after another.
TEST(VorgangSpeichernArbeitsplatz, Helfer) {
    const QString datei = ArbeitsplatzFirma();
    if (datei.isEmpty()) GTEST_SKIP() << "only run as a helper process";
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(datei);
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
    for (int i = 0; i < 200; ++i) {
        // The new row's key is read and written under the write lock, so no
        // other workstation's write refuses it halfway.
        jet::Recordset vorgang = neuerVorgang("R");
        KopfSpeicherung k = speicherung("R", "Automatisch");
        ASSERT_EQ(VorgangKopfSpeichern(HauptDatenbank, vorgang, k), KopfErgebnis::Gespeichert);
        vorgang.Close();
    }
    EinstellungenSatz.Close();
    HauptDatenbank.Close();
}

TEST_F(VorgangSpeichern, ZweiArbeitsplätzeSpeichernOhneDoppelteNummern) {
    DatenbankSchließen();
    ArbeitsplätzeGleichzeitig("VorgangSpeichernArbeitsplatz.Helfer", firma);
    DatenbankÖffnen(false);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT IdentNr FROM Vorgang WHERE Vorgangsart = 'R'",
                                                     jet::dbOpenSnapshot);
    QSet<QString> nummern;
    int zeilen = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++zeilen) nummern.insert(rs.value(0).toString());
    EXPECT_EQ(zeilen, 400);
    EXPECT_EQ(nummern.size(), 400);
    EXPECT_TRUE(nummern.contains("400"));
    EXPECT_FALSE(nummern.contains("Automatisch"));
    EXPECT_EQ(EinstellungLesen("LetzteIdentNrR:"), "400");
}

} // namespace
