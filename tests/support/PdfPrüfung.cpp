#include "support/PdfPrüfung.h"

#include <QProcess>

namespace zarfin::test {

namespace {
QString ausgabe(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString PdfText(const QString& pdf) { return ausgabe("pdftotext", {"-layout", pdf, "-"}); }

int PdfSeiten(const QString& pdf) {
    const QString info = ausgabe("pdfinfo", {pdf});
    const qsizetype i = info.indexOf("Pages:");
    return i < 0 ? -1 : info.mid(i + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace zarfin::test
