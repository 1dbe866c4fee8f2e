/*
 * Runs print jobs that callers address by a numeric handle. A caller opens a job, defines
 * variables and fields, and starts a print, which creates the job's PageBuilder; LlPrint and
 * LlPrintFields then drive the builder, and LlPrintEnd sends the finished pages to the printer, an
 * export or a preview file. Expressions read their values through JobScope at the moment they ask,
 * so the caller redefines fields between two print calls. A job has a builder just while a print
 * runs, and the print functions test for it. The job table and the installed EngineUi are shared
 * by the whole process.
 */
#include "platform/report/Engine.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"
#include "platform/report/Export.h"
#include "platform/report/Layout.h"
#include "platform/report/PdfConformance.h"
#include "platform/report/Project.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/SaveFile.h"
#include "platform/zip/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace zarfin::report {

QString engineName() { return QStringLiteral("Zarfin-Reportmodul %1 (Qt-Druckausgabe)").arg(engineVersion); }

// ---- headless windows ---------------------------------------------------------

void EngineUi::progressStart(QWidget*, const QString&) {}
// True means "go on". Without windows, progress and the options dialog let a print continue with
// the options it has, while printPages answers with the printer error and the RTF editor with
// "cancelled".
bool EngineUi::progress(const QString&, int) { return true; }
void EngineUi::progressEnd() {}
bool EngineUi::optionsDialog(QWidget*, const QString&, const QString&, PrintOptions&) { return true; }
int EngineUi::designer(QWidget*, const QString&, int, const QString&, const QList<Definition>&) { return 0; }
int EngineUi::preview(QWidget*, const QString&) { return 0; }
int EngineUi::printPages(QWidget*, const RenderedPages&, const PrintOptions&, int, Ergebnis&) { return result::Drucker; }
bool EngineUi::rtfEditor(QWidget*, QString&) { return false; }

namespace {
// Built at the first call, so the slot is filled however early in the program's start it is asked
// for.
std::unique_ptr<EngineUi>& uiSlot() {
    static std::unique_ptr<EngineUi> ui = std::make_unique<EngineUi>();
    return ui;
}
} // namespace

// Hands back the former windows, so a caller can put them in again later. Null installs the
// headless ones; the slot is thus never empty and engineUi() can dereference it without a test.
std::unique_ptr<EngineUi> installEngineUi(std::unique_ptr<EngineUi> ui) {
    return std::exchange(uiSlot(), ui ? std::move(ui) : std::make_unique<EngineUi>());
}

EngineUi& engineUi() { return *uiSlot(); }

// ---- files beside a project -------------------------------------------------------

