// Global delete and change on a company file: the table list, the preview and
// its fallback after a refused condition, one statement that fails as a whole,
// the assignment list and the saved statements.
#include "admin/GlobaleAktionen.h"
#include "database/Feldbeschriftungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"
#include "platform/log/ErrorLog.h"
#include "support/Abfragewerte.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/FremdeSperre.h"
#include "support/OffeneFirma.h"

namespace zarfin {
namespace {

struct Global : test::OffeneFirma {
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    void SetUp() override {
        OffeneFirma::SetUp();
        for (const char* n : {"A1", "A2", "B1"})
            sql(QString("INSERT INTO Artikel (Nummer, Suchname, Preis) VALUES ('%1', 'S%1', 10)").arg(n));
    }
};

TEST_F(Global, TheTableListLeavesOutSystemTables) {
    const QStringList tabellen = GlobaleTabellen(HauptDatenbank);
    EXPECT_TRUE(tabellen.contains("Artikel"));
    EXPECT_TRUE(tabellen.contains("ProtokollKunden"));
    for (const jet::TableDef& t : HauptDatenbank.TableDefs())
        EXPECT_EQ(tabellen.contains(t.Name()), !(t.Attributes() & jet::dbSystemObject)) << t.Name().toStdString();
}

TEST_F(Global, ThePreviewCountsAndARefusedConditionFallsBackToTheWholeTable) {
    Voranzeigedaten v = VoranzeigeÖffnen(HauptDatenbank, "Artikel", "Nummer LIKE 'A*'");
    EXPECT_EQ(v.anzahl, 2);
    EXPECT_TRUE(v.fehler.isEmpty());
    EXPECT_EQ(VoranzeigeTitel(GlobaleArt::Löschen, v.anzahl), "Voranzeige der zu löschenden Daten  Anzahl: 2");
    EXPECT_EQ(VoranzeigeTitel(GlobaleArt::Ändern, 0), "Voranzeige der zu ändernden Daten  Anzahl: 0");

    test::ErwarteteFehlerprotokollEinträge(1);
    v = VoranzeigeÖffnen(HauptDatenbank, "Artikel", "Gibtsnicht = 1");
    EXPECT_FALSE(v.bedingungGilt);
    EXPECT_TRUE(v.bedingung.isEmpty());
    EXPECT_TRUE(v.fehler.startsWith("Fehler bei der Datenermittlung!\rNr: ")) << v.fehler.toStdString();
    EXPECT_TRUE(v.fehler.contains("\rBeschreibung: "));
    EXPECT_EQ(v.anzahl, 3);
}

TEST_F(Global, StatementsAndQuestionsAreBuiltAsTheUserWroteThem) {
    EXPECT_EQ(LöschAnweisung("Artikel", ""), "DELETE * FROM Artikel");
    EXPECT_EQ(LöschAnweisung("Artikel", "Preis > 5"), "DELETE * FROM Artikel WHERE Preis > 5");
    EXPECT_EQ(ÄnderungAnweisung("Artikel", "Preis = 1", "  "), "UPDATE Artikel SET Preis = 1");
    EXPECT_EQ(ZuweisungAnfügen(ZuweisungAnfügen("", "Preis", "Preis * 2"), "Suchname", "'X'"),
              "Preis = Preis * 2, \r\nSuchname = 'X'");
    EXPECT_EQ(GlobaleFrage(GlobaleArt::Löschen, "Artikel", 3),
              "Löschen von Daten aus der Tabelle: Artikel\rAnzahl der zu löschen Datensätze: 3\r\rMöchten Sie die Löschung jetzt durchführen?");
    EXPECT_EQ(GlobaleFrage(GlobaleArt::Ändern, "Artikel", 1),
              "Ändern von Daten aus der Tabelle: Artikel\rAnzahl der zu ändernden Datensätze: 1\r\rMöchten Sie die Änderung jetzt durchführen?");
}

// A value is read as its field's type means it: a text field takes a text as
// typed unless it is an expression over fields, functions, quoted texts,
// dates or Null; a number, date or Yes/No field takes its German form, which
// holds where the engine would read the same text otherwise ("1.000"), and the
// date a date input makes of a short form ("1.2"); a bare number is no date; a
// bare field name is asked about before the run; anything else is refused. A
// written list names its first value the engine would not read as meant.
TEST_F(Global, ValuesAreReadAsTheirFieldsTypeMeansThem) {
    sql("INSERT INTO Vorgang (Vorgangsart, Versand, Betreff) VALUES ('R', 'DHL', 'Alt')");
    const QList<Feld> felder = Tabellenfelder(HauptDatenbank, "Vorgang");
    constexpr int frei = 0, genannt = 1, ungeprüft = 2; // as a typed "feld = wert"
    const struct {
        const char* feld;
        const char* wert;
        Wertart art;
        const char* anweisung;
        int geschrieben;
        const char* gespeichert; // after the run, when it is checked
    } fälle[] = {
        {"Versand", "Müller GmbH", Wertart::Klartext, "'Müller GmbH'", genannt, "Müller GmbH"},
        {"Versand", "Müller's GmbH", Wertart::Klartext, "'Müller''s GmbH'", genannt, "Müller's GmbH"},
        {"Versand", "4711", Wertart::Klartext, "'4711'", frei, "4711"},
        // Bare arithmetic is a text as typed: a phone number, a size, a fraction.
        {"Versand", "030-123456", Wertart::Klartext, "'030-123456'", genannt, "030-123456"},
        {"Versand", "+49-30-1234", Wertart::Klartext, "'+49-30-1234'", genannt, "+49-30-1234"},
        {"Versand", "2-3", Wertart::Klartext, "'2-3'", genannt, "2-3"},
        {"Versand", "1/2", Wertart::Klartext, "'1/2'", genannt, "1/2"},
        {"Versand", "10*20", Wertart::Klartext, "'10*20'", genannt, "10*20"},
        {"Versand", "030", Wertart::Klartext, "'030'", genannt, "030"},
        {"Versand", "'Neu'", Wertart::Ausdruck, "'Neu'", frei, "Neu"},
        {"Versand", "\"Neu\"", Wertart::Ausdruck, "\"Neu\"", frei, "Neu"},
        {"Versand", "null", Wertart::Ausdruck, "null", frei, ""},
        {"Versand", "Betreff & '-alt'", Wertart::Ausdruck, "Betreff & '-alt'", frei, "Alt-alt"},
        {"Versand", "UCase(betreff)", Wertart::Ausdruck, "UCase(betreff)", frei, "ALT"},
        {"Versand", "#12-24-2026#", Wertart::Ausdruck, "#12-24-2026#", frei, nullptr},
        {"Versand", "", Wertart::Ausdruck, "", ungeprüft, nullptr},
        // A text that holds a field name is a text, never a statement the engine refuses.
        {"Versand", "Betreff folgt", Wertart::Klartext, "'Betreff folgt'", genannt, "Betreff folgt"},
        {"Versand", "Betreff", Wertart::Feldname, "Betreff", frei, nullptr},
        {"Versand", "betreff", Wertart::Feldname, "betreff", frei, nullptr},
        {"Versand", "[Betreff]", Wertart::Ausdruck, "[Betreff]", frei, "Alt"},
        {"Anzahlung", "1.234,56", Wertart::Klartext, "1234.56", genannt, "1234.56"},
        {"Anzahlung", "10*20", Wertart::Ausdruck, "10*20", frei, "200"},
        {"Anzahlung", "'12'", Wertart::Ausdruck, "'12'", frei, "12"},
        {"Anzahlung", "Versand", Wertart::Feldname, "Versand", frei, nullptr},
        {"Anzahlung", "'Versand'", Wertart::Unlesbar, "", genannt, nullptr},
        {"VersandNetto", "DHL Express", Wertart::Unlesbar, "", genannt, nullptr},
        {"WVDatum", "31.12.2026", Wertart::Klartext, "#12-31-2026#", genannt, "2026-12-31T00:00:00.000"},
        {"WVDatum", "#12-31-2026#", Wertart::Ausdruck, "#12-31-2026#", frei, nullptr},
        {"WVDatum", "morgen", Wertart::Unlesbar, "", genannt, nullptr},
        {"Aktiv", "Ja", Wertart::Klartext, "True", genannt, "true"},
        {"Aktiv", "False", Wertart::Klartext, "False", frei, "false"},
        // A point between groups of three is a thousands point, in every number field.
        {"Anzahlung", "1.000", Wertart::Klartext, "1000", genannt, "1000"},
        {"Anzahlung", "2.500", Wertart::Klartext, "2500", genannt, "2500"},
        {"Anzahlung", "-1.234", Wertart::Klartext, "-1234", genannt, "-1234"},
        {"Anzahlung", "'1.000'", Wertart::Klartext, "1000", genannt, "1000"},
        {"FormulartexteLfdNr", "1.000.000", Wertart::Klartext, "1000000", genannt, "1000000"},
        {"Anzahlung", "2026", Wertart::Ausdruck, "2026", frei, "2026"},
        // A typed number only the engine reads is none: the one rule of typed
        // numbers reads a number field's value; in the written statement, SQL
        // of its own, it stands as the engine's.
        {"Anzahlung", "12.5", Wertart::Unlesbar, "", frei, nullptr},
        {"Anzahlung", "0.125", Wertart::Unlesbar, "", frei, nullptr},
        {"Anzahlung", "2.50", Wertart::Unlesbar, "", frei, nullptr},
        {"Anzahlung", "1.2345", Wertart::Unlesbar, "", frei, nullptr},
        {"Anzahlung", "1e3", Wertart::Unlesbar, "", frei, nullptr},
        {"Anzahlung", "0x10", Wertart::Unlesbar, "", genannt, nullptr},
        {"Anzahlung", "'0.125'", Wertart::Unlesbar, "", genannt, nullptr},
        {"Anzahlung", "\u22125", Wertart::Klartext, "-5", genannt, "-5"},
        {"Anzahlung", "(5)", Wertart::Klartext, "-5", genannt, "-5"},
        {"Anzahlung", "1.234", Wertart::Klartext, "1234", genannt, "1234"},
        {"VorgabeFaelligTage", "1.000", Wertart::Klartext, "1000", genannt, "1000"},
        {"FormulartexteLfdNr", "1.000", Wertart::Klartext, "1000", genannt, "1000"},
        {"GesamtGewicht", "1.000", Wertart::Klartext, "1000", genannt, "1000"},
        {"SktoProzent1", "2,5", Wertart::Klartext, "2.5", genannt, "2.5"},
        {"Währungkurs", "1.234", Wertart::Klartext, "1234", genannt, "1234"},
        {"Währungkurs", "1,234", Wertart::Klartext, "1.234", genannt, "1.234"},
        // A date field reads short forms as the date inputs do; a bare number is no date.
        {"WVDatum", "1.2", Wertart::Klartext, "#02-01-%J#", genannt, "%J-02-01T00:00:00.000"},
        {"WVDatum", "24.12.", Wertart::Klartext, "#12-24-%J#", genannt, "%J-12-24T00:00:00.000"},
        {"WVDatum", "'31.12.2026'", Wertart::Klartext, "#12-31-2026#", genannt, "2026-12-31T00:00:00.000"},
        {"WVDatum", "2026", Wertart::Unlesbar, "", genannt, nullptr},
        {"WVDatum", "1.000", Wertart::Unlesbar, "", genannt, nullptr},
        {"WVDatum", "2026-12-31", Wertart::Unlesbar, "", genannt, nullptr},
        {"WVDatum", "12.5", Wertart::Klartext, "#05-12-%J#", genannt, "%J-05-12T00:00:00.000"},
        {"WVDatum", "VorgangsDatum + 14", Wertart::Ausdruck, "VorgangsDatum + 14", frei, nullptr},
        {"WVDatum", "Null", Wertart::Ausdruck, "Null", frei, ""},
        {"Aktiv", "1", Wertart::Klartext, "True", genannt, "true"},
        {"Aktiv", "1+1", Wertart::Unlesbar, "", genannt, nullptr},
    };
    const QString jahr = QString::number(QDate::currentDate().year());
    for (const auto& f : fälle) {
        const QString feldname = QString::fromUtf8(f.feld), eingabe = QString::fromUtf8(f.wert);
        const auto feld = std::find_if(felder.begin(), felder.end(), [&](const Feld& x) { return x.name == feldname; });
        ASSERT_NE(feld, felder.end()) << f.feld;
        errorlog::clear();
        const Feldwert gelesen = WertFürFeld(HauptDatenbank, "Vorgang", *feld, eingabe, felder);
        EXPECT_EQ(gelesen.art, f.art) << f.feld << " = " << f.wert;
        EXPECT_EQ(gelesen.anweisung, QString::fromUtf8(f.anweisung).replace("%J", jahr)) << f.feld << " = " << f.wert;
        // A value typed as it is meant is read without asking the engine in vain;
        // only a text that names a field is tried as an expression.
        if (f.art == Wertart::Klartext && !eingabe.contains("Betreff")) {
            EXPECT_TRUE(errorlog::entries().isEmpty()) << f.wert;
        }
        if (f.geschrieben != ungeprüft) {
            const std::optional<Wertfehler> fehler =
                ErsterWertfehler(HauptDatenbank, "Vorgang", "Vorgangsart = 'R', \r\n[" + feldname + "] = " + eingabe, felder);
            EXPECT_EQ(fehler.has_value(), f.geschrieben == genannt) << f.feld << " = " << f.wert;
            if (fehler) {
                EXPECT_EQ(fehler->feld.name + "|" + fehler->wert, feldname + "|" + eingabe);
            }
        }
        if (f.gespeichert) {
            EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Vorgang", "",
                                              ÄnderungAnweisung("Vorgang", feldname + " = " + gelesen.anweisung, "")),
                      std::nullopt)
                << f.wert;
            EXPECT_EQ(wert("SELECT " + feldname + " FROM Vorgang"), QString::fromUtf8(f.gespeichert).replace("%J", jahr))
                << f.wert;
            sql("UPDATE Vorgang SET Versand = 'DHL', Betreff = 'Alt', WVDatum = Null");
        }
    }
    // Commas inside quotes and parentheses do not split an assignment.
    EXPECT_FALSE(ErsterWertfehler(HauptDatenbank, "Vorgang", "Versand = 'a, b', Anzahlung = Round(Anzahlung, 2)", felder));
}

