/*
 * Exports the result of a SELECT to a text, HTML or Excel file by letting the engine run it as
 * SELECT ... INTO ... IN. JetExportAnweisung rewrites the statement at its FROM, and
 * JetExportDurchführen runs it into a temporary folder beside the target and then moves the
 * outcome over the old files. The order there matters: copy "Schema.ini", run, commit, move the
 * data file, move "Schema.ini". An empty optional from JetExportDurchführen means success. The
 * other functions choose file name and format by the ending and tell whether a statement can be
 * exported.
 */
#include "exchange/JetExport.h"

#include "core/DateiHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/NewFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

namespace zarfin {

namespace {
// Jet's number for a statement it cannot run.
constexpr int kUngültigeAnweisung = 3129;

// The engine's file beside the target: the folder of both is the same, so
// that moving it over the old one is a rename.
std::optional<ExportFehler> verschieben(const QString& von, const QString& nach) {
    // replaceWith returns the text of its failure, empty when the move succeeded.
    if (const QString fehler = system::replaceWith(von, nach); !fehler.isEmpty())
        return ExportFehler{ExportFehler::Schreibfehler, "Schreibfehler: " + fehler};
    return std::nullopt;
}

QString vorgabeDateiname(JetExportFormat format) {
    switch (format) {
    case JetExportFormat::Excel: return QStringLiteral("EXPORT.XLSX");
    case JetExportFormat::Html: return QStringLiteral("EXPORT.HTML");
    case JetExportFormat::Text: break;
    }
    return QStringLiteral("EXPORT.TXT");
}
} // namespace

QList<JetExportFeld> JetExportFelder(const jet::Recordset& satz) {
    QList<JetExportFeld> felder;
    // A list made here keeps binary fields out of the Excel statement, which is built from such a
    // list; text and HTML keep the select list of the statement itself.
    for (const jet::Field& feld : satz.Fields())
        if (feld.Type() != jet::dbLongBinary) felder << JetExportFeld{feld.Name(), feld.SourceTable()};
    return felder;
}

QString JetExportEndung(JetExportFormat format) {
    // Cut from the default name so that the two cannot drift apart: "EXPORT.XLSX" gives ".xlsx".
    const QString vorgabe = vorgabeDateiname(format);
    return vorgabe.mid(vorgabe.lastIndexOf(u'.')).toLower();
}

QString JetExportDateiname(JetExportFormat format, const QString& bisher) {
    const QString vorgabe = vorgabeDateiname(format);
    const auto istVorgabe = [&](const QString& name) { return bisher.compare(name, Qt::CaseInsensitive) == 0; };
    // An empty name or a default of any format, in any case, does not count as the user's choice
    // and is replaced whole: "export.txt" becomes "EXPORT.XLSX" for Excel.
    if (bisher.isEmpty() || istVorgabe(ExportDateiVorgabe) || istVorgabe(vorgabeDateiname(JetExportFormat::Text)) ||
        istVorgabe(vorgabeDateiname(JetExportFormat::Excel)) || istVorgabe(vorgabeDateiname(JetExportFormat::Html)))
        return vorgabe;
    // A dot is an ending only behind the first character of the file name. In "C:\a.b\liste" it
    // belongs to the folder, so the new ending is appended; in ".daten" it starts the name and
    // stays.
    const qsizetype name = std::max(bisher.lastIndexOf(u'/'), bisher.lastIndexOf(u'\\')) + 1;
    const qsizetype punkt = bisher.lastIndexOf(u'.');
    const QString alt = punkt > name ? bisher.mid(punkt + 1) : QString();
    const QString endung = JetExportEndung(format);
    // An ending in capitals stays in capitals: for HTML "LISTE.TXT" becomes "LISTE.HTML" and
    // "Liste.txt" becomes "Liste.html".
    return bisher.left(punkt > name ? punkt : bisher.size()) + (!alt.isEmpty() && alt.isUpper() ? endung.toUpper() : endung);
}

std::optional<JetExportFormat> JetExportFormatDerDatei(const QString& pfad) {
    // Outside Windows QFileInfo does not split at a backslash; without the replacement
    // "C:\a.b\liste" would have the suffix "b\liste".
    const QString endung = QFileInfo(QString(pfad).replace(u'\\', u'/')).suffix().toLower();
    if (endung == u"xlsx" || endung == u"xls") return JetExportFormat::Excel;
    if (endung == u"html" || endung == u"htm") return JetExportFormat::Html;
    if (endung == u"txt" || endung == u"csv") return JetExportFormat::Text;
    return std::nullopt;
}

bool JetExportHatFrom(const QString& ExportSQL) { return ExportSQL.contains(QStringLiteral("FROM"), Qt::CaseInsensitive); }

// Refuses crosstab statements (TRANSFORM) and those without the FROM before which
// JetExportAnweisung puts its INTO.
bool JetExportMöglich(const QString& ExportSQL) {
    return !ExportSQL.contains(QStringLiteral("TRANSFORM"), Qt::CaseInsensitive) && JetExportHatFrom(ExportSQL);
}

std::optional<QString> JetExportAnweisung(JetExportFormat format, const QString& ExportSQL, const QString& ziel,
                                          const QList<JetExportFeld>& felder) {
    // The first FROM splits the statement: "SELECT Name FROM Kunden" keeps "SELECT Name" as head,
    // and INTO with the file name, IN with the place and the type go in before "FROM Kunden".
    const qsizetype von = ExportSQL.indexOf(QStringLiteral("FROM"), 0, Qt::CaseInsensitive);
    if (von < 0) return std::nullopt;
    QString kopf = ExportSQL.left(von);
    const QString rest = ExportSQL.mid(von);
    QString ort = OrdnerVonPfad(ziel), typ = QStringLiteral("TEXT;");
    if (format == JetExportFormat::Html) typ = QStringLiteral("HTML EXPORT;");
    if (format == JetExportFormat::Excel) {
        // For Excel the workbook itself is the database that IN names; for text and HTML it is the
        // folder, with the file as a table in it.
        ort = ziel;
        typ = QStringLiteral("EXCEL 5.0;");
        QStringList einträge;
        // A name with a dot is taken as already qualified; "Name" from the table "Kunden" becomes
        // "Kunden.Name". This list replaces the whole head, so `felder` has to hold at least one
        // field for Excel.
        for (const JetExportFeld& f : felder) einträge << (f.Name.contains(u'.') ? f.Name : f.Quelltabelle + u'.' + f.Name);
        kopf = "SELECT " + einträge.join(", ");
    }
    return kopf + " INTO " + jet::sql::name(DateinameVonPfad(ziel)) + " IN " + jet::sql::quoted(ort) + " '" + typ + "' " + rest;
}

std::optional<ExportFehler> JetExportDurchführen(JetExportFormat format, const QString& ExportSQL, const QString& ziel,
                                                 const QList<JetExportFeld>& felder) {
    const QFileInfo zielDatei(DateisystemPfad(ziel));
    // The engine never writes over a file: it writes into a fresh folder beside
    // the target, under the target's own name (which names the sheet and the
    // section of "Schema.ini"), and only a complete export replaces the old files.
    QTemporaryDir entwurf(zielDatei.dir().filePath(QStringLiteral(".Export-XXXXXX")));
    if (!entwurf.isValid())
        return ExportFehler{ExportFehler::DateiNichtErstellt,
                            "Datei kann nicht erstellt werden: " + zielDatei.filePath() + ": " + entwurf.errorString()};
    // QTemporaryDir removes its folder when it goes out of scope, so each return below also clears
    // away whatever was not moved.
    const QString neu = entwurf.filePath(zielDatei.fileName());
    const std::optional<QString> anweisung = JetExportAnweisung(format, ExportSQL, neu, felder);
    if (!anweisung) return ExportFehler{kUngültigeAnweisung, QStringLiteral("Die SQL-Anweisung enthält kein FROM.")};
    // The text file's section goes into the user's "Schema.ini", whose other entries stay.
    const QString schema = zielDatei.dir().filePath(QStringLiteral("Schema.ini"));
    const QString neuesSchema = entwurf.filePath(QStringLiteral("Schema.ini"));
    // The copy has to lie in the folder before the statement runs, so that the engine adds its
    // section to the existing entries; otherwise the move at the end would replace them. A missing
    // "Schema.ini" is no error.
    if (QString grund; format == JetExportFormat::Text && QFileInfo::exists(schema))
        if (const int fehler = system::copyFile(schema, neuesSchema, {}, &grund); fehler != 0)
            return ExportFehler{ExportFehler::Schreibfehler,
                                "Schreibfehler: " + schema + ": " + (grund.isEmpty() ? qt_error_string(fehler) : grund)};
    try {
        // An engine error returns before anything is moved, so the old target stays as it was.
        database::Transaktion transaktion;
        HauptDatenbank.Execute(*anweisung, jet::dbFailOnError);
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Datenexport"), fehler);
        // The user knows the file by its own name, not by the folder it was made in.
        return ExportFehler{fehler.number(), QString(fehler.description()).replace(entwurf.path(), zielDatei.path())};
    }
    // The data file goes first: if its move fails, the old "Schema.ini" remains beside the old
    // file it describes.
    if (std::optional<ExportFehler> fehler = verschieben(neu, zielDatei.filePath())) return fehler;
    // An HTML page or a workbook has no description; a "Schema.ini" there stays as it is.
    if (format != JetExportFormat::Text) return std::nullopt;
    return verschieben(neuesSchema, schema);
}

} // namespace zarfin