namespace {
// A file beside a project lies in a folder others may share: read only where a
// regular file stands, never through a colleague's link nor waiting on a pipe.
QByteArray dateiInhalt(const QString& pfad) {
    QByteArray bytes;
    QString verweigert;
    // An empty path, a missing file and a refused one all give empty bytes. The log gets an entry
    // only when readWhole names a reason.
    if (pfad.isEmpty() || !system::readWhole(pfad, kProjectFileLimit, &bytes, &verweigert)) {
        if (!verweigert.isEmpty()) errorlog::record(QStringLiteral("Report"), 0, verweigert);
        return {};
    }
    return bytes;
}

QString endungErsetzt(const QString& file, const QString& endung) {
    // A dot counts only behind the last separator: in "a.b/liste" the dot is at 1 and the slash at
    // 3, so the extension is added and gives "a.b/liste.LL". With neither in the name both are -1
    // and it is added as well.
    const qsizetype punkt = file.lastIndexOf('.');
    const qsizetype trenner = qMax(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    return (punkt > trenner ? file.left(punkt) : file) + "." + endung;
}
} // namespace

QString previewFileOf(const QString& projectFile) { return endungErsetzt(projectFile, "LL"); }

// Replaces the last letter of the extension and keeps its case: "x.lst" gives "x.lsp", "x.CRD"
// gives "x.CRP". A name without an extension gets ".P".
QString printerFileOf(const QString& projectFile) {
    const QString endung = QFileInfo(projectFile).suffix();
    if (endung.isEmpty()) return projectFile + ".P";
    return endungErsetzt(projectFile, endung.chopped(1) + (endung.back().isLower() ? "p" : "P"));
}

QString printerOfProject(const QString& projectFile) {
    // The first matching line wins; 11 is the length of "DeviceName=". Trimming also takes off the
    // CR of a CRLF line end. No file or no such line gives the empty text.
    for (const QByteArray& zeile : dateiInhalt(printerFileOf(projectFile)).split('\n'))
        if (zeile.trimmed().startsWith("DeviceName=")) return QString::fromUtf8(zeile.trimmed().mid(11));
    return {};
}

// Writes the file whole, with just the entry that printerOfProject looks for.
void setPrinterOfProject(const QString& projectFile, const QString& printer) {
    const QString path = printerFileOf(projectFile);
    // The print goes on; only the choice is not remembered for the next one.
    if (QString reason; !system::saveWhole(path, "[Printer]\nDeviceName=" + printer.toUtf8() + "\n", &reason))
        errorlog::record(QStringLiteral("setPrinterOfProject"), 0, path + ": " + reason);
}

// ---- jobs ---------------------------------------------------------------------

DefinitionScope::DefinitionScope(const QList<Definition>& definitions) {
    // A picture's content is its handle as decimal text; text that is no number gives 0. Of two
    // definitions with one name the later stays. Names are taken as they are, and those from a job
    // have been through ausdrucksName already.
    for (const Definition& d : definitions)
        values_.insert(d.name, typ::istBild(d.type) ? Value::ofPicture(d.content.toLong())
                                                     : Value::fromDefinition(d.content, d.type));
}

std::optional<Value> DefinitionScope::lookup(const QString& name) const {
    const auto it = values_.constFind(name);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

namespace {

// A name as expressions can write it: every character that cannot stand in a
// name (a blank, a line break of a two-line column caption) becomes "_".
QString ausdrucksName(const QString& name) {
    // Letters of any script stay, umlauts included. Different names can meet: "Preis EUR" and
    // "Preis-EUR" both become "Preis_EUR", and the later definition then replaces the earlier one.
    QString ergebnis = name;
    for (QChar& c : ergebnis)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'@' && c != u'$') c = u'_';
    return ergebnis;
}

struct Job;

// Looks into the job's tables at each request and keeps no copy, so a value defined after the
// print started is found too.
class JobScope final : public Scope {
public:
    explicit JobScope(const Job& job) : job_(job) {}
    std::optional<Value> lookup(const QString& name) const override;
    int page() const override;

private:
    // Refers back to the Job that holds this scope as a member. A Job must therefore stay at its
    // address, which the unique_ptr in the job table provides.
    const Job& job_;
};

// Where one document of a print ends, with the e-invoice and export file
// named while it printed: an e-invoice needs a PDF of its own.
struct DocumentEnd {
    // Counted from the start of the print, not of the document: documents of 3 and 2 pages end at
    // 3 and 5.
    int pages = 0;
    QByteArray invoiceXml;
    QString invoiceName;
    QString file;
};

// What belongs to one handle. Options, definitions and sort orders outlast a print and serve the
// next one; print, exportParameters and documents start afresh in LlPrintWithBoxStartA.
struct Job {
    QHash<int, long> options;
    QHash<int, QString> optionStrings;
    QString printerFolder;
    QHash<QString, Value> variables, fields;
    QList<Definition> definitions;
    // Position of a name in definitions. Variables and fields share this index, though their
    // values lie in two tables.
    QHash<QString, qsizetype> definitionIndex;
    QList<QPair<QString, QString>> sortOrders;

    // The print that runs.
    JobScope scope{*this};
    // Set from LlPrintWithBoxStartA until LlPrintEnd or LlPrintAbort. Declared after scope, so
    // that it is destroyed before the scope it was given.
    std::unique_ptr<PageBuilder> builder;
    QString projectFile;
    PrintOptions print;
    QMap<QString, QString> exportParameters;
    QList<DocumentEnd> documents;
    mail::Account mailAccount;
    std::shared_ptr<PictureJudge> pictureJudge;
    // The reason behind the last failed output, kept because the functions themselves return just
    // a number.
    Ergebnis exportFailure = Ergebnis::erledigt();
    QWidget* owner = nullptr;
    QHash<long, QString> rtfObjects;
    long nextRtf = 0;

    // Stores the value for expressions and the raw definition for the designer. A name defined
    // again keeps its place in the list, so the designer sees the order of first definition. A
    // name used as variable and as field has both values but one list entry, that of the later
    // call.
    void define(const QString& definiert, const QString& content, long type, bool field) {
        const QString name = ausdrucksName(definiert);
        Value v = typ::istBild(type) ? Value::ofPicture(content.toLong()) : Value::fromDefinition(content, type);
        (field ? fields : variables).insert(name, std::move(v));
        const auto it = definitionIndex.constFind(name);
        if (it == definitionIndex.constEnd()) {
            definitionIndex.insert(name, definitions.size());
            definitions.push_back({name, content, type, field});
        } else {
            definitions[*it] = {name, content, type, field};
        }
    }
    void clearDefinitions(bool field) {
        (field ? fields : variables).clear();
        QList<Definition> bleiben;
        for (const Definition& d : definitions)
            if (d.field != field) bleiben << d;
        definitions = bleiben;
        definitionIndex.clear();
        // Removing entries moves up those behind them: of A, B, C without B, C goes from 2 to 1.
        // The old positions would make define() overwrite the wrong entry.
        for (qsizetype i = 0; i < definitions.size(); ++i) definitionIndex.insert(definitions[i].name, i);
    }
};

// Sums come first, then fields, then variables, so a sum hides a field of the same name while a
// print runs. Without a builder there are no sums to search.
std::optional<Value> JobScope::lookup(const QString& name) const {
    if (job_.builder) {
        const auto s = job_.builder->sums().constFind(name);
        if (s != job_.builder->sums().constEnd()) return Value::ofNumber(*s);
    }
    auto f = job_.fields.constFind(name);
    if (f != job_.fields.constEnd()) return *f;
    auto v = job_.variables.constFind(name);
    if (v != job_.variables.constEnd()) return *v;
    return std::nullopt;
}

// The page within the current document, unlike LlPrintGetCurrentPage, which takes the builder's
// count for the print. Outside a print it is 1.
int JobScope::page() const { return job_.builder ? job_.builder->documentPage() : 1; }

struct Jobs {
    std::map<long, std::unique_ptr<Job>> jobs;
    // The handle given out last; the first job gets 1. Neither closing a job nor resetEngine turns
    // it back, so an old handle does not reach a newer job.
    long next = 0;
};
Jobs& jobs() {
    static Jobs j;
    return j;
}

// Null for a handle that was never given out or is closed; callers turn that into an error number
// or do nothing. The pointer holds until the job is closed.
Job* jobOf(long handle) {
    const auto it = jobs().jobs.find(handle);
    return it == jobs().jobs.end() ? nullptr : it->second.get();
}

constexpr int keinJob = -1;

QString exportFilter(const QString& format) {
    if (format == "RTF") return QStringLiteral("RTF-Dateien (*.rtf)");
    if (format == "XLS") return QStringLiteral("Excel-Dateien (*.xlsx *.xls)");
    if (format == "XML") return QStringLiteral("XML-Dateien (*.xml)");
    return QStringLiteral("PDF-Dateien (*.pdf)");
}

// A name that an earlier part of the same export already took gets "_2", "_3", ...
QString freierName(const QString& pfad, QStringList& vergeben) {
    // Builds on the original name at each try, so a third "R.pdf" becomes "R_3.pdf" and not
    // "R_2_3.pdf". Case is ignored because Windows takes "r.pdf" and "R.pdf" for one file. Only
    // names of this export count, not files on the disk.
    QString name = pfad;
    const QFileInfo fi(pfad);
    for (int n = 2; vergeben.contains(name, Qt::CaseInsensitive); ++n)
        name = fi.dir().filePath(fi.completeBaseName() + "_" + QString::number(n) +
                                 (fi.suffix().isEmpty() ? QString() : "." + fi.suffix()));
    vergeben << name;
    return name;
}

// One file to write: its path, its pages and the e-invoice that goes into it, if there is one.
struct ExportTeil {
    QString pfad;
    RenderedPages seiten;
    QByteArray xml;
    QString xmlName;
};

// Every e-invoice gets a PDF of its own, named by the export file of its
// document; so does each document printed beside one without its e-invoice.
QList<ExportTeil> exportTeile(const Job& j, const RenderedPages& pages, const QString& pfad, bool pdf) {
    const QString xmlPfad = j.exportParameters.value("PDF.ZUGFeRDXmlPath");
    qsizetype rechnungen = 0;
    for (const DocumentEnd& d : j.documents) rechnungen += d.invoiceXml.isEmpty() ? 0 : 1;
    // One file is enough unless a PDF export has two or more documents and at least one e-invoice
    // among them.
    if (!pdf || rechnungen == 0 || j.documents.size() < 2) {
        ExportTeil t{pfad, pages, dateiInhalt(xmlPfad), QFileInfo(xmlPfad).fileName()};
        // The XML named by the parameter goes first. When it yields nothing, the one kept at the
        // end of the last document takes its place.
        if (t.xml.isEmpty() && !j.documents.isEmpty()) {
            t.xml = j.documents.back().invoiceXml;
            t.xmlName = j.documents.back().invoiceName;
        }
        return {t};
    }
    QList<ExportTeil> teile;
    QStringList vergeben;
    const QString ordner = QFileInfo(pfad).path();
    int anfang = 0;
    for (const DocumentEnd& d : j.documents) {
        // LlPrintEnd may have cut the pages after the ends were noted. With ends at 3 and 5 and a
        // cut to 4 pages, the parts are pages 1 to 3 and page 4; a cut to 3 leaves the second
        // document nothing, and it is skipped.
        const int ende = qMin(d.pages, int(pages.pages.size()));
        if (ende <= anfang) continue;
        ExportTeil t;
        // The folder comes from the chosen export path, the file name from the document. An
        // absolute document name keeps its own folder, since filePath returns it unchanged.
        t.pfad = freierName(d.file.isEmpty() ? pfad : QDir(ordner).filePath(d.file), vergeben);
        t.seiten.pageMm = pages.pageMm;
        t.seiten.pages = pages.pages.mid(anfang, ende - anfang);
        t.xml = d.invoiceXml;
        t.xmlName = d.invoiceName;
        teile << t;
        anfang = ende;
    }
    return teile;
}

int mailSenden(Job& j, const QStringList& dateien) {
    const auto& par = j.exportParameters;
    mail::Message m;
    m.to = mail::splitAddresses(par.value("Export.Mail.To"));
    m.bcc = mail::splitAddresses(par.value("Export.Mail.BCC"));
    m.subject = par.value("Export.Mail.Subject");
    m.body = par.value("Export.Mail.Body");
    m.attachments = dateien;
    // The list is separated by tabs, so paths may hold blanks, commas and semicolons. These files
    // follow the exported ones.
    for (const QString& a : par.value("Export.Mail.AttachmentList").split('\t', Qt::SkipEmptyParts))
        m.attachments << a;
    const Ergebnis versand = mail::sendSmtp(j.mailAccount, m);
    if (versand.istErledigt()) return result::Ok;
    // The export itself is done at this point and stays on the disk, so the message tells the user
    // where to find it.
    j.exportFailure = Ergebnis::fehlgeschlagen("Die E-Mail konnte nicht gesendet werden. " + versand.grund() +
                                                   "\n\nDie exportierte Datei liegt unter:\n" + dateien.join("\n"),
                                               versand.detail());
    return result::ExportFehlgeschlagen;
}

// Settles format and path, writes the parts, then packs and mails them if the parameters ask for
// it. Failures with a reason for the user go to exportFailure and return ExportFehlgeschlagen; the
// others return a plain number.
int exportieren(Job& j, const RenderedPages& pages) {
    // Option string 2 names the format. Unset, empty and "ZUGFERD" all mean PDF, because the
    // e-invoice travels inside one.
    QString format = j.optionStrings.value(2, QStringLiteral("PDF")).toUpper();
    if (format.isEmpty() || format == "ZUGFERD") format = QStringLiteral("PDF");
    const bool pdf = format == "PDF";
    if (!pdf && !isTextExportFormat(format)) return result::Export;
    const auto& par = j.exportParameters;
    QString ordner = par.value("Export.Path");
    QString datei = par.value("Export.File");
    QString pfad = datei.isEmpty() ? QString() : (ordner.isEmpty() || QFileInfo(datei).isAbsolute() ? datei : QDir(ordner).filePath(datei));
    // The dialog is left out only when a file is named and Export.Quiet is "1". Otherwise it opens
    // at the named file or, without one, at the folder.
    if (pfad.isEmpty() || par.value("Export.Quiet") != "1") {
        const auto gewählt = dialogs::current().saveFile("Exportieren als " + format, pfad.isEmpty() ? ordner : pfad,
                                                         exportFilter(format));
        if (!gewählt) return result::Abbruch;
        pfad = *gewählt;
    }
    QStringList dateien;
    for (const ExportTeil& t : exportTeile(j, pages, pfad, pdf)) {
        if (!pdf) {
            if (!writeTextExport(t.seiten, format, t.pfad)) return result::Export;
        } else {
            PdfProperties eigenschaften{par.value("PDF.Title"), par.value("PDF.Author"), par.value("PDF.Subject"),
                                        par.value("PDF.Conformance"), t.xml, t.xmlName,
                                        par.value("PDF.ZUGFeRDConformanceLevel"), par.value("PDF.ZUGFeRDVersion")};
            // An e-invoice travels in PDF/A-3 whatever level the options name.
            if (!t.xml.isEmpty() && pdfaPart(eigenschaften.conformance) != 3) eigenschaften.conformance = "pdfa3b";
            // A folder that cannot take the file is the engine's export error, as for the other formats.
            if (!QFileInfo(QFileInfo(t.pfad).absolutePath()).isWritable()) return result::Export;
            // Takes the conformance after the step above may have raised it, so that the page
            // output and finishPdf work from the same level.
            const QByteArray plain = pdfBytes(t.seiten, PdfInfo{eigenschaften.title, pdfaPart(eigenschaften.conformance) > 0});
            if (plain.isEmpty()) return result::Export;
            const Ergebnis fertig = finishPdf(plain, t.pfad, eigenschaften);
            if (!fertig.istErledigt()) {
                j.exportFailure = fertig;
                return result::ExportFehlgeschlagen;
            }
        }
        dateien << t.pfad;
    }
    if (par.value("Export.SaveAsZIP") == "1") {
        const QString zipOrdner = par.value("Export.ZIPPath").isEmpty() ? QFileInfo(pfad).path() : par.value("Export.ZIPPath");
        QString zipDatei = par.value("Export.ZIPFile");
        // "Rechnung.pdf" gives "Rechnung.Zip".
        if (zipDatei.isEmpty()) zipDatei = QFileInfo(pfad).completeBaseName() + ".Zip";
        const QString archiv = QDir(zipOrdner).filePath(zipDatei);
        QList<zip::ZipSource> quellen;
        // Entries carry the bare file name, so the archive holds no folders of this machine.
        for (const QString& d : dateien) quellen << zip::ZipSource{d, QFileInfo(d).fileName()};
        if (const zip::ZipStatus gepackt = zip::createZip(archiv, quellen); !gepackt.ok()) {
            j.exportFailure = Ergebnis::fehlgeschlagen("Das ZIP-Archiv " + archiv + " konnte nicht geschrieben werden." +
                                                           "\n\nDie exportierte Datei liegt unter:\n" + dateien.join("\n"),
                                                       gepackt.message);
            return result::ExportFehlgeschlagen;
        }
        // The single files go only once the archive is complete; after a failure above they are
        // still there, as its message says. One that cannot be removed does not fail the export.
        for (const QString& d : dateien) {
            QString grund;
            system::removeName(d, &grund);
        }
        // From here on the archive stands for the export, so a mail carries it in place of the
        // single files.
        dateien = {archiv};
    }
    if (par.value("Export.SendAsMail") == "1") return mailSenden(j, dateien);
    return result::Ok;
}

} // namespace

long LlJobOpen(int) {
    Jobs& j = jobs();
    j.jobs[++j.next] = std::make_unique<Job>();
    return j.next;
}

// An unknown handle is ignored. A print still running ends here without output.
void LlJobClose(long job) { jobs().jobs.erase(job); }

int LlGetVersion(int what) { return what == 1 ? engineVersion : 0; }

int LlSetOption(long job, int option, long value) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->options[option] = value;
    return 0;
}

