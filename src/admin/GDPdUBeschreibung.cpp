/*
 * Turns an export database into a folder of CSV files and an index.xml that tells audit software
 * how to read them. GDPdUBeschreibungSchreiben() first collects a Tabelle for each table from the
 * database's definitions and links them by its relations, then measures and writes the rows table
 * by table. Measuring comes first because the CSV and index.xml take decimals and date format from
 * the same Spalte. index.xml is written last, since a table's encoding is settled only once its
 * rows are out. The helpers report failures as exceptions, which that one function turns into an
 * Ergebnis.
 */
#include "admin/GDPdUBeschreibung.h"

#include "core/Codepages.h"
#include "database/Fortschritt.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileName.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <cmath>

namespace zarfin {

namespace {

const QString kBeschreibungsSchritt = QStringLiteral("GDPdUBeschreibungSchreiben");

// name, typ and größe come from the table definition; stellen and mitZeit keep their defaults
// until werteVermessen() raises them. A whole-number column is not measured, so its stellen stays
// 0.
struct Spalte {
    QString name;
    int typ = jet::dbText;
    long größe = 0;
    int stellen = 0;      // decimals the column's values need
    bool mitZeit = false; // a date column whose values carry times
};

struct Fremdschlüssel {
    // eigene and fremde run in parallel: eigene[i] refers to fremde[i], so an entry must be
    // appended to both or to neither.
    QStringList eigene;   // columns of this table
    QStringList fremde;   // the referenced table's columns
    QString tabelle;
};

struct Tabelle {
    QString name;
    QList<Spalte> spalten;  // key columns first
    // tabelleSchreiben() tells key columns from the others by position alone, so spalten must not
    // be reordered once this is set. It is 0 for a table without a key.
    int schlüssel = 0;      // how many leading columns form the key
    QList<Fremdschlüssel> fremdschlüssel;
    bool utf8 = false;      // a text holds a character code page 1252 lacks
};

// The three groups decide how a column is treated: numbers are measured for decimals, whole
// numbers are not, pictures are dropped. Dates are handled by their own type, and what is left,
// such as memo text, is written as quoted text.
bool istZahl(int typ) { return typ == jet::dbCurrency || typ == jet::dbSingle || typ == jet::dbDouble; }
bool istGanzzahl(int typ) { return typ == jet::dbByte || typ == jet::dbInteger || typ == jet::dbLong || typ == jet::dbBoolean; }
bool istBild(int typ) { return typ == jet::dbBinary || typ == jet::dbLongBinary; }

// Finds the fewest decimals that write a value without loss. The column later uses the largest
// result among its values, so one value with four decimals gives the whole column four.
int nötigeStellen(double wert, int typ) {
    if (typ == jet::dbCurrency) {
        // Currency holds exactly four decimals, so it is counted in ten-thousandths: 12.5 gives
        // 125000, three trailing zeros are struck off, and 1 decimal remains. Zero loses all four
        // and needs none.
        qint64 einheiten = std::llround(std::abs(wert) * 10000.0);
        int stellen = 4;
        while (stellen > 0 && einheiten % 10 == 0) {
            einheiten /= 10;
            --stellen;
        }
        return stellen;
    }
    // Floating values are tried with more and more decimals until the text reads back as the same
    // number: 0.25 fails with 0 and 1 and succeeds with 2. A value that never reads back exactly,
    // such as a very small one, gets the upper limit.
    const int höchstens = typ == jet::dbSingle ? 7 : 15;
    for (int stellen = 0; stellen < höchstens; ++stellen) {
        const double gelesen = QString::number(wert, 'f', stellen).toDouble();
        if (typ == jet::dbSingle ? float(gelesen) == float(wert) : gelesen == wert) return stellen;
    }
    return höchstens;
}

// The mask declared in index.xml. It has to agree with the patterns wertText() uses for the same
// mitZeit, or the audit software would misread the dates.
QString datumsformat(const Spalte& s) {
    return s.mitZeit ? QStringLiteral("DD.MM.YYYY hh:mm:ss") : QStringLiteral("DD.MM.YYYY");
}

// Null becomes an empty field without quotes, while an empty text becomes two quotes, so the two
// stay distinguishable in the CSV.
QString wertText(const QVariant& wert, const Spalte& s) {
    if (wert.isNull()) return {};
    if (s.typ == jet::dbBoolean) return wert.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (istGanzzahl(s.typ)) return QString::number(wert.toLongLong());
    // The column's decimals apply to each value: with stellen 2, 12.5 is written as 12,50. The
    // replacement is enough for the decimal comma because the 'f' format inserts no grouping.
    if (istZahl(s.typ)) return QString::number(wert.toDouble(), 'f', s.stellen).replace(u'.', u',');
    if (s.typ == jet::dbDate) {
        const QDateTime zeit = wert.toDateTime();
        return zeit.toString(s.mitZeit ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy"));
    }
    QString text = wert.toString();
    // Quotes are doubled before the outer pair is added; a text 3" Rohr becomes "3"" Rohr".
    // Semicolons and line breaks inside the text need no treatment, as the quotes enclose them.
    return '"' + text.replace(u'"', QStringLiteral("\"\"")) + '"';
}

// The order of the list is the order of the result columns; the readers below match values to
// columns by that position.
QString spaltenliste(const QList<Spalte>& spalten) {
    QStringList namen;
    for (const Spalte& s : spalten) namen.append(jet::sql::name(s.name));
    return namen.join(QStringLiteral(", "));
}

QList<int> alleSpalten(int anzahl) {
    QList<int> spalten;
    for (int i = 0; i < anzahl; ++i) spalten.append(i);
    return spalten;
}

Tabelle beschreiben(const jet::TableDef& def) {
    Tabelle t;
    t.name = def.Name();
    QStringList schlüssel;
    // An index flagged as primary wins wherever it stands in the list. Failing that, a unique
    // index merely named PrimaryKey counts, which is how the rebuilt key of Rechnungsbuch is
    // found: it is created without the primary flag.
    for (const jet::Index& index : def.Indexes())
        if (index.Primary() || (schlüssel.isEmpty() && index.Unique() && jet::sameObjectName(index.Name(), "PrimaryKey"))) {
            schlüssel.clear();
            for (const jet::Field& f : index.Fields()) schlüssel.append(f.Name());
        }
    QList<Spalte> übrige;
    for (const jet::Field& f : def.Fields()) {
        if (istBild(f.Type())) continue;
        Spalte s{f.Name(), f.Type(), f.Size()};
        if (schlüssel.contains(f.Name(), Qt::CaseInsensitive)) t.spalten.append(s);
        else übrige.append(s);
    }
    // Counted from the columns actually taken over, so a key column dropped as a picture is not
    // counted. Within the key the columns follow the table's field order, not the index's.
    t.schlüssel = int(t.spalten.size());
    t.spalten += übrige;
    return t;
}

// Decimals and times are known only from the values.
void werteVermessen(jet::Database& db, Tabelle& t) {
    // The pointers reach into t.spalten so that the results land in the table itself; that list
    // must not grow or be copied from while they are in use.
    QList<Spalte*> vermessen;
    for (Spalte& s : t.spalten)
        if (istZahl(s.typ) || s.typ == jet::dbDate) vermessen.append(&s);
    if (vermessen.isEmpty()) return;
    QList<Spalte> auswahl;
    for (const Spalte* s : vermessen) auswahl.append(*s);
    jet::Recordset satz = db.OpenRecordset("SELECT " + spaltenliste(auswahl) + " FROM " + jet::sql::name(t.name), jet::dbOpenSnapshot);
    satz.ScanColumns(alleSpalten(int(auswahl.size())), [&](const QVariantList& werte) {
        for (int i = 0; i < werte.size(); ++i) {
            if (werte[i].isNull()) continue;
            Spalte& s = *vermessen[i];
            // Midnight counts as no time. A single value with another time switches the whole
            // column to the longer format, and later values cannot switch it back.
            if (s.typ == jet::dbDate) s.mitZeit = s.mitZeit || werte[i].toDateTime().time() != QTime(0, 0);
            else s.stellen = std::max(s.stellen, nötigeStellen(werte[i].toDouble(), s.typ));
        }
    });
    satz.Close();
}

// The rows in code page 1252, as the standard reads by default; false, with
// nothing written, where a text holds a character 1252 lacks ("Łódź"), which
// only UTF-8 keeps.
bool datenSchreiben(jet::Database& db, const Tabelle& t, const QString& pfad) {
    system::SharedSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Die Datei " + pfad + " kann nicht angelegt werden: " + datei.errorString()).toStdString());
    jet::Recordset satz =
        db.OpenRecordset("SELECT " + spaltenliste(t.spalten) + " FROM " + jet::sql::name(t.name), jet::dbOpenSnapshot);
    QString puffer;
    bool passt = true;
    const auto schreiben = [&] {
        // The test runs on each chunk before it is written. With t.utf8 set it is skipped, so a
        // UTF-8 run cannot return false.
        if (!t.utf8 && !system::fitsCodePage(puffer)) passt = false;
        if (passt) system::writeWhole(datei, t.utf8 ? puffer.toUtf8() : TextInCodepage(puffer, 1252));
        puffer.clear();
    };
    satz.ScanColumns(alleSpalten(int(t.spalten.size())), [&](const QVariantList& werte) {
        // After the first unsuitable chunk the remaining rows are passed over, because the file
        // will be given up anyway.
        if (!passt) return;
        for (int i = 0; i < werte.size(); ++i) {
            if (i > 0) puffer += u';';
            puffer += wertText(werte[i], t.spalten[i]);
        }
        puffer += QStringLiteral("\r\n");
        // Chunks of a little over 65536 characters keep large tables out of memory. The check
        // stands after the row's end, so a chunk holds whole rows.
        if (puffer.size() > 1 << 16) schreiben();
    });
    satz.Close();
    // Writes the rest below the chunk size. It can still find an unsuitable character, so passt is
    // looked at only afterwards.
    schreiben();
    if (!passt) return false;
    if (!system::commitComplete(datei))
        throw std::runtime_error(("Die Datei " + pfad + " kann nicht geschrieben werden: " + datei.errorString()).toStdString());
    return true;
}

// The column names appear here alone, since the CSV has no heading row; columns must therefore be
// described in the order in which datenSchreiben() writes them.
void spalteSchreiben(QXmlStreamWriter& xml, const Spalte& s, bool schlüssel) {
    xml.writeStartElement(schlüssel ? QStringLiteral("VariablePrimaryKey") : QStringLiteral("VariableColumn"));
    xml.writeTextElement(QStringLiteral("Name"), s.name);
    if (istZahl(s.typ) || istGanzzahl(s.typ)) {
        xml.writeStartElement(QStringLiteral("Numeric"));
        if (s.stellen > 0) xml.writeTextElement(QStringLiteral("Accuracy"), QString::number(s.stellen));
        xml.writeEndElement();
    } else if (s.typ == jet::dbDate) {
        xml.writeStartElement(QStringLiteral("Date"));
        xml.writeTextElement(QStringLiteral("Format"), datumsformat(s));
        xml.writeEndElement();
    } else {
        xml.writeEmptyElement(QStringLiteral("AlphaNumeric"));
        // MaxLength follows AlphaNumeric as a sibling, not as its child. Memo columns have no
        // declared length and go without it.
        if (s.typ == jet::dbText && s.größe > 0) xml.writeTextElement(QStringLiteral("MaxLength"), QString::number(s.größe));
    }
    xml.writeEndElement();
}

void tabelleSchreiben(QXmlStreamWriter& xml, const Tabelle& t, const GDPdUZeitraum& zeitraum) {
    xml.writeStartElement(QStringLiteral("Table"));
    xml.writeTextElement(QStringLiteral("URL"), t.name + ".csv");
    xml.writeTextElement(QStringLiteral("Name"), t.name);
    if (jet::sameObjectName(t.name, "Vorgang") || jet::sameObjectName(t.name, "Rechnungsbuch")) {
        xml.writeStartElement(QStringLiteral("Validity"));
        xml.writeStartElement(QStringLiteral("Range"));
        xml.writeTextElement(QStringLiteral("From"), zeitraum.von.toString(QStringLiteral("dd.MM.yyyy")));
        xml.writeTextElement(QStringLiteral("To"), zeitraum.bis.toString(QStringLiteral("dd.MM.yyyy")));
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("Format"), QStringLiteral("DD.MM.YYYY"));
        xml.writeEndElement();
    }
    // Reads the flag that the writing of the rows may have set, so this must not run before the
    // table's CSV is finished.
    xml.writeEmptyElement(t.utf8 ? QStringLiteral("UTF8") : QStringLiteral("ANSI"));
    xml.writeTextElement(QStringLiteral("DecimalSymbol"), QStringLiteral(","));
    xml.writeTextElement(QStringLiteral("DigitGroupingSymbol"), QStringLiteral("."));
    xml.writeStartElement(QStringLiteral("VariableLength"));
    xml.writeTextElement(QStringLiteral("ColumnDelimiter"), QStringLiteral(";"));
    xml.writeTextElement(QStringLiteral("TextEncapsulator"), QStringLiteral("\""));
    for (int i = 0; i < t.spalten.size(); ++i) spalteSchreiben(xml, t.spalten[i], i < t.schlüssel);
    for (const Fremdschlüssel& f : t.fremdschlüssel) {
        xml.writeStartElement(QStringLiteral("ForeignKey"));
        for (const QString& name : f.eigene) xml.writeTextElement(QStringLiteral("Name"), name);
        xml.writeTextElement(QStringLiteral("References"), f.tabelle);
        for (int i = 0; i < f.eigene.size(); ++i) {
            // An alias is needed only where the two names differ. The comparison is exact, so
            // names differing merely in case get one too.
            if (f.eigene[i] == f.fremde[i]) continue;
            xml.writeStartElement(QStringLiteral("Alias"));
            xml.writeTextElement(QStringLiteral("From"), f.eigene[i]);
            xml.writeTextElement(QStringLiteral("To"), f.fremde[i]);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

bool hatSpalte(const Tabelle& t, const QString& name) {
    return std::any_of(t.spalten.cbegin(), t.spalten.cend(), [&](const Spalte& s) { return jet::sameObjectName(s.name, name); });
}

// A relation whose tables and fields are all described becomes a foreign key of its referencing table.
void fremdschlüsselZuordnen(const jet::Database& db, QList<Tabelle>& tabellen) {
    auto finden = [&](const QString& name) -> Tabelle* {
        for (Tabelle& t : tabellen)
            if (jet::sameObjectName(t.name, name)) return &t;
        return nullptr;
    };
    for (const jet::Relation& r : db.Relations()) {
        Tabelle* eigene = finden(r.ForeignTable());
        Tabelle* fremde = finden(r.Table());
        if (!eigene || !fremde) continue;
        // Takes the referenced table's name as described rather than as the relation spells it, so
        // that References matches that table's Name element.
        Fremdschlüssel f{{}, {}, fremde->name};
        bool vollständig = true;
        for (const jet::Field& feld : r.Fields()) {
            // One field that is not described, for instance a picture column, makes the whole
            // relation drop out; half a key would point to the wrong rows.
            vollständig = vollständig && hatSpalte(*eigene, feld.ForeignName()) && hatSpalte(*fremde, feld.Name());
            f.eigene.append(feld.ForeignName());
            f.fremde.append(feld.Name());
        }
        if (vollständig && !f.eigene.isEmpty()) eigene->fremdschlüssel.append(f);
    }
}

QByteArray indexXml(const QList<Tabelle>& tabellen, const QString& datenbank, const GDPdUZeitraum& zeitraum) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE DataSet SYSTEM \"" + GDPdUDtdName + "\">");
    xml.writeStartElement(QStringLiteral("DataSet"));
    xml.writeTextElement(QStringLiteral("Version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Media"));
    xml.writeTextElement(QStringLiteral("Name"), QFileInfo(datenbank).fileName());
    for (const Tabelle& t : tabellen) tabelleSchreiben(xml, t, zeitraum);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

void dateiSchreiben(const QString& pfad, const QByteArray& inhalt) {
    if (QString grund; !system::saveWhole(pfad, inhalt, &grund))
        throw std::runtime_error(("Die Datei " + pfad + " kann nicht geschrieben werden: " + grund).toStdString());
}

} // namespace

QByteArray GDPdUDtd() {
    static const char bytes[] = {
#include "admin/GDPdUDtd.inc"
    };
    // The length is passed explicitly, because the array is raw bytes and need not end in a zero.
    return QByteArray(bytes, sizeof bytes);
}

Ergebnis GDPdUBeschreibungSchreiben(const QString& datenbank, const QString& ordner, const GDPdUZeitraum& zeitraum,
                                    Fortschritt& fortschritt) {
    // Declared outside the try so that the handler can close it too.
    jet::Database db;
    try {
        if (const QString grund = system::makeFolders(ordner); !grund.isEmpty()) return Ergebnis::fehlgeschlagen(grund);
        // Opened shared and read-only: describing must not change the export.
        db = jet::DBEngine::Workspaces(0).OpenDatabase(datenbank, false, true);
        QList<Tabelle> tabellen;
        // A table made up of picture columns alone has nothing to write and is left out, also as
        // the target of a foreign key.
        for (const jet::TableDef& def : db.TableDefs())
            if (Tabelle t = beschreiben(def); !t.spalten.isEmpty()) tabellen.append(t);
        fremdschlüsselZuordnen(db, tabellen);
        for (Tabelle& t : tabellen) {
            fortschritt.melden("Tabelle " + t.name + " wird für GDPdU geschrieben...");
            werteVermessen(db, t);
            const QString csv = QDir(ordner).filePath(t.name + ".csv");
            if (!datenSchreiben(db, t, csv)) {
                // Set before the second attempt, which writes the file anew from the first row;
                // index.xml later declares the encoding from the same flag.
                t.utf8 = true;
                datenSchreiben(db, t, csv);
            }
        }
        dateiSchreiben(QDir(ordner).filePath(GDPdUDtdName), GDPdUDtd());
        dateiSchreiben(QDir(ordner).filePath(QStringLiteral("index.xml")), indexXml(tabellen, datenbank, zeitraum));
        db.Close();
        return Ergebnis::erledigt();
    } catch (const std::exception& fehler) {
        jet::logError(kBeschreibungsSchritt, fehler);
        db.Close();
        return Ergebnis::fehlgeschlagen(QStringLiteral("Die Beschreibungsdateien nach GDPdU konnten nicht geschrieben werden."),
                                        jet::errorDescription(fehler));
    }
}

} // namespace zarfin
