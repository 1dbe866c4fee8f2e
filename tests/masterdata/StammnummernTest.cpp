// Numbers of new master records: the proposal from the counter and the table,
// the record stored at once, the counter after saving, and the rules of saving
// (list inputs, bank warnings, the phone search).
#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "masterdata/Stammnummern.h"
#include "masterdata/Stammregeln.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using test::OffeneFirma;

struct Nummern : OffeneFirma {
    // Draws a number and stores a record with it in one go; the callback fills in further fields
    // of that record. neueNummer comes back with the first candidate raised from the counter, or
    // empty if there is no counter.
    QVariant anlegen(QString& neueNummer, int breite) {
        jet::Recordset liste = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenDynaset);
        const QVariant nummer = StammsatzNeuAnlegen(liste, ArtikelSatz, "Nummer", breite, "LetzteDatenNr2:", neueNummer,
                                                    [](jet::Recordset& rs) { rs.setValue("Suchname", "neu"); });
        // The caller goes on editing in this recordset, so it must stand on the stored record and
        // not on the one it showed before.
        EXPECT_EQ(liste.value("Nummer"), nummer) << "the list stands on the new record";
        return nummer;
    }
};

TEST_F(Nummern, ProposalFollowsTheCounterTheTableAndTheWidth) {
    struct Fall {
        const char* zähler;
        int breite;
        QStringList vorhanden;
        const char* vorschlag;
        const char* neueNummer; // the counter raised once, the first candidate
    };
    // From the counter 00041 the candidates 00042 and 00043 are taken, so 00044 is proposed while
    // neueNummer keeps 00042. With counter 1 the search starts at 2 and finds the gap at 3.
    // Without a counter the last key is raised: K-99 carries over into L-00, and 12345 gives
    // 12346, of which a width of 3 keeps the last three digits, 346.
    const Fall fälle[] = {
        {"00041", 5, {"00042", "00043"}, "00044", "00042"},
        {"", 4, {}, "0001", ""},
        {"", 0, {"K-99"}, "L-00", ""},
        // Without a counter the last key counts; gaps below it stay free.
        {"", 0, {"1", "2", "5"}, "6", ""},
        {"", 3, {"12345"}, "346", ""},
        {"1", 0, {"1", "2", "5"}, "3", "2"},
    };
    for (const Fall& f : fälle) {
        // Table and counter are set afresh for each case, since both decide the proposal.
        HauptDatenbank.Execute("DELETE * FROM Artikel", jet::dbFailOnError);
        for (const QString& n : f.vorhanden)
            HauptDatenbank.Execute("INSERT INTO Artikel (Nummer) VALUES (?)", jet::dbFailOnError, {n});
        EinstellungSchreiben("LetzteDatenNr2:", f.zähler);
        QString neueNummer;
        EXPECT_EQ(anlegen(neueNummer, f.breite).toString(), f.vorschlag) << f.zähler << " " << f.breite;
        EXPECT_EQ(neueNummer, f.neueNummer);
        // Stored at once, with what the caller filled in.
        jet::Recordset gespeichert = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Artikel WHERE Nummer = '" + QString(f.vorschlag) + "'", jet::dbOpenSnapshot);
        EXPECT_EQ(gespeichert.value("Suchname").toString(), "neu");
        // If drawing raised the counter, a new record that is then abandoned would use up a
        // number. The counter moves in ZählerFortschreiben, after saving.
        EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), f.zähler) << "drawing leaves the counter";
    }
}

TEST_F(Nummern, DrawsPastTheNewRecordOfAnotherWorkstation) {
    QString neueNummer;
    // An empty table and no counter give the first number, padded to the width of 5.
    EXPECT_EQ(anlegen(neueNummer, 5).toString(), "00001");
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    // The other connection stores 00002 directly, so the next draw can learn of it from the table
    // alone.
    andere.Execute("INSERT INTO Artikel (Nummer) VALUES ('00002')", jet::dbFailOnError);
    andere.Close();
    EXPECT_EQ(anlegen(neueNummer, 5).toString(), "00003");
}

TEST_F(Nummern, SavingMovesTheCounterOnlyUpward) {
    struct Fall {
        const char* neueNummer;
        QVariant schlüssel;
        const char* zähler;
    };
    // The counter moves if the saved key is not below the first candidate: 00044 and 00042 are
    // taken over, 00030 is not. An empty neueNummer means the number was not drawn from the
    // counter, which then stays as it is; so does a missing key.
    const Fall fälle[] = {
        {"00042", "00044", "00044"}, {"00042", "00030", "00041"}, {"00042", "00042", "00042"},
        {"", "0001", "00041"},       {"00042", QVariant(), "00041"},
    };
    for (const Fall& f : fälle) {
        EinstellungSchreiben("LetzteDatenNr2:", "00041");
        ZählerFortschreiben("LetzteDatenNr2:", f.neueNummer, f.schlüssel);
        EXPECT_EQ(EinstellungLesen("LetzteDatenNr2:"), f.zähler) << f.neueNummer << " " << f.schlüssel.toString().toStdString();
    }
}