long LlGetOption(long job, int option) {
    Job* j = jobOf(job);
    // An option that was never set reads as 0.
    return j ? j->options.value(option) : keinJob;
}

int LlSetOptionStringA(long job, int option, const QString& value) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->optionStrings[option] = value;
    return 0;
}

int LlGetOptionStringA(long job, int option, QString& buffer) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    // The answers for 0, 3 and 6 are fixed; a value set for one of them is stored but not returned
    // here.
    switch (option) {
    case 0: buffer = QStringLiteral("LBL"); break;
    case 3: buffer = QStringLiteral("CRD"); break;
    case 6: buffer = QStringLiteral("LST"); break;
    default: buffer = j->optionStrings.value(option);
    }
    return 0;
}

int LlSetPrinterDefaultsDirA(long job, const QString& folder) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->printerFolder = folder;
    return 0;
}

int LlDefineFieldStart(long job) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    // Drops the fields alone; the variables keep their values.
    j->clearDefinitions(true);
    return 0;
}

int LlDefineVariableStart(long job) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->clearDefinitions(false);
    return 0;
}

int LlDefineVariableExtA(long job, const QString& name, const QString& content, long type, const QString&) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->define(name, content, type, false);
    return 0;
}

int LlDefineFieldExtA(long job, const QString& name, const QString& content, long type, const QString&) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->define(name, content, type, true);
    return 0;
}

