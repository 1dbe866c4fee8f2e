// Pages to a printer through QPrinter: the named printer (or the default),
// copies handed to the printer.
#pragma once

#include "platform/report/Pages.h"

class QPrinter;
class QWidget;

namespace zarfin::report {

// Prints onto a set-up printer; false when the printer cannot be opened.
bool SeitenDrucken(QPrinter& printer, const RenderedPages& pages);
// Asks for printer and copies in the system's print dialog, then prints.
void SeitenDruckenMitDialog(QWidget* owner, const RenderedPages& pages);

} // namespace zarfin::report
