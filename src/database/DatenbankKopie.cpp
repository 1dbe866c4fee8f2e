#include "database/DatenbankKopie.h"

#include "platform/jet/Database.h"
#include "platform/jet/Workspace.h"
#include "platform/system/Folder.h"
#include "platform/system/Leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace zarfin {

namespace {

// A session of its own, read-only, on the file: its read lock holds the copies
// together, whatever the program's own session of the file does.
template <typename Kopieren>
auto inSitzung(const QString& quelle, const Kopieren& kopieren) {
    jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(quelle, false, true);
    try {
        auto ergebnis = kopieren(db);
        db.Close();
        return ergebnis;
    } catch (...) {
        db.Close();
        throw;
    }
}

QString kopienPräfix() { return QStringLiteral("Zarfin-Sicherungskopien-%1-").arg(::geteuid()); }
// The name a folder of the copies is made and locked under before it takes its own.
QString neuPräfix() { return QStringLiteral("Zarfin-Sicherungskopien-neu-%1-").arg(::geteuid()); }

// Both kinds of names in one sweep; one may take a new folder before it is locked or
// named, and its maker then makes another.
void verwaisteEntfernen() {
    system::removeLeftovers(system::Folder(QDir::tempPath()), QStringLiteral("Zarfin-Sicherungskopien-"));
}

bool dieselbe(int fd, const QString& pfad) {
    struct stat gesperrt {}, benannt {};
    return ::fstat(fd, &gesperrt) == 0 && ::lstat(QFile::encodeName(pfad).constData(), &benannt) == 0 &&
           gesperrt.st_ino == benannt.st_ino && gesperrt.st_dev == benannt.st_dev;
}

} // namespace

Kopienordner::Kopienordner() {
    verwaisteEntfernen();
    for (int versuch = 0; versuch < 10 && pfad_.isEmpty(); ++versuch) {
        QTemporaryDir neu(QDir::tempPath() + u'/' + neuPräfix() + "XXXXXX");
        if (!neu.isValid()) {
            fehler_ = neu.errorString();
            return;
        }
        const int fd = ::open(QFile::encodeName(neu.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QString pfad = QDir::tempPath() + u'/' + kopienPräfix() + neu.path().mid(neu.path().lastIndexOf(u'-') + 1);
        if (fd >= 0 && system::holdWork(fd) && dieselbe(fd, neu.path()) &&
            ::renameat2(AT_FDCWD, QFile::encodeName(neu.path()).constData(), AT_FDCWD, QFile::encodeName(pfad).constData(),
                        RENAME_NOREPLACE) == 0) {
            neu.setAutoRemove(false);
            if (dieselbe(fd, pfad)) {
                pfad_ = pfad;
                sperre_ = fd;
                return;
            }
        }
        if (fd >= 0) ::close(fd);
    }
    if (fehler_.isEmpty()) fehler_ = QStringLiteral("Der Ordner für die Kopien wurde immer wieder entfernt, ehe er gesperrt war.");
}

Kopienordner::~Kopienordner() {
    if (!pfad_.isEmpty()) QDir(pfad_).removeRecursively();
    if (sperre_ >= 0) ::close(sperre_);
}

void DatenbankKopieren(const QString& quelle, const QString& ziel, bool zumPacken) {
    inSitzung(quelle, [&](const jet::Database& db) { return db.CopyTo(ziel, {}, zumPacken); });
}

QList<Datenbankkopie> DatenbankMitVerknüpftenKopieren(const QString& quelle, const QString& ordner) {
    const QString kopie = QDir(ordner).filePath(QFileInfo(quelle).fileName());
    QList<Datenbankkopie> kopien{{quelle, kopie}};
    for (const jet::Database::AttachedCopy& k :
         inSitzung(quelle, [&](const jet::Database& db) { return db.CopyTo(kopie, ordner, true); }))
        kopien.append({k.file, k.copy});
    return kopien;
}

} // namespace zarfin