int LlDefineVariableExtHandleA(long job, const QString& name, long handle, long type, const QString&) {
    // The handle travels as decimal text, and define() turns it back into a number for picture
    // types: 42 becomes "42" and then 42 again.
    return LlDefineVariableExtA(job, name, QString::number(handle), type);
}

int LlDefineFieldExtHandleA(long job, const QString& name, long handle, long type, const QString&) {
    return LlDefineFieldExtA(job, name, QString::number(handle), type);
}

int LlPrintIsVariableUsedA(long job, const QString& name) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    // Names in expressions have the replaced form, so the question must go through the same
    // replacement: "Preis EUR" is looked up as "Preis_EUR".
    return j->builder->usedNames().contains(ausdrucksName(name)) ? 1 : 0;
}

// The builder keeps one set of used names for variables and fields, so both questions have the
// same answer.
int LlPrintIsFieldUsedA(long job, const QString& name) { return LlPrintIsVariableUsedA(job, name); }

int LlDefineSumVariableA(long job, const QString& name, const QString& value) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    // Read as a number here, because the sums hold plain numbers that JobScope wraps again for
    // expressions.
    j->builder->sums()[name] = Value::fromDefinition(value, typ::Zahl).toNumber();
    return 0;
}

int LlSelectFileDlgTitleExA(long job, QWidget*, const QString& title, long kind, QString& buffer) {
    if (!jobOf(job)) return keinJob;
    // The low byte picks the kind of project and the bit 0x8000 asks for the save dialog: 0x8002
    // means kind 2, to be saved.
    const int art = int(kind & 0xFF);
    const QString endung = projectExtension(art).toUpper();
    const QString filter = (art == Etikett ? QStringLiteral("Etiketten") : art == Karte ? QStringLiteral("Karteikarten")
                                                                                         : QStringLiteral("Listen")) +
                           " (*." + endung + " *." + endung.toLower() + ")";
    // The buffer works both ways: its path sets the folder the dialog opens in, and the choice
    // replaces it. After a cancel it is unchanged.
    const QString start = QFileInfo(buffer).path();
    const auto gewählt = (kind & 0x8000) ? dialogs::current().saveFile(title, start, filter, false)
                                         : dialogs::current().openFile(title, start, filter);
    if (!gewählt) return result::Abbruch;
    buffer = *gewählt;
    return 0;
}

