// What QPdfWriter does not write, added with qpdf to a finished PDF: the PDF
// version, document properties in the info dictionary and in XMP metadata,
// and for PDF/A the identification, an sRGB output intent and, for PDF/A-3,
// the e-invoice XML with its relationship and the Factur-X/ZUGFeRD schema.
#pragma once

#include "platform/log/Ergebnis.h"

#include <QByteArray>
#include <QString>

namespace zarfin::report {

struct PdfProperties {
    QString title, author, subject;
    // "pdf10" ... "pdf20", "pdfa1b" ... "pdfa3a"; anything else counts as "pdf17".
    QString conformance;
    // PDF/A-3 only: the e-invoice embedded under its file name.
    QByteArray zugferdXml;
    QString zugferdName;
    QString zugferdLevel;     // "BASIC", "EN 16931", "XRECHNUNG"
    QString zugferdVersion;   // "2.0", "2.1"
};

// The PDF/A part (1 to 3) of a conformance value; 0 for plain PDF.
int pdfaPart(const QString& conformance);

// Writes the PDF `plain` with those additions to `path` through a temporary
// file. When it cannot be finished, `plain` is written as it came; the outcome
// says why in German, with qpdf's text as detail.
Ergebnis finishPdf(const QByteArray& plain, const QString& path, const PdfProperties& properties);

} // namespace zarfin::report