// A comma between digits that starts no assignment is the German decimal
// comma of its value, which is then named before the run.
TEST_F(Global, ATypedDecimalCommaStaysInItsValue) {
    const QList<Feld> felder = Tabellenfelder(HauptDatenbank, "Vorgang");
    const std::pair<const char*, const char*> fälle[] = {
        {"SktoProzent1 = 2,5", "SktoProzent1|2,5|2.5"},
        {"Anzahlung = 1.234,56", "Anzahlung|1.234,56|1234.56"},
        {"Anzahlung = 1, SktoProzent1 = 2,5, Rest = 3", "SktoProzent1|2,5|2.5"},
        {"Anzahlung = 1,5,6", "Anzahlung|1,5,6|"},
        {"Anzahlung = 1, SktoProzent1 = 2", nullptr},
        {"Anzahlung=1,SktoProzent1=2", nullptr},
        {"Versand = 'Gr. 2,5', Anzahlung = 2", nullptr},
        {"Anzahlung = Round(Anzahlung, 2), Rest = 3", nullptr},
    };
    for (const auto& [anweisung, erwartet] : fälle) {
        const std::optional<Wertfehler> fehler = ErsterWertfehler(HauptDatenbank, "Vorgang", anweisung, felder);
        EXPECT_EQ(fehler ? fehler->feld.name + "|" + fehler->wert + "|" + fehler->gelesen.anweisung : QString(),
                  QString::fromUtf8(erwartet))
            << anweisung;
        EXPECT_EQ(FeldnamenKlären(HauptDatenbank, "Vorgang", anweisung, felder), QString::fromUtf8(anweisung));
    }
}

