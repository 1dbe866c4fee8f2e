/*
 * Reads, adds and deletes rows of Filtervorlagen in HauptDatenbank. Reading and deleting catch and
 * log errors, while saving lets them reach the caller. SuchanfragenAbfrage supplies the table
 * filter for both reading and saving.
 */
#include "search/Suchanfragen.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

#include <exception>

namespace zarfin {

QString SuchanfragenAbfrage(const QString& tabelle) {
    return QStringLiteral("SELECT * FROM Filtervorlagen WHERE Tabelle = ") + jet::sql::quoted(tabelle);
}

// A failure part way through returns the rows read up to then.
QList<Suchanfrage> SuchanfragenLesen(const QString& tabelle) {
    QList<Suchanfrage> anfragen;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(SuchanfragenAbfrage(tabelle), jet::dbOpenDynaset, jet::dbReadOnly);
        for (; !satz.Eof(); satz.MoveNext())
            anfragen.append({satz.value("Nummer").toLongLong(), satz.value("Suchname").toString(), satz.value("SQLBefehl").toString()});
        satz.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchanfragenLesen"), fehler);
    }
    return anfragen;
}

Suchanfrage SuchanfrageSpeichern(const QString& tabelle, const QString& suchname, const QString& sqlBefehl) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset(SuchanfragenAbfrage(tabelle), jet::dbOpenDynaset);
    satz.AddNew();
    satz.setValue("Suchname", suchname);
    satz.setValue("SQLBefehl", sqlBefehl);
    satz.setValue("Tabelle", tabelle);
    satz.Update();
    // After AddNew and Update the recordset is not on the new row. The jump to LastModified makes
    // it current, so that the Nummer read next is the one the database assigned.
    satz.setBookmark(satz.LastModified());
    const Suchanfrage neu{satz.value("Nummer").toLongLong(), suchname, sqlBefehl};
    satz.Close();
    return neu;
}

bool SuchanfrageLöschen(qint64 nummer) {
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Filtervorlagen WHERE Nummer = ") + QString::number(nummer), jet::dbOpenDynaset);
        // Delete needs a current row; an unknown nummer ends here without a log entry.
        if (satz.Eof()) return false;
        satz.Delete();
        satz.Close();
        return true;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchanfrageLöschen"), fehler);
        return false;
    }
}

} // namespace zarfin
