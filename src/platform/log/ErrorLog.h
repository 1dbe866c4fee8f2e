// The program's one error log: every error that a step passes over on purpose
// is recorded here with the step, the error number (Jet's, or 0) and the text.
// An error the program ignores by design (an optional table missing, a value a
// lookup cannot read) is a note, the lower level. Entries are kept in memory
// and appended to "Fehlerprotokoll.txt" (UTF-8, one line each) in the
// workstation's folder; at 1 MiB the file becomes "Fehlerprotokoll.1.txt" and a
// new one starts. Recording never throws.
#pragma once

#include "platform/system/SharedState.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace zarfin::errorlog {

enum class Level { Error, Note };

struct Entry {
    QDateTime time;
    QString step;
    int number = 0;
    QString text;
    Level level = Level::Error;
};

inline constexpr qint64 MaxFileSize = 1024 * 1024;
inline constexpr int MaxEntriesInMemory = 1000; // the newest ones
QString fileName();                             // "Fehlerprotokoll.txt"
QString oldFileName();                          // "Fehlerprotokoll.1.txt"

// Records one error: in memory, and in the file when a folder is set.
void record(const QString& step, int number, const QString& text) noexcept;
// Records an error that the step ignores by design, at the lower level.
void note(const QString& step, int number, const QString& text) noexcept;

// The folder the file goes to, asked at each entry (the workstation's folder
// may move while the program runs); none or an empty one keeps the log in
// memory only.
void setFolder(std::function<QString()> folder);

// The entries recorded since the last clear(), oldest first.
QList<Entry> entries();
void clear();

// Tests start each case with an empty log that writes no file.
inline void resetState() {
    clear();
    setFolder({});
}
inline const bool stateRegistered = system::registerStateReset(resetState);

// One line of the file, without the line end: time, level ("Fehler" or
// "Hinweis"), step, number and text, line breaks of the text turned into blanks.
QString line(const Entry& entry);

} // namespace zarfin::errorlog