TEST_F(Global, WhatTheUserIsToldAboutAValue) {
    const auto meldung = [](const char* feld, int typ, const char* wert, Wertart art, const char* anweisung) {
        return WertfehlerMeldung({{feld, typ}, QString::fromUtf8(wert), {art, QString::fromUtf8(anweisung)}});
    };
    EXPECT_EQ(meldung("Ort", jet::dbText, "Berlin", Wertart::Klartext, "'Berlin'"),
              "Der Wert für das Textfeld Ort steht nicht in Anführungszeichen: Berlin\r\r"
              "Texte werden in Anführungszeichen geschrieben, zum Beispiel:\rOrt = 'Berlin'");
    EXPECT_EQ(meldung("WVDatum", jet::dbDate, "31.12.2026", Wertart::Klartext, "#12-31-2026#"),
              "Der Wert für das Feld WVDatum steht nicht in der Schreibweise der Datenbank: 31.12.2026\r\r"
              "Zahlen werden mit Punkt, Daten zwischen # als Monat-Tag-Jahr geschrieben, zum Beispiel:\r"
              "WVDatum = #12-31-2026#");
    EXPECT_EQ(meldung("VersandNetto", jet::dbCurrency, "DHL Express", Wertart::Unlesbar, ""),
              "Der Wert für das Feld VersandNetto ist weder eine Zahl noch ein Ausdruck: DHL Express");
    EXPECT_EQ(meldung("WVDatum", jet::dbDate, "morgen", Wertart::Unlesbar, ""),
              "Der Wert für das Feld WVDatum ist weder ein Datum noch ein Ausdruck: morgen");
    EXPECT_EQ(meldung("Aktiv", jet::dbBoolean, "vielleicht", Wertart::Unlesbar, ""),
              "Der Wert für das Feld Aktiv ist weder Ja oder Nein noch ein Ausdruck: vielleicht");
}

