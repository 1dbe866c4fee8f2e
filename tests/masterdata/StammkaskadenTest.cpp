// Writing and deleting master records with their dependent rows: the key
// change reaches every table that carries the key, a failure in the middle or a
// lock held by another workstation leaves every row as it was, and the audit
// rows of a change and a deletion.
#include "masterdata/Stammkaskaden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

using test::OffeneFirma;

TEST(Stammkaskaden, StatementsPerKindWithQuotedKeys) {
    // The arguments are the kind, the new key, the old key, the switch that adds statements for
    // kind 2, and whether the record is new. An apostrophe in a key is doubled, or it would end
    // the SQL literal early.
    const QStringList artikel = SchlüsselwechselAnweisungen(1, "A'2", "A1", false, false);
    EXPECT_EQ(artikel, (QStringList{
                           "UPDATE Stückliste SET ArtikelNr = 'A''2' WHERE ArtikelNr = 'A1'",
                           "UPDATE ProtokollArtikel SET Nummer = 'A''2' WHERE NOT(ISDATE(Gelöscht_am)) AND Nummer = 'A1'",
                       }));
    // A new record has no audit rows of its own yet.
    EXPECT_EQ(SchlüsselwechselAnweisungen(1, "A2", "A1", false, true).size(), 1);
    // Kind 4 has no dependent tables here, so a new record of it needs no statement whatever.
    EXPECT_EQ(SchlüsselwechselAnweisungen(4, "T2", "T1", false, true), QStringList());
    EXPECT_EQ(SchlüsselwechselAnweisungen(2, "K2", "K1", false, false).size(), 14);
    // With the fourth argument true, two more statements appear and the list starts with
    // Sonderpreise. Without it those rows are not part of the list, yet the cascade tests below,
    // which pass false, still expect them to follow the key.
    const QStringList verknüpft = SchlüsselwechselAnweisungen(2, "K2", "K1", true, false);
    ASSERT_EQ(verknüpft.size(), 16);
    EXPECT_EQ(verknüpft[0], "UPDATE Sonderpreise SET OPKontoNr = 'K2' WHERE OPKontoNr = 'K1'");

    // Deleting takes the same switch as its last argument and quotes the key in the same way.
    EXPECT_EQ(LöschAnweisungen(1, "O'Neil", false), QStringList{"DELETE * FROM Stückliste WHERE ArtikelNr = 'O''Neil'"});
    EXPECT_EQ(LöschAnweisungen(4, "T1", false), QStringList());
    EXPECT_EQ(LöschAnweisungen(2, "K1", false).size(), 6);
    EXPECT_EQ(LöschAnweisungen(2, "K1", true).first(), "DELETE * FROM Sonderpreise WHERE OPKontoNr = 'K1'");
}

TEST(Stammkaskaden, KeyChangeComparesExactly) {
    struct Fall {
        QVariant alt, neu;
        bool geändert;
    };
    // A mere change of case, "k1" to "K1", counts as a change even though Jet compares text
    // without regard to case. An old key of null is no change, as there is no earlier key whose
    // rows would have to move.
    const Fall fälle[] = {{"K1", "K1", false}, {"k1", "K1", true}, {QVariant(), "K1", false}, {"K1", "K2", true}};
    for (const Fall& f : fälle) EXPECT_EQ(SchlüsselGeändert(f.alt, f.neu), f.geändert) << f.alt.toString().toStdString();
}

