// The audit log's actions on a company file: restoring a logged state, adding a
// deleted record back, purging a deletion and the two GDPR files, each with a
// key that holds an apostrophe.
#include "admin/Protokollaktionen.h"
#include "core/DateiHilfen.h"
#include "core/SystemAbfragen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"
#include "support/Abfragewerte.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QFile>

namespace zarfin {
namespace {

// SQL literals have to double the apostrophe ('K''1'), while the functions under test receive the
// key as it is and must cope with it themselves.
const QString kKey = QStringLiteral("K'1");

// Starts each test with one customer record and one logged earlier state of it, and offers short
// helpers for running SQL and reading results as text.
struct Protokoll : test::OffeneFirma {
    const Protokollart kunden = ProtokollartVon(2);

    // dbFailOnError turns a failed statement into an error, so a broken setup cannot pass
    // unnoticed.
    static void sql(const QString& text) { HauptDatenbank.Execute(text, jet::dbFailOnError); }
    // Results come back as one string, with fields parted by "|" and rows by ";", as in
    // "Alt|anna|01.02.2026;Neu|otto|01.03.2026".
    static QString wert(const QString& abfrage) { return test::Abfragewerte(abfrage); }
    // Finds the number of a log row by its content. The condition has to match exactly one row,
    // because toLongLong returns 0 for a text that is not a single number.
    static qint64 lfdNr(const QString& bedingung) {
        return wert("SELECT LfdNr FROM ProtokollKunden WHERE " + bedingung).toLongLong();
    }
    // A record "K'1" now named "Neu", logged before as "Alt" by "anna".
    void SetUp() override {
        OffeneFirma::SetUp();
        // Date literals between # signs put the month first: #03-01-2026# is 1 March, which the
        // tests later read back as 01.03.2026.
        sql("INSERT INTO Kunden (OPKontoNr, Suchname, Geändert_am, Geändert_durch) VALUES ('K''1', 'Neu', #03-01-2026#, 'otto')");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am, Geändert_durch) VALUES ('K''1', 'Alt', #02-01-2026#, 'anna')");
    }
};

TEST_F(Protokoll, ARestoreSetsTheLoggedStateAndLogsTheStateItReplaces) {
    // One second of slack, because the stored change time may lack the fractions of a second that
    // the current time has.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(ÄnderungZurücksetzen(HauptDatenbank, kunden, kKey, lfdNr("Suchname = 'Alt'")).erledigt);
    // The user name is cut to the width of its column, so the expected value has to be cut in the
    // same way.
    const int größe = int(HauptDatenbank.TableDefs()["Kunden"].Fields()["Geändert_durch"].Size());
    EXPECT_EQ(wert("SELECT Suchname, Geändert_durch FROM Kunden"), "Alt|" + WindowsBenutzername().left(größe));
    EXPECT_GE(HauptDatenbank.OpenRecordset("Kunden").value("Geändert_am").toDateTime(), vorher);
    // One change row more, holding the replaced state with its own stamp.
    EXPECT_EQ(wert("SELECT Suchname, Geändert_durch, Format(Geändert_am, 'dd.mm.yyyy') FROM ProtokollKunden "
                   "WHERE Gelöscht_am Is Null ORDER BY LfdNr"),
              "Alt|anna|01.02.2026;Neu|otto|01.03.2026");
    // Restoring that row brings the earlier state back, and logs again.
    ASSERT_TRUE(ÄnderungZurücksetzen(HauptDatenbank, kunden, kKey, lfdNr("Suchname = 'Neu'")).erledigt);
    EXPECT_EQ(wert("SELECT Suchname FROM Kunden"), "Neu");
    // Each restore adds the state it replaces and removes nothing: one row from the setup and one
    // from each of the two restores.
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden"), "3");
}

TEST_F(Protokoll, ARestoreThatCannotBeSavedReportsAndLogsNothing) {
    // A required field makes the database refuse the empty name that the next statement puts into
    // the log row, so the restore fails at the moment of saving.
    HauptDatenbank.TableDefs()["Kunden"].Fields()["Suchname"].setRequired(true);
    sql("UPDATE ProtokollKunden SET Suchname = Null");
    // Announces the one error log entry that the failing call will write; it has to stand before
    // that call.
    test::ErwarteteFehlerprotokollEinträge(1);
    // The condition "True" takes the only row there is. A search by name would not find it any
    // more, since the name is now empty.
    const Protokollergebnis e = ÄnderungZurücksetzen(HauptDatenbank, kunden, kKey, lfdNr("True"));
    EXPECT_FALSE(e.erledigt);
    EXPECT_TRUE(e.meldung.startsWith("Fehler beim Zurücksetzen des Datensatzes!\rNr: 3314\rBeschreibung: ")) << e.meldung.toStdString();
    EXPECT_EQ(wert("SELECT Suchname, Geändert_durch FROM Kunden"), "Neu|otto");
    // Still one row: the replaced state is not logged when the restore itself fails.
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden"), "1");
}

// Continues from the base setup with the record gone and four log rows, all with a deletion time:
// "Alt", "Neu" and "Zweit" for K'1 and "Fremd" for K2, which shows whether an action spills over
// to another key.
struct Gelöscht : Protokoll {
    // "K'1" deleted twice: once with its change row, then again after re-creation.
    void SetUp() override {
        Protokoll::SetUp();
        sql("DELETE FROM Kunden");
        // Without a condition this reaches each row present, which at this point is only "Alt". It
        // therefore has to run before the inserts below, which bring their own times.
        sql("UPDATE ProtokollKunden SET Gelöscht_am = #03-05-2026#");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am, Gelöscht_am) VALUES ('K''1', 'Neu', #03-05-2026#, #03-05-2026#)");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am, Gelöscht_am) VALUES ('K''1', 'Zweit', #04-05-2026#, #04-05-2026#)");
        sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am, Gelöscht_am) VALUES ('K2', 'Fremd', #04-05-2026#, #04-05-2026#)");
    }
};

TEST_F(Gelöscht, AnUndoAddsTheRowsStateAndMakesEveryRowOfTheKeyAChangeRow) {
    ASSERT_TRUE(LöschungZurücknehmen(HauptDatenbank, kunden, lfdNr("Suchname = 'Alt'")).erledigt);
    // The state comes from the chosen row, even though it is the oldest of the three, and not from
    // the latest deletion.
    EXPECT_EQ(wert("SELECT OPKontoNr, Suchname FROM Kunden"), "K'1|Alt");
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden WHERE Gelöscht_am Is Null"), "3");
    // The row of K2 keeps its deletion time, so the update is limited to the restored key.
    EXPECT_EQ(wert("SELECT OPKontoNr FROM ProtokollKunden WHERE Gelöscht_am Is Not Null"), "K2");
}

TEST_F(Gelöscht, AnUndoIsRefusedWhileTheKeyExists) {
    sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K''1', 'Wieder')");
    const Protokollergebnis e = LöschungZurücknehmen(HauptDatenbank, kunden, lfdNr("Suchname = 'Alt'"));
    EXPECT_FALSE(e.erledigt);
    EXPECT_EQ(e.meldung, "Der gelöschte Datensatz kann nicht zurückgenommen werden,\rda das Schlüsselfeld OPKontoNr "
                         "mit dem Inhalt: K'1 schon vorhanden ist.");
    EXPECT_EQ(wert("SELECT Suchname FROM Kunden"), "Wieder");
    // The refusal comes before any change: the existing record keeps its name and the log rows
    // keep their deletion times.
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden WHERE Gelöscht_am Is Null"), "0");
}

TEST_F(Gelöscht, AnUndoThatFailsLeavesTheDeletionTimesAndReports) {
    HauptDatenbank.TableDefs()["Kunden"].Fields()["Suchname"].setRequired(true);
    // The row number is looked up before the name is emptied. Afterwards the row can be found only
    // by its missing name, as the call below does.
    sql("UPDATE ProtokollKunden SET Suchname = Null WHERE LfdNr = " + QString::number(lfdNr("Suchname = 'Alt'")));
    test::ErwarteteFehlerprotokollEinträge(1);
    const Protokollergebnis e = LöschungZurücknehmen(HauptDatenbank, kunden, lfdNr("Suchname Is Null"));
    EXPECT_FALSE(e.erledigt);
    EXPECT_TRUE(e.meldung.contains("\rNr: 3314\rBeschreibung: ")) << e.meldung.toStdString();
    EXPECT_EQ(wert("SELECT Count(*) FROM Kunden"), "0");
    // Neither half of the undo remains: no record was added, and no log row lost its deletion
    // time.
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden WHERE Gelöscht_am Is Null"), "0");
}

TEST_F(Gelöscht, APurgeRemovesOnlyTheKeysRowsWithADeletionTime) {
    sql("INSERT INTO Kunden (OPKontoNr, Suchname) VALUES ('K''1', 'Wieder')");
    sql("INSERT INTO ProtokollKunden (OPKontoNr, Suchname, Geändert_am) VALUES ('K''1', 'Lebend', #05-05-2026#)");
    ASSERT_TRUE(LöschungHerausnehmen(HauptDatenbank, kunden, kKey).erledigt);
    // The three deleted rows of K'1 are gone. "Lebend" has the same key but no deletion time and
    // stays, and K2 is untouched.
    EXPECT_EQ(wert("SELECT OPKontoNr, Suchname FROM ProtokollKunden ORDER BY LfdNr"), "K2|Fremd;K'1|Lebend");
    // A key of one quote widens nothing.
    ASSERT_TRUE(LöschungHerausnehmen(HauptDatenbank, kunden, "' OR 'a'='a").erledigt);
    // Were the key pasted into the statement as it stands, its quote would end the literal and the
    // OR would match other rows as well; both remaining rows are still there.
    EXPECT_EQ(wert("SELECT Count(*) FROM ProtokollKunden"), "2");
}

// Fields of a ";"-separated file with RFC 4180 quoting, lines by CR LF outside quotes.
QList<QStringList> csvLesen(const QString& text) {
    // Starts with one empty row, so that last() has a row to add to from the first field on.
    QList<QStringList> zeilen{{}};
    QString feld;
    bool inAnführung = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inAnführung) {
            // Inside quotes a doubled quote stands for one character, so this has to be tested
            // before the closing quote. The field "b ""c""" reads as b "c"; the second quote of
            // each pair is skipped by the extra step of i.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') feld += c, ++i;
            else if (c == u'"') inAnführung = false;
            else feld += c;
        } else if (c == u'"') {
            inAnführung = true;
        } else if (c == u';') {
            // Reached only outside quotes, so a separator within a quoted field stays part of its
            // text.
            zeilen.last() << feld, feld.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // The field is added before it is cleared, and the extra step of i skips the line
            // feed. A carriage return without a line feed after it is kept as text.
            zeilen.last() << feld, feld.clear(), zeilen << QStringList{}, ++i;
        } else {
            feld += c;
        }
    }
    // The last field has no line end behind it and is added here. A file that did end in CR LF
    // would yield one more row with a single empty field, which the row counts below would show.
    zeilen.last() << feld;
    return zeilen;
}