// A bare field name is never copied without a word, whatever the field's type:
// the field, the text or nothing at all, as the user answers.
TEST_F(Global, ABareFieldNameIsAskedAbout) {
    const QList<Feld> felder = Tabellenfelder(HauptDatenbank, "Vorgang");
    d->answer(dialogs::Answer::No);
    d->answer(dialogs::Answer::Yes);
    EXPECT_EQ(FeldnamenKlären(HauptDatenbank, "Vorgang", "Betreff = Versand, Anzahlung=Versand, Versand = 'Versand'", felder),
              "Betreff = 'Versand', Anzahlung=[Versand], Versand = 'Versand'");
    ASSERT_EQ(d->shown().size(), 2u);
    EXPECT_EQ(d->shown().back().text, "Feld Versand oder Text \"Versand\"?\r\r"
                                      "Ja: der Inhalt des Feldes Versand wird übernommen.\r"
                                      "Nein: der Text \"Versand\" wird eingetragen.");
    d->answer(dialogs::Answer::Cancel);
    EXPECT_EQ(FeldnamenKlären(HauptDatenbank, "Vorgang", "Anzahlung = Versand", felder), std::nullopt);
}

// A field's content given to a field of another type: refused before the run
// when one value of the selected rows does not fit, naming it; otherwise
// converted as the grid reads it, so that "12,5" is 12,5 and "1.000" a thousand.
TEST_F(Global, AFieldsContentGoesIntoAnotherTypeOnlyWhereItFits) {
    const auto kunden = [] {
        sql("DELETE FROM Kunden");
        sql("INSERT INTO Kunden (OPKontoNr, Versand, Telefon1, BTX, KreditLimit, Mahnstufe, SEPALastschriftMandatDatum) "
            "VALUES ('K1', 'DHL', '1.000', '31.12.2026', 70000, 2, #03-01-2024#)");
        sql("INSERT INTO Kunden (OPKontoNr, Versand, Telefon1, Mahnstufe) VALUES ('K2', '12,5', '12.5', 0)");
    };
    const QList<Feld> felder = Tabellenfelder(HauptDatenbank, "Kunden");
    const struct {
        const char* bedingung;
        const char* zuweisung;
        const char* ergebnis;    // the statement that runs, or the message
        const char* gespeichert; // the target field of K1 and K2 after the run
    } fälle[] = {
        {"", "KreditLimit = [Versand]",
         "Der Inhalt des Feldes Versand passt nicht in das Feld KreditLimit, das eine Zahl erwartet: DHL", nullptr},
        {"OPKontoNr = 'K2'", "KreditLimit = [Versand]", "KreditLimit = CCur([Versand])", "70000;12.5"},
        {"OPKontoNr = 'K1'", "KreditLimit = Telefon1", "KreditLimit = CCur([Telefon1])", "1000;"},
        {"OPKontoNr = 'K2'", "KreditLimit = [Telefon1]",
         "Der Inhalt des Feldes Telefon1 passt nicht in das Feld KreditLimit, das eine Zahl erwartet: 12.5", nullptr},
        {"", "Geburtstag = [Versand]",
         "Der Inhalt des Feldes Versand passt nicht in das Feld Geburtstag, das ein Datum erwartet: DHL", nullptr},
        {"OPKontoNr = 'K1'", "Geburtstag = [BTX]", "Geburtstag = CDate([BTX])", "2026-12-31T00:00:00.000;"},
        {"", "Geburtstag = [KreditLimit]",
         "Der Inhalt des Feldes KreditLimit passt nicht in das Feld Geburtstag, das ein Datum erwartet: 70000", nullptr},
        {"", "KreditLimit = [SEPALastschriftMandatDatum]",
         "Der Inhalt des Feldes SEPALastschriftMandatDatum passt nicht in das Feld KreditLimit, das eine Zahl erwartet: "
         "01.03.2024", nullptr},
        {"", "Preisgruppe = [KreditLimit]",
         "Der Inhalt des Feldes KreditLimit passt nicht in das Feld Preisgruppe, das eine Zahl erwartet: 70000", nullptr},
        {"", "Preisgruppe = [Mahnstufe]", "Preisgruppe = [Mahnstufe]", "2;0"},
        {"", "Liefersperre = [Mahnstufe]", "Liefersperre = CBool([Mahnstufe])", "true;false"},
        {"", "Versand = [Mahnstufe], Mahnstufe = [Versand]",
         "Der Inhalt des Feldes Versand passt nicht in das Feld Mahnstufe, das eine Zahl erwartet: DHL", nullptr},
    };
    for (const auto& f : fälle) {
        kunden();
        const QString feld = QString::fromUtf8(f.zuweisung).section(' ', 0, 0);
        const Feldübernahme ü = FeldinhalteÜbernehmen(HauptDatenbank, "Kunden", f.bedingung, f.zuweisung, felder);
        if (!f.gespeichert) {
            EXPECT_EQ(ü.fehler, QString::fromUtf8(f.ergebnis)) << f.zuweisung;
            continue;
        }
        ASSERT_EQ(ü.fehler, "") << f.zuweisung;
        EXPECT_EQ(ü.zuweisungen, QString::fromUtf8(f.ergebnis));
        ASSERT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Kunden", f.bedingung,
                                          ÄnderungAnweisung("Kunden", ü.zuweisungen, f.bedingung)),
                  std::nullopt)
            << f.zuweisung;
        EXPECT_EQ(wert("SELECT " + feld + " FROM Kunden ORDER BY OPKontoNr"), QString::fromUtf8(f.gespeichert))
            << f.zuweisung;
    }
}

