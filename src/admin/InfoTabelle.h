// The page "Info" of the general settings dialog: every table of the open
// company database but the system tables, in the database's order, with the
// last change of its design and its exact number of rows.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zarfin {

namespace jet {
class Database;
}

struct InfoZeile {
    QString tabelle;
    QDateTime letzteÄnderung;        // invalid when the engine did not make the table
    std::optional<qint64> datensätze; // none when the table could not be counted
};

QList<InfoZeile> InfoTabelleLesen(const jet::Database& datenbank);

// The grid's caption: "Datenbank", a blank and the path of the database.
QString InfoTitel(const QString& datenbankPfad);

} // namespace zarfin
