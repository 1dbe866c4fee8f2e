#include "platform/report/windows/PrinterOutput.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace zarfin::report {

bool SeitenDrucken(QPrinter& printer, const RenderedPages& pages) {
    printer.setPageSize(QPageSize(pages.pageMm, QPageSize::Millimeter));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dotsPerMm = printer.resolution() / 25.4;
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) return false;
        paintPage(painter, pages.pages[i], dotsPerMm);
    }
    return painter.end();
}

void SeitenDruckenMitDialog(QWidget* owner, const RenderedPages& pages) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (dialog.exec() == QDialog::Accepted) SeitenDrucken(printer, pages);
}

} // namespace zarfin::report
