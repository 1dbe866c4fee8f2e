// What a file holds, as tools anyone can run read it (poppler, qpdf).
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin::test {

// Standard output of a command-line tool; its exit code in `rc` when given.
QString Werkzeugausgabe(const QString& programm, const QStringList& argumente, int* rc = nullptr);
// The text with its layout (pdftotext -layout); empty when the file is no PDF.
QString PdfText(const QString& pdf);
// The page count pdfinfo reads; -1 when it reads none.
int PdfSeiten(const QString& pdf);

} // namespace zarfin::test
