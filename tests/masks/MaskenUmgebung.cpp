/*
 * Prepares a fresh company database and the global formats before each test, and adds master-data
 * tables when a test asks for them.
 */
#include "MaskenUmgebung.h"

#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "database/SchemaObjects.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Schema.h"

namespace zarfin::test {

void MaskenUmgebung::SetUp() {
    GlobalerOrdner = dir.path() + '/';
    DezimalTrennzeichen = ",";
    // Tests pick their expected formats by index from this list, so its order matters.
    ZahlenFormate = {"##,###,###,##0.00", "##,###,###,##0;-##,###,###,##0", "#,##0.00", "#,##0.000",
                     "###,##0.000", "", ""};
    DatumsFormatLang = "dd.mm.yyyy";
    const QString pfad = dir.file("ZARFIN.MDB");
    jet::Database db = HauptArbeitsbereich.CreateDatabase(pfad);
    database::appendTable(db, *database::companySchema().table("Einstellungen"));
    // The creating handle is closed before HauptDatenbank opens the same file.
    db.Close();
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
    EinstellungenSatz = HauptDatenbank.OpenRecordset("Einstellungen", jet::dbOpenTable);
    EinstellungenSatz.setIndex("PrimaryKey");
}

Tabellenfelder MaskenUmgebung::Stammfelder(const QString& tabelle) {
    // The check lets a test ask for the same table repeatedly.
    if (!HauptDatenbank.TableDefs().Contains(tabelle))
        database::appendTable(HauptDatenbank, *database::companySchema().table(tabelle));
    return TabellenfelderLesen(HauptDatenbank.TableDefs()[tabelle]);
}

} // namespace zarfin::test
