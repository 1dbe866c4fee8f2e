/*
 * Works on a payment program's Jet database: creates it with its tables, opens it and reads its
 * senders, looks up a bank entry and writes one order. The Zahlungsprogramm value decides the
 * schema, the column names read and the program name used in messages. AbsenderListeLaden hands
 * the open database back inside its result, and the lookup and the order writer then work on a
 * database passed in by reference. Loading turns engine errors into label text and the order
 * writer turns them into a message, while creation and lookup let them reach the caller.
 */
#include "banking/Zahlungsdatenbank.h"

#include "core/DateiHilfen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/SchemaObjects.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"

#include <QFile>
#include <optional>

namespace zarfin {
namespace {

using database::FieldSpec;
using database::IndexSpec;
using database::TableSpec;
using jet::sql::JetType;

// Jet refuses an empty string in a text field that does not allow zero length, so the flag lets an
// order with a blank purpose or second name line be stored as it is.
FieldSpec text(const QString& name, int size) {
    return {.name = name, .type = JetType::Text, .size = size, .allowZeroLength = true};
}
FieldSpec plain(const QString& name, JetType type) { return {.name = name, .type = type}; }

// Shared by both schemas, so ZahlungsauftragSchreiben can fill the purpose row the same way for
// either program. The row is tied to its payment by the ZahlungNr value alone; no key or index is
// declared here.
TableSpec verwendungszweckTabelle() {
    return {.name = "Verwendungszweck",
            .fields = {plain("ZahlungNr", JetType::Long), plain("ZeilenNr", JetType::Integer),
                       text("Verwendungszweck", 27), plain("OPBetrag", JetType::Currency),
                       plain("Zahlungsbetrag", JetType::Currency)}};
}

// The engine assigns this number. ZahlungsauftragSchreiben depends on that: it does not set
// ZahlungNr on the payment row but reads it back after saving.
const FieldSpec kZahlungNr{.name = "ZahlungNr", .type = JetType::Long, .attributes = database::kAutoIncrement};
const IndexSpec kZahlungSchlüssel{.name = "PrimaryKey", .fields = {"ZahlungNr"}, .primary = true, .unique = true};

// The sender columns Name and IBAN must keep these names, because AbsenderListeLaden reads them as
// strings. The bank directory is searched through an index called BankBIC instead of a primary
// key, so a lookup has to pass that name to BankverbindungVorhanden.
database::Schema pelmoxSchema() {
    database::Schema schema;
    schema.tables = {
        {.name = "Absender",
         .fields = {plain("AbsenderNr", JetType::Long), text("Name", 70), text("Bank", 70), text("IBAN", 34)},
         .indexes = {{.name = "PrimaryKey", .fields = {"AbsenderNr"}, .primary = true, .unique = true}}},
        {.name = "Bankverbindung",
         .fields = {text("BIC", 11), text("Bank", 70)},
         .indexes = {{.name = "BankBIC", .fields = {"BIC"}}}},
        {.name = "Zahlungen",
         .fields = {kZahlungNr, plain("AbsenderNr", JetType::Long), text("Art", 1),
                    plain("MandatSequenz", JetType::Integer), plain("MandatDatum", JetType::Date),
                    text("MandatReferenz", 35), plain("Währung", JetType::Boolean), text("Name", 70),
                    text("BIC", 11), text("IBAN", 34), text("Textschlüssel", 5),
                    plain("ZahlungGesamt", JetType::Currency), text("Verwendungszweck1", 27), text("OPKontoNr", 20)},
         .indexes = {kZahlungSchlüssel}},
        verwendungszweckTabelle(),
    };
    return schema;
}

// Senders carry Name1 and KontoNr here where the other schema has Name and IBAN. The widths 27, 5,
// 8 and 10 of name, text key, bank code and account are the numbers DTADirektExport also gives its
// input fields, so change both together.
database::Schema tolvuSchema() {
    database::Schema schema;
    schema.tables = {
        {.name = "Absender",
         .fields = {plain("AbsenderNr", JetType::Long), text("Name1", 27), text("Bank", 27), text("KontoNr", 10)},
         .indexes = {{.name = "PrimaryKey", .fields = {"AbsenderNr"}, .primary = true, .unique = true}}},
        {.name = "Bankverbindung",
         .fields = {text("BLZ", 8), text("Bank", 27)},
         .indexes = {{.name = "PrimaryKey", .fields = {"BLZ"}, .primary = true, .unique = true}}},
        {.name = "Zahlungen",
         .fields = {kZahlungNr, plain("AbsenderNr", JetType::Long), text("Art", 1), plain("Währung", JetType::Boolean),
                    text("Name1", 27), text("Name2", 27), text("BLZ", 8), text("KontoNr", 10),
                    text("Textschlüssel", 5), plain("ZahlungGesamt", JetType::Currency),
                    text("Verwendungszweck1", 27)},
         .indexes = {kZahlungSchlüssel}},
        verwendungszweckTabelle(),
    };
    return schema;
}

} // namespace

QString ProgrammName(Zahlungsprogramm programm) {
    return programm == Zahlungsprogramm::Pelmox ? QStringLiteral("Pelmox") : QStringLiteral("Tolvu");
}

void ZahlungsdatenbankAnlegen(const QString& pfad, Zahlungsprogramm programm) {
    const QString datei = DateisystemPfad(pfad);
    // This call stands outside the try on purpose of the cleanup below: if it throws, the handler
    // does not run, and a file that already lay at this path is not deleted.
    jet::Database db = jet::DBEngine::Workspaces(0).CreateDatabase(datei, {}, jet::dbVersion30);
    try {
        database::createSchema(db, programm == Zahlungsprogramm::Pelmox ? pelmoxSchema() : tolvuSchema());
        db.Close();
    } catch (...) {
        // Windows does not delete a file that is still open, so the database is closed before the
        // half-built file is removed. The rethrow then gives the caller the original error.
        db.Close();
        QFile::remove(datei);
        throw;
    }
}

// Every early return still delivers a list the dialog can show: the hint row, selection 0 and a
// label that tells the reason. Callers therefore test whether datenbank is open instead of
// catching errors.
Absenderliste AbsenderListeLaden(const QString& pfad, int absenderNummer, Zahlungsprogramm programm) {
    Absenderliste liste;
    // The hint row carries -1, which the dialog treats as "no sender": its inputs are enabled from
    // number 0 upwards.
    liste.zeilen = {{kAbsenderHinweis, -1}};
    if (pfad.isEmpty()) {
        liste.beschriftung = QStringLiteral("<noch nicht eingestellt>");
        return liste;
    }
    if (!DateiVorhanden(pfad)) {
        liste.beschriftung = "<nicht vorhanden> " + pfad;
        return liste;
    }
    // The path is a company setting, a colleague's word: the payment program's file is opened
    // only where each who may change the company file may read and write it too.
    if (const QString verweigert = HauptDatenbank.isOpen() ? HauptDatenbank.UnbindableFile(DateisystemPfad(pfad)) : QString();
        !verweigert.isEmpty()) {
        // Unlike the other failures, a refusal is also shown in a message box, since the label has
        // room for the path but not for the reason.
        jet::logError(QStringLiteral("Zahlungsdatenbank öffnen"), jet::JetError(jet::kCannotOpenFile, verweigert));
        dialogs::message(verweigert, dialogs::Icon::Warning);
        liste.beschriftung = "<nicht geöffnet> " + pfad;
        return liste;
    }
    try {
        liste.datenbank = jet::DBEngine::Workspaces(0).OpenDatabase(DateisystemPfad(pfad));
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Zahlungsdatenbank öffnen"), fehler);
        liste.beschriftung = "<Fehler beim Öffnen: " + QString::number(jet::errorNumber(fehler)) + ">";
        return liste;
    }
    const bool sepa = programm == Zahlungsprogramm::Pelmox;
    try {
        jet::Recordset absender = liste.datenbank.OpenRecordset("SELECT * FROM Absender Order By AbsenderNr",
                                                                jet::dbOpenDynaset, jet::dbReadOnly);
        // Rows are gathered in a local list and appended after the loop. If reading fails halfway,
        // the result keeps the hint row alone instead of a partial list, while the database stays
        // open.
        QList<Absenderzeile> zeilen;
        int auswahl = 0;
        for (; !absender.Eof(); absender.MoveNext()) {
            const int nummer = absender.value("AbsenderNr").toInt();
            zeilen << Absenderzeile{"Nr: " + WertAlsText(absender.value("AbsenderNr")) + " " +
                                        WertAlsText(absender.value(sepa ? "Name" : "Name1")) +
                                        " Bank: " + WertAlsText(absender.value("Bank")) +
                                        " Kto: " + WertAlsText(absender.value(sepa ? "IBAN" : "KontoNr")),
                                    nummer};
            // The size after appending is the row's index in the final list, because the hint row
            // occupies index 0: a match on the third sender gives 3. A Null number converts to 0,
            // so without the isNull test it would pass for sender 0.
            if (nummer == absenderNummer && !absender.value("AbsenderNr").isNull()) auswahl = int(zeilen.size());
        }
        absender.Close();
        liste.zeilen += zeilen;
        liste.auswahl = auswahl;
        liste.beschriftung = pfad;
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("Absender lesen"), fehler);
        liste.beschriftung = "<Fehler beim Lesen der Absenderdaten: " + QString::number(jet::errorNumber(fehler)) + ">";
    }
    return liste;
}

