// The export formats besides PDF, written from the rendered pages: the texts
// of each page gathered into lines (same baseline) and cells (left to right).
// RTF keeps lines and page breaks, XLS is an xlsx workbook (the program's one
// Excel writer) with one row per line, XML lists pages, lines and texts with their positions in mm.
#pragma once

#include "platform/report/Pages.h"

namespace zarfin::report {

// "RTF", "XLS", "XML" (any letter case); PDF is written by writePdf.
bool isTextExportFormat(const QString& format);
bool writeTextExport(const RenderedPages& pages, const QString& format, const QString& path);

} // namespace zarfin::report
