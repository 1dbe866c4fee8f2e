/*
 * Decides whether a rollback journal found beside a database may be played back into it, and gives
 * the German text of the refusal where it may not. foreignJournal() first takes the super-journal
 * name from the journal's tail, checks its form and the file it leads to, then turns to the
 * journal itself: its owner, its link count and who else may write it. The first check that fails
 * ends the run with its text; an empty string means no objection. Everything is read through the
 * caller's open descriptor with fstat() and pread(), so its file offset stays where it was.
 */
#include "platform/jet/HotJournal.h"

#include "platform/system/FileAccess.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zarfin::jet::detail {

namespace {

// What ends a journal's super-journal record, after the name's length and checksum.
constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// The longest name SQLite's unix layer reads there.
constexpr quint32 kLongestName = 512;

// Each byte is widened before its shift, so a high first byte cannot overflow a signed int: 00 00
// 01 02 gives 258.
quint32 bigEndian(const unsigned char* bytes) {
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

} // namespace

// The record is read backwards from the end: the last 16 bytes hold length, checksum and magic,
// and the name stands directly before them. In a journal of 1000 bytes with a name of 40, the name
// starts at 944. Empty when there is no record, a read falls short or the checksum differs.
QByteArray superJournalRecord(int fd, off_t size) {
    unsigned char tail[16];
    if (size < 16 || ::pread(fd, tail, sizeof tail, size - 16) != ssize_t(sizeof tail) ||
        std::memcmp(tail + 8, kMagic, sizeof kMagic) != 0)
        return {};
    const quint32 length = bigEndian(tail);
    quint32 checksum = bigEndian(tail + 4);
    // Checked before the buffer is made and the offset computed: a damaged length can neither ask
    // for a huge buffer nor lead to a negative offset.
    if (length == 0 || length > kLongestName || off_t(length) > size - 16) return {};
    QByteArray name(qsizetype(length), '\0');
    if (::pread(fd, name.data(), length, size - 16 - off_t(length)) != ssize_t(length)) return {};
    // SQLite sums the name's bytes as its (signed) chars.
    for (const char c : std::as_const(name)) checksum -= quint32(int(c));
    if (checksum != 0) return {};
    // The name counts up to its first NUL, as a C string would; one that starts with NUL comes
    // back empty, like no record.
    const qsizetype end = name.indexOf('\0');
    return end < 0 ? name : name.left(end);
}

// An absolute path with at least one character between the slash and the suffix.
// "/a/b.db-mj0A1B2C9D3" passes: the digits are "0A1B2C9D3", with the fixed 9 at index 6.
// Lower-case hex fails.
bool isSuperJournalName(const QByteArray& name) {
    constexpr qsizetype kSuffix = 12;   // "-mj", six digits, "9", two digits
    if (!name.startsWith('/') || name.size() <= kSuffix + 1 || !name.right(kSuffix).startsWith("-mj")) return false;
    const QByteArray digits = name.right(9);
    for (qsizetype i = 0; i < digits.size(); ++i)
        if (i == 6 ? digits[i] != '9' : !isUpperHex(digits[i])) return false;
    return true;
}

// `superJournal` must not be null. It is filled as soon as the name passes, before the journal's
// own checks, so it can be set although a refusal is returned.
QString foreignJournal(int fd, const QString& journal, const QByteArray& database, QByteArray* superJournal) {
    superJournal->clear();
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return QStringLiteral("Das Journal %1 kann nicht geprüft werden: %2")
            .arg(journal, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat file {};
    // Where the database cannot be examined, there are no rights to compare a user with, and
    // system::trustedOwner() decides instead.
    const bool databaseKnown = ::stat(database.constData(), &file) == 0;
    const auto writes = [&](uid_t user) {
        return databaseKnown ? mayChangeDatabase(user, file, database) : system::trustedOwner(user);
    };
    const QString described = journal + QStringLiteral(" ist ") + system::describeStat(info, {});
    const QString left = QStringLiteral(" Zarfin spielt das Journal nicht in die Datenbank zurück; wer die Datenbank "
                                        "verwaltet, muss es prüfen und entfernen, bevor sie geöffnet werden kann.");
    const QByteArray named = superJournalRecord(fd, info.st_size);
    if (!named.isEmpty()) {
        const QString shown = QFile::decodeName(named);
        if (!isSuperJournalName(named))
            return described +
                   QStringLiteral(" und nennt „%1“ als Sammeljournal mehrerer Datenbanken; so heißt keines, das "
                                  "Zarfin anlegt. Zarfin öffnet und löscht diese Datei nicht.")
                       .arg(shown) +
                   left;
        struct stat super {};
        // lstat(), so that a symbolic link is judged itself and fails as no regular file. A
        // super-journal that is gone is no refusal: SQLite commits across databases by deleting
        // it.
        if (::lstat(named.constData(), &super) == 0) {
            if (!S_ISREG(super.st_mode) || super.st_nlink != 1 || !writes(super.st_uid))
                return described +
                       QStringLiteral(" und nennt „%1“ als Sammeljournal mehrerer Datenbanken; dort steht %2, die kein "
                                      "Benutzer angelegt hat, der die Datenbank schreiben darf. Zarfin öffnet und "
                                      "löscht diese Datei nicht.")
                           .arg(shown, system::describeName(shown)) +
                       left;
            // SQLite reads the whole file into memory before it looks at a byte of it.
            QString refused;
            const int superFd = system::openToRead(shown, &refused, kLargestSuperJournal);
            // errno is kept before close() can change it.
            const int error = superFd >= 0 ? 0 : errno;
            if (superFd >= 0) ::close(superFd);
            if (error == EFBIG)
                return described + QStringLiteral(" und nennt „%1“ als Sammeljournal mehrerer Datenbanken. ").arg(shown) +
                       refused + left;
            // ENOENT here means the file vanished after lstat(), which counts as if it had not
            // been there.
            if (error != 0 && error != ENOENT)
                // Rolled back without it, the other databases of the commit would keep their half.
                return described +
                       QStringLiteral(" und nennt „%1“ als Sammeljournal mehrerer Datenbanken, das dieser Benutzer "
                                      "nicht lesen kann (%2). Zarfin spielt das Journal erst zurück, wenn er es lesen "
                                      "kann; wer die Datenbank verwaltet, muss ihm die Rechte der Datenbankdatei "
                                      "geben.")
                           .arg(shown, refused.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : refused);
        }
        *superJournal = named;
    }
    // Decided on the journal's owner, which nobody but root can change under the check:
    // its first byte another user may flip between SQLite's look and this one.
    if (!writes(info.st_uid))
        return described +
               QStringLiteral(": ein Journal, das eine nicht abgeschlossene Änderung enthalten kann, doch sein Eigentümer darf die "
                              "Datenbank nicht schreiben.") +
               left;
    if (info.st_nlink != 1)
        return described + QStringLiteral(": Ein Journal, das Zarfin anlegt, hat nur diesen einen Namen.") +
               left;
    // Whoever else may write it may have written the bytes in it.
    if (const QString wider = databaseKnown ? writersBeside(fd, info, file, database).wider : QString();
        !wider.isEmpty())
        return described +
               QStringLiteral(
                   ": ein Journal, das eine nicht abgeschlossene Änderung enthalten kann, doch %1 darf es "
                   "schreiben, aber die Datenbank nicht ändern.")
                   .arg(wider) +
               left;
    return {};
}

} // namespace zarfin::jet::detail