int LlDefineSortOrderStart(long job) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->sortOrders.clear();
    return 0;
}

int LlDefineSortOrderA(long job, const QString& identifier, const QString& text) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    j->sortOrders.push_back({identifier, text});
    return 0;
}

int LlPrintWithBoxStartA(long job, int, const QString& file, long, int, QWidget* owner, const QString& title) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    // A print left open is finished and sent to its destination, not dropped. It happens before
    // the new file is checked, so it holds even when this start fails.
    if (j->builder) LlPrintEnd(job, 0);
    if (!QFileInfo::exists(file)) return result::DateiFehlt;
    auto projekt = readProject(file);
    if (!projekt) return result::DateiDefekt;
    // Reached only with a readable project; until here a failed start leaves the options and
    // parameters of the last print alone.
    j->builder = std::make_unique<PageBuilder>(std::move(*projekt), j->scope);
    // The judge is handed over once, so setPictureJudge has to come before the start to count for
    // this print.
    j->builder->judgePictures(j->pictureJudge, file);
    j->projectFile = file;
    j->print = PrintOptions{};
    j->print.sortOrders = j->sortOrders;
    j->print.printer = printerOfProject(file);
    // Parameters set before the start are lost here, so LlXSetParameterA must follow it. Option
    // strings, the export format among them, stay.
    j->exportParameters.clear();
    j->documents.clear();
    j->owner = owner;
    engineUi().progressStart(owner, title);
    return 0;
}

