// Our report engine behind the operations the program calls on its one job:
// definitions of variables and fields with type codes, the print with
// progress box, sort orders, options, pages, table rows and sums, the end of
// the print to printer, preview file or PDF export, the designer and the
// preview window. Results: 0 success, -998 page full (call again), -99
// cancelled, -22 project missing, -24 project unreadable, -28 no table.
#pragma once

#include "platform/log/Ergebnis.h"
#include "platform/mail/Mail.h"
#include "platform/report/Expression.h"
#include "platform/report/Pages.h"
#include "platform/system/SharedState.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace zarfin::report {

class PictureJudge;

constexpr int engineVersion = 27;
QString engineName();

namespace result {
constexpr int Ok = 0;
constexpr int SeiteVoll = -998;
constexpr int Abbruch = -99;
constexpr int KeinDruck = -2;
constexpr int DateiFehlt = -22;
constexpr int DateiDefekt = -24;
constexpr int KeineTabelle = -28;
constexpr int Export = -13;
constexpr int Drucker = -11;
constexpr int Temporärdatei = -46;
// The export's PDF finishing, ZIP archive or mail failed, or the printer refused the job;
// `exportFailure` of the job says why.
constexpr int ExportFehlgeschlagen = -1000;
} // namespace result

// One definition as the designer lists it.
struct Definition {
    QString name;
    QString content;
    long type = 0;
    bool field = false;
};

// What the options dialog shows and changes.
struct PrintOptions {
    int destination = 1;     // 1 printer, 2 preview, 8 export, 16 fax
    int copies = 1;
    int lastPage = 9999;
    QString printer;         // empty: the default printer
    QList<QPair<QString, QString>> sortOrders;   // identifier, text
    QString sortOrder;       // identifier chosen, empty for none
};

// The engine's windows. The windows target installs the real ones; without
// them the engine runs headless: no progress box, the options as they stand,
// no designer, no preview window and no printer.
class EngineUi {
public:
    virtual ~EngineUi() = default;
    virtual void progressStart(QWidget* owner, const QString& title);
    // False when the user cancelled.
    virtual bool progress(const QString& text, int percent);
    virtual void progressEnd();
    // False when the user cancelled.
    virtual bool optionsDialog(QWidget* owner, const QString& title, const QString& text, PrintOptions& options);
    // The designer on the project file (created when missing); returns when it closes.
    virtual int designer(QWidget* owner, const QString& title, int kind, const QString& file,
                         const QList<Definition>& definitions);
    virtual int preview(QWidget* owner, const QString& previewFile);
    // result::ExportFehlgeschlagen with `failure` saying why where the printer did not take the job.
    virtual int printPages(QWidget* owner, const RenderedPages& pages, const PrintOptions& options, int copies,
                           Ergebnis& failure);
    // The RTF editor on a text; false when the user cancelled.
    virtual bool rtfEditor(QWidget* owner, QString& rtf);
};

std::unique_ptr<EngineUi> installEngineUi(std::unique_ptr<EngineUi> ui);
EngineUi& engineUi();

// The device name stored in a project's printer file (extension ending in "P").
QString printerFileOf(const QString& projectFile);
QString printerOfProject(const QString& projectFile);
void setPrinterOfProject(const QString& projectFile, const QString& printer);

// The preview file of a project file: its extension replaced by ".LL".
QString previewFileOf(const QString& projectFile);

// ---- the operations, on a job handle -----------------------------------------
long LlJobOpen(int language);
void LlJobClose(long job);
int LlGetVersion(int what);
int LlSetOption(long job, int option, long value);
long LlGetOption(long job, int option);
int LlSetOptionStringA(long job, int option, const QString& value);
int LlGetOptionStringA(long job, int option, QString& buffer);
int LlSetPrinterDefaultsDirA(long job, const QString& folder);