// A text field's content that the grid reads as a date or number but the
// statement's conversion would not, or otherwise ("2.5" is the 2nd of May to a
// date input, none to the engine): refused before the run naming both fields
// and the value, never the engine's bare type mismatch during it.
TEST_F(Global, AFieldsContentTheEngineWouldConvertOtherwiseIsNamedBeforeTheRun) {
    const QList<Feld> felder = Tabellenfelder(HauptDatenbank, "Kunden");
    const struct {
        const char* passend;
        const char* inhalt;
        const char* zuweisung;
        const char* erwartet;
    } fälle[] = {
        {"31.12.2026", "2.5", "Geburtstag = [BTX]", "ein Datum"},
        {"31.12.2026", "1.2", "Geburtstag = BTX", "ein Datum"},
        {"31.12.2026", "24.12.", "Geburtstag = [BTX]", "ein Datum"},
        {"1.000", "(5)", "KreditLimit = [BTX]", "eine Zahl"},
        {"1.000", "5-", "KreditLimit = [BTX]", "eine Zahl"},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.inhalt);
        sql("DELETE FROM Kunden");
        sql(QString("INSERT INTO Kunden (OPKontoNr, BTX, Mahnstufe) VALUES ('K1', '%1', 0)").arg(f.passend));
        sql(QString("INSERT INTO Kunden (OPKontoNr, BTX, Mahnstufe) VALUES ('K2', '%1', 0)").arg(f.inhalt));
        const QString feld = QString::fromUtf8(f.zuweisung).section(' ', 0, 0);
        const Feldübernahme ü = FeldinhalteÜbernehmen(HauptDatenbank, "Kunden", "", f.zuweisung, felder);
        EXPECT_EQ(ü.fehler, QString("Der Inhalt des Feldes BTX passt nicht in das Feld %1, das %2 erwartet: %3")
                                .arg(feld, f.erwartet, f.inhalt))
            << ü.fehler.toStdString();
        // Without the other row the value that both read alike goes over.
        const Feldübernahme k1 = FeldinhalteÜbernehmen(HauptDatenbank, "Kunden", "OPKontoNr = 'K1'", f.zuweisung, felder);
        EXPECT_EQ(k1.fehler, "") << k1.fehler.toStdString();
    }
}