int LlDefineLayoutA(long job, QWidget* owner, const QString& title, int kind, const QString& file) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    return engineUi().designer(owner, title, kind, file, j->definitions);
}

int LlPrintSetOption(long job, int option, long value) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    switch (option) {
    // At least one copy: 0 and -3 both become 1.
    case 0: j->print.copies = int(qMax(1L, value)); break;
    case 6: j->print.lastPage = int(value); break;
    case 13: j->print.destination = int(value); break;
    // Options not handled here are accepted without effect, so callers get no error for them.
    default: break;
    }
    return 0;
}

long LlPrintGetOption(long job, int option) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    switch (option) {
    case 0: return j->print.copies;
    case 3: return 1;   // the printer path hands the copies to the printer
    case 6: return j->print.lastPage;
    case 13: return j->print.destination;
    default: return 0;
    }
}

// Lands in the job's own option strings. It therefore works without a running print, and the value
// stays for the next one.
int LlPrintSetOptionStringA(long job, int option, const QString& value) { return LlSetOptionStringA(job, option, value); }

int LlXSetParameterA(long job, int, const QString&, const QString& name, const QString& value) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    // The export module's name is not part of the key, so modules that use the same parameter name
    // share one value.
    j->exportParameters[name] = value;
    return 0;
}

void setMailAccount(long job, const mail::Account& account) {
    if (Job* j = jobOf(job)) j->mailAccount = account;
}