struct Kaskade : OffeneFirma {
    void ausführen(const QString& sql, const QVariantList& werte = {}) {
        // dbFailOnError turns a failing statement into an exception, so a test cannot go on with
        // rows that were silently not written.
        HauptDatenbank.Execute(sql, jet::dbFailOnError, werte);
    }
    // Counts with a new snapshot of the stored rows, independent of any recordset a test is still
    // editing. Table and condition go into the SQL as they are, so the caller does the quoting.
    qint64 anzahl(const QString& tabelle, const QString& bedingung) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Count(*) AS n FROM " + tabelle + " WHERE " + bedingung,
                                                         jet::dbOpenSnapshot);
        return rs.value("n").toLongLong();
    }
    // K1 with a row in every table that carries its key, and audit rows of which one is deleted.
    void kundeMitAllem() {
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K1', 'Eins')");
        // K9 names K1 in both representative columns, so the cascade must also reach other rows of
        // the Kunden table itself.
        ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, VertreterNr, VertreterNr2) VALUES ('K9', 'Neun', 'K1', 'K1')");
        ausführen("INSERT INTO Artikel (Nummer) VALUES ('A1')");
        ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer) VALUES ('K1', 'A1')");
        ausführen("INSERT INTO LieferantenRabatte (OPKontoNr, LieferantenNrArtikel) VALUES ('K1', 'X')");
        ausführen("INSERT INTO LieferantenPreise (ArtikelNr, KundenNr) VALUES ('A1', 'K1')");
        ausführen("INSERT INTO Erlöskonten (KundenNr) VALUES ('K1')");
        ausführen("INSERT INTO KundenVario (KundenNr) VALUES ('K1')");
        ausführen("INSERT INTO Kontakte (KundenNr) VALUES ('K1')");
        ausführen("INSERT INTO Rechnungsanschrift (OPKontoNr) VALUES ('K1')");
        ausführen("INSERT INTO Lieferanschrift (OPKontoNr) VALUES ('K1')");
        // One Vorgang row carries the key twice, in two columns that have to be changed
        // separately.
        ausführen("INSERT INTO Vorgang (KundenNr, VertreterNr) VALUES ('K1', 'K1')");
        ausführen("INSERT INTO VertreterSchlüssel (VertreterNr) VALUES ('K1')");
        ausführen("INSERT INTO Rechnungsbuch (KundenNr) VALUES ('K1')");
        ausführen("INSERT INTO SerienNummern (SerienNr, ArtikelNr, KundenNr) VALUES ('S1', 'A1', 'K1')");
        // This audit row has no Gelöscht_am and therefore belongs to the living record; it has to
        // follow a key change. The next one is stamped as deleted and has to keep the old key.
        ausführen("INSERT INTO ProtokollKunden (OPKontoNr, Suchname) VALUES ('K1', 'lebt')");
        ausführen("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Gelöscht_am) VALUES ('K1', 'gelöscht', ?)",
                  {QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))});
    }
    // Pairs of table and column that carry the key of a customer. The tests expect exactly one K1
    // row for each pair after kundeMitAllem, so a new pair needs a matching insert there, and a
    // second K1 row in one of these columns would break the counts.
    static inline const char* kTräger[][2] = {
        {"Sonderpreise", "OPKontoNr"},      {"LieferantenRabatte", "OPKontoNr"}, {"LieferantenPreise", "KundenNr"},
        {"Erlöskonten", "KundenNr"},        {"KundenVario", "KundenNr"},         {"Kontakte", "KundenNr"},
        {"Rechnungsanschrift", "OPKontoNr"}, {"Lieferanschrift", "OPKontoNr"},   {"Vorgang", "KundenNr"},
        {"VertreterSchlüssel", "VertreterNr"}, {"Rechnungsbuch", "KundenNr"},    {"SerienNummern", "KundenNr"},
        {"Kunden", "VertreterNr"},          {"Kunden", "VertreterNr2"},          {"Vorgang", "VertreterNr"},
    };
    // Opens the table with pessimistic locking, so Edit takes the lock at once and not just when
    // the record is stored. The number must exist, since NoMatch is not looked at here.
    jet::Recordset kunde(const QString& nummer) {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Kunden", jet::dbOpenDynaset, 0, jet::dbPessimistic);
        rs.FindFirst("OPKontoNr = '" + nummer + "'");
        return rs;
    }
};