TEST_F(Global, OneStatementChangesAllMatchingRowsOrNone) {
    EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Nummer LIKE 'A*'",
                                      ÄnderungAnweisung("Artikel", "Preis = Preis * 2", "Nummer LIKE 'A*'")),
              std::nullopt);
    EXPECT_EQ(wert("SELECT Nummer, Preis FROM Artikel ORDER BY Nummer"), "A1|20;A2|20;B1|10");

    // Unquoted text for a number field: the engine refuses, nothing changes.
    test::ErwarteteFehlerprotokollEinträge(1);
    const std::optional<QString> fehler =
        AktionsabfrageAusführen(HauptDatenbank, "Artikel", "", ÄnderungAnweisung("Artikel", "Preis = abc", ""));
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->startsWith("Fehler bei der Durchführung der Aktionsabfrage!\rNr: ")) << fehler->toStdString();
    EXPECT_EQ(wert("SELECT Sum(Preis) FROM Artikel"), "50");

    ASSERT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Preis > 15", LöschAnweisung("Artikel", "Preis > 15")),
              std::nullopt);
    EXPECT_EQ(wert("SELECT Nummer FROM Artikel"), "B1");
}

// The assignments are the user's SQL, but a VAT key without a rate is refused as
// a whole; a row that held one before does not stop a change of something else.
TEST_F(Global, AVatKeyWithoutARateStopsTheWholeStatement) {
    sql("UPDATE Artikel SET UStSchlüssel = 9 WHERE Nummer = 'B1'");
    // Only the rows the condition selects are checked, also where the change takes them out of it.
    const std::pair<const char*, const char*> fälle[] = {{"UStSchlüssel = 9", "Nummer LIKE 'A*'"},
                                                         {"UStSchlüssel = UStSchlüssel + 4", "Nummer LIKE 'A*'"},
                                                         {"UStSchlüssel = -1", "Nummer LIKE 'A*'"},
                                                         {"UStSchlüssel = 9", "Nummer = 'A2'"},
                                                         {"UStSchlüssel = 7", "UStSchlüssel = 1"},
                                                         {"UStSchlüssel = 5", "UStSchlüssel < 9"}};
    for (const auto& [zuweisung, bedingung] : fälle) {
        const std::optional<QString> fehler = AktionsabfrageAusführen(HauptDatenbank, "Artikel", bedingung,
                                                                      ÄnderungAnweisung("Artikel", zuweisung, bedingung));
        ASSERT_TRUE(fehler) << zuweisung << " WHERE " << bedingung;
        EXPECT_EQ(*fehler, "Fehler bei der Durchführung der Aktionsabfrage!\r\rDas Feld USt-Schlüssel erhielte einen "
                           "Wert außerhalb des Bereichs von 0 bis 4. Es wurde nichts geändert.");
        EXPECT_EQ(wert("SELECT Nummer, UStSchlüssel FROM Artikel ORDER BY Nummer"), "A1|1;A2|1;B1|9") << zuweisung;
    }
    // The row that held no rate may move to another key without one.
    EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "UStSchlüssel = 9",
                                      ÄnderungAnweisung("Artikel", "UStSchlüssel = 8", "UStSchlüssel = 9")),
              std::nullopt);
    sql("UPDATE Artikel SET UStSchlüssel = 9 WHERE Nummer = 'B1'");
    EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "",
                                      ÄnderungAnweisung("Artikel", "Preis = Preis + 1", "")),
              std::nullopt);
    EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Nummer = 'A1'",
                                      ÄnderungAnweisung("Artikel", "UStSchlüssel = 2", "Nummer = 'A1'")),
              std::nullopt);
    EXPECT_EQ(wert("SELECT Nummer, UStSchlüssel, Preis FROM Artikel ORDER BY Nummer"), "A1|2|11;A2|1|11;B1|9|11");
}