TEST_F(Protokoll, TheExportWritesBothFilesInCodePage1252ThatReadBackAsStored) {
    // Holds what a reader could trip over: the separator, quotes, a line break and the euro sign,
    // which is one byte in code page 1252. It is passed as a parameter, so it needs no SQL
    // quoting.
    const QString heikel = "a;b \"c\"\r\nd €";
    HauptDatenbank.Execute("UPDATE Kunden SET Adresse1 = ?, Liefersperre = True", jet::dbFailOnError, {heikel});
    const Protokollergebnis e = DSGVOExportieren(HauptDatenbank, kunden, kKey, "Neu", dir.path());
    ASSERT_TRUE(e.erledigt) << e.meldung.toStdString();
    const DSGVODateien d = DSGVODateinamen(dir.path(), "OPKontoNr", kKey);
    EXPECT_TRUE(e.meldung.contains(d.aktuell + "\r" + d.änderungen));
    EXPECT_TRUE(d.aktuell.endsWith("/KundenExportDSGVO_Aktuell_OPKontoNr_K'1.csv"));
    const QByteArray bytes = DateiBytesLesen(d.aktuell);
    // 0x80 is the euro sign in code page 1252. The quote after it closes the field, which shows
    // that the value was written in quotes.
    EXPECT_TRUE(bytes.contains("d \x80\""));
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    const QList<QStringList> aktuell = csvLesen(DateiLesen(d.aktuell));
    ASSERT_EQ(aktuell.size(), 2);
    // Finds a column by its name in the first row. An unknown name gives index -1, for which
    // value() returns an empty string, so the comparison fails without a crash.
    const auto spalte = [&](const QString& name) { return aktuell[1].value(aktuell[0].indexOf(name)); };
    EXPECT_EQ(spalte("Adresse1"), heikel);
    EXPECT_EQ(spalte("OPKontoNr"), kKey);
    EXPECT_EQ(spalte("Liefersperre"), "Ja");
    EXPECT_EQ(spalte("Geändert_am"), "01.03.2026");
    // The change file: the audit table's fields, one line per logged row.
    const QList<QStringList> änderungen = csvLesen(DateiLesen(d.änderungen));
    // One line of field names and one logged row.
    ASSERT_EQ(änderungen.size(), 2);
    EXPECT_EQ(änderungen[0].first(), "LfdNr");
    EXPECT_EQ(änderungen[0].last(), "Gelöscht_am");
    EXPECT_EQ(änderungen[1][änderungen[0].indexOf("Suchname")], "Alt");

    // Again without logged rows: the change file is replaced by its names line alone.
    sql("DELETE FROM ProtokollKunden");
    ASSERT_TRUE(DSGVOExportieren(HauptDatenbank, kunden, kKey, "Neu", dir.path()).erledigt);
    EXPECT_EQ(csvLesen(DateiLesen(d.änderungen)).size(), 1);
}

