// A print job that knows whether the printer took it. Qt's own CUPS engine hands
// its spool file to the scheduler and drops the answer, so a job the printer
// refused counted as printed, and a printed document was posted. Pages for a
// printer are drawn into a PDF of our own here and handed to the scheduler with
// the choices of the print dialog; its answer is kept.
#pragma once

#include <QString>
#include <functional>

class QPrinter;

namespace zarfin::system {

// Draws the pages through `paint` (false: nothing could be drawn) for `printer`:
// a printer set to write a file gets them itself; for a printer the job goes to
// the scheduler. `wanted` names the printer the caller chose, which Qt's print
// support forgets when it does not know it (empty: the one `printer` names, else
// the default). Empty when the file is written or the printer took the job, else
// why not and what to do (German, naming the printer; the scheduler's reason kept).
QString printJob(QPrinter& printer, const std::function<bool(QPrinter&)>& paint, const QString& wanted = {});

} // namespace zarfin::system
