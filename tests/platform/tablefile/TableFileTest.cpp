// The files of rows read back as other programs read them: the text file's
// bytes and its "Schema.ini", the HTML page through an XML reader, the xlsx
// workbook unzipped (names row, numbers, a date, umlauts).
#include "platform/tablefile/TableFile.h"
#include "platform/zip/Zip.h"
#include "support/Namenstausch.h"
#include "support/Schreibgrenze.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace zarfin::tablefile {
namespace {

const QList<Column> kSpalten = {{"Nr", FieldKind::Long}, {"Name", FieldKind::Text}, {"Preis", FieldKind::Currency},
                                {"Datum", FieldKind::Date}, {"Aktiv", FieldKind::Boolean}};
const QList<QVariantList> kZeilen = {
    {1, QString("Müller \"Bau\""), 1234.5, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), true},
    {2, QVariant(), 0.25, QDateTime(QDate(2026, 1, 2), QTime(8, 15)), false}};

void schreiben(Writer& w) {
    ASSERT_TRUE(w.begin(kSpalten)) << w.errorString().toStdString();
    for (const QVariantList& z : kZeilen) ASSERT_TRUE(w.row(z)) << w.errorString().toStdString();
    ASSERT_TRUE(w.finish()) << w.errorString().toStdString();
}

TEST(TableFile, DelimitedTextWithSchemaIni) {
    test::TempDir dir;
    auto w = delimitedTextWriter(dir.file("EXPORT.TXT"));
    schreiben(*w);
    EXPECT_EQ(dir.read("EXPORT.TXT"), QByteArray("\"Nr\";\"Name\";\"Preis\";\"Datum\";\"Aktiv\"\r\n"
                                                  "1;\"M\xfcller \"\"Bau\"\"\";1234,50;13.12.2026;Wahr\r\n"
                                                  "2;;0,25;02.01.2026 08:15:00;Falsch\r\n"));
    EXPECT_EQ(dir.read("Schema.ini"), QByteArray("[EXPORT.TXT]\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n"
                                                 "Format=Delimited(;)\r\nDecimalSymbol=,\r\n"
                                                 "Col1=\"Nr\" Long\r\nCol2=\"Name\" Text\r\nCol3=\"Preis\" Currency\r\n"
                                                 "Col4=\"Datum\" DateTime\r\nCol5=\"Aktiv\" Bit\r\n"));
    // A folder that does not exist: a failure, no file.
    auto fehlt = delimitedTextWriter(dir.file("fehlt/EXPORT.TXT"));
    EXPECT_FALSE(fehlt->begin(kSpalten));
    EXPECT_FALSE(fehlt->errorString().isEmpty());
}

// Letters 1252 lacks would arrive as "?": the text file is refused with the
// reason, the older file and "Schema.ini" kept; HTML and xlsx take them.
TEST(TableFile, DelimitedTextRefusesWhat1252Lacks) {
    test::TempDir dir;
    dir.write("EXPORT.TXT", "alt");
    dir.write("Schema.ini", "[alt.txt]\r\n");
    auto w = delimitedTextWriter(dir.file("EXPORT.TXT"));
    ASSERT_TRUE(w->begin(kSpalten));
    ASSERT_TRUE(w->row(kZeilen[0]));
    ASSERT_TRUE(w->row({3, QString("Łódź"), 1, QVariant(), true}));
    EXPECT_FALSE(w->finish());
    EXPECT_EQ(w->refusal().toStdString(), ("Die Datei " + dir.file("EXPORT.TXT") +
                                " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in ANSI (Windows-1252) "
                                "nicht gibt und die als „?“ verloren gingen, zuerst Zeile 3: „Łódź“.").toStdString());
    EXPECT_EQ(dir.read("EXPORT.TXT"), "alt");
    EXPECT_EQ(dir.read("Schema.ini"), "[alt.txt]\r\n");
    auto html = htmlWriter(dir.file("EXPORT.HTML"), "EXPORT");
    ASSERT_TRUE(html->begin(kSpalten) && html->row({3, QString("Łódź"), 1, QVariant(), true}));
    EXPECT_TRUE(html->finish());
    EXPECT_TRUE(html->refusal().isEmpty());
}

