/*
 * Fits a bookkeeping database's `Personenkonten` to the template's `Kunden`, and restores order
 * among the special prices once the link ends. Nearly every change runs in its own `attempt`, so a
 * refused one is logged and the rest still happen. The result of the structure check therefore
 * tells that the databases and tables could be opened, not that every field was added.
 */
#include "database/BuchhaltungsVerknüpfung.h"

#include "database/DatenbankDienste.h"
#include "database/DatenbankUmstellen.h"
#include "database/Attempt.h"
#include "database/DatenbankZustand.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

namespace zarfin {
namespace {

const QString kSchrittBuchhaltung = QStringLiteral("BuchhaltungStrukturPrüfen");

// Compares case-sensitively: a field differing from the template's only in case counts as absent,
// and the caller tries to append it.
bool genauVorhanden(const jet::TableDef& tabelle, const QString& name) {
    for (const jet::Field& feld : tabelle.Fields())
        if (feld.Name() == name) return true;
    return false;
}

// The notes move into a Memo field of the old name, in one transaction: a crash
// between deleting the old field and renaming the copy would lose them.
void bemerkungAlsMemo(jet::Database& buchhaltung, jet::TableDef& konten) {
    // A field that is already Memo ends the work here, so the check can run on the same database
    // again.
    if (konten.Fields()["Bemerkung"].Type() == jet::dbMemo) return;
    database::Transaktion transaktion;
    if (!konten.Fields().Contains("Bemerkung2")) {
        jet::Field feld = konten.CreateField("Bemerkung2", jet::dbMemo, 0);
        feld.setAllowZeroLength(true);
        konten.Fields().Append(feld);
    }
    // `dbFailOnError` turns a failed update into an exception, which skips the deletion below;
    // otherwise notes that were not copied would go with the old field.
    buchhaltung.Execute("UPDATE Personenkonten Set Bemerkung2 = Bemerkung", jet::dbFailOnError);
    konten.Fields().Delete("Bemerkung");
    // The old name is free only after the deletion above.
    konten.Fields()["Bemerkung2"].setName("Bemerkung");
    transaktion.commit();
}

} // namespace

bool BuchhaltungStrukturPrüfen(const QString& pfad) {
    HilfeZeigen("Strukturprüfung für Belvan-Datenbank: " + pfad);
    jet::Database buchhaltung;
    jet::Database muster;
    // Stays true when opening a database or finding a table throws; failures inside `attempt` do
    // not touch it.
    bool fehlgeschlagen = true;
    try {
        buchhaltung = HauptArbeitsbereich.OpenDatabase(pfad);
        jet::TableDef konten = buchhaltung.TableDefs()["Personenkonten"];
        muster = HauptArbeitsbereich.OpenDatabase(MusterDatenbankPfad());
        const jet::TableDef kunden = muster.TableDefs()["Kunden"];
        for (const jet::Field& vorlage : kunden.Fields()) {
            // Only the name is compared: an existing field keeps its type and size.
            if (genauVorhanden(konten, vorlage.Name())) continue;
            database::attempt(kSchrittBuchhaltung, [&] {
                jet::Field feld = konten.CreateField(vorlage.Name(), vorlage.Type(), vorlage.Size());
                feld.setAllowZeroLength(vorlage.AllowZeroLength());
                feld.setDefaultValue(vorlage.DefaultValue());
                feld.setRequired(vorlage.Required());
                feld.setAttributes(vorlage.Attributes());
                konten.Fields().Append(feld);
            });
        }
        // Follows the loop above, so a `Bemerkung` just added from the template is converted too
        // if it is not Memo.
        database::attempt(kSchrittBuchhaltung, [&] { bemerkungAlsMemo(buchhaltung, konten); });
        fehlgeschlagen = false;
        for (jet::Field feld : konten.Fields())
            if ((feld.Type() == jet::dbText || feld.Type() == jet::dbMemo) && !feld.Required())
                database::attempt(kSchrittBuchhaltung, [&] { feld.setAllowZeroLength(true); });
    } catch (const std::exception& fehler) {
        jet::logError(kSchrittBuchhaltung, fehler);
    }
    // Runs after a failure as well, when either database may never have been opened. A failed
    // close of the template does not keep the bookkeeping database from being closed.
    for (jet::Database* datenbank : {&muster, &buchhaltung})
        database::attempt(kSchrittBuchhaltung, [&] {
            if (datenbank->isOpen()) datenbank->Close();
        });
    HilfeZeigen(QString());
    return !fehlgeschlagen;
}

void BuchhaltungVerbindungAuflösen() {
    const bool löschen = dialogs::current().messageBox(
                             "Sollen eventuell vorhandene kundenbezogene\rSonderpreise aus der Datenbank gelöscht "
                             "werden,\rfür die nach der Auflösung der Verbindung kein\rKunden-Datensatz mehr "
                             "vorhanden ist?",
                             "Verbindung nach Belvan auflösen", dialogs::Buttons::YesNo, dialogs::Icon::Question,
                             dialogs::Answer::Yes) == dialogs::Answer::Yes;
    if (löschen)
        database::attempt("BuchhaltungVerbindungAuflösen", [] {
            // A price row with no matching customer gets NULL from the join and is deleted; so is
            // one whose own `OPKontoNr` is NULL, since NULL matches nothing.
            HauptDatenbank.Execute("DELETE Sonderpreise.* FROM Sonderpreise LEFT JOIN Kunden ON Sonderpreise.OPKontoNr "
                                   "= Kunden.OPKontoNr WHERE Kunden.OPKontoNr IS NULL",
                                   jet::dbFailOnError | jet::dbInconsistent);
        });
    // Runs whatever the answer was. Rows without a customer that were kept can make the engine
    // refuse the relation, which is then only logged.
    database::attempt("BuchhaltungVerbindungAuflösen", [] {
        jet::Relation beziehung = HauptDatenbank.CreateRelation("KundenSonderpreise", "Kunden", "Sonderpreise");
        jet::Field feld = beziehung.CreateField("OPKontoNr");
        feld.setForeignName("OPKontoNr");
        beziehung.Fields().Append(feld);
        // Changing a customer's `OPKontoNr` carries over to its special prices, and deleting the
        // customer deletes them.
        beziehung.setAttributes(jet::dbRelationUpdateCascade | jet::dbRelationDeleteCascade);
        HauptDatenbank.Relations().Append(beziehung);
    });
}

} // namespace zarfin
