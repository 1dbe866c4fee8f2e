// The currency step: the fields of the currency version from the field-spec
// lists, the exchange-rate table, and the audit tables completed behind them.
#include "database/Strukturaktualisierung.h"

#include "database/Attempt.h"
#include "database/SchemaObjects.h"
#include "database/UpgradeSteps.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"

#include <optional>

namespace zarfin {

using namespace database;

namespace {

const QString kSchrittWährung = QStringLiteral("StrukturWährungErgänzen");

// Carries the last field error out of the loop over all tables, so that the user sees one message
// instead of one per field. The number stays 0 for exceptions that are not Jet errors.
struct Fehler {
    int nummer = 0;
    QString beschreibung;
};

// A failed lookup counts as not attached, and Kunden is then treated like a local table.
bool kundenAngehängt(const jet::Database& db)
{
    bool attached = false;
    attempt(kSchrittWährung, [&] { attached = isAttached(db.TableDefs()["Kunden"]); });
    return attached;
}

// Letter case counts here, unlike everywhere else.
bool hatVariofeld1Exakt(const jet::Database& db)
{
    bool found = false;
    attempt(kSchrittWährung, [&] {
        for (const jet::Field& f : db.TableDefs()["Kunden"].Fields())
            found = found || f.Name() == "Variofeld1";
    });
    return found;
}

// Adds the missing fields of one list and creates the table first if it is absent. Field errors go
// only into letzterFehler; the return value reports failures in creating the indexes or appending
// the new table.
bool tabelleErgänzen(jet::Database& db, const CurrencyFieldList& list, bool& währungsfelderNeu,
                     std::optional<Fehler>& letzterFehler)
{
    jet::TableDef table;
    bool vorhanden = false;
    attempt(kSchrittWährung, [&] {
        if (hasTable(db, list.table)) {
            table = db.TableDefs()[list.table];
            vorhanden = true;
        }
    });
    const bool neu = !vorhanden && attempt(kSchrittWährung, [&] { table = db.CreateTableDef(list.table); });

    const bool leereTexte = list.table == "Artikel" || list.table == "Kunden";
    const QList<FieldSpec> entries = parseFieldSpecList(list.list);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        FieldSpec spec = entries[i];
        bool present = false;
        attempt(kSchrittWährung, [&] { present = hasField(table, spec.name); });
        if (present)
            continue;
        // Same rule as in the letter-text step: only text fields that are not required, and only
        // in Artikel and Kunden, accept empty texts.
        spec.allowZeroLength = leereTexte && spec.type == JetType::Text && !spec.required;
        try {
            table.Fields().Append(createField(table, spec));
        } catch (const jet::JetError& e) {
            letzterFehler = Fehler{e.number(), e.description()};
        } catch (const std::exception& e) {
            letzterFehler = Fehler{0, QString::fromUtf8(e.what())};
        }
        // A cost centre alone does not make a database without currencies.
        const bool kostenstelle = i == 4 && (list.table == "Vorgang" || list.table == "Rechnungsbuch");
        // Index 4 is the fifth entry, matching the schema's currency step: Hauptwährung, Währung,
        // Währungseinheit, Währungkurs, Kostenstelle. The flag is also set when the append failed;
        // the caller clears it in that case.
        if (!kostenstelle)
            währungsfelderNeu = true;
    }
    // Fields appended to an existing table are already in the database. A new table exists only in
    // memory until it is appended to TableDefs below.
    if (!neu)
        return true;
    bool ok = true;
    if (list.table == "Wechselkurse") {
        for (const IndexSpec& index : companySchema().table(list.table)->indexes)
            ok = attempt(kSchrittWährung, [&] { table.Indexes().Append(createIndex(table, index)); }) && ok;
    }
    return attempt(kSchrittWährung, [&] { db.TableDefs().Append(table); }) && ok;
}

} // namespace

// Works through every list even after a failure, and completes the audit tables in any case, since
// that call stands to the left of && ok.
bool StrukturWährungErgänzen(jet::Database& db, bool& währungsfelderNeu)
{
    bool ok = true;
    std::optional<Fehler> letzterFehler;
    for (const CurrencyFieldList& list : currencyFieldLists()) {
        if (list.table == "Kunden" && kundenAngehängt(db)) {
            // Jet does not allow the design of a linked table to be changed from here, so the user
            // is told to reconnect it. The skipped table does not make the result false.
            if (!hatVariofeld1Exakt(db))
                dialogs::message("Die eingebundene Kunden-Tabelle aus Belvan\n"
                                 "besitzt noch nicht die Feldergänzungen ab Version 8.0!\n\n"
                                 "Die fehlenden Felder werden durch eine Aufhebung\n"
                                 "der Verbindung und anschließender Neuverbindung hergestellt.\n\n"
                                 "Sie erreichen dieses über die Funktion Datei/Verbindung zu Belvan.",
                                 dialogs::Icon::None);
            continue;
        }
        ok = tabelleErgänzen(db, list, währungsfelderNeu, letzterFehler) && ok;
    }
    if (letzterFehler) {
        dialogs::message(jet::errorMessage("Fehler bei der Strukturergänzung (Währungsfähigkeit)!",
                                           letzterFehler->nummer, letzterFehler->beschreibung, "\n"),
                         dialogs::Icon::None);
        // One failed field withdraws the report of new currency fields for the whole run, even if
        // other fields were added.
        währungsfelderNeu = false;
        ok = false;
    }
    // The currency step runs after the audit tables were made and adds fields
    // to their sources; the audit writers copy every source field by name.
    return ProtokolltabellenVervollständigen(db) && ok;
}

} // namespace zarfin