TEST(TableFile, HtmlPageReadsAsXml) {
    test::TempDir dir;
    auto w = htmlWriter(dir.file("EXPORT.HTML"), "EXPORT");
    schreiben(*w);
    QFile datei(dir.file("EXPORT.HTML"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&datei);
    QStringList köpfe, zellen;
    QString titel;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"caption") titel = r.readElementText();
        else if (r.name() == u"th") köpfe << r.readElementText();
        else if (r.name() == u"td") zellen << r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(titel, "EXPORT");
    EXPECT_EQ(köpfe, QStringList({"Nr", "Name", "Preis", "Datum", "Aktiv"}));
    EXPECT_EQ(zellen, QStringList({"1", "Müller \"Bau\"", "1234,50", "13.12.2026", "Wahr", "2", "", "0,25", "02.01.2026 08:15:00", "Falsch"}));
}

// Cells of the first sheet by reference ("A1"): inline texts, values otherwise, and the cell type.
using Zelle = std::pair<QString, QString>;
QMap<QString, Zelle> blattZellen(const QString& xlsx, const QString& ordner) {
    const zip::ZipStatus entpackt = zip::extractEntry(xlsx, "xl/worksheets/sheet1.xml", ordner);
    EXPECT_TRUE(entpackt.ok()) << entpackt.message.toStdString();
    QFile datei(ordner + "/xl/worksheets/sheet1.xml");
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    QXmlStreamReader r(&datei);
    QMap<QString, Zelle> zellen;
    QString ref, typ;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            typ = r.attributes().value("t").toString();
        } else if (r.name() == u"v" || r.name() == u"t") {
            zellen[ref] = {r.readElementText(), typ};
        }
    }
    EXPECT_FALSE(r.hasError());
    return zellen;
}

TEST(TableFile, XlsxWorkbook) {
    test::TempDir dir;
    QFile alt(dir.file("EXPORT.XLSX"));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    auto w = xlsxWriter(dir.file("EXPORT.XLSX"), "EXPORT.XLSX");
    schreiben(*w);
    const auto zellen = blattZellen(dir.file("EXPORT.XLSX"), dir.path());
    EXPECT_EQ(zellen.value("A1"), Zelle("Nr", "inlineStr"));
    EXPECT_EQ(zellen.value("E1").first, "Aktiv");
    EXPECT_EQ(zellen.value("A2"), Zelle("1", ""));
    EXPECT_EQ(zellen.value("B2"), Zelle("Müller \"Bau\"", "inlineStr"));
    EXPECT_EQ(zellen.value("C2").first, "1234.5");
    // Dates are day numbers counted from 30.12.1899, times their fraction of a day.
    EXPECT_EQ(zellen.value("D2").first.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 13))));
    EXPECT_NEAR(zellen.value("D3").first.toDouble(), QDate(1899, 12, 30).daysTo(QDate(2026, 1, 2)) + (8 * 60 + 15) / 1440.0, 1e-9);
    EXPECT_EQ(zellen.value("E2"), Zelle("1", "b"));
    EXPECT_FALSE(zellen.contains("B3"));
    EXPECT_EQ(zellen.value("C3").first, "0.25");

    // A folder that cannot be written: a failure, and no workbook left behind.
    auto fehlt = xlsxWriter(dir.file("fehlt/EXPORT.XLSX"), "x");
    const bool ok = fehlt->begin(kSpalten) && fehlt->row(kZeilen[0]) && fehlt->finish();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(dir.file("fehlt/EXPORT.XLSX")));
}

// A disk that fills up while the rows are written: every writer fails and
// leaves the old file (and the old "Schema.ini") as it was, with no temporary file.
TEST(TableFile, AFullDiskKeepsTheOldFile) {
    const struct {
        const char* name;
        std::unique_ptr<Writer> (*machen)(const QString&);
    } fälle[] = {
        {"EXPORT.TXT", [](const QString& p) { return delimitedTextWriter(p); }},
        {"EXPORT.HTML", [](const QString& p) { return htmlWriter(p, "EXPORT"); }},
        {"EXPORT.XLSX", [](const QString& p) { return xlsxWriter(p, "EXPORT.XLSX"); }},
    };
    for (const auto& f : fälle) {
        test::TempDir dir;
        dir.write(f.name, "alt");
        dir.write("Schema.ini", "[alt.txt]\r\n");
        auto w = f.machen(dir.file(f.name));
        bool geschrieben = false;
        {
            test::Schreibgrenze vollePlatte(16);
            geschrieben = w->begin(kSpalten) && w->row(kZeilen[0]) && w->row(kZeilen[1]) && w->finish();
        }
        EXPECT_FALSE(geschrieben) << f.name;
        EXPECT_FALSE(w->errorString().isEmpty()) << f.name;
        EXPECT_EQ(dir.read(f.name), "alt") << f.name;
        EXPECT_EQ(dir.read("Schema.ini"), "[alt.txt]\r\n") << f.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << f.name;
    }
}

