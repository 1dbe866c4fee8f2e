#include "database/DatenbankKopie.h"

#include "platform/jet/Database.h"
#include "platform/jet/Workspace.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

void DatenbankKopieren(const QString& quelle, const QString& ziel) {
    inSitzung(quelle, [&](const jet::Database& db) { return db.CopyTo(ziel); });
}

QList<Datenbankkopie> DatenbankMitVerknüpftenKopieren(const QString& quelle, const QString& ordner) {
    const QString kopie = QDir(ordner).filePath(QFileInfo(quelle).fileName());
    QList<Datenbankkopie> kopien{{quelle, kopie}};
    for (const jet::Database::AttachedCopy& k :
         inSitzung(quelle, [&](const jet::Database& db) { return db.CopyTo(kopie, ordner); }))
        kopien.append({k.file, k.copy});
    return kopien;
}

} // namespace zarfin
