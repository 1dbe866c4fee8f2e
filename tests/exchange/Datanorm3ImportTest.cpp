// The Datanorm 3 import on 130-byte OEM records written here: finding the file
// and its header, the record count, A/B/P entries, the customer check, Escape,
// the stored choices and the counts line.
#include "core/Einstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datanorm3Import.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/system/CodePage.h"
#include "support/Einfuegesperre.h"
#include "support/OffeneFirma.h"

#include <QDir>
#include <algorithm>
#include <map>

namespace zarfin {
namespace {

using dialogs::Answer;

// One record: texts at their first columns, blanks elsewhere, CR LF after column 128.
QByteArray satz(const std::map<int, QString>& spalten) {
    // Columns count from 1 and string positions from 0, hence von - 1. Each text replaces as many
    // blanks as it is long, so the record stays at 128 characters as long as no text runs past
    // column 128; an empty text leaves its columns blank.
    QString s(128, u' ');
    for (const auto& [von, text] : spalten) s.replace(von - 1, text.size(), text);
    // Code page 850 takes one byte per character, so an umlaut does not shift the columns behind
    // it and a record comes to 128 + 2 = 130 bytes.
    return system::fromUnicode(s + "\r\n", system::CodePage::Oem850);
}

// The three texts start at 9, 49 and 89, each 40 columns wide, which is why the header test
// expects them padded to 40.
QByteArray kopf() {
    return satz({{1, "V"}, {3, "150399"}, {9, "Elektro Müller"}, {49, "Katalog"}, {89, "Seite 1"}});
}

// A main record 1: number 3-17, short texts 20-59 and 60-99, unit code 101, unit 102-105,
// price 106-113, group 118-120.
QByteArray a(const QString& nummer, const QString& kurz1, const QString& kurz2, const QString& code,
             const QString& preis) {
    // Unit and group are the same in every record; a test varies only what it passes in. The price
    // is digits without a decimal point: "00012345" is read back as 123.45.
    return satz({{1, "A"}, {3, nummer}, {20, kurz1}, {60, kurz2}, {101, code}, {102, "Stk"}, {106, preis},
                 {118, "WG3"}});
}

// Plays the user pressing Escape: the first nach - 1 questions are answered with no, every later
// one with yes. The import asks once per record, so nach = 2 ends a run after its second record.
// The count is never reset, so each run needs its own Stopper.
struct Stopper : Fortschritt {
    int nach = 0;
    int gefragt = 0;
    void melden(const QString&) override {}
    bool abbruchGewünscht() override { return ++gefragt >= nach; }
};

struct Datanorm3 : test::OffeneFirma {
    Datanorm3Anzeige anzeige;
    QString status, label1, label2;

