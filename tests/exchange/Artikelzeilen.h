// What the general-import tests read back of the articles they wrote, and a
// second company file as their source.
#pragma once

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/Recordset.h"
#include "support/OffeneFirma.h"

namespace zarfin::test {

struct Artikelzeilen : OffeneFirma {
    // The field of the article, "<fehlt>" when there is none of that number.
    static QVariant artikel(const QString& nummer, const QString& feld) {
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM Artikel WHERE Nummer = '%2'").arg(feld, nummer), jet::dbOpenSnapshot);
        return r.Eof() ? QVariant(QStringLiteral("<fehlt>")) : r.value(0);
    }
    static qint64 anzahl() { return HauptDatenbank.OpenRecordset("SELECT * FROM Artikel", jet::dbOpenSnapshot).RecordCount(); }
    // A second company file "ANDERE.MDB" holding the statements' rows.
    QString andereFirma(const QStringList& anweisungen) {
        const QString pfad = neu("ANDERE.MDB");
        jet::Database db = HauptArbeitsbereich.OpenDatabase(pfad);
        for (const QString& anweisung : anweisungen) db.Execute(anweisung);
        db.Close();
        return pfad;
    }
};

} // namespace zarfin::test