TEST_F(Kaskade, KeyChangeReachesEveryDependentTableAndTheLiveAuditRows) {
    kundeMitAllem();
    jet::Recordset rs = kunde("K1");
    // Read before Edit and setValue, because the audit row is to show the record as it was, with
    // the name "Eins".
    const Protokollwerte vorher = ProtokollwerteLesen(rs);
    rs.Edit();
    rs.setValue("OPKontoNr", "K2");
    rs.setValue("Suchname", "Zwei");
    // The caller has already put the new values into the edit buffer, so the old key must be
    // handed over separately: it is what the dependent rows are found by. The pointer to the old
    // values asks for an audit row of the change.
    StammsatzSchreiben(HauptDatenbank, rs, {2, "Kunden", "OPKontoNr", "K1", false, false, &vorher});
    // After the save the recordset still stands on the same record, now under its new key.
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "K2");
    for (auto& t : kTräger) {
        // Both halves are needed: one row under K2 shows that it arrived, none under K1 that it
        // was moved and not copied.
        EXPECT_EQ(anzahl(t[0], QString(t[1]) + " = 'K2'"), 1) << t[0] << "." << t[1];
        EXPECT_EQ(anzahl(t[0], QString(t[1]) + " = 'K1'"), 0) << t[0] << "." << t[1];
    }
    // The change row holds the old values under the new key; the deleted record's row keeps K1.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K2' AND Suchname = 'Eins'"), 1);
    // The audit row that existed before the change moves along with the key.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K2' AND Suchname = 'lebt'"), 1);
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K1' AND Suchname = 'gelöscht'"), 1);
}

TEST_F(Kaskade, AFailureInTheMiddleOfTheCascadeLeavesEverythingAsItWas) {
    kundeMitAllem();
    // A leftover revenue-account row of K2 makes the fourth statement fail on its key.
    ausführen("INSERT INTO Erlöskonten (KundenNr) VALUES ('K2')");
    jet::Recordset rs = kunde("K1");
    rs.Edit();
    rs.setValue("OPKontoNr", "K2");
    try {
        // Without old values (nullptr) no audit row is asked for; the cascade itself runs the same
        // way.
        StammsatzSchreiben(HauptDatenbank, rs, {2, "Kunden", "OPKontoNr", "K1", false, false, nullptr});
        FAIL() << "the duplicate key must fail the save";
    } catch (const jet::JetError& fehler) {
        // 3022 is the Jet error for a duplicate value in a unique index. It must reach the caller
        // unchanged, after the rollback.
        EXPECT_EQ(fehler.number(), 3022);
    }
    // The record itself must be rolled back along with its dependents. If it alone kept K2, the
    // remaining K1 rows would belong to nobody.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 1);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K2'"), 0);
    // This covers the tables changed before the failing statement as well as those after it.
    for (auto& t : kTräger) EXPECT_EQ(anzahl(t[0], QString(t[1]) + " = 'K1'"), 1) << t[0] << "." << t[1];
    // The user's input is still pending, so correcting it and saving again works.
    EXPECT_NE(rs.EditMode(), jet::dbEditNone);
    EXPECT_EQ(rs.value("OPKontoNr").toString(), "K2");
    // With the obstacle gone the same recordset is saved again, without a new Edit. The old key
    // passed is still K1, because nothing of the first attempt was stored.
    ausführen("DELETE * FROM Erlöskonten WHERE KundenNr = 'K2'");
    StammsatzSchreiben(HauptDatenbank, rs, {2, "Kunden", "OPKontoNr", "K1", false, false, nullptr});
    EXPECT_EQ(anzahl("Erlöskonten", "KundenNr = 'K2'"), 1);
}