    // The callbacks keep only the last text of each label, which is what the tests compare after a
    // run.
    void SetUp() override {
        OffeneFirma::SetUp();
        anzeige.Status = [this](const QString& t) { status = t; };
        anzeige.Label1 = [this](const QString& t) { label1 = t; };
        anzeige.Label2 = [this](const QString& t) { label2 = t; };
    }
    // The placeholder keeps a missing article apart from an article whose field is Null; several
    // tests rely on that difference.
    static QVariant artikel(const QString& nummer, const QString& feld) {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM Artikel WHERE Nummer = '%2'").arg(feld, nummer), jet::dbOpenSnapshot);
        return r.Eof() ? QVariant(QStringLiteral("<fehlt>")) : r.value(0);
    }
    // Writes the records plus an end-of-file byte and imports them. With ek the price goes to the
    // field EK, otherwise to Preis. Articles stay in the company between calls, so a second run in
    // the same test updates what the first one added.
    Datanorm3Ergebnis lauf(const QByteArray& inhalt, bool ek = false, Fortschritt& f = OhneFortschritt()) {
        return Datanorm3Importieren(dir.write("DATANORM", inhalt + "\x1a"), ek, anzeige, f);
    }
};

TEST_F(Datanorm3, FindsTheFileAndShowsItsHeader) {
    QDir(dir.path()).mkdir("dn");
    // The content is a valid header, so only the name with its extension can be the reason for not
    // finding it.
    dir.write("dn/DATANORM.001", kopf());
    Datanorm3Datei d3 = DatanormDateiPrüfen(dir.file("dn"), true);
    EXPECT_EQ(d3.Pfad, "");
    EXPECT_EQ(d3.Label1, "Keine Datanorm-Datei vorhanden");
    EXPECT_EQ(d3.Label2, "Diese Datei wurde gesucht, ist jedoch nicht vorhanden: \r\r" + dir.file("dn") + "/DATANORM");
    // The lower-case name is accepted, and the label gives it as it is on disk.
    dir.write("dn/datanorm", kopf());
    d3 = DatanormDateiPrüfen(dir.file("dn"), true);
    EXPECT_EQ(d3.Label1, dir.file("dn/datanorm"));
    EXPECT_EQ(d3.Label2, "Datum: 150399\r" + QString("Elektro Müller").leftJustified(40) + "\r" +
                             QString("Katalog").leftJustified(40) + "\r" + QString("Seite 1").leftJustified(40));
    // The flag chooses which file is looked for: with false, the datanorm file that is present
    // does not count.
    EXPECT_EQ(DatanormDateiPrüfen(dir.file("dn"), false).Pfad, "");
}

// The count is of the records the file holds: an end-of-file byte is none,
// and a file without one loses no record, nor does a last record without its line end.
TEST_F(Datanorm3, RecordCountIsTheRecordsOfTheFile) {
    QByteArray hundert;
    for (int i = 0; i < 100; ++i) hundert += satz({{1, "Z"}});
    const struct {
        const char* name;
        QByteArray inhalt;
    } fälle[] = {
        {"mit Dateiende-Byte", hundert + "\x1a"},
        {"ohne Dateiende-Byte", hundert},
        {"letzter Satz ohne Zeilenende", hundert.chopped(2)},
        {"Zeilenende LF", QByteArray(hundert).replace("\r\n", "\n")},
    };
    // The four files differ in size, so the count cannot be the size divided by 130: without the
    // last line end there are 12998 bytes, with LF alone 12900, and both would give 99. Stopping
    // at record 40 shows that the total of 100 does not depend on how far the run got, and leaves
    // 100 - 40 = 60 unread. Records of kind Z store nothing, hence the zeros.
    for (const auto& f : fälle) {
        Stopper escape;
        escape.nach = 40;
        const Datanorm3Ergebnis e = Datanorm3Importieren(dir.write("DATPREIS", f.inhalt), false, anzeige, escape);
        EXPECT_EQ(status, "Status: 100 Datensätze inklusive vorhandener Kennsätze") << f.name;
        EXPECT_EQ(Datanorm3Meldung(e), "Datanorm 3-Import abgebrochen nach Satz 40 von 100 (60 nicht gelesen).\r"
                                       "Bis dahin gespeichert: 0 Datensätze übernommen, 0 abgewiesen.")
            << f.name;
    }
    // A missing file gives -1, which no real record count can be.
    EXPECT_EQ(Datanorm3Importieren(dir.file("fehlt"), false, anzeige, OhneFortschritt()).Datensätze, -1);
}

TEST_F(Datanorm3, MainRecordsUpdateOrAddArticles) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Bezeichnung, Bestand, PreisproMenge, Mengeneinheit) "
                           "VALUES ('4711', 'alt', 5, 10, 'kg')",
                           jet::dbFailOnError);
    // 4711 exists and is changed, 4712 and 4713 are added, and the B record then changes the 4712
    // added just before it. That makes two new and two changed articles; the header record is in
    // neither count nor in Verarbeitet.
    const Datanorm3Ergebnis e = lauf(kopf() + a("4711", "", "", "0", "00012345") + a("4712", "Kabel", "3x1,5", "2", "") +
                                     a("4713", "Dose", "", "9", "00000100") +
                                     satz({{1, "B"}, {3, "4712"}, {18, "KABEL"}}));
    EXPECT_EQ(label2.left(14), "Datum: 150399\r");
    // The stored number is found although the record's columns carry blanks.
    EXPECT_EQ(artikel("4711", "Bestand").toDouble(), 5);
    // Blank short texts leave the stored description alone, whereas unit code 0 clears the stored
    // quantity of 10 to Null.
    EXPECT_EQ(artikel("4711", "Bezeichnung"), "alt");
    EXPECT_TRUE(artikel("4711", "PreisproMenge").isNull());
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 123.45);
    EXPECT_EQ(artikel("4711", "Mengeneinheit"), "Stk");
    EXPECT_EQ(artikel("4712", "Bezeichnung"), "Kabel\r\n3x1,5");
    // Code 2 stands for a quantity of 100, while the 9 of article 4713 is stored as 9.
    EXPECT_EQ(artikel("4712", "PreisproMenge").toDouble(), 100);
    EXPECT_EQ(artikel("4712", "Suchname"), "KABEL");
    EXPECT_EQ(artikel("4712", "Warengruppe"), "WG3");
    EXPECT_EQ(artikel("4713", "PreisproMenge").toDouble(), 9);
    EXPECT_EQ(artikel("4713", "Preis").toDouble(), 1);
    EXPECT_EQ(e.Neue, 2);
    EXPECT_EQ(e.Geänderte, 2);
    EXPECT_EQ(e.Verarbeitet, 4);
    EXPECT_EQ(Datanorm3Zählung(e), "Neue Artikel: 2   Geänderte Artikel: 2");
}