// Characters code page 1252 lacks are never handed out as "?" or as a byte no
// reader knows: neither file is written, the message names record, field and
// characters and what to do, and an earlier export's files of the same names
// are removed, never left to pass for this one.
TEST_F(Protokoll, AnExportWithCharactersTheCodePageLacksIsRefused) {
    const DSGVODateien d = DSGVODateinamen(dir.path(), "OPKontoNr", kKey);
    // In the first address only "Ł" and "ź" are reported, because "ó" and "ü" exist in the code
    // page. The second holds a control character that cannot be shown and is therefore named by
    // its code.
    const struct {
        const char* adresse;
        const char* zeichen;
    } fälle[] = {{"Łódź Müller", "„Ł“, „ź“"}, {"Müller \u0081", "U+0081"}};
    for (const auto& f : fälle) {
        // This export has to succeed first: it leaves the two files that the refused export below
        // must remove.
        ASSERT_TRUE(DSGVOExportieren(HauptDatenbank, kunden, kKey, "Neu", dir.path()).erledigt);
        HauptDatenbank.Execute("UPDATE Kunden SET Adresse1 = ?", jet::dbFailOnError, {QString::fromUtf8(f.adresse)});
        const Protokollergebnis e = DSGVOExportieren(HauptDatenbank, kunden, kKey, "Neu", dir.path());
        EXPECT_FALSE(e.erledigt) << f.adresse;
        EXPECT_EQ(e.meldung, QString::fromUtf8("Die Exportdateien nach DSGVO wurden nicht erzeugt.\r\rDas Feld „Adresse1“ "
                                               "des Datensatzes OPKontoNr: K'1 enthält Zeichen, die es in ANSI "
                                               "(Windows-1252), dem Zeichensatz der Dateien, nicht gibt (") +
                                 QString::fromUtf8(f.zeichen) + "):\r„" + QString::fromUtf8(f.adresse) +
                                 QString::fromUtf8("“\r\rBitte ändern Sie den Wert im Datensatz (etwa „L“ statt „Ł“) "
                                                   "und exportieren Sie erneut.\r\rDie Dateien eines früheren Exports "
                                                   "unter diesen Namen wurden entfernt, damit sie nicht als dieser "
                                                   "Export weitergegeben werden:\r") +
                                 d.aktuell + "\r" + d.änderungen);
        // A semicolon parts the fields of a row, so its absence shows that only the value at fault
        // is quoted.
        EXPECT_FALSE(e.meldung.contains(";")) << "the row is not quoted whole";
        EXPECT_FALSE(QFile::exists(d.aktuell)) << f.adresse;
        EXPECT_FALSE(QFile::exists(d.änderungen)) << f.adresse;
        // Gives the record an address the code page can hold again, without which the successful
        // export at the start of the next pass would fail.
        HauptDatenbank.Execute("UPDATE Kunden SET Adresse1 = 'Müller'", jet::dbFailOnError);
    }
}

