#include "platform/log/ErrorLog.h"

#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace zarfin::errorlog {

namespace {

std::mutex& guard() {
    static std::mutex m;
    return m;
}

QList<Entry>& memory() {
    static QList<Entry> entries;
    return entries;
}

std::function<QString()>& folderSource() {
    static std::function<QString()> source;
    return source;
}

// Appends rather than rewriting through a temporary file: a failed append can
// at worst cut the last line, never lose the earlier ones. In a folder several
// users share, the log's name may stand for something another user put there:
// only a regular file of its own is appended to, and a new one is made, never
// found, and shared as a new file of its folder.
void appendToFile(const QString& folder, const QByteArray& bytes) {
    const QDir dir(folder);
    const QString path = dir.filePath(fileName());
    const QString old = dir.filePath(oldFileName());
    // The old log goes by name only: a rename that fell back to copying would write
    // the log wherever a link another user put under the old log's name leads.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size + bytes.size() > MaxFileSize) {
        QString why;
        if (system::removeName(old, &why) != 0 || system::moveName(path, old, &why) != 0)
            std::fprintf(stderr, "Fehlerprotokoll: %s\n", qPrintable(why));
    }
    bool made = false;
    QString unshared;
    QString name;
    const int fd = system::Folder::of(path, &name).openToAppend(name, &made, &unshared);
    if (fd < 0) {
        std::fprintf(stderr, "Fehlerprotokoll %s: %s\n", qPrintable(path), qPrintable(system::describeName(path)));
        return;
    }
    // Every user of the workstation's folder appends to it.
    if (!unshared.isEmpty()) std::fprintf(stderr, "Fehlerprotokoll: %s\n", qPrintable(unshared));
    QFile file;
    if (file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) file.write(bytes);
    else ::close(fd);
}

} // namespace

QString fileName() {
    return QStringLiteral("Fehlerprotokoll.txt");
}
QString oldFileName() {
    return QStringLiteral("Fehlerprotokoll.1.txt");
}

QString line(const Entry& entry) {
    QString text = entry.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    const QString level = entry.level == Level::Note ? QStringLiteral("Hinweis") : QStringLiteral("Fehler");
    return entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\t' + level + u'\t' + entry.step + u'\t' +
           QString::number(entry.number) + u'\t' + text.trimmed();
}

namespace {

void add(Level level, const QString& step, int number, const QString& text) noexcept {
    try {
        const Entry entry{QDateTime::currentDateTime(), step, number, text, level};
        std::function<QString()> source;
        {
            const std::lock_guard lock(guard());
            QList<Entry>& entries = memory();
            if (entries.size() >= MaxEntriesInMemory) entries.removeFirst();
            entries.append(entry);
            source = folderSource();
        }
        const QString folder = source ? source() : QString();
        if (folder.isEmpty()) return;
        const std::lock_guard lock(guard());
        appendToFile(folder, (line(entry) + u'\n').toUtf8());
    } catch (...) {
        // The log must never cost the work of the step that reports to it;
        // the console is the last place left to say so.
        std::fputs("Fehlerprotokoll: ein Eintrag ging verloren\n", stderr);
    }
}

} // namespace

void record(const QString& step, int number, const QString& text) noexcept {
    add(Level::Error, step, number, text);
}

void note(const QString& step, int number, const QString& text) noexcept {
    add(Level::Note, step, number, text);
}

void setFolder(std::function<QString()> folder) {
    const std::lock_guard lock(guard());
    folderSource() = std::move(folder);
}

QList<Entry> entries() {
    const std::lock_guard lock(guard());
    return memory();
}

void clear() {
    const std::lock_guard lock(guard());
    memory().clear();
}

} // namespace zarfin::errorlog