TEST_F(Datanorm3, PriceRecordsHaveUpToThreeEntries) {
    // Entries at 3-17/19-26, 42-56/58-65, 81-95/97-104.
    const QByteArray drei = satz({{1, "P"}, {3, "P1"}, {19, "00000100"}, {42, "P2"}, {58, "00000200"}, {81, "P3"},
                                  {97, "00000300"}});
    // The middle entry is blank. Reading ends at the first blank entry, so P5 in the third place
    // is expected to be missing.
    const QByteArray lücke = satz({{1, "P"}, {3, "P4"}, {19, "00000400"}, {81, "P5"}, {97, "00000500"}});
    Datanorm3Ergebnis e = lauf(drei + lücke, true);
    EXPECT_EQ(artikel("P1", "EK").toDouble(), 1);
    EXPECT_EQ(artikel("P3", "EK").toDouble(), 3);
    EXPECT_TRUE(artikel("P3", "Preis").isNull());
    EXPECT_EQ(artikel("P4", "EK").toDouble(), 4);
    EXPECT_EQ(artikel("P5", "Nummer"), "<fehlt>");
    EXPECT_EQ(e.Neue, 4);
    // The same three entries now meet stored articles and fill Preis instead of EK, so they count
    // as changed and not as new.
    e = lauf(drei);
    EXPECT_EQ(artikel("P2", "Preis").toDouble(), 2);
    EXPECT_EQ(e.Geänderte, 3);
}

// The share goes by the records read: a price file of one entry per record
// ends at the whole file, as a main file does.
TEST_F(Datanorm3, ProgressFollowsTheFileToItsEnd) {
    // Collects each reported share as a whole percentage; gesamt must not be 0 here.
    struct Anteile : Fortschritt {
        QList<qint64> prozent;
        void melden(const QString&) override {}
        void anteil(qint64 erledigt, qint64 gesamt) override { prozent << erledigt * 100 / gesamt; }
    };
    QByteArray preise;
    // One entry per record is the telling case: measured against three possible entries each, the
    // run would end at 3 of 9, or 33 percent.
    for (const char* nummer : {"P1", "P2", "P3"}) preise += satz({{1, "P"}, {3, nummer}, {19, "00000100"}});
    for (const QByteArray& inhalt : {preise, kopf() + a("4711", "Kabel", "", "0", "00000100")}) {
        Anteile f;
        lauf(inhalt, false, f);
        // An empty list would count as sorted and has no last element, so the test stops here if
        // nothing was reported.
        ASSERT_FALSE(f.prozent.isEmpty());
        EXPECT_TRUE(std::is_sorted(f.prozent.begin(), f.prozent.end()));
        EXPECT_EQ(f.prozent.last(), 100);
    }
}

// A refused save is named by its record in the result; the others are taken.
TEST_F(Datanorm3, RefusedEntriesAreNamedByRecord) {
    // The block has to be in place before the run, so that the insert of 4712 fails inside the
    // import. The header is record 1, which makes 4712 record 3 in the message.
    test::einfügenScheitertBei(firma, "Artikel", "NEW.Nummer = '4712'");
    const Datanorm3Ergebnis e = lauf(kopf() + a("4711", "Kabel", "", "0", "00000100") + a("4712", "Dose", "", "0", ""));
    EXPECT_EQ(e.Neue, 1) << "the refused entry is no new article";
    EXPECT_EQ(e.Bilanz.Übernommen(), 1);
    EXPECT_EQ(e.Bilanz.Abgewiesen(), 1);
    EXPECT_TRUE(Datanorm3Meldung(e).startsWith("Datanorm 3-Import: 1 Datensatz übernommen, 1 abgewiesen.\r\r"
                                               "Satz 3: Artikel 4712: "))
        << Datanorm3Meldung(e).toStdString();
    EXPECT_EQ(artikel("4711", "Nummer"), "4711");
}

// Records ending in LF or CR alone are read as those ending in CR LF.
TEST_F(Datanorm3, RecordsWithEveryLineEnd) {
    for (const char* ende : {"\n", "\r"}) {
        QByteArray inhalt =
            kopf() + a("4711", "Kabel", "rot", "2", "00012345") + a("4712", "Dose", "", "0", "00000100");
        // Each record shrinks from 130 to 129 bytes, so the import has to find the line ends
        // instead of stepping by a fixed length.
        inhalt.replace("\r\n", ende);
        const Datanorm3Ergebnis e = lauf(inhalt);
        EXPECT_EQ(e.Datensätze, 3) << QByteArray(ende).toHex().constData();
        EXPECT_EQ(status, "Status: 3 Datensätze inklusive vorhandener Kennsätze");
        EXPECT_TRUE(label2.startsWith("Datum: 150399\r"));
        // The line break inside the description stays CR LF whatever ends the records.
        EXPECT_EQ(artikel("4711", "Bezeichnung"), "Kabel\r\nrot");
        EXPECT_EQ(artikel("4711", "PreisproMenge").toDouble(), 100);
        EXPECT_EQ(artikel("4712", "Preis").toDouble(), 1);
        EXPECT_EQ(e.Bilanz.Übernommen(), 2);
        // Without this the second pass could read back the articles stored by the first.
        HauptDatenbank.Execute("DELETE FROM Artikel", jet::dbFailOnError);
    }
}