// A value a unique field would hold twice: the message names the field, the value and
// whose it is (two of the chosen rows, or a row the condition leaves), and what to do;
// nothing changes.
TEST_F(Global, AValueAUniqueFieldWouldHoldTwiceIsNamed) {
    const QString feld = Feldbeschriftung("Artikel", "Nummer");
    const QString tun = " Es wurde nichts geändert.\r\rBitte wählen Sie mit der Bedingung nur Datensätze, die danach "
                        "verschiedene Werte haben, oder weisen Sie einen Wert zu, den kein anderer Datensatz hat.";
    const struct {
        const char *bedingung, *zuweisung;
        QString meldung;
    } fälle[] = {
        {"Nummer LIKE 'A*'", "Preis = 5, Nummer = 'X' & '1'",
         ": den Wert „X1“ erhielten 2 der gewählten Datensätze."},
        {"Nummer = 'A1'", "Nummer = 'B' & Mid(Nummer, 2), Suchname = 'Neu'",
         ": den Wert „B1“, den die Änderung einem gewählten Datensatz gäbe, hat schon der Datensatz mit " + feld +
             " „B1“."},
    };
    test::ErwarteteFehlerprotokollEinträge(2);
    for (const auto& f : fälle) {
        const std::optional<QString> fehler = AktionsabfrageAusführen(
            HauptDatenbank, "Artikel", f.bedingung, ÄnderungAnweisung("Artikel", f.zuweisung, f.bedingung));
        ASSERT_TRUE(fehler) << f.zuweisung;
        EXPECT_EQ(*fehler, "Fehler bei der Durchführung der Aktionsabfrage!\r\rDas Feld " + feld +
                               " der Tabelle Artikel darf keinen Wert zweimal haben" + f.meldung + tun)
            << f.zuweisung;
    }
    EXPECT_EQ(wert("SELECT Nummer, Suchname, Preis FROM Artikel ORDER BY Nummer"), "A1|SA1|10;A2|SA2|10;B1|SB1|10");
}

