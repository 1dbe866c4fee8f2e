/*
 * Gives the report engine its user interface: each request opens a window or a printer and turns
 * the outcome into a return value. The progress box is the exception to the pattern of opening,
 * waiting and returning: it stays open in box_ from progressStart() to progressEnd(), while the
 * engine goes on working and calls progress() in between. The other windows live on the stack for
 * one modal call. The options and the RTF text are passed by reference and changed only when the
 * user confirms.
 */
#include "platform/report/windows/EngineWindows.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/report/windows/Designer.h"
#include "platform/report/windows/PreviewWindow.h"
#include "platform/report/windows/PrinterOutput.h"
#include "platform/report/windows/RtfEditor.h"
#include "platform/system/windows/EventPump.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zarfin::report {

ProgressBox::ProgressBox(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName("Fortschritt");
    setWindowTitle(title);
    text_ = new QLabel(this);
    text_->setObjectName("FortschrittText");
    text_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    auto* abbrechen = new QPushButton("Abbrechen", this);
    abbrechen->setObjectName("Abbrechen");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(abbrechen, 0, Qt::AlignRight);
    // The click only sets the flag. The box stays open, and the running work learns of it from the
    // return value of update().
    connect(abbrechen, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    abbrechen_ = abbrechen;
}

// Carriage returns in the text separate lines and are turned into line feeds for the label;
// replace() works in place, hence the copy. A percentage outside 0 to 100 is clamped, so 130 shows
// as 100. Once cancelled, each later call returns false as well, because the flag is never reset.
bool ProgressBox::update(const QString& text, int percent) {
    QString zeilen = text;
    text_->setText(zeilen.replace('\r', '\n'));
    bar_->setValue(qBound(0, percent, 100));
    // The cancel button and Escape stop the print; other input waits for nothing.
    if (system::pumpEvents(true, abbrechen_)) cancelled_ = true;
    return !cancelled_;
}

// Fills the controls from the given options, which are also kept as a whole, so that options() can
// pass on members without a control here.
OptionsDialog::OptionsDialog(const QString& title, const QString& text, const PrintOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setObjectName("Ausgabeeinstellungen");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    QString zeilen = text;
    layout->addWidget(new QLabel(zeilen.replace('\r', '\n'), this));

    auto* ziel = new QGroupBox("Ausgabe auf", this);
    auto* zielLayout = new QVBoxLayout(ziel);
    drucker_ = new QRadioButton("&Drucker", ziel);
    vorschau_ = new QRadioButton("&Bildschirm (Vorschau)", ziel);
    datei_ = new QRadioButton("D&atei (PDF)", ziel);
    drucker_->setObjectName("ZielDrucker");
    vorschau_->setObjectName("ZielVorschau");
    datei_->setObjectName("ZielDatei");
    for (QRadioButton* b : {drucker_, vorschau_, datei_}) zielLayout->addWidget(b);
    (options.destination == 2 ? vorschau_ : options.destination == 8 ? datei_ : drucker_)->setChecked(true);
    layout->addWidget(ziel);

    auto* form = new QFormLayout;
    druckerWahl_ = new QComboBox(this);
    druckerWahl_->setObjectName("Drucker");
    // The visible name and the stored value differ: the default printer is stored as an empty
    // name, which printPages() takes as "set no printer".
    druckerWahl_->addItem("(Standarddrucker)", QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames()) druckerWahl_->addItem(name, name);
    // findData() returns -1 for a printer that is not in the list, and qMax() turns that into
    // entry 0, the default printer. The sort order below works the same way and falls back to
    // "(keine)".
    druckerWahl_->setCurrentIndex(qMax(0, druckerWahl_->findData(options.printer)));
    form->addRow("Drucker:", druckerWahl_);
    kopien_ = new QSpinBox(this);
    kopien_->setObjectName("Kopien");
    kopien_->setRange(1, 999);
    kopien_->setValue(options.copies);
    form->addRow("Kopien:", kopien_);
    bisSeite_ = new QSpinBox(this);
    bisSeite_->setObjectName("BisSeite");
    bisSeite_->setRange(1, 9999);
    // A last page of 0 becomes 1, and one above 9999 becomes 9999, which is also what options()
    // then returns.
    bisSeite_->setValue(qBound(1, options.lastPage, 9999));
    form->addRow("Bis Seite:", bisSeite_);
    sortierung_ = new QComboBox(this);
    sortierung_->setObjectName("Sortierung");
    sortierung_->addItem("(keine)", QString());
    // The user sees the description, while the id is stored as the entry's data and handed back by
    // options().
    for (const auto& [id, bezeichnung] : options.sortOrders) sortierung_->addItem(bezeichnung, id);
    sortierung_->setCurrentIndex(qMax(0, sortierung_->findData(options.sortOrder)));
    sortierung_->setEnabled(!options.sortOrders.isEmpty());
    form->addRow("Sortierung:", sortierung_);
    layout->addLayout(form);

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knöpfe->button(QDialogButtonBox::Ok)->setText("OK");
    knöpfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    connect(knöpfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knöpfe);
}

// Starts from the options given to the constructor and overwrites just the five values that can be
// edited here.
PrintOptions OptionsDialog::options() const {
    PrintOptions o = options_;
    // 2 is the preview, 8 the PDF file and 1 the printer. The constructor selects the printer for
    // any code other than 2 and 8, so such a code comes back as 1.
    o.destination = vorschau_->isChecked() ? 2 : datei_->isChecked() ? 8 : 1;
    o.printer = druckerWahl_->currentData().toString();
    o.copies = kopien_->value();
    o.lastPage = bisSeite_->value();
    o.sortOrder = sortierung_->currentData().toString();
    return o;
}

// A box still open from an earlier start is removed first, so there is at most one. The modality
// must be set before show() to take effect, and show() returns at once so that the work can
// continue.
void QtEngineUi::progressStart(QWidget* owner, const QString& title) {
    progressEnd();
    box_ = new ProgressBox(title, owner);
    box_->setWindowModality(Qt::ApplicationModal);
    box_->show();
}

// Without an open box the answer is true, so work that shows no progress is not taken for
// cancelled.
bool QtEngineUi::progress(const QString& text, int percent) { return !box_ || box_->update(text, percent); }

// Deleting a null pointer does nothing and the pointer is reset, so extra calls have no effect.
void QtEngineUi::progressEnd() {
    delete box_;
    box_ = nullptr;
}

bool QtEngineUi::optionsDialog(QWidget* owner, const QString& title, const QString& text, PrintOptions& options) {
    OptionsDialog dialog(title, text, options, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

// A given title replaces the file name that the designer puts in its caption. The result is 0
// whether or not the user saved.
int QtEngineUi::designer(QWidget* owner, const QString& title, int kind, const QString& file,
                         const QList<Definition>& definitions) {
    Designer designer(kind, file, definitions, owner);
    if (!title.isEmpty()) designer.setWindowTitle("Designer - " + title);
    designer.exec();
    return 0;
}

int QtEngineUi::preview(QWidget* owner, const QString& previewFile) {
    auto seiten = readPreviewFile(previewFile);
    if (!seiten) return result::DateiDefekt;
    // The caption uses the file name without its last suffix only: "Liste.v2.tmp" is shown as
    // "Liste.v2".
    PreviewWindow fenster(std::move(*seiten), QFileInfo(previewFile).completeBaseName(), owner);
    fenster.exec();
    return 0;
}

// The number of copies comes from its own parameter, not from the options. An invalid printer is
// reported by the return code alone; failure is filled only when printing itself returns a
// message.
int QtEngineUi::printPages(QWidget*, const RenderedPages& pages, const PrintOptions& options, int copies,
                           Ergebnis& failure) {
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printer.isEmpty()) printer.setPrinterName(options.printer);
    // Checked after the name is set, because the name decides which printer the object stands for.
    if (!printer.isValid()) return result::Drucker;
    printer.setCopyCount(copies);
    const QString refused = SeitenDrucken(printer, pages, options.printer);
    if (refused.isEmpty()) return 0;
    failure = Ergebnis::fehlgeschlagen(refused);
    return result::ExportFehlgeschlagen;
}

} // namespace zarfin::report

namespace zarfin::report {

// The editor works on its own text, and the caller's string is replaced only after the dialog was
// accepted.
bool QtEngineUi::rtfEditor(QWidget* owner, QString& rtf) {
    RtfEditor editor(rtf, owner);
    if (editor.exec() != QDialog::Accepted) return false;
    rtf = editor.rtf();
    return true;
}

} // namespace zarfin::report
