/*
 * Proves that the description files of a GDPdU export tell the same as the export database itself.
 * indexLesen turns index.xml into table and column descriptions, and these steer how csvLesen
 * decodes each file and how gelesen reads each field. gespeichert brings the values from the
 * database into the same form, so both sides can be compared as text. The order matters: without
 * the code page and column types from the index, the CSV files cannot be read.
 */
#include "GDPdUExport.h"

#include "admin/GDPdUBeschreibung.h"
#include "core/Codepages.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/log/ErrorLog.h"

#include <QDir>
#include <QProcess>
#include <QXmlStreamReader>

using namespace zarfin;

namespace {

// One column as index.xml describes it. The decimal places stay 0 and the format empty when the
// index does not give them.
struct Spalte {
    QString name, art, format;  // art: Numeric, AlphaNumeric or Date
    int stellen = 0;
};

// One described table, its columns in index order, which is also the order of the fields in the
// CSV. schlüssel counts the primary key columns among them.
struct Tabelle {
    QString url, name;
    QList<Spalte> spalten;
    int schlüssel = 0;
    QStringList fremdschlüssel;  // "Name>References"
    bool gültigkeit = false;
    QString codepage;            // the table's code page element, "" for the default
};

// index.xml as audit software reads it; `mediaKinder` the element names under Media.
QList<Tabelle> indexLesen(const QString& pfad, QStringList& mediaKinder) {
    QFile datei(pfad);
    datei.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&datei);
    QList<Tabelle> tabellen;
    // The open elements from the root down. Names such as "Name" occur under several parents, so
    // the parent decides what a text means.
    QStringList pfadNamen;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString n = xml.name().toString();
            // Taken before the new element is pushed, while the last entry is still its parent.
            const QString eltern = pfadNamen.isEmpty() ? QString() : pfadNamen.last();
            pfadNamen.append(n);
            if (eltern == "Media") mediaKinder.append(n);
            if (n == "Table") tabellen.append(Tabelle{});
            else if (n == "VariablePrimaryKey" || n == "VariableColumn") {
                // Key columns and ordinary ones go into the same list in document order, and only
                // the key columns are counted as well. Later elements belong to the last table and
                // its last column.
                tabellen.last().spalten.append(Spalte{});
                if (n == "VariablePrimaryKey") ++tabellen.last().schlüssel;
            } else if (n == "Validity") tabellen.last().gültigkeit = true;
            else if (eltern == "Table" && QStringList{"ANSI", "Macintosh", "OEM", "UTF16", "UTF7", "UTF8"}.contains(n))
                tabellen.last().codepage = n;
            else if (n == "ForeignKey") tabellen.last().fremdschlüssel.append(QString());
            else if ((n == "Numeric" || n == "AlphaNumeric" || n == "Date") && !tabellen.isEmpty())
                tabellen.last().spalten.last().art = n;
        } else if (xml.isEndElement()) {
            pfadNamen.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace() && pfadNamen.size() >= 2) {
            // The last entry is the element around the text, the one before it the parent; hence
            // the condition that at least two are open.
            const QString n = pfadNamen.last(), eltern = pfadNamen[pfadNamen.size() - 2];
            const QString text = xml.text().toString();
            // Texts are filed by parent and element. A foreign key starts as an empty string and
            // is put together from two of them: Name adds "VorgangNr", References adds ">Vorgang",
            // which gives "VorgangNr>Vorgang".
            if (eltern == "Table" && n == "URL") tabellen.last().url = text;
            else if (eltern == "Table" && n == "Name") tabellen.last().name = text;
            else if ((eltern == "VariablePrimaryKey" || eltern == "VariableColumn") && n == "Name")
                tabellen.last().spalten.last().name = text;
            else if (eltern == "Numeric" && n == "Accuracy") tabellen.last().spalten.last().stellen = text.toInt();
            else if (eltern == "Date" && n == "Format") tabellen.last().spalten.last().format = text;
            else if (eltern == "ForeignKey" && n == "Name") tabellen.last().fremdschlüssel.last() += text;
            else if (eltern == "ForeignKey" && n == "References") tabellen.last().fremdschlüssel.last() += ">" + text;
        }
    }
    // The reader also reports the end after a syntax error, so the loop just stops there. This
    // check keeps a broken file from passing as a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return tabellen;
}

