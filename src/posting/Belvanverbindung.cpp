/*
 * Switches the company file between its own customer table and Belvan's attached one by swapping
 * table names inside a transaction. Open recordsets on the affected tables are closed before the
 * swap, and the database is reopened after it, on success as on failure. Connecting stores the
 * export settings last, so a failed attempt leaves them alone.
 */
#include "posting/Belvanverbindung.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "database/BuchhaltungsVerknüpfung.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"

namespace zarfin {
namespace {

void satzSchließen(jet::Recordset& satz) {
    if (satz.isOpen()) satz.Close();
}

// The flag must be set before DatenbankÖffnen runs, so that this opening already finds it.
void neuÖffnen() {
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
    StrukturTestErzwingen = true;
    DatenbankÖffnen(false);
}

// Looks first, because deleting a table that is not there would raise an error and undo the whole
// switch.
void protokollLöschen() {
    if (HauptDatenbank.TableDefs().Contains("ProtokollKunden")) HauptDatenbank.TableDefs().Delete("ProtokollKunden");
}

} // namespace

// An error while looking up the table is logged and counts as not linked.
QString BelvanConnect() {
    try {
        const jet::TableDef kunden = HauptDatenbank.TableDefs()["Kunden"];
        if (kunden.Attributes() & jet::dbAttachedTable) return kunden.Connect();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("BelvanConnect"), fehler);
    }
    return {};
}

Ergebnis BelvanVerbinden(const QString& pfad, const QString& exportDatei) {
    if (!BuchhaltungStrukturPrüfen(pfad)) return Ergebnis::fehlgeschlagen(kPersonenkontenFehlen);
    // Only lock errors raise the counter: the first and second lead to another try, the third
    // makes it 3 and ends the loop with the message. Any other error ends it at once.
    for (int sperren = 0;; ) {
        try {
            satzSchließen(KundenSatz);
            database::Transaktion transaktion;
            // The local table must give up its name before the attached one can take it.
            HauptDatenbank.TableDefs()["Kunden"].setName("Kunden_Alt");
            HauptDatenbank.TableDefs().Append(
                HauptDatenbank.CreateTableDef("Kunden", jet::dbAttachedTable, "Personenkonten", ";DATABASE=" + pfad + ";"));
            protokollLöschen();
            transaktion.commit();
            break;
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("BelvanVerbinden"), fehler);
            // The transaction has already ended by unwinding here, so the database is not closed
            // under an open one.
            neuÖffnen();
            if (jet::heldByAnother(fehler.number()) && ++sperren <= 2) continue;
            return Ergebnis::fehlgeschlagen(
                jet::errorMessage("Beim Verbindungsaufbau ist ein Fehler aufgetreten:", fehler, "\r\r"));
        }
    }
    neuÖffnen();
    EinstellungSchreiben("ExportVerzeichnisBelvan:", OrdnerVonPfad(pfad));
    EinstellungSchreiben("ExportDateiBelvan:", exportDatei);
    return Ergebnis::erledigt();
}

Ergebnis BelvanTrennen() {
    try {
        satzSchließen(KundenSatz);
        satzSchließen(SonderpreiseSatz);
        {
            database::Transaktion transaktion;
            // Reverse order of connecting: the attachment goes first, which frees the name for the
            // local table.
            HauptDatenbank.TableDefs().Delete("Kunden");
            HauptDatenbank.TableDefs()["Kunden_Alt"].setName("Kunden");
            protokollLöschen();
            transaktion.commit();
        }
        // Runs after the inner block, once the swap is committed and its transaction object is
        // gone.
        BuchhaltungVerbindungAuflösen();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("BelvanTrennen"), fehler);
        neuÖffnen();
        return Ergebnis::fehlgeschlagen(
            jet::errorMessage("Beim Aufheben der Verbindung ist ein Fehler aufgetreten:", fehler, "\r\r"));
    }
    neuÖffnen();
    return Ergebnis::erledigt();
}

} // namespace zarfin
