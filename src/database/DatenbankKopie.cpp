#include "database/DatenbankKopie.h"

#include "platform/jet/Database.h"
#include "platform/jet/Workspace.h"
#include "platform/system/Folder.h"
#include "platform/system/Leftovers.h"

#include <QDir>
#include <QFileInfo>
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

void verwaisteEntfernen() { system::removeLeftovers(system::Folder(QDir::tempPath()), kopienPräfix()); }

} // namespace

Kopienordner::Kopienordner() : ordner_((verwaisteEntfernen(), QDir::tempPath() + '/' + kopienPräfix() + "XXXXXX")) {
    // Another backup's sweep may take the new folder before it is locked: then a new one.
    for (int versuch = 0; versuch < 10 && ordner_.isValid(); ++versuch) {
        sperre_ = ::open(QFile::encodeName(ordner_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat gesperrt {}, benannt {};
        if (sperre_ >= 0 && system::holdWork(sperre_) && ::fstat(sperre_, &gesperrt) == 0 &&
            ::stat(QFile::encodeName(ordner_.path()).constData(), &benannt) == 0 && gesperrt.st_ino == benannt.st_ino &&
            gesperrt.st_dev == benannt.st_dev)
            return;
        if (sperre_ >= 0) ::close(sperre_);
        sperre_ = -1;
        ordner_ = QTemporaryDir(QDir::tempPath() + '/' + kopienPräfix() + "XXXXXX");
    }
}

Kopienordner::~Kopienordner() {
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