// A CSV of the standard's defaults: ";", CR LF, texts in quotes; code page 1252
// unless the table declares UTF-8.
QList<QStringList> csvLesen(const QString& pfad, bool utf8, QList<QList<bool>>& inAnführung) {
    QFile datei(pfad);
    datei.open(QIODevice::ReadOnly);
    const QByteArray bytes = datei.readAll();
    const QString text = utf8 ? QString::fromUtf8(bytes) : TextAusCodepage(bytes, 1252);
    QList<QStringList> zeilen;
    QStringList zeile;
    QList<bool> quoted;
    QString feld;
    // inQuotes says whether the position is inside quotes now, warQuoted whether the field had
    // any. The quotes themselves are not kept in the field, so this is their only trace.
    bool inQuotes = false, warQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b. Semicolons and line
            // breaks are plain text there, which is why this branch comes first.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') feld += '"', ++i;
            else if (c == '"') inQuotes = false;
            else feld += c;
        } else if (c == '"') inQuotes = warQuoted = true;
        else if (c == ';') zeile.append(feld), quoted.append(warQuoted), feld.clear(), warQuoted = false;
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR LF outside quotes gets here. The last field of a row has no semicolon after
            // it, so it is added now.
            zeile.append(feld), quoted.append(warQuoted);
            zeilen.append(zeile), inAnführung.append(quoted);
            zeile.clear(), quoted.clear(), feld.clear(), warQuoted = false;
            // Skips the LF, which would otherwise begin the first field of the next row.
            ++i;
        } else feld += c;
    }
    // Anything left over belongs to a row that was never closed.
    EXPECT_TRUE(feld.isEmpty() && zeile.isEmpty()) << "the last row ends with CR LF";
    return zeilen;
}

// The value the CSV field gives by its column's description, in the form the engine delivers.
QVariant gelesen(const QString& feld, const Spalte& s) {
    // An empty text field stays an empty string, while an empty number or date counts as Null. The
    // CSV has no other way to show a missing value.
    if (s.art == "AlphaNumeric") return feld;
    if (feld.isEmpty()) return QVariant();
    if (s.art == "Numeric") {
        EXPECT_FALSE(feld.contains('.')) << "no digit grouping";
        const int komma = int(feld.indexOf(','));
        // Counts the digits after the comma and expects exactly the described number: "12,3456"
        // has 7 characters with the comma at 2, so 7 - 2 - 1 = 4.
        EXPECT_EQ(komma < 0 ? 0 : int(feld.size()) - komma - 1, s.stellen) << feld.toStdString();
        return QString(feld).replace(',', '.').toDouble();
    }
    // The index and Qt write date patterns differently, so the two permitted ones are translated.
    // The check below catches any other format, which would be read with the longer pattern.
    const QString format = s.format == "DD.MM.YYYY" ? "dd.MM.yyyy" : "dd.MM.yyyy HH:mm:ss";
    EXPECT_TRUE(s.format == "DD.MM.YYYY" || s.format == "DD.MM.YYYY hh:mm:ss") << s.format.toStdString();
    return QDateTime::fromString(feld, format);
}

// Counterpart of gelesen for the value from the database. A Null text becomes "", because the CSV
// cannot tell the two apart, and a Boolean becomes -1 or 0, as Jet counts True and False.
QVariant gespeichert(const QVariant& wert, const Spalte& s) {
    if (s.art == "AlphaNumeric") return wert.isNull() ? QString() : wert.toString();
    if (wert.isNull()) return QVariant();
    if (s.art == "Numeric") return wert.typeId() == QMetaType::Bool ? (wert.toBool() ? -1.0 : 0.0) : wert.toDouble();
    return wert.toDateTime();
}

class GDPdUBeschreibung : public test::GDPdUExport {};

} // namespace