TEST(TableFile, CellTexts) {
    const struct {
        QVariant wert;
        FieldKind art;
        const char* text;
    } fälle[] = {{1234567.25, FieldKind::Double, "1234567,25"}, {2.5, FieldKind::Currency, "2,50"},
                 {float(0.1f), FieldKind::Single, "0,1"},      {-3, FieldKind::Long, "-3"},
                 {QVariant(), FieldKind::Text, ""},            {QDate(2026, 3, 4), FieldKind::Date, "04.03.2026"}};
    for (const auto& f : fälle) EXPECT_EQ(cellText(f.wert, f.art), QString::fromUtf8(f.text)) << f.text;
}

// The split rule both line readers share: a separator text taken whole or as
// single characters, a quote closed, doubled, never closed, or not a quote at all.
TEST(TableFile, SplitFields) {
    using enum Separator;
    using enum Quotes;
    const struct {
        const char* zeile;
        const char* trenner;
        Separator art;
        Quotes anführung;
        QStringList felder;
    } fälle[] = {{"a;;b;", ";;", WholeText, Off, {"a", "b;"}},
                 {"a;;b;", ";;", EachCharacter, Off, {"a", "", "b", ""}},
                 {"\"x;;y\";;z", ";;", WholeText, OpenStandsAsWritten, {"x;;y", "z"}},
                 {"\"x\"\"y\"z,w", ",", EachCharacter, OpenRunsToLineEnd, {"x\"yz", "w"}},
                 {"\"x;y\"\"", ";", EachCharacter, OpenRunsToLineEnd, {"x;y\""}},
                 {"\"x;y\"\"", ";", WholeText, OpenStandsAsWritten, {"\"x", "y\"\""}},
                 {"\"x;y\"", ";", EachCharacter, Off, {"\"x", "y\""}},
                 {"", ";", WholeText, OpenStandsAsWritten, {""}},
                 {"\"a;b\";c", "", EachCharacter, OpenRunsToLineEnd, {"a;b;c"}},
                 // Blanks before the opening quote belong to no value; a blank that separates is a separator.
                 {" \"a;b\";2", ";", WholeText, OpenStandsAsWritten, {"a;b", "2"}},
                 {"1;\t \"a;b\" x;2", ";", EachCharacter, OpenRunsToLineEnd, {"1", "a;b x", "2"}},
                 {" \"a b\"", " ", EachCharacter, OpenRunsToLineEnd, {"", "a b"}},
                 {" \"offen;2", ";", WholeText, OpenStandsAsWritten, {" \"offen", "2"}},
                 {"a;b", "", WholeText, Off, {"a;b"}}};
    for (const auto& f : fälle)
        EXPECT_EQ(splitFields(QString::fromUtf8(f.zeile), QString::fromUtf8(f.trenner), f.art, f.anführung), f.felder)
            << f.zeile << " | " << f.trenner;
}

// Records of a whole text: a quoted field may run across line ends when it
// closes as a field does; else its quote is read within its line.
TEST(TableFile, SplitRecords) {
    using enum Separator;
    using enum Quotes;
    const struct {
        const char* text;
        QList<Record> records;
    } fälle[] = {
        {"a;\"x\r\ny\";1\r\nb;2\r\n", {{{"a", "x\r\ny", "1"}, 1}, {{"b", "2"}, 3}, {{""}, 4}}},
        {"\"x\ny\"\r\"z\"", {{{"x\ny"}, 1}, {{"z"}, 3}}},
        {"\"a\r\nb\"c;1\r\nd;2", {{{"\"a"}, 1}, {{"b\"c", "1"}, 2}, {{"d", "2"}, 3}}},
        {"\"a\r\nb;1", {{{"\"a"}, 1}, {{"b", "1"}, 2}}},
        {"", {{{""}, 1}}},
    };
    for (const auto& f : fälle) {
        const QList<Record> records = splitRecords(QString::fromUtf8(f.text), u";", WholeText, OpenStandsAsWritten);
        ASSERT_EQ(records.size(), f.records.size()) << f.text;
        for (qsizetype i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fields, f.records[i].fields) << f.text << " " << i;
            EXPECT_EQ(records[i].line, f.records[i].line) << f.text << " " << i;
        }
    }
}

