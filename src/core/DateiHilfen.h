// Paths and whole files. Paths may use "\" or "/" as separator (the program's
// stored paths are Windows paths); files are written through a temporary file
// and renamed, so a failed write keeps the previous file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zarfin {

// The path as the file system takes it: "\" becomes "/".
QString DateisystemPfad(const QString& pfad);

// True when an ordinary file (not hidden, not a folder) matches the path, which
// may hold the wildcards * and ? in its file name (compared without regard to case).
bool DateiVorhanden(const QString& pfad);

// The path up to and including its last separator or ":", ending in a separator;
// ProgrammOrdner when it holds none.
QString OrdnerVonPfad(const QString& pfad);
// The part behind the last separator; "" when there is none.
QString DateinameVonPfad(const QString& pfad);
// The path with a trailing separator ("\", or "/" for a path written with "/").
QString PfadMitSchrägstrich(const QString& pfad);

// The largest file read whole beside reports and masks: settings take kilobytes.
inline constexpr qint64 kDateiGrenze = qint64(16) << 20;
// The whole file; empty when it is missing, empty or unreadable, or holds more
// than `grenze` bytes (the error log then names it).
QByteArray DateiBytesLesen(const QString& pfad, qint64 grenze = kDateiGrenze);
// Replaces the file by exactly these bytes, never a database this process has open.
// False when the write failed or was refused; the previous file is then untouched,
// and `Grund` (when given) says why.
bool DateiBytesSchreiben(const QString& pfad, const QByteArray& bytes, QString* Grund = nullptr);

// The whole file as text of code page 1252; "" when missing, empty or unreadable.
QString DateiLesen(const QString& pfad);
// A separated text file a user brings to an import, read by the rule for such
// files (system::textFileEncoding: ANSI 1252, UTF-8 or UTF-16); "" when missing,
// empty or unreadable, and when the rule refuses it or no regular file of at most
// 64 MiB stands there, which `Fehler` (when given) then says in German, else "".
QString ImportdateiLesen(const QString& pfad, QString* Fehler = nullptr);
// The message refusing the text file `pfad` for a text with characters code
// page 1252 lacks, naming its first such line, as the text exports refuse a
// file; empty when the page holds every character.
QString AnsiVerlustMeldung(const QString& pfad, const QString& text);
// Replaces the file by exactly the text's characters in code page 1252, nothing
// added. False when the write failed or the page lacks a character of the text
// (AnsiVerlustMeldung: nothing is written, never a "?"); the previous file is
// then untouched, and `Grund` (when given) says why.
bool DateiSchreiben(const QString& pfad, const QString& text, QString* Grund = nullptr);
// The lines of a text file (CR LF, LF or CR), each trimmed of blanks; `zeilen`
// stays as it was when the file is missing or empty.
void TextdateiZeilenLesen(const QString& pfad, QStringList& zeilen);

// Whether bytes 3 to 5 of the file are one of the UTF-8 signatures of report
// project files (end of a byte-order mark before "Te", "[L" or "[F", or a whole
// byte-order mark).
bool DateiIstUtf8(const QString& pfad);

} // namespace zarfin