// By values: the record found by its old key takes the values and carries its
// key; a record changed since the edit read it, or one gone, stores nothing.
TEST_F(Kaskade, ValuesGoIntoTheRecordByItsKeyUnlessItChangedSinceTheEditReadIt) {
    kundeMitAllem();
    // The state the edit is based on. The save compares the stored record with it before writing
    // anything.
    const Protokollwerte stand = ProtokollwerteLesen(kunde("K1"));
    // Adresse2 is not among the values to be saved, yet its change has to stop the save: the
    // comparison covers more than the fields about to be written.
    ausführen("UPDATE Kunden SET Adresse2 = 'Anderswo' WHERE OPKontoNr = 'K1'");
    // KeinFeld is a name the table does not have. The later save succeeds with it in the map, so
    // such entries are passed over and do not raise an error.
    const QVariantMap werte{{"OPKontoNr", "K2"}, {"Suchname", "Zwei"}, {"KeinFeld", 1}};
    Schreibauftrag auftrag{2, "Kunden", "OPKontoNr", "K1", false, false, nullptr, &stand};
    try {
        StammsatzSpeichern(HauptDatenbank, werte, auftrag);
        FAIL() << "a record changed meanwhile must refuse the save";
    } catch (const jet::JetError& fehler) {
        // 3197 is the Jet error for data changed by another user in the meantime.
        EXPECT_EQ(fehler.number(), 3197);
    }
    // The other change survives and none of the new values got in; the dependent rows were not
    // touched either.
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND Suchname = 'Eins' AND Adresse2 = 'Anderswo'"), 1);
    EXPECT_EQ(anzahl("Kontakte", "KundenNr = 'K1'"), 1);

    // Without a state to compare with, the save goes through. It writes just the given fields, so
    // the foreign value in Adresse2 stays.
    auftrag.stand = nullptr;
    StammsatzSpeichern(HauptDatenbank, werte, auftrag);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K2' AND Suchname = 'Zwei' AND Adresse2 = 'Anderswo'"), 1);
    for (auto& t : kTräger) EXPECT_EQ(anzahl(t[0], QString(t[1]) + " = 'K2'"), 1) << t[0] << "." << t[1];
    try {
        // The order still names K1 as the old key, but the record is K2 by now. The lookup finds
        // nothing and reports 3021, no current record; it must not create a record or write to
        // another one.
        StammsatzSpeichern(HauptDatenbank, werte, auftrag);
        FAIL() << "K1 is gone";
    } catch (const jet::JetError& fehler) {
        EXPECT_EQ(fehler.number(), 3021);
    }
}

// The rows still open in the detail grids go with the record or not at all:
// a refused row or a record that cannot be written takes back the rows before.
TEST_F(Kaskade, OpenRowsAndTheRecordAreStoredTogetherOrNotAtAll) {
    kundeMitAllem();
    // Builds a callback that first writes its row and then reports whether it was accepted. A
    // refusal therefore comes when a row is already in the table, which is the case the rollback
    // has to handle. The answer is captured by value, since the callback runs after this function
    // has returned.
    const auto zeileSchreiben = [this](bool angenommen) {
        return [this, angenommen] {
            // kundeMitAllem already added a price row for K1 and A1, so the price of 9 marks the
            // row written here.
            ausführen("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('K1', 'A1', 9)");
            return angenommen;
        };
    };
    const auto werte = [] { return QVariantMap{{"Suchname", "Zwei"}}; };
    Schreibauftrag auftrag{2, "Kunden", "OPKontoNr", "K1", false, false, nullptr};
    // A refused row is reported as false and not as an exception, and the record is not written.
    EXPECT_FALSE(StammsatzMitZeilenSpeichern(HauptDatenbank, zeileSchreiben(false), werte, auftrag));
    EXPECT_EQ(anzahl("Sonderpreise", "Preis = 9"), 0);
    EXPECT_EQ(anzahl("Kunden", "Suchname = 'Eins'"), 1);

    // No record has the key K7, so the row is accepted and the failure comes with the record. This
    // time it is an exception, and again the row must go.
    auftrag.alterSchlüssel = "K7";
    EXPECT_THROW(StammsatzMitZeilenSpeichern(HauptDatenbank, zeileSchreiben(true), werte, auftrag), jet::JetError);
    EXPECT_EQ(anzahl("Sonderpreise", "Preis = 9"), 0);

    auftrag.alterSchlüssel = "K1";
    EXPECT_TRUE(StammsatzMitZeilenSpeichern(HauptDatenbank, zeileSchreiben(true), werte, auftrag));
    // Exactly one row also proves that the two failed attempts before left nothing behind.
    EXPECT_EQ(anzahl("Sonderpreise", "Preis = 9 AND OPKontoNr = 'K1'"), 1);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1' AND Suchname = 'Zwei'"), 1);
}