// Each writer, with the name of its file in a shared folder.
const struct {
    const char* datei;
    std::function<std::unique_ptr<Writer>(const QString&)> schreiber;
} kArten[] = {{"EXPORT.TXT", delimitedTextWriter},
              {"EXPORT.HTM", [](const QString& pfad) { return htmlWriter(pfad, "Export"); }},
              {"EXPORT.XLSX", [](const QString& pfad) { return xlsxWriter(pfad, "Export"); }}};

// An export that one user writes over a file that others share (real Unix users;
// the suite runs as root in CI) stays theirs: here its owner, who owns the company
// file, is outside its group and reaches it only as the owner it was.
TEST(TableFile, AnExportWrittenOverASharedFileStaysTheFileOfEveryUser) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), benutzer->c.uid, benutzer->team, 0770);
    for (const char* datei : {"EXPORT.TXT", "Schema.ini", "EXPORT.HTM", "EXPORT.XLSX"}) {
        ASSERT_TRUE(QFile(ordner->datei(datei)).open(QIODevice::WriteOnly));
        test::Zuweisen(ordner->datei(datei), benutzer->c.uid, benutzer->team, 0660);
    }
    const test::Firmendatei firma(ordner->datei("EXPORT.TXT"));
    for (const auto& art : kArten) {
        SCOPED_TRACE(art.datei);
        const QString pfad = ordner->datei(art.datei);
        const std::vector<const test::Unixbenutzer*> reihe = {&benutzer->a, &benutzer->b, &benutzer->c};
        for (std::size_t i = 0; i < reihe.size(); ++i) {
            {
                test::AlsBenutzer als(*reihe[i], 077);
                const std::unique_ptr<Writer> w = art.schreiber(pfad);
                EXPECT_TRUE(w->begin(kSpalten) && w->row(kZeilen[0]) && w->finish())
                    << reihe[i]->name.toStdString() << ": " << w->errorString().toStdString();
            }
            const test::Unixbenutzer& nächster = *reihe[(i + 1) % reihe.size()];
            EXPECT_NE(test::LesenAls(nächster, pfad), "nicht lesbar") << nächster.name.toStdString();
        }
    }
}

// A colleague links the export's name to a private file of the user at work, or
// swaps every file made in the folder for such a link the moment it appears: no
// export is written, shared or renamed through a link. The export's name ends up a
// file of its own, the export where it was written, else the old file, and says so.
TEST(TableFile, NoNameAColleaguePlantsOrSwapsReachesAFileOfTheUserAtWork) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    test::Zuweisen(ordner->pfad(), 0, benutzer->team, 0770);
    for (const bool räuber : {false, true})
        for (const auto& art : kArten) {
            SCOPED_TRACE(std::string(art.datei) + (räuber ? ", swapped" : ", planted"));
            const QString pfad = ordner->datei(art.datei);
            const test::Opferdatei opfer(benutzer->a);
            QFile::remove(pfad);
            if (räuber) {
                QFile alt(pfad);
                ASSERT_TRUE(alt.open(QIODevice::WriteOnly) && alt.write("alt") == 3);
            } else {
                test::Verknüpfen(benutzer->b, pfad, opfer.pfad());
            }
            bool geschrieben = false;
            {
                std::optional<test::Namensräuber> tauscher;
                if (räuber) tauscher.emplace(benutzer->b, ordner->pfad(), opfer.pfad());
                test::AlsBenutzer als(benutzer->a, 022);
                const std::unique_ptr<Writer> w = art.schreiber(pfad);
                geschrieben = w->begin(kSpalten);
                for (int i = 0; geschrieben && i < 2000; ++i) geschrieben = w->row(kZeilen[i % 2]);
                geschrieben = geschrieben && w->finish();
                EXPECT_TRUE(geschrieben || w->errorString().contains("ausgetauscht")) << w->errorString().toStdString();
            }
            EXPECT_TRUE(opfer.unverändert());
            test::VerknüpfungenEntfernen(ordner->pfad());
            QFile ergebnis(pfad);
            ASSERT_TRUE(ergebnis.open(QIODevice::ReadOnly)) << "the export's name is a file of its own";
            EXPECT_EQ(ergebnis.size() > 3, geschrieben);
        }
}

} // namespace
} // namespace zarfin::tablefile
