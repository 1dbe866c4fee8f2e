// What a PDF file holds, as poppler's tools read it: its text and its page count.
#pragma once

#include <QString>

namespace zarfin::test {

// The text with its layout (pdftotext -layout); empty when the file is no PDF.
QString PdfText(const QString& pdf);
// The page count pdfinfo reads; -1 when it reads none.
int PdfSeiten(const QString& pdf);

} // namespace zarfin::test
