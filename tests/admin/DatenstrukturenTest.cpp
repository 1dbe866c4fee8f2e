// The field list of the structure dialog with its exclusions, the change of
// defaults and lengths (cut values, kept place, audit tables following, the
// counts of the summary) and the standard VAT key, on the dialog's own
// exclusive connection to a fresh company file.
#include "admin/Datenstrukturen.h"
#include "admin/StandardUStSchlüssel.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

// Case does not matter, and the table decides: Nummer is left out for Artikel but kept for
// Vorgangszeilen, Art is kept for Artikel but left out for Textbausteine. An ending is enough
// where the table's rule names it, as with opkontonr in Kunden.
TEST(Strukturausschluss, NamesAndTheirTailsAreLeftOutPerTable) {
    struct Fall {
        const char* tabelle;
        const char* feld;
        bool ausgeschlossen;
    };
    const Fall fälle[] = {
        {"Artikel", "Nummer", true},          {"Artikel", "letzterUmsatz", true}, {"Artikel", "Kalkulationsart", false},
        {"Artikel", "Art", false},            {"Textbausteine", "Art", true},     {"Kunden", "opkontonr", true},
        {"Kunden", "KontoNr", true},          {"Vorgang", "Zeit", true},          {"Vorgang", "IdentNr", false},
        {"Vorgangszeilen", "Suchname", false}, {"Vorgangszeilen", "Nummer", false}, {"Vorgangszeilen", "zeilenart", true},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(StrukturFeldAusgeschlossen(f.tabelle, QString::fromUtf8(f.feld)), f.ausgeschlossen) << f.tabelle << "." << f.feld;
}

TEST(Strukturlänge, OnlyNumbersFromOneTo255AreTaken) {
    // The comma is the decimal mark. The range is checked before the fraction is dropped: 255,4 is
    // refused although it would be cut to 255, and 0,5 is refused as less than 1.
    for (const char* gut : {"1", "255", "40", "12,5"}) EXPECT_TRUE(StrukturLängeGültig(gut)) << gut;
    for (const char* schlecht : {"0", "256", "abc", "", "0,5", "255,4", "0.100"})
        EXPECT_FALSE(StrukturLängeGültig(schlecht)) << schlecht;
    EXPECT_EQ(StrukturLänge("40"), 40);
    // The fraction is cut, not rounded, and a leading blank is accepted. Text that is no number
    // gives 0, which lies outside the valid range.
    EXPECT_EQ(StrukturLänge(" 12,5"), 12);
    EXPECT_EQ(StrukturLänge("x"), 0);
}

// Here the value is rounded first and checked afterwards. Halves go to the even number, so 4,5
// becomes 4 and is accepted, while 4,6 becomes 5 and is refused. 0.002 is refused although both 0
// and 2 would be valid keys, so a dot placed like this does not count as a number.
TEST(Steuerschlüsseleingabe, NumbersGoToTheNearestWholeKeyFromZeroToFour) {
    const std::pair<const char*, std::optional<int>> fälle[] = {
        {"0", 0}, {"4", 4}, {"5", std::nullopt}, {"-1", std::nullopt}, {"x", std::nullopt}, {"4,4", 4},
        {"4,6", std::nullopt}, {"4,5", 4}, {"3,5", 4}, {"99999999999", std::nullopt}, {" 2 ", 2}, {"0.002", std::nullopt}};
    for (const auto& [eingabe, schlüssel] : fälle) EXPECT_EQ(UStSchlüsselLesen(eingabe), schlüssel) << eingabe;
}

// Each test gets a fresh company file, opened through the function the dialog uses. The connection
// is exclusive, so all reading and changing in a test has to go through db.
struct Strukturdatenbank : test::Firmenordner {
    QString firma;
    jet::Database db;

    void SetUp() override {
        Firmenordner::SetUp();
        firma = neu("ZARFIN.MDB");
        Strukturöffnung ö = StrukturDatenbankÖffnen(firma);
        ASSERT_TRUE(ö.meldung.isEmpty()) << ö.meldung.toStdString();
        db = ö.db;
    }
    void TearDown() override {
        if (db.isOpen()) db.Close();
        Firmenordner::TearDown();
    }
    // The returned field stands for the definition in the file: a size or default set on it is
    // seen by the next StrukturFelderLesen.
    jet::Field feld(const QString& tabelle, const QString& name) { return db.TableDefs()[tabelle].Fields()[name]; }
    // Gives the first column of the first row, so a query without a condition suits tables with a
    // single row.
    QVariant wert(const QString& sql) { return db.OpenRecordset(sql, jet::dbOpenSnapshot).value(0); }
    // Returns a pointer into the caller's list so that a test can edit the row in place, as a user
    // would in the dialog. It stays valid while the list itself is not changed.
    static Strukturfeld* zeile(QList<Strukturfeld>& felder, const QString& tabelle, const QString& name) {
        for (Strukturfeld& f : felder)
            if (f.tabelle == tabelle && f.feld == name) return &f;
        ADD_FAILURE() << "no row " << tabelle.toStdString() << "." << name.toStdString();
        // A missing row is reported as a failure, but the callers dereference the result at once,
        // so they get an empty row instead of a null pointer.
        static Strukturfeld leer;
        return &leer;
    }
};

TEST_F(Strukturdatenbank, TheListHoldsTextAndDateFieldsInTableOrderWithoutExcludedOnes) {
    // Two added text fields show that the exclusions go by table: Suchname has to appear for
    // Vorgangszeilen, Zeit must stay out for Vorgang.
    jet::TableDef zeilen = db.TableDefs()["Vorgangszeilen"];
    zeilen.Fields().Append(zeilen.CreateField("Suchname", jet::dbText, 30));
    jet::TableDef vorgang = db.TableDefs()["Vorgang"];
    vorgang.Fields().Append(vorgang.CreateField("Zeit", jet::dbText, 8));

    const QList<Strukturfeld> felder = StrukturFelderLesen(db);
    ASSERT_FALSE(felder.isEmpty());
    EXPECT_EQ(felder.front().tabelle, "Artikel");
    EXPECT_EQ(felder.back().tabelle, "Vorgangszeilen");
    QStringList tabellen, namen;
    for (const Strukturfeld& f : felder) {
        // A table is noted when it differs from the one before. If the fields of two tables were
        // mixed, a name would come up twice and the comparison with StrukturTabellen would fail.
        if (tabellen.isEmpty() || tabellen.back() != f.tabelle) tabellen << f.tabelle;
        namen << f.tabelle + "." + f.feld;
        // A date field has no length to edit and shows Fix instead of a number.
        if (f.art == u"Datum") EXPECT_EQ(f.länge, "Fix") << f.feld.toStdString();
        else EXPECT_EQ(f.art, "Text");
    }
    EXPECT_EQ(tabellen, StrukturTabellen()) << "each table once, in order";
    for (const char* da : {"Artikel.Mengeneinheit", "Artikel.Kalkulationsart", "Kunden.Telefax", "Vorgangszeilen.Suchname"})
        EXPECT_TRUE(namen.contains(QString::fromUtf8(da))) << da;
    for (const char* fehlt : {"Artikel.Nummer", "Artikel.letzterUmsatz", "Artikel.Bezeichnung", "Artikel.Preis",
                              "Textbausteine.Kalkulationsart", "Vorgang.Zeit", "Vorgang.KundenNr", "Vorgangszeilen.ArtikelNr"})
        EXPECT_FALSE(namen.contains(QString::fromUtf8(fehlt))) << fehlt;
    const Strukturfeld* einheit = nullptr;
    // Searched by hand because zeile needs a list it may change, and this one is const.
    for (const Strukturfeld& f : felder)
        if (f.feld == u"Mengeneinheit" && f.tabelle == u"Artikel") einheit = &f;
    ASSERT_NE(einheit, nullptr);
    EXPECT_EQ(einheit->länge, QString::number(feld("Artikel", "Mengeneinheit").Size()));
}

TEST_F(Strukturdatenbank, DefaultsComeFirstAndAResizeCutsKeepsItsPlaceAndFollowsIntoTheAuditTable) {
    // Both long values have ten characters and will not fit into four, while kg will, so cutting
    // and leaving alone are both covered.
    db.Execute("INSERT INTO Artikel (Nummer, Mengeneinheit) VALUES ('A1', 'Stückweise')", jet::dbFailOnError);
    db.Execute("INSERT INTO Artikel (Nummer, Mengeneinheit) VALUES ('A2', 'kg')", jet::dbFailOnError);
    db.Execute("INSERT INTO ProtokollArtikel (Nummer, Mengeneinheit) VALUES ('A1', 'Karton1234')", jet::dbFailOnError);
    // The inner quotation marks belong to the default, which is stored as an expression and not as
    // bare text. It has to be set before the list is read.
    feld("Kunden", "Telefax").setDefaultValue("\"Kiel\"");
    const int platz = feld("Artikel", "Mengeneinheit").OrdinalPosition();

    QList<Strukturfeld> felder = StrukturFelderLesen(db);
    EXPECT_EQ(zeile(felder, "Kunden", "Telefax")->vorgabe, "\"Kiel\"");
    zeile(felder, "Artikel", "Mengeneinheit")->länge = "4";
    zeile(felder, "Artikel", "Mengeneinheit")->vorgabe = "\"Stk\"";
    zeile(felder, "Kunden", "Telefax")->vorgabe = "\"kiel\""; // a change of case counts
    zeile(felder, "Vorgang", "VorgangsDatum")->vorgabe = "Now()";
    zeile(felder, "Vorgang", "WVDatum")->vorgabe = "morgen"; // no date: refused, not counted
    // Counted are the defaults of Mengeneinheit, Telefax and VorgangsDatum; the refused one of
    // WVDatum leaves its field without a default.
    const Strukturänderung e = StrukturenÄndern(db, felder);
    EXPECT_EQ(e.vorgaben, 3);
    EXPECT_EQ(e.längen, 1) << "the audit table's field is not counted";
    EXPECT_EQ(StrukturZusammenfassung(e), "Es wurden folgende Änderungen vorgenommen:\r\r"
                                          "Felder mit geändertem Vorgabewert: 3\rFelder mit geänderter Feldgröße: 1");

    jet::Field einheit = feld("Artikel", "Mengeneinheit");
    // The field is resized by way of a copy with the new size that takes over its name, place and
    // default. A leftover _NeuKopie_0 field would mean the exchange stopped halfway.
    EXPECT_EQ(einheit.Size(), 4);
    EXPECT_EQ(einheit.OrdinalPosition(), platz);
    EXPECT_EQ(einheit.DefaultValue(), "\"Stk\"") << "the new default went over to the new field";
    EXPECT_FALSE(db.TableDefs()["Artikel"].Fields().Contains("Mengeneinheit_NeuKopie_0"));
    // Cut by characters, not bytes: the ü counts as one of the four.
    EXPECT_EQ(wert("SELECT Mengeneinheit FROM Artikel WHERE Nummer = 'A1'").toString(), "Stüc");
    EXPECT_EQ(wert("SELECT Mengeneinheit FROM Artikel WHERE Nummer = 'A2'").toString(), "kg");
    EXPECT_EQ(feld("ProtokollArtikel", "Mengeneinheit").Size(), 4);
    EXPECT_EQ(wert("SELECT Mengeneinheit FROM ProtokollArtikel").toString(), "Kart");
    EXPECT_EQ(feld("ProtokollArtikel", "Mengeneinheit").DefaultValue(), "") << "defaults stay out of the audit tables";
    EXPECT_EQ(feld("Kunden", "Telefax").DefaultValue(), "\"kiel\"");
    EXPECT_EQ(feld("Vorgang", "VorgangsDatum").DefaultValue(), "Now()");
    EXPECT_EQ(feld("Vorgang", "WVDatum").DefaultValue(), "");

    // A new row shows that the default works as an expression: the quotation marks are gone from
    // the stored value.
    db.Execute("INSERT INTO Artikel (Nummer) VALUES ('A3')", jet::dbFailOnError);
    EXPECT_EQ(wert("SELECT Mengeneinheit FROM Artikel WHERE Nummer = 'A3'").toString(), "Stk");
    // The list is read again from the changed file, so a second run must find no default to set.
    EXPECT_EQ(StrukturenÄndern(db, StrukturFelderLesen(db)).vorgaben, 0) << "nothing differs any more";
}

TEST_F(Strukturdatenbank, OnlyTheFieldThatDiffersIsResizedAndARefusedDeletionLeavesBothFields) {
    // Makes the audit field differ from its main field while the list stays unedited. The run
    // still has to bring it back to the main field's length.
    feld("ProtokollKunden", "Telefax").setSize(20);
    QList<Strukturfeld> felder = StrukturFelderLesen(db);
    const QString faxLänge = zeile(felder, "Kunden", "Telefax")->länge;
    EXPECT_EQ(StrukturenÄndern(db, felder).längen, 0) << "only the audit table differed";
    EXPECT_EQ(QString::number(feld("ProtokollKunden", "Telefax").Size()), faxLänge);

    // An index on the field keeps the old one from being deleted.
    db.Execute("INSERT INTO Artikel (Nummer, Warengruppe) VALUES ('A1', 'Werkzeug')", jet::dbFailOnError);
    db.Execute("CREATE INDEX Gruppe ON Artikel (Warengruppe)", jet::dbFailOnError);
    // The values are copied into the new field before the old one is deleted. The index blocks
    // that deletion, so the call returns false and leaves Warengruppe at 10 beside the copy, where
    // Werkzeug is already cut to Werkz.
    EXPECT_FALSE(FeldGrößeÄndern(db, "Artikel", "Warengruppe", 5));
    EXPECT_EQ(feld("Artikel", "Warengruppe").Size(), 10);
    EXPECT_EQ(wert("SELECT Warengruppe_NeuKopie_0 FROM Artikel").toString(), "Werkz");
    // The name of the copy is fixed and not counted up, so a field left from the first attempt
    // blocks the next one.
    EXPECT_FALSE(FeldGrößeÄndern(db, "Artikel", "Warengruppe", 5)) << "the copy's name is taken";
    // One log entry for each of the two failed calls.
    test::ErwarteteFehlerprotokollEinträge(2);
}

TEST_F(Strukturdatenbank, TheStandardVatKeyBecomesTheDefaultOfNewArticlesTransactionsAndLines) {
    const UStSchlüsselVorgaben vorher = UStSchlüsselVorgabenLesen(db);
    EXPECT_EQ(vorher.artikel, feld("Artikel", "UStSchlüssel").DefaultValue().toInt());
    // An empty default reads as key 0, which the question then shows for articles.
    feld("Artikel", "UStSchlüssel").setDefaultValue("");
    feld("Vorgang", "VorgabeUSt").setDefaultValue("2");
    const UStSchlüsselVorgaben v = UStSchlüsselVorgabenLesen(db);
    EXPECT_EQ(v.artikel, 0);
    EXPECT_TRUE(UStSchlüsselFrage(v).contains("Steuerschlüssel: \r- Artikel: 0\r- Vorgang: 2\r- Vorgangszeilen: " + v.zeilen + "\r\r"));

    // One call sets the default in all three tables, although the field is called VorgabeUSt in
    // Vorgang and UStSchlüssel in the other two.
    EXPECT_EQ(UStSchlüsselSetzen(db, 3), "Die Vorgabe für den Standard-Umsatzsteuerschlüssel wurde geändert");
    for (const auto& [tabelle, name] : {std::pair{"Artikel", "UStSchlüssel"}, {"Vorgang", "VorgabeUSt"}, {"Vorgangszeilen", "UStSchlüssel"}})
        EXPECT_EQ(feld(tabelle, QString::fromUtf8(name)).DefaultValue(), "3") << tabelle;
    // The inserts leave the key out, so the values read back can come only from the new defaults.
    db.Execute("INSERT INTO Artikel (Nummer) VALUES ('A1')", jet::dbFailOnError);
    db.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, Währung) VALUES (1, 'R', 'R-1', 'EUR')", jet::dbFailOnError);
    db.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr) VALUES (1, 1)", jet::dbFailOnError);
    EXPECT_EQ(wert("SELECT UStSchlüssel FROM Artikel").toInt(), 3);
    EXPECT_EQ(wert("SELECT VorgabeUSt FROM Vorgang").toInt(), 3);
    EXPECT_EQ(wert("SELECT UStSchlüssel FROM Vorgangszeilen").toInt(), 3);

    // A field the file lacks: the other two are set, and the message names the failure.
    feld("Vorgangszeilen", "UStSchlüssel").setName("UStAlt");
    // Error 3265 is the database engine's number for an item not found in the collection. The
    // renamed field fails on its own, without undoing the 1 set for articles and transactions.
    const QString meldung = UStSchlüsselSetzen(db, 1);
    EXPECT_TRUE(meldung.startsWith("Fehler beim Ändern der Vorgabewerte Standard-Umsatzsteuerschlüssel.\rNr: 3265\rBeschreibung: "))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.endsWith("vermieden werden kann."));
    EXPECT_EQ(feld("Vorgang", "VorgabeUSt").DefaultValue(), "1");
    EXPECT_EQ(feld("Artikel", "UStSchlüssel").DefaultValue(), "1");
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Strukturdatenbank, AFileAnotherSessionHasOpenIsNotOpenedAndSaysWhy) {
    // The fixture's own connection already holds the file exclusively, so a second opening fails
    // even within the same process. The failure comes back as a closed database with a message,
    // not as an exception.
    const Strukturöffnung zweite = StrukturDatenbankÖffnen(firma);
    EXPECT_FALSE(zweite.db.isOpen());
    EXPECT_TRUE(zweite.meldung.startsWith("Die Zarfin-Datenbank kann nicht exklusiv geöffnet werden.")) << zweite.meldung.toStdString();
    EXPECT_TRUE(zweite.meldung.contains("Nr: 3356"));
    test::ErwarteteFehlerprotokollEinträge(1);
}

} // namespace
} // namespace zarfin
