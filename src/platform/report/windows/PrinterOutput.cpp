/*
 * Paints rendered pages one after another onto a QPrinter. Both ways of printing end in the same
 * painting routine, handed to system::printJob as a callback; the dialog version lets the user set
 * up the printer first, then logs and shows a refusal.
 */
#include "platform/report/windows/PrinterOutput.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/windows/PrinterJob.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zarfin::report {

namespace {

bool malen(QPrinter& printer, const RenderedPages& pages) {
    printer.setPageSize(QPageSize(pages.pageMm, QPageSize::Millimeter));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The resolution is in dots per inch, and an inch has 25.4 mm: 600 dpi gives about 23.6 dots
    // per mm.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        // The painter already stands on the first page, so a new one starts only between pages.
        if (i > 0 && !printer.newPage()) return false;
        paintPage(painter, pages.pages[i], dotsPerMm);
    }
    return painter.end();
}

} // namespace

QString SeitenDrucken(QPrinter& printer, const RenderedPages& pages, const QString& drucker) {
    return system::printJob(printer, [&pages](QPrinter& p) { return malen(p, pages); }, drucker);
}

void SeitenDruckenMitDialog(QWidget* owner, const RenderedPages& pages) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QString refused = SeitenDrucken(printer, pages);
    if (refused.isEmpty()) return;
    errorlog::record(QStringLiteral("Druck"), 0, refused);
    dialogs::message(refused, dialogs::Icon::Warning);
}

} // namespace zarfin::report