void setPictureJudge(long job, std::shared_ptr<PictureJudge> judge) {
    if (Job* j = jobOf(job)) j->pictureJudge = std::move(judge);
}

// Meant to be read after LlPrintEnd: its next call that ends a print clears the reason first. An
// unknown handle reads as "no failure".
Ergebnis exportFailure(long job) {
    const Job* j = jobOf(job);
    return j ? j->exportFailure : Ergebnis::erledigt();
}

int LlPrintOptionsDialogTitleA(long job, QWidget* owner, const QString& title, const QString& text) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    // Kept for the comparison below, so that the printer file is written only after a real change.
    const QString vorher = j->print.printer;
    if (!engineUi().optionsDialog(owner, title, text, j->print)) return result::Abbruch;
    // The printer chosen for a project stays with it in its printer file.
    if (j->print.printer != vorher) setPrinterOfProject(j->projectFile, j->print.printer);
    return 0;
}

int LlPrintGetSortOrderA(long job, QString& buffer) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    buffer = j->print.sortOrder;
    return 0;
}

int LlPrintGetGroupValueA(long job, QString& buffer) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    const std::optional<QString> wert = j->builder->groupValue();
    buffer = wert.value_or(QString());
    // The return value tells a group whose value is empty (1) from no group at all (0); the buffer
    // is empty in both cases.
    return wert ? 1 : 0;
}

int LlPrintGetCurrentPage(long job) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    // Reports page 1 even before the builder has a page.
    return qMax(1, j->builder->pageCount());
}

int LlPrintSetBoxTextA(long job, const QString& text, int percent) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    // A cancel is only reported; the print stays open until the caller ends or aborts it.
    return engineUi().progress(text, percent) ? 0 : result::Abbruch;
}

int LlPrint(long job) {
    Job* j = jobOf(job);
    return j && j->builder ? j->builder->print() : result::KeinDruck;
}

int LlPrintFields(long job) {
    Job* j = jobOf(job);
    return j && j->builder ? j->builder->printFields() : result::KeinDruck;
}

int LlPrintFieldsEnd(long job) {
    Job* j = jobOf(job);
    return j && j->builder ? j->builder->printFieldsEnd() : result::KeinDruck;
}

// Closes one document within the print and notes where it ended. Must come before the caller sets
// the parameters of the next document, since file name and e-invoice are taken from the current
// ones.
int LlPrintResetProjectState(long job) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return result::KeinDruck;
    const QString xml = j->exportParameters.value("PDF.ZUGFeRDXmlPath");
    // The XML is read now and not in LlPrintEnd, because by then the parameter may name the
    // invoice of a later document.
    j->documents.push_back({j->builder->pageCount(), dateiInhalt(xml), QFileInfo(xml).fileName(),
                            j->exportParameters.value("Export.File")});
    j->builder->resetDocument();
    return 0;
}