// A letter as price unit: the field keeps its value, the article is stored,
// and the note names the field and the value.
TEST_F(Datanorm3, AValueAFieldCannotTakeIsNamedWithItsField) {
    const Datanorm3Ergebnis e = lauf(kopf() + a("4711", "Kabel", "", "x", "00000100"));
    EXPECT_EQ(e.Neue, 1);
    EXPECT_EQ(artikel("4711", "Preis").toDouble(), 1);
    EXPECT_TRUE(artikel("4711", "PreisproMenge").isNull());
    // A field left out is a note and not a refusal: the article counts as taken, and nothing as
    // rejected.
    EXPECT_EQ(Datanorm3Meldung(e), "Datanorm 3-Import: 1 Datensatz übernommen, 0 abgewiesen.\r\r"
                                   "Satz 2: Artikel 4711: ohne ein Feld gespeichert: "
                                   "Feld PreisproMenge, Wert „x“: Datentypumwandlungsfehler.");
}

TEST_F(Datanorm3, CustomerCheckAndEscapeEndTheRunAndKeepWhatCameBefore) {
    const QByteArray k = satz({{1, "K"}, {3, "0000012345"}});
    // The answer must be set before the run that asks for it. It lacks the leading zeros of the
    // record's "0000012345" and is refused, so the number is compared as text. Article 1 precedes
    // the K record and stays stored; article 2 follows it and is never reached.
    d->answerText("12345");
    lauf(a("1", "Vor", "", "", "") + k + a("2", "Nach", "", "", ""));
    EXPECT_EQ(artikel("1", "Bezeichnung"), "Vor");
    EXPECT_EQ(artikel("2", "Nummer"), "<fehlt>");
    EXPECT_TRUE(d->showed("Sie haben die falsche oder keine Kunden-Nr eingegeben!"));

    d->answerText("0000012345");
    lauf(k + a("3", "Drei", "", "", ""));
    EXPECT_EQ(label1, "Kunden-Nr: 0000012345");
    EXPECT_EQ(artikel("3", "Bezeichnung"), "Drei");

    Stopper escape;
    escape.nach = 2;
    const Datanorm3Ergebnis e = lauf(a("4", "", "", "", "") + a("5", "", "", "", "") + a("6", "", "", "", ""), false, escape);
    EXPECT_EQ(e.Verarbeitet, 2);
    EXPECT_EQ(artikel("5", "Nummer"), "5");
    EXPECT_EQ(artikel("6", "Nummer"), "<fehlt>");
    // The message says that the run was stopped, where, and what was stored.
    EXPECT_EQ(Datanorm3Meldung(e), "Datanorm 3-Import abgebrochen nach Satz 2 von 3 (1 nicht gelesen).\r"
                                   "Bis dahin gespeichert: 2 Datensätze übernommen, 0 abgewiesen.");
    // Escape after the last record stops nothing.
    Stopper spät;
    // The first yes can come only with the third question, when no record is left to skip, so the
    // ordinary closing message is expected.
    spät.nach = 3;
    const QByteArray drei = a("7", "", "", "", "") + a("8", "", "", "", "") + a("9", "", "", "", "");
    EXPECT_EQ(Datanorm3Meldung(lauf(drei, false, spät)), "Datanorm 3-Import: 3 Datensätze übernommen, 0 abgewiesen.");
}

TEST_F(Datanorm3, SettingKeepsFolderKindAndPriceChoice) {
    // Nothing has been stored yet, and that gives an empty optional instead of default choices.
    EXPECT_FALSE(Datanorm3EinstellungLesen());
    Datanorm3EinstellungSchreiben({"/srv/dn", false, true});
    // The stored form is folder, kind and price choice joined by semicolons, with the two switches
    // as 0 or 1.
    EXPECT_EQ(EinstellungLesen(kImportDatanorm), "/srv/dn;0;1");
    const std::optional<Datanorm3Einstellung> e = Datanorm3EinstellungLesen();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Ordner, "/srv/dn");
    EXPECT_FALSE(e->Datanorm);
    EXPECT_TRUE(e->PreisAlsEK);
}

} // namespace
} // namespace zarfin
