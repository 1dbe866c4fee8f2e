// The one way a company file is copied or archived: through the engine, as one
// moment of the file (its pages read under one read lock of the engine's), never
// its bytes, which a colleague's commit may leave half-written while they are
// read. The data backup, the dated backup, "Speichern unter" and the GDPdU copy
// all copy here.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

// Copies the database `quelle` to `ziel`, replacing a file there; the copy takes
// the access of `quelle`. `zumPacken`: a copy in a Kopienordner, packed at once
// (Database::CopyTo()'s scratch). Throws JetError: 3343 where `quelle` is no
// database file of the engine's, 3218 while colleagues keep it locked for seconds.
void DatenbankKopieren(const QString& quelle, const QString& ziel, bool zumPacken = false);

struct Datenbankkopie {
    QString datei; // the file copied
    QString kopie;
};

// Copies the database `quelle` and each file its attached tables come from into
// `ordner`, a folder of the caller's own, all of one moment: a commit across them
// is in every copy or in none; copies to be packed, as `zumPacken` above. The database's copy first. Throws as above.
QList<Datenbankkopie> DatenbankMitVerknüpftenKopieren(const QString& quelle, const QString& ordner);

// A folder of this user's in the temporary folder for the copies a backup makes
// before it packs them, named as such ("Zarfin-Sicherungskopien-<user id>-…") and
// locked while it lives. Making one removes the folders that backups of this user
// left when they were killed: no lock holds them any more. It is made and locked
// under a name no sweep of these folders takes, and only then takes its own: another
// backup's sweep never meets it unlocked.
class Kopienordner {
public:
    Kopienordner();
    ~Kopienordner();
    Kopienordner(const Kopienordner&) = delete;
    Kopienordner& operator=(const Kopienordner&) = delete;

    bool isValid() const { return !pfad_.isEmpty(); }
    QString errorString() const { return fehler_; }
    QString path() const { return pfad_; }
    QString filePath(const QString& name) const { return pfad_ + u'/' + name; }

private:
    QString pfad_, fehler_;
    int sperre_ = -1;
};

} // namespace zarfin