int LlPrintEnd(long job, int) {
    Job* j = jobOf(job);
    // Without a running print there is nothing to send, so a second call returns 0.
    if (!j || !j->builder) return 0;
    j->exportFailure = Ergebnis::erledigt();
    RenderedPages seiten = j->builder->finish();
    // The cut comes after finish(), on the complete pages: of 5 pages and lastPage 3, the first 3
    // stay. 0 means no limit.
    if (j->print.lastPage > 0 && seiten.pages.size() > j->print.lastPage) seiten.pages.resize(j->print.lastPage);
    int ergebnis = 0;
    // 1 goes to the printer, 8 to the export, 16 is refused with the printer error, and other
    // values write the preview file beside the project.
    switch (j->print.destination) {
    case 1: ergebnis = engineUi().printPages(j->owner, seiten, j->print, j->print.copies, j->exportFailure); break;
    case 8: ergebnis = exportieren(*j, seiten); break;
    case 16: ergebnis = result::Drucker; break;
    default:
        ergebnis = writePreviewFile(seiten, previewFileOf(j->projectFile)) ? 0 : result::Temporärdatei;
        break;
    }
    engineUi().progressEnd();
    // The print closes whatever the output returned, so after a failed export the job can start
    // the next one.
    j->builder.reset();
    return ergebnis;
}

// Drops the pages without finish(), so nothing is printed, exported or written as a preview.
int LlPrintAbort(long job) {
    Job* j = jobOf(job);
    if (!j || !j->builder) return 0;
    engineUi().progressEnd();
    j->builder.reset();
    j->documents.clear();
    return 0;
}

int LlPreviewDisplayA(long job, const QString& file, const QString& path, QWidget* owner) {
    if (!jobOf(job)) return keinJob;
    QString datei = path.isEmpty() ? file : QDir(path).filePath(file);
    // Callers may pass the project in place of its preview: "Liste.lst" becomes "Liste.LL", while
    // a name ending in "ll" of either case is taken as it is.
    if (QFileInfo(datei).suffix().compare("LL", Qt::CaseInsensitive) != 0) datei = previewFileOf(datei);
    if (!QFileInfo::exists(datei)) return result::DateiFehlt;
    return engineUi().preview(owner, datei);
}

int LlPreviewDeleteFilesA(long job, const QString& file, const QString& path) {
    if (!jobOf(job)) return keinJob;
    const QString datei = path.isEmpty() ? file : QDir(path).filePath(file);
    QString grund;
    // Works for a project name and for a preview name, as "Liste.LL" maps to itself. The result is
    // 0 even when there was no file to remove.
    system::removeName(previewFileOf(datei), &grund);
    return 0;
}

long LlRTFCreateObject(long job) {
    Job* j = jobOf(job);
    if (!j) return keinJob;
    // Numbers count from 1 within each job, so an object is known only by job and number together.
    j->rtfObjects.insert(++j->nextRtf, QString());
    return j->nextRtf;
}

namespace {
// Null when the job or the object is unknown. The pointer leads into the hash and holds until an
// object is added or removed.
QString* rtfObjekt(long job, long rtf) {
    Job* j = jobOf(job);
    if (!j) return nullptr;
    const auto it = j->rtfObjects.find(rtf);
    return it == j->rtfObjects.end() ? nullptr : &*it;
}
} // namespace

int LlRTFDeleteObject(long job, long rtf) {
    Job* j = jobOf(job);
    // An unknown job and an unknown object give the same error.
    return j && j->rtfObjects.remove(rtf) ? 0 : keinJob;
}

int LlRTFSetTextA(long job, long rtf, const QString& text) {
    QString* o = rtfObjekt(job, rtf);
    if (!o) return keinJob;
    *o = text;
    return 0;
}

int LlRTFEditorProhibitAction(long job, long rtf, int) { return rtfObjekt(job, rtf) ? 0 : keinJob; }

int LlRTFEditObject(long job, long rtf, QWidget* owner, int, bool) {
    QString* o = rtfObjekt(job, rtf);
    if (!o) return keinJob;
    // The editor works on a copy, so a cancel leaves the stored text as it was.
    QString text = *o;
    if (!engineUi().rtfEditor(owner, text)) return result::Abbruch;
    *o = text;
    return 0;
}

int LlRTFGetTextLength(long job, long rtf, int) {
    QString* o = rtfObjekt(job, rtf);
    // Length in UTF-16 units, without room for an end mark.
    return o ? int(o->size()) : keinJob;
}

int LlRTFGetTextA(long job, long rtf, int, QString& buffer) {
    QString* o = rtfObjekt(job, rtf);
    if (!o) return keinJob;
    buffer = *o;
    return 0;
}

void resetEngine() {
    // The jobs go first, so their builders are destroyed while the old windows are still
    // installed. The old windows, returned by the next call and not kept, are destroyed with it.
    jobs().jobs.clear();
    installEngineUi(nullptr);
}

} // namespace zarfin::report
