// The version-9 adaptation of the transaction tables. Each new status field and
// its fill-in run in one transaction: a failed fill-in leaves neither the field
// nor half-marked rows, so the next upgrade tries again.
#include "database/Strukturaktualisierung.h"

#include "database/Attempt.h"
#include "database/SchemaObjects.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"

namespace zarfin {

using namespace database;

namespace {

const QString kSchrittVorgang = QStringLiteral("StrukturVorgangAnpassen");

// Returns true at once when the field exists, so the fill-in runs only in the upgrade that adds
// the field. Later runs leave the marks in old and new rows as they are.
bool feldMitFüllung(jet::Database& db, const QString& tabelle, const QString& feld, const QString& füllung)
{
    bool vorhanden = false;
    // A failed lookup leaves vorhanden false, so the work goes on into the try block, where an
    // exception is shown to the user.
    attempt(kSchrittVorgang, [&] { vorhanden = hasField(db.TableDefs()[tabelle], feld); });
    if (vorhanden)
        return true;
    try {
        Transaktion transaktion;
        jet::TableDef table = db.TableDefs()[tabelle];
        table.Fields().Append(createField(table, *companySchema().table(tabelle)->field(feld)));
        // Without dbFailOnError, Jet would pass over rows it cannot update and raise no error, and
        // the commit below would keep a partly filled field.
        db.Execute(füllung, jet::dbFailOnError);
        transaktion.commit();
        return true;
    } catch (const std::exception& e) {
        dialogs::message(jet::errorMessage("Fehler beim Anpassen der Vorgangsstrukturen auf die Version 9.0!", e, "\n\n"),
                         dialogs::Icon::None);
        return false;
    }
}

} // namespace

// The steps do not depend on each other. Each call stands to the left of && ok, so it runs even
// after an earlier one failed, while a single failure still makes the result false.
bool StrukturVorgangAnpassen(jet::Database& db)
{
    bool ok = attempt(kSchrittVorgang, [&] {
        jet::TableDef zugang = db.TableDefs()["Artikelzugang"];
        if (!hasField(zugang, "SerienNr"))
            zugang.Fields().Append(createField(zugang, *companySchema().table("Artikelzugang")->field("SerienNr")));
    });
    ok = attempt(kSchrittVorgang, [&] { db.TableDefs()["Vorgang"].Fields()["KundenNr"].setAllowZeroLength(true); }) &&
         ok;
    ok = attempt(kSchrittVorgang, [&] { db.TableDefs()["Vorgang"].Fields()["KundenNr"].setRequired(false); }) && ok;
    ok = attempt(kSchrittVorgang, [&] { db.TableDefs()["Vorgang"].Fields()["VorgangsDatum"].setDefaultValue("Date()"); }) &&
         ok;

    // Delivery notes already posted get the mark together with the new field; other rows keep the
    // field's initial value.
    ok = feldMitFüllung(db, "Vorgang", "LSEinfügung",
                        "Update Vorgang SET LSEinfügung = True WHERE Vorgangsart = 'L' AND Verbucht = True") &&
         ok;
    ok = feldMitFüllung(db, "Vorgangszeilen", "ZeileVerbucht",
                        "Update Vorgangszeilen, Vorgang, Vorgangszeilen INNER JOIN Vorgang ON "
                        "Vorgangszeilen.VorgangNr = Vorgang.Nummer SET Vorgangszeilen.ZeileVerbucht = True WHERE "
                        "Vorgang.Verbucht = True") &&
         ok;
    return ok;
}

} // namespace zarfin