bool BankverbindungVorhanden(jet::Database& datenbank, const QString& index, const QString& schlüssel) {
    // Index and Seek work on table-type recordsets, hence dbOpenTable and not a dynaset. The index
    // must be set before Seek, which compares the key with that index's field.
    jet::Recordset banken = datenbank.OpenRecordset("Bankverbindung", jet::dbOpenTable);
    banken.setIndex(index);
    banken.Seek("=", {schlüssel});
    const bool gefunden = !banken.NoMatch();
    banken.Close();
    return gefunden;
}

// The payment row is saved first because the purpose row needs its number. ZahlungGesamt is not
// set here from the amount; it has to arrive in auftrag.felder.
Auftragsergebnis ZahlungsauftragSchreiben(jet::Database& datenbank, const Zahlungsauftrag& auftrag,
                                          Zahlungsprogramm programm) {
    const QString in = " in " + ProgrammName(programm) + "!";
    Auftragsergebnis ergebnis;
    // Updated before each action, so the handler at the end can name the step that was running
    // when the exception came.
    QString schritt;
    try {
        schritt = "Fehler beim Öffnen der Zahlungsdaten" + in;
        jet::Recordset zahlungen = datenbank.OpenRecordset("Zahlungen", jet::dbOpenTable);
        schritt = "Fehler beim Öffnen der Verwendungszweckdaten" + in;
        jet::Recordset zwecke = datenbank.OpenRecordset("Verwendungszweck", jet::dbOpenTable);

        // An exception skips commit and destroys this object during unwinding, before the handler
        // below builds its message.
        database::Transaktion transaktion;
        schritt = "Fehler beim Hinzufügen der Zahlungsdaten" + in;
        zahlungen.AddNew();
        // The inner handler takes JetError alone. Another kind of exception leaves the loop and
        // ends the whole order.
        for (const auto& [feld, wert] : auftrag.felder) {
            try {
                zahlungen.setValue(feld, wert);
            } catch (const jet::JetError& fehler) {
                // A field this program's file lacks stays out of the order.
                jet::logIgnored("Zahlungen." + feld, fehler);
            }
        }
        schritt = "Fehler beim Speichern der Zahlungsdaten" + in;
        zahlungen.setValue("Verwendungszweck1", auftrag.verwendungszweck);
        // The engine numbers the row when it is saved.
        zahlungen.Update();
        // After Update the new record is not the current one in DAO. Moving to the LastModified
        // bookmark makes it current, so that the number read next belongs to this payment and not
        // to another row.
        zahlungen.setBookmark(zahlungen.LastModified());
        const int zahlungNr = zahlungen.value("ZahlungNr").toInt();

        schritt = "Fehler beim Hinzufügen der Verwendungszweckdaten" + in;
        zwecke.AddNew();
        schritt = "Fehler beim Speichern der Verwendungszweckdaten" + in;
        zwecke.setValue("ZahlungNr", zahlungNr);
        zwecke.setValue("ZeilenNr", 1);
        zwecke.setValue("Verwendungszweck", auftrag.verwendungszweck);
        // The single purpose line stands for the whole payment, so open amount and paid amount are
        // equal.
        zwecke.setValue("OPBetrag", auftrag.betrag.toDouble());
        zwecke.setValue("Zahlungsbetrag", auftrag.betrag.toDouble());
        zwecke.Update();

        schritt = "Fehler beim Durchführen der Transaktion" + in;
        transaktion.commit();
        // Set after commit has returned, so a true value means both rows are stored. On failure
        // zahlungNr keeps its 0 and meldung holds the text.
        ergebnis.übertragen = true;
        ergebnis.zahlungNr = zahlungNr;
    } catch (const std::exception& fehler) {
        jet::logError(schritt, fehler);
        ergebnis.meldung = Fehlertext(schritt, fehler);
    }
    return ergebnis;
}

QString Fehlertext(const QString& schritt, const std::exception& fehler) {
    return jet::errorMessage(schritt, fehler, QStringLiteral("\r\r"), QStringLiteral("Fehler: "));
}

} // namespace zarfin
