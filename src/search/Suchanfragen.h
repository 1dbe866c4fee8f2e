// Saved queries: conditions of the search dialog's SQL tab kept under a name per
// table in Filtervorlagen. The search dialog adds and deletes them; every window
// that searches the table offers them.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

struct Suchanfrage {
    qint64 Nummer = 0;
    QString Suchname;
    QString SQLBefehl;
};

// The query of the rows of one table, in the order the database returns them.
QString SuchanfragenAbfrage(const QString& tabelle);

// The saved queries of `tabelle`; empty when they cannot be read.
QList<Suchanfrage> SuchanfragenLesen(const QString& tabelle);

// Adds a row and returns it with the Nummer the database gave it. Throws
// JetError when the row cannot be stored.
Suchanfrage SuchanfrageSpeichern(const QString& tabelle, const QString& suchname, const QString& sqlBefehl);

// Deletes the row; false when it was not found or could not be deleted.
bool SuchanfrageLöschen(qint64 nummer);

} // namespace zarfin
