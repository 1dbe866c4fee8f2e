// RTF texts as the program stores them (articles, text blocks, letters): read
// into a text document with bold, italic, underline, font size and paragraphs,
// written back as RTF, and the plain text a report prints.
#pragma once

#include <QString>

class QTextDocument;

namespace zarfin::report {

void readRtf(const QString& rtf, QTextDocument& document);
QString writeRtf(const QTextDocument& document);
// The text without formatting; a text that is no RTF comes back unchanged.
QString rtfPlainText(const QString& rtf);

} // namespace zarfin::report