int LlDefineFieldStart(long job);
int LlDefineVariableStart(long job);
int LlDefineVariableExtA(long job, const QString& name, const QString& content, long type, const QString& = {});
int LlDefineFieldExtA(long job, const QString& name, const QString& content, long type, const QString& = {});
int LlDefineVariableExtHandleA(long job, const QString& name, long handle, long type, const QString& = {});
int LlDefineFieldExtHandleA(long job, const QString& name, long handle, long type, const QString& = {});
int LlPrintIsVariableUsedA(long job, const QString& name);
int LlPrintIsFieldUsedA(long job, const QString& name);
int LlDefineSumVariableA(long job, const QString& name, const QString& value);

int LlSelectFileDlgTitleExA(long job, QWidget* owner, const QString& title, long kind, QString& buffer);
int LlDefineSortOrderStart(long job);
int LlDefineSortOrderA(long job, const QString& identifier, const QString& text);
int LlPrintWithBoxStartA(long job, int kind, const QString& file, long flags, int boxType, QWidget* owner,
                         const QString& title);
int LlDefineLayoutA(long job, QWidget* owner, const QString& title, int kind, const QString& file);
int LlPrintSetOption(long job, int option, long value);
long LlPrintGetOption(long job, int option);
int LlPrintSetOptionStringA(long job, int option, const QString& value);
int LlXSetParameterA(long job, int extensionType, const QString& format, const QString& name, const QString& value);
// The SMTP account through which an export with "Export.SendAsMail" goes out.
void setMailAccount(long job, const mail::Account& account);
// The judge of the picture files a project names (Layout.h) for the job's prints that
// start from now on; none: every picture that can be read is printed.
void setPictureJudge(long job, std::shared_ptr<PictureJudge> judge);
// Why the last LlPrintEnd of the job gave result::ExportFehlgeschlagen: a German
// reason with the library's text as detail.
Ergebnis exportFailure(long job);
int LlPrintOptionsDialogTitleA(long job, QWidget* owner, const QString& title, const QString& text);
int LlPrintGetSortOrderA(long job, QString& buffer);
// The value that decides the letter of the row defined last: 1 and the value
// when the project begins a new letter at each change of it, else 0.
int LlPrintGetGroupValueA(long job, QString& buffer);
int LlPrintGetCurrentPage(long job);
int LlPrintSetBoxTextA(long job, const QString& text, int percent);
int LlPrint(long job);
int LlPrintFields(long job);
int LlPrintFieldsEnd(long job);
int LlPrintResetProjectState(long job);
int LlPrintEnd(long job, int pages);
// Ends the print without any output: nothing is printed, exported or previewed.
int LlPrintAbort(long job);
int LlPreviewDisplayA(long job, const QString& file, const QString& path, QWidget* owner);
int LlPreviewDeleteFilesA(long job, const QString& file, const QString& path);

// RTF objects of a job: a text edited in the engine's RTF editor. Handles from 1.
long LlRTFCreateObject(long job);
int LlRTFDeleteObject(long job, long rtf);
int LlRTFSetTextA(long job, long rtf, const QString& text);
int LlRTFEditorProhibitAction(long job, long rtf, int action);
// 0 when the user confirmed the editor, -99 when cancelled.
int LlRTFEditObject(long job, long rtf, QWidget* owner, int projectType, bool modal);
int LlRTFGetTextLength(long job, long rtf, int flags);
int LlRTFGetTextA(long job, long rtf, int flags, QString& buffer);

// Every job closed and the headless windows installed again.
void resetEngine();
inline const bool engineStateRegistered = system::registerStateReset(resetEngine);

// The names of a list of definitions with their values, on page 1: the
// designer's sample data.
class DefinitionScope final : public Scope {
public:
    explicit DefinitionScope(const QList<Definition>& definitions);
    std::optional<Value> lookup(const QString& name) const override;
    int page() const override { return 1; }

private:
    QHash<QString, Value> values_;
};

} // namespace zarfin::report