TEST_F(Global, ARowHeldByAnotherWorkstationStopsTheWholeStatement) {
    test::ErwarteteFehlerprotokollEinträge(1);
    {
        test::FremdeSperre sperre(firma, "SELECT * FROM Artikel WHERE Nummer = 'A2'");
        const std::optional<QString> fehler =
            AktionsabfrageAusführen(HauptDatenbank, "Artikel", "", LöschAnweisung("Artikel", ""));
        ASSERT_TRUE(fehler);
        EXPECT_TRUE(fehler->contains("Nr: 3260")) << fehler->toStdString();
        EXPECT_EQ(wert("SELECT Count(*) FROM Artikel"), "3");
        // Rows outside the held one are free.
        EXPECT_EQ(AktionsabfrageAusführen(HauptDatenbank, "Artikel", "Nummer = 'B1'", LöschAnweisung("Artikel", "Nummer = 'B1'")),
                  std::nullopt);
    }
    EXPECT_EQ(wert("SELECT Nummer FROM Artikel ORDER BY Nummer"), "A1;A2");
}

TEST_F(Global, SavedStatementsAreReadBackAndTheSameNameIsReplaced) {
    ASSERT_TRUE(AnweisungSpeichern("Preise", "Preis = 1"));
    ASSERT_TRUE(AnweisungSpeichern("Namen", "Suchname = 'X', \r\nPreis = 2"));
    ASSERT_TRUE(AnweisungSpeichern("Preise", "Preis = 3"));
    QStringList gelesen;
    for (const GespeicherteAnweisung& a : GespeicherteAnweisungenLesen(HauptDatenbank)) gelesen << a.name + "=" + a.anweisung;
    gelesen.sort();
    EXPECT_EQ(gelesen, QStringList({"Namen=Suchname = 'X', \r\nPreis = 2", "Preise=Preis = 3"}));
}

} // namespace
} // namespace zarfin
