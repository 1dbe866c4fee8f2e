/*
 * Sorts a target by its text into web address, link or file path and hands the URL to the desktop.
 * Only a path is checked for existence beforehand.
 */
#include "platform/system/windows/OpenDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace zarfin::system {

namespace {
// A scheme has two letters at least, so a drive letter ("C:") stays a path.
bool hasScheme(const QString& target) {
    static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]+:");
    return scheme.match(target).hasMatch();
}
} // namespace

int openDocument(const QString& target) {
    QString text = target.trimmed();
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) text = text.mid(1, text.size() - 2);
    if (text.isEmpty()) return ShellFileNotFound;

    QUrl url;
    if (text.startsWith("www.", Qt::CaseInsensitive)) {
        url = QUrl("http://" + text);
    } else if (hasScheme(text)) {
        url = QUrl(text);
    } else {
        QString path = QString(text).replace('\\', '/');
        if (!QFileInfo::exists(path)) return ShellFileNotFound;
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    return QDesktopServices::openUrl(url) ? ShellOk : ShellNoAssociation;
}

} // namespace zarfin::system