TEST(DSGVODateinamen, PathPartsInTheKeyBecomeUnderscores) {
    const DSGVODateien d = DSGVODateinamen("/daten", "OPKontoNr", "../a\\b:c/d");
    // After the underscore that joins field and key, the pair of dots becomes one underscore and
    // the slash, the backslash and the colon one each: "../a" turns into "__a", which makes three
    // in a row. No part of the key can then lead to another folder.
    EXPECT_EQ(d.aktuell, "/daten/KundenExportDSGVO_Aktuell_OPKontoNr___a_b_c_d.csv");
    EXPECT_EQ(d.änderungen, "/daten/KundenExportDSGVO_Änderungen_OPKontoNr___a_b_c_d.csv");
}

TEST_F(Protokoll, AnExportThatCannotBeWrittenNamesTheFolderAndLeavesNoSuccess) {
    // A file where the folder should be: no write succeeds, not even as root.
    const QString gesperrt = dir.file("gesperrt");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind under
    // the name that is then passed as the folder.
    QFile(gesperrt).open(QIODevice::WriteOnly);
    const Protokollergebnis e = DSGVOExportieren(HauptDatenbank, kunden, kKey, "Neu", gesperrt);
    EXPECT_FALSE(e.erledigt);
    // The message names the folder with a slash at its end, although it was passed without one.
    EXPECT_EQ(e.meldung, "Der Export konnte leider nicht erzeugt werden.\rPrüfen Sie bitte Zugriffsrechte und "
                         "Speicherplatz\rim Explorer für den Ordner\r\r" + gesperrt + "/");
}

} // namespace
} // namespace zarfin
