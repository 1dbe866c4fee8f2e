#include "database/DatenbankReparieren.h"

#include "database/DatenbankDienste.h"
#include "database/Attempt.h"
#include "database/DatenbankZustand.h"
#include "database/Fortschritt.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/FileClaim.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Workspace.h"
#include "platform/system/FileAccess.h"
#include "platform/system/FileName.h"
#include "platform/system/NewFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>
#include <QLocale>

namespace zarfin {
namespace {

// The numbers the file operations report, as the runtime numbers them.
constexpr int kDateiNichtGefunden = 53;
constexpr int kDateizugriffsfehler = 75;

// The compaction writes the general sort order and the 3.0 format, as a new database does.
const QString kGebietsschema = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Another user may have put a link under the name: it goes, and nothing it leads to.
void entfernen(const QString& pfad) {
    if (QString grund; system::removeName(pfad, &grund) != 0) throw jet::JetError(kDateizugriffsfehler, grund);
}

} // namespace

QString KompaktierteDateiEinsetzen(const QString& datenbankPfad, const QString& kopie, system::NewFile& kompaktiert) {
    // The compacted file takes the access the database had: taken from the database
    // itself before it moves, since another user may put a file of his under the
    // copy's name the moment it is free.
    const system::AccessOf datenbank(datenbankPfad, system::AccessOf::Role::CompanyFile);
    // A journal beside the file would be played into the compacted one.
    if (QString journal = jet::DBEngine::UnfinishedJournal(datenbankPfad); !journal.isEmpty()) return journal;
    // The old file keeps its data under the copy's name as a second name, never as a
    // copy (which would write wherever a link another user put there leads), and keeps
    // the company's name until the compacted file takes it in one step: a name that
    // another user exchanges meanwhile never puts his file in the company file's place.
    QString name;
    const system::Folder ordner = system::Folder::of(datenbankPfad, &name);
    if (!ordner.isOpen()) return ordner.errorString();
    if (::linkat(ordner.handle(), QFile::encodeName(name).constData(), ordner.handle(),
                 QFile::encodeName(QFileInfo(kopie).fileName()).constData(), 0) != 0)
        return system::renameFailure(datenbankPfad, kopie, errno);
    if (kompaktiert.putInPlace(datenbank, true)) return {};
    QString grund = kompaktiert.errorString();
    if (grund.isEmpty()) grund = "Fehler beim Dateizugriff: " + datenbankPfad;
    if (QString weg; system::removeName(kopie, &weg) != 0) grund += "\n" + weg;
    return grund;
}

std::optional<ReparaturPfade> ReparaturPfadeVon(const QString& datenbankPfad) {
    const qsizetype stelle = datenbankPfad.indexOf(".MDB", 0, Qt::CaseInsensitive);
    if (stelle < 0) return std::nullopt;
    const QString stamm = datenbankPfad.left(stelle);
    return ReparaturPfade{stamm + ".BAK", stamm + ".TMP"};
}

QString KomprimierenMeldung(qint64 alteGröße, qint64 neueGröße) {
    const QLocale ort;
    return "Komprimieren der aktuellen Datenbank durchgeführt!\n\nAlte Göße in Bytes: " + ort.toString(alteGröße) +
           "\nNeue Größe in Bytes: " + ort.toString(neueGröße);
}

QString ReparaturMeldung(const jet::RepairReport& bericht) {
    if (!bericht.rebuilt) return {};
    const QLocale ort;
    QString meldung = "\n\nDie Datenbank war beschädigt und wurde aus den lesbaren Daten neu aufgebaut.\n"
                      "Die beschädigte Datei liegt unter: " + bericht.damagedFile;
    qint64 gerettet = 0, verloren = 0;
    for (const auto& tabelle : bericht.tables) {
        gerettet += tabelle.saved;
        verloren += tabelle.lost;
        if (tabelle.unreadable)
            meldung += "\n" + tabelle.name + ": nicht lesbar";
        else if (tabelle.lost > 0 || tabelle.uncounted)
            meldung += "\n" + tabelle.name + ": " + ort.toString(tabelle.saved) + " Datensätze gerettet, " +
                       ort.toString(tabelle.lost) + " verloren" +
                       (tabelle.uncounted ? " und weitere in unlesbaren Teilen der Datei" : "");
    }
    return meldung + "\nDatensätze insgesamt: " + ort.toString(gerettet) + " gerettet, " + ort.toString(verloren) +
           " verloren";
}

std::int16_t DatenbankReparieren(QString* beschreibung) {
    const QString datenbank = DatenbankPfad;
    int fehler = 0;
    QString reparatur;
    HilfeZeigen(datenbank + " wird repariert...");
    try {
        const QFileInfo info(datenbank);
        if (!info.isFile()) throw jet::JetError(kDateiNichtGefunden, "Datei nicht gefunden: " + datenbank);
        const qint64 alteGröße = info.size();
        // From the repair until the compacted file bears the name, nobody else may
        // open the file: a session that did would go on writing into the copy.
        std::optional<jet::FileClaim> anspruch(std::in_place, datenbank);
        // A rebuilt or compacted file that could not take the database's group would shut
        // its group out: refused before anything changes.
        QString name;
        const system::Folder ordner = system::Folder::of(datenbank, &name);
        if (const QString grund =
                system::whyNotTakenPlace(system::AccessOf(ordner, name, system::AccessOf::Role::CompanyFile), ordner);
            !grund.isEmpty())
            throw jet::JetError(kDateizugriffsfehler, grund);
        reparatur = ReparaturMeldung(jet::DBEngine::RepairDatabase(datenbank));
        const auto pfade = ReparaturPfadeVon(datenbank);
        if (pfade) {
            entfernen(pfade->kopie);
            entfernen(pfade->arbeit);
            HilfeZeigen(datenbank + " wird komprimiert...");
            // The compaction's output is a new file under a name nobody can guess ahead;
            // in a shared folder a file under the work path's name could be anybody's.
            system::NewFile kompaktiert(QFileInfo(datenbank).absoluteFilePath());
            jet::DBEngine::CompactDatabase(datenbank, kompaktiert, kGebietsschema, jet::dbVersion30);
            // A long compaction lets the main window paint before the files move.
            DatenbankFortschritt().melden();
            // Without the database's access the compacted file would shut the other users
            // out, so the database then stays as it is.
            if (const QString grund = KompaktierteDateiEinsetzen(datenbank, pfade->kopie, kompaktiert); !grund.isEmpty())
                throw jet::JetError(kDateizugriffsfehler, grund);
        }
        // The others need not wait for the user to read the message.
        anspruch.reset();
        if (!pfade)
            dialogs::message("Der Name der aktuellen Datenbank ist nicht korrekt! Die Endung muß .MDB sein\n" + datenbank +
                             reparatur);
        else
            dialogs::message(KomprimierenMeldung(alteGröße, QFileInfo(datenbank).size()) + reparatur);
    } catch (const jet::JetError& e) {
        fehler = e.number();
        // A rebuilt file stands in place even where the compaction failed: the user learns where the damaged one is.
        if (beschreibung) *beschreibung = e.description() + reparatur;
    }
    HilfeZeigen(QString());
    return static_cast<std::int16_t>(fehler);
}

} // namespace zarfin
