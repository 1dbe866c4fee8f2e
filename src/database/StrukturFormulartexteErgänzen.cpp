// The letter-text step: empty texts allowed in the text fields of the master
// tables, and the RTF letter and dunning texts of `Formulartexte`.
#include "database/Strukturaktualisierung.h"

#include "database/Attempt.h"
#include "database/SchemaObjects.h"
#include "database/UpgradeSteps.h"
#include "platform/jet/Constants.h"

namespace zarfin {

using namespace database;

namespace {

const QString kSchrittFormulartexte = QStringLiteral("StrukturFormulartexteErgänzen");

// Required text fields keep their setting; Memo fields are left alone.
bool leereTexteErlauben(jet::Database& db, const QString& tabelle)
{
    bool ok = true;
    const bool gelesen = attempt(kSchrittFormulartexte, [&] {
        for (jet::Field f : db.TableDefs()[tabelle].Fields()) {
            if (f.Type() == jet::dbText && !f.Required() && !f.AllowZeroLength())
                ok = attempt(kSchrittFormulartexte, [&] { f.setAllowZeroLength(true); }) && ok;
        }
    });
    return gelesen && ok;
}

} // namespace

bool StrukturFormulartexteErgänzen(jet::Database& db)
{
    bool lokal = false;
    attempt(kSchrittFormulartexte, [&] { lokal = !isAttached(db.TableDefs()["Kunden"]); });
    bool ok = !lokal || leereTexteErlauben(db, "Kunden");
    ok = leereTexteErlauben(db, "Artikel") && ok;

    // A missing table is no error to record, yet the letter texts stay missing.
    jet::TableDef formulartexte;
    bool vorhanden = false;
    attempt(kSchrittFormulartexte, [&] {
        if (hasTable(db, "Formulartexte")) {
            formulartexte = db.TableDefs()["Formulartexte"];
            vorhanden = true;
        }
    });
    if (!vorhanden)
        return false;
    for (const QString& name : letterTextFields()) {
        ok = attempt(kSchrittFormulartexte, [&] {
            if (!hasField(formulartexte, name))
                formulartexte.Fields().Append(
                    createField(formulartexte, *companySchema().table("Formulartexte")->field(name)));
        }) && ok;
    }
    return ok;
}

} // namespace zarfin
