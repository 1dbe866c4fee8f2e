// The commission keys and their assignments to sales agents, without the
// windows: the 200 keys as an in-memory table, stored as one whole, the
// assignment query with the agent filter, the agents by number, and the texts
// of the computed "Suchname" and "Prozent" cells.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace zarfin {

namespace grid {
class DatenArray;
struct ColumnSet;
}

inline constexpr int kProvisionsschlüssel = 200;
// Shown in red where an agent or key is unknown.
inline const QString kFehlt = QStringLiteral("fehlt");

// Columns of the assignment grids of both windows.
enum Zuordnungsspalte { SpVertreter = 0, SpSuchname, SpSchlüssel, SpProzent, SpBemerkung };

// The assignment columns of both windows for a grid `breite` twips wide, under
// the caption `titel`: the computed ones read-only, "fehlt" drawn red.
grid::ColumnSet Zuordnungsspalten(int breite, const QString& titel);

// The working copy of the keys: row n = (remark, n, rate), from the shared arrays.
void SchlüsselTabelleFüllen(grid::DatenArray& tabelle);
// Writes the remark and rate of all 200 keys ("VertreterProvisionBemerkung<n>:",
// "VertreterProvision<n>:", the rate as the locale writes it) in one database
// transaction; the shared arrays follow only after it committed. False, with
// nothing stored and the arrays as they were, when a write failed (logged).
bool ProvisionsschlüsselSpeichern(const grid::DatenArray& tabelle);

// The assignments sorted by agent and key; with a search text only those of
// agents whose Suchname holds it literally, anywhere.
QString ZuordnungenSQL(const QString& suchtext);

// The agents (OPKontoArt "V"): number -> Suchname, the first row of a number.
QHash<QString, QString> VertreterLesen();

// The agent selection list: the statement over all accounts it searches, the
// condition that keeps the agents, and the agents' statement.
QString KontenSQL();
QString VertreterBedingung();
QString VertreterSQL();

// The agent's Suchname, "fehlt" for an unknown one, "" for none.
QString VertreterSuchname(const QHash<QString, QString>& vertreter, const QVariant& nummer);
// The rate of key `schlüssel` as `satz` gives it, "fehlt" outside 0 to 199, "" for none.
QString SchlüsselProzent(const QVariant& schlüssel, const std::function<QVariant(int)>& satz);

} // namespace zarfin
