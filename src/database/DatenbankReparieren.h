// Repair and compaction of the company database file while the program holds
// it closed: the file before compaction stays as "<name>.BAK".
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zarfin::jet {
struct RepairReport;
}

namespace zarfin::system {
class NewFile;
}

namespace zarfin {

struct ReparaturPfade {
    QString kopie;   // the file before compaction (".BAK")
    QString arbeit;  // where earlier versions left the compaction's output (".TMP"), removed
};

// Formed from the characters before the first ".MDB" (any case); none without one.
std::optional<ReparaturPfade> ReparaturPfadeVon(const QString& datenbankPfad);

// The closing message with both sizes in whole bytes, grouped by thousands.
QString KomprimierenMeldung(qint64 alteGröße, qint64 neueGröße);

// The lines the closing message adds when the repair rebuilt a damaged file: where the damaged
// file lies, the tables that lost rows with their counts, and the totals. Empty for an intact file.
QString ReparaturMeldung(const jet::RepairReport& bericht);

// Keeps the database under the copy path and puts the compacted file in its place
// with the database's access; empty when done. When either fails the database
// stays under its own name alone, and the result says why (German, naming the file). Nothing
// moves while a journal stands beside the database that would be played into the new file.
QString KompaktierteDateiEinsetzen(const QString& datenbankPfad, const QString& kopie, system::NewFile& kompaktiert);

// Repairs and compacts the file at `DatenbankPfad`; 0 on success, else the
// number of the last error, whose text goes to `beschreibung` when given.
std::int16_t DatenbankReparieren(QString* beschreibung = nullptr);

} // namespace zarfin