TEST_F(Kaskade, DeletingRemovesTheDependentsAndWritesTheAuditRows) {
    kundeMitAllem();
    // A fixed time, so that the audit rows can be found by an exact date literal.
    const QDateTime zeit(QDate(2026, 3, 4), QTime(5, 6, 7));
    jet::Recordset rs = kunde("K1");
    // The values have to be read while the record still exists; the deletion row is written from
    // them.
    const Protokollwerte werte = ProtokollwerteLesen(rs);
    StammsatzLöschen(HauptDatenbank, rs, {2, "Kunden", "OPKontoNr", "K1", false, &werte, zeit});
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 0);
    for (const char* t : {"Erlöskonten", "KundenVario", "Kontakte"}) EXPECT_EQ(anzahl(t, "KundenNr = 'K1'"), 0) << t;
    for (const char* t : {"Rechnungsanschrift", "Lieferanschrift", "Sonderpreise", "LieferantenRabatte"})
        EXPECT_EQ(anzahl(t, "OPKontoNr = 'K1'"), 0) << t;
    EXPECT_EQ(anzahl("VertreterSchlüssel", "VertreterNr = 'K1'"), 0);
    // Transactions and journal rows stay.
    EXPECT_EQ(anzahl("Vorgang", "KundenNr = 'K1'"), 1);
    // Jet date literals put the month first, so #03-04-2026# is the 4th of March. The deletion row
    // carries the same time in both columns.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K1' AND Suchname = 'Eins' AND Gelöscht_am = #03-04-2026 05:06:07# "
                                        "AND Geändert_am = #03-04-2026 05:06:07#"), 1);
    // Two rows bear the new stamp: the deletion row "Eins" and the formerly living row "lebt". The
    // row of the earlier deletion keeps its date of 2020, which the next check confirms.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K1' AND Gelöscht_am = #03-04-2026 05:06:07#"), 2);
    EXPECT_EQ(anzahl("ProtokollKunden", "Gelöscht_am = #01-02-2020 03:04:05#"), 1);

    // An article leaves every bill of material it is a component of.
    ausführen("INSERT INTO Artikel (Nummer) VALUES ('B1')");
    ausführen("INSERT INTO Stückliste (HauptArtikelNr, ArtikelNr, LfdNr) VALUES ('B1', 'A1', 1)");
    jet::Recordset artikel = HauptDatenbank.OpenRecordset("SELECT * FROM Artikel WHERE Nummer = 'A1'", jet::dbOpenDynaset);
    // No old values are passed, so deleting the article leaves no audit row.
    StammsatzLöschen(HauptDatenbank, artikel, {1, "Artikel", "Nummer", "A1", false, nullptr, zeit});
    EXPECT_EQ(anzahl("Stückliste", "HauptArtikelNr = 'B1'"), 0);
    EXPECT_EQ(anzahl("ProtokollArtikel", "Nummer = 'A1'"), 0);
}

TEST_F(Kaskade, ADeleteRefusedByAnotherWorkstationsLockKeepsEveryRow) {
    kundeMitAllem();
    // A second connection to the same database file plays the other workstation.
    jet::Database andere = jet::DBEngine::Workspaces(0).OpenDatabase(firma);
    jet::Recordset fremd = andere.OpenRecordset("SELECT * FROM Kunden WHERE OPKontoNr = 'K1'", jet::dbOpenDynaset, 0,
                                                jet::dbPessimistic);
    // With pessimistic locking this Edit already holds the lock, without anything being changed or
    // stored.
    fremd.Edit();
    jet::Recordset rs = kunde("K1");
    const Protokollwerte werte = ProtokollwerteLesen(rs);
    EXPECT_THROW(StammsatzLöschen(HauptDatenbank, rs, {2, "Kunden", "OPKontoNr", "K1", false, &werte, QDateTime::currentDateTime()}),
                 jet::JetError);
    EXPECT_EQ(anzahl("Kunden", "OPKontoNr = 'K1'"), 1);
    // Dependent rows are checked as well as the record: any that were deleted before the lock was
    // met must be back.
    for (auto& t : kTräger) EXPECT_EQ(anzahl(t[0], QString(t[1]) + " = 'K1'"), 1) << t[0] << "." << t[1];
    // The one stamped row is the old deletion. Neither a new deletion row nor a stamp on the
    // living row may remain from the refused attempt.
    EXPECT_EQ(anzahl("ProtokollKunden", "OPKontoNr = 'K1' AND ISDATE(Gelöscht_am)"), 1);
    // Gives up the lock before the second connection is closed.
    fremd.CancelUpdate();
    andere.Close();
}

} // namespace
} // namespace zarfin