TEST(Stammregeln, ListInputsArePreparedForTheirField) {
    struct Fall {
        QString text, gebunden;
        int größe;
        Feldvorgabe::Art art;
        QString wert;
    };
    // The bound value wins over the displayed text, and it is cut to the field size: "Kunde"
    // becomes "Kun" at size 3. An empty input is stored as null, not as an empty string. If text
    // and bound value agree and fit, the field is left alone. Size 0 means no limit.
    const Fall fälle[] = {
        {"Kunde", "K", 1, Feldvorgabe::Wert, "K"},
        {"Kunde", "Kunde", 3, Feldvorgabe::Wert, "Kun"},
        {"Kunde", "Kundenkonto", 3, Feldvorgabe::Wert, "Kun"},
        {"", "", 3, Feldvorgabe::Null, ""},
        {"Kun", "Kun", 3, Feldvorgabe::Belassen, ""},
        {"ein langer Text", "ein langer Text", 0, Feldvorgabe::Belassen, ""},
    };
    for (const Fall& f : fälle) {
        const Feldvorgabe v = ListeneingabeVorbereiten(f.text, f.gebunden, f.größe);
        EXPECT_EQ(v.art, f.art) << f.text.toStdString() << "/" << f.gebunden.toStdString();
        EXPECT_EQ(v.wert, f.wert);
    }
}

TEST(Stammregeln, BankWarningsOnSaving) {
    // The closing sentence shows that these are warnings: saving is not prevented by them.
    const QString schluss = "\r\rDie Daten werden gespeichert, sollten aber korrigiert werden.";
    struct Fall {
        QString iban, bic;
        QStringList warnungen;
    };
    // Changing the last digit of the valid IBAN is enough to break its check digits. A BIC of 8 or
    // 11 characters passes, one of 9 does not, and empty fields are not checked.
    const Fall fälle[] = {
        {"", "", {}},
        {"DE89370400440532013000", "COBADEFFXXX", {}},
        {"DE89370400440532013000", "COBADEFF", {}},
        {"DE89370400440532013001", "", {"Es wurden Fehler bei der Prüfziffer-Validierung der IBAN festgestellt!\r" + schluss}},
        {"", "COBADEFFX", {"Es wurden Fehler beim Prüfen der BIC festgestellt!\rDie BIC besteht aus 8 oder 11 Zeichen." + schluss}},
    };
    for (const Fall& f : fälle) EXPECT_EQ(BankWarnungen(f.iban, f.bic), f.warnungen) << f.iban.toStdString();
    // A shortened IBAN is reported as a format error with a different opening sentence, not as a
    // wrong check digit. The details in between are left open here.
    const QStringList länge = BankWarnungen("DE8937040044", "");
    ASSERT_EQ(länge.size(), 1);
    EXPECT_TRUE(länge[0].startsWith("Es wurden Fehler beim Prüfen der IBAN festgestellt!\r")) << länge[0].toStdString();
    EXPECT_TRUE(länge[0].endsWith(schluss));
}

TEST_F(Nummern, PhoneSearchMatchesEitherFieldAndTakesAnApostrophe) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Telefon1) VALUES ('1', '0221')", jet::dbFailOnError);
    // The doubled apostrophe is SQL quoting; the stored number is 0' 89. The search condition has
    // to quote it again, or FindFirst would get a broken expression.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Telefon2) VALUES ('2', '0'' 89')", jet::dbFailOnError);
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden ORDER BY OPKontoNr", jet::dbOpenDynaset);
    const char* fälle[][2] = {{"0221", "1"}, {"0' 89", "2"}};
    for (auto& f : fälle) {
        rs.FindFirst(TelefonSuchkriterium(f[0]));
        ASSERT_FALSE(rs.NoMatch()) << f[0];
        EXPECT_EQ(rs.value("OPKontoNr").toString(), f[1]);
    }
    // The number is compared as written: 089 does not find 0' 89, as blanks and other signs are
    // not skipped.
    rs.FindFirst(TelefonSuchkriterium("089"));
    EXPECT_TRUE(rs.NoMatch());
}

} // namespace
} // namespace zarfin
