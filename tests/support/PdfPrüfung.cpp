/*
 * Runs command-line tools and returns what they print; the PDF helpers pass it on or search it.
 */
#include "support/PdfPrüfung.h"

#include <QProcess>

namespace zarfin::test {

QString Werkzeugausgabe(const QString& programm, const QStringList& argumente, int* rc) {
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(30000);
    if (rc) *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& pdf) { return Werkzeugausgabe("pdftotext", {"-layout", pdf, "-"}); }

int PdfSeiten(const QString& pdf) {
    const QString info = Werkzeugausgabe("pdfinfo", {pdf});
    const qsizetype i = info.indexOf("Pages:");
    // From "Pages:   12" the six characters of the label are skipped and the rest of the line,
    // trimmed, gives 12.
    return i < 0 ? -1 : info.mid(i + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace zarfin::test
