// Pages to a printer through QPrinter: the named printer (or the default),
// copies handed to the printer.
#pragma once

#include "platform/report/Pages.h"

#include <QString>

class QPrinter;
class QWidget;

namespace zarfin::report {

// Prints onto a set-up printer, `drucker` when the caller chose one (system::printJob);
// empty when the printer took the job (or the file is written), else why not (German).
QString SeitenDrucken(QPrinter& printer, const RenderedPages& pages, const QString& drucker = {});
// Asks for printer and copies in the system's print dialog, then prints; a
// refused job is told.
void SeitenDruckenMitDialog(QWidget* owner, const RenderedPages& pages);

} // namespace zarfin::report