// Follows one export from the XML down to single values: the index has to be valid, describe each
// table of the export and lead to the same rows as the database.
TEST_F(GDPdUBeschreibung, IndexXmlIsValidAndTheCsvFilesGiveTheExportRows) {
    // Gives one customer a time of day, so that the column needs the long date format checked at
    // the end.
    HauptDatenbank.Execute("UPDATE Kunden SET Geändert_am = #03-04-2024 10:11:12# WHERE OPKontoNr = '10'", jet::dbFailOnError);
    // A name code page 1252 cannot write: its table goes in UTF-8, and index.xml says so.
    HauptDatenbank.Execute("UPDATE Kunden SET Suchname = 'Łódź Handel' WHERE OPKontoNr = '10'", jet::dbFailOnError);
    const QString ziel = dir.file("PRUEFUNG.MDB");
    ASSERT_TRUE(erzeugen(ziel));
    // The description goes into a folder beside the export that has its name without the
    // extension.
    const QString ordner = dir.file("PRUEFUNG");
    const QString index = ordner + "/index.xml";

    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--dtdvalid", test::testData("gdpdu/gdpdu-01-09-2004.dtd"), index});
    // The test needs xmllint on the machine. If it cannot start or takes longer than 30 seconds,
    // the test stops here.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    QFile dtd(test::testData("gdpdu/gdpdu-01-09-2004.dtd"));
    ASSERT_TRUE(dtd.open(QIODevice::ReadOnly));
    QFile beiliegend(ordner + "/" + GDPdUDtdName);
    ASSERT_TRUE(beiliegend.open(QIODevice::ReadOnly));
    EXPECT_EQ(beiliegend.readAll(), dtd.readAll()) << "the published DTD, unchanged";

    QStringList mediaKinder;
    const QList<Tabelle> tabellen = indexLesen(index, mediaKinder);
    // xmllint does not check Media's children (the DTD's model is not deterministic).
    ASSERT_FALSE(mediaKinder.isEmpty());
    EXPECT_EQ(mediaKinder.first(), "Name");
    // Name comes first and everything after it is a Table, so the tables number one less than the
    // children.
    EXPECT_EQ(mediaKinder.count("Table"), mediaKinder.size() - 1);

    jet::Database e = jet::DBEngine::Workspaces(0).OpenDatabase(ziel, false, true);
    QStringList beschrieben;
    for (const Tabelle& t : tabellen) beschrieben.append(t.name);
    // Checked from the database's side: a table missing from the index would never be visited by
    // the loop below.
    for (const jet::TableDef& def : e.TableDefs()) EXPECT_TRUE(beschrieben.contains(def.Name())) << def.Name().toStdString();
    int zeilenGesamt = 0;
    for (const Tabelle& t : tabellen) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_EQ(t.url, t.name + ".csv");
        EXPECT_EQ(t.gültigkeit, t.name == "Vorgang" || t.name == "Rechnungsbuch");
        QStringList spalten;
        for (const Spalte& s : t.spalten) {
            // The query names the columns in the order of the index, so that position c means the
            // same column in the row and in the CSV.
            spalten.append(jet::sql::name(s.name));
            EXPECT_NE(e.TableDefs()[t.name].Fields()[s.name].Type(), jet::dbLongBinary) << "picture columns are left out";
        }
        const QList<QVariantList> rows = test::Zeilen(e, "SELECT " + spalten.join(", ") + " FROM " + jet::sql::name(t.name));
        QList<QList<bool>> anführung;
        // Only Kunden holds a name that code page 1252 cannot write, so only this table switches
        // to UTF-8.
        EXPECT_EQ(t.codepage, t.name == "Kunden" ? "UTF8" : "ANSI");
        const QList<QStringList> csv = csvLesen(ordner + "/" + t.url, t.codepage == "UTF8", anführung);
        // Has to stop the test on a difference, as the loop reads both lists with the same index.
        ASSERT_EQ(csv.size(), rows.size());
        // The standard knows no row order: both sides compared as sorted rows.
        QStringList ausCsv, ausDatei;
        for (int r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(csv[r].size(), t.spalten.size());
            QStringList a, b;
            for (int c = 0; c < t.spalten.size(); ++c) {
                // Null and an empty string both turn into "", so Null gets a marker of its own.
                // Otherwise a lost value would look like an empty one.
                a.append(gelesen(csv[r][c], t.spalten[c]).toString() + (gelesen(csv[r][c], t.spalten[c]).isNull() ? "<Null>" : ""));
                b.append(gespeichert(rows[r][c], t.spalten[c]).toString() +
                         (gespeichert(rows[r][c], t.spalten[c]).isNull() ? "<Null>" : ""));
                // Empty texts are left out of the quote check, as they may stand without quotes.
                if (t.spalten[c].art == "AlphaNumeric" && !csv[r][c].isEmpty()) {
                    EXPECT_TRUE(anführung[r][c]) << "texts stand in quotes";
                }
            }
            // Joined with a control character, so that neighbouring fields cannot run together:
            // "a" and "bc" stay different from "ab" and "c".
            ausCsv.append(a.join(QChar(0x1f)));
            ausDatei.append(b.join(QChar(0x1f)));
        }
        ausCsv.sort();
        ausDatei.sort();
        EXPECT_EQ(ausCsv, ausDatei);
        zeilenGesamt += int(rows.size());
    }
    e.Close();
    // Without rows the comparisons above would agree trivially, so some have to have been read.
    EXPECT_GT(zeilenGesamt, 10);

    // The name has to be one of the described tables, because the result of the search is
    // dereferenced directly.
    const auto tabelle = [&](const QString& name) {
        return *std::find_if(tabellen.cbegin(), tabellen.cend(), [&](const Tabelle& t) { return t.name == name; });
    };
    EXPECT_TRUE(tabelle("Vorgangszeilen").fremdschlüssel.contains("VorgangNr>Vorgang"));
    EXPECT_EQ(tabelle("Rechnungsbuch").spalten.first().name, "LfdNr") << "the rebuilt key";
    EXPECT_EQ(tabelle("Rechnungsbuch").schlüssel, 1);
    // An unknown column gives an empty description, so the expectations below fail on 0 decimals
    // or an empty format.
    const auto spalte = [&](const QString& t, const QString& name) {
        for (const Spalte& s : tabelle(t).spalten)
            if (s.name == name) return s;
        return Spalte{};
    };
    // The decimals follow the values of each column and are not fixed for the whole export.
    EXPECT_EQ(spalte("Artikel", "Preis").stellen, 4) << "12.3456 needs four decimals";
    EXPECT_EQ(spalte("Vorgang", "GesamtNetto").stellen, 1) << "1234.5 needs one";
    EXPECT_EQ(spalte("Kunden", "Geändert_am").format, "DD.MM.YYYY hh:mm:ss") << "times are kept";
    EXPECT_EQ(spalte("Vorgang", "VorgangsDatum").format, "DD.MM.YYYY");
    errorlog::clear();
}
