#include "posting/RechnungsbuchExport.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/FileName.h"
#include "platform/system/StoredOutput.h"

#include <QFile>

namespace zarfin {
namespace {

// What an export database made before the journal had currencies lacks: name, type, size, attributes.
const QString kFelderÄltererDateien =
    QStringLiteral("Hauptwährung,10,5,;Währung,10,5,;Währungseinheit,7,0,;Währungkurs,7,0,;Kostenstelle,7,0,");

void exportdateiErgänzen(const QString& pfad)
{
    jet::Database datei = jet::DBEngine::Workspaces(0).OpenDatabase(DateisystemPfad(pfad), true);
    const jet::TableDef tabelle = datei.TableDefs()["Rechnungsbuch"];
    for (const QString& eintrag : kFelderÄltererDateien.split(u';', Qt::SkipEmptyParts)) {
        const QStringList teil = eintrag.split(u',');
        if (tabelle.Fields().Contains(teil[0])) continue;
        try {
            jet::Field feld = tabelle.CreateField(teil[0], teil[1].toInt(), teil[2].toLong());
            feld.setAttributes(teil[3].toLong());
            tabelle.Fields().Append(feld);
        } catch (const jet::JetError& fehler) {
            // A field the file refuses is skipped; a copy that needs it fails and is reported.
            jet::logIgnored(QStringLiteral("exportdateiErgänzen"), fehler);
        }
    }
    datei.Close();
}

// Both tables with the company tables' fields and no rows; no keys, so every
// row keeps its journal number. A file left half made is removed again.
void exportdateiAnlegen(const QString& pfad, const QString& in)
{
    const QString datei = DateisystemPfad(pfad);
    jet::DBEngine::Workspaces(0).CreateDatabase(datei, ";LANGID=0x0409;CP=1252;COUNTRY=0", jet::dbVersion20).Close();
    try {
        HauptDatenbank.Execute("SELECT * INTO RechnungsBuch" + in + "FROM RechnungsBuch WHERE False", jet::dbFailOnError);
        HauptDatenbank.Execute("SELECT * INTO Buchungszeilen" + in + "FROM Buchungszeilen WHERE False",
                               jet::dbFailOnError);
    } catch (...) {
        QString grund;
        system::removeName(datei, &grund);
        throw;
    }
}

} // namespace

RechnungsbuchExportErgebnis RechnungsbuchInExportdatenbank(const QString& pfad)
{
    RechnungsbuchExportErgebnis ergebnis;
    const QString in = " " + jet::sql::inFile(DateisystemPfad(pfad)) + " ";
    try {
        // Folder and name are company settings, a colleague's word: the file, or the folder a new one goes
        // into, must be one that each who may change the company file may read and write.
        const QString ort = DateiVorhanden(pfad) ? DateisystemPfad(pfad) : OrdnerVonPfad(DateisystemPfad(pfad));
        if (const QString verweigert = HauptDatenbank.UnbindableFile(ort); !verweigert.isEmpty())
            throw jet::JetError(jet::kCannotOpenFile, verweigert);
        if (DateiVorhanden(pfad)) {
            exportdateiErgänzen(pfad);
        } else {
            exportdateiAnlegen(pfad, in);
        }
        // The file is attached at its first use, which the engine allows only
        // outside a transaction; a file without the table stops here.
        HauptDatenbank.OpenRecordset("SELECT Count(*) FROM Buchungszeilen" + in, jet::dbOpenSnapshot);

        // Copies and marks commit together. The transaction's read lock keeps
        // other workstations from adding a row between the copy and the mark.
        database::Transaktion transaktion;
        HauptDatenbank.Execute("INSERT INTO RechnungsBuch" + in +
                                   "SELECT RechnungsBuch.* FROM RechnungsBuch WHERE RechnungsBuch.Export = False",
                               jet::dbFailOnError);
        ergebnis.rechnungen = HauptDatenbank.RecordsAffected();
        HauptDatenbank.Execute("INSERT INTO Buchungszeilen" + in +
                                   "SELECT Buchungszeilen.* FROM Buchungszeilen, RechnungsBuch WHERE "
                                   "RechnungsBuch.Export = False AND RechnungsBuch.lfdnr = Buchungszeilen.RgBuchNr",
                               jet::dbFailOnError);
        ergebnis.buchungszeilen = HauptDatenbank.RecordsAffected();
        HauptDatenbank.Execute("UPDATE RechnungsBuch SET Export = True WHERE Export = False", jet::dbFailOnError);
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        ergebnis = {.fehler = true, .nummer = fehler.number(), .text = fehler.description()};
    }
    return ergebnis;
}

void RechnungsbuchExportieren(int& Ergebnis)
{
    Ergebnis = -1;
    QString ordner;
    QString datei;
    for (;;) {
        ordner = EinstellungLesen("ExportVerzeichnisBelvan:");
        if (ordner.isEmpty()) {
            dialogs::message("Nachfolgend werden 2 Angaben für den Export abgefragt:\r\r"
                             "1. wo die Belvan-Datenbank geführt wird\r"
                             "(hierüber wird das Verzeichnis eingestellt)\r\r"
                             "2. wie die Datenbank für den Export heißen soll\r"
                             "(ZARFIN + 2 beliebige Zeichen + .MDB)");
            const QString start =
                DateiVorhanden("C:\\BELVWIN\\BELVAN.EXE") ? QString("C:\\BELVWIN") : OrdnerVonPfad(DatenbankPfad);
            const std::optional<QString> gewählt = dialogs::current().openFile(
                "Rechnungsbuch-Export, Auswahl der Belvan Datenbank", start, "Belvan-Mandanten (BELV*.MDB)");
            if (gewählt && !gewählt->isEmpty()) {
                ordner = OrdnerVonPfad(*gewählt);
                EinstellungSchreiben("ExportVerzeichnisBelvan:", ordner);
            }
            if (ordner.isEmpty()) return;
        }
        datei = EinstellungLesen("ExportDateiBelvan:");
        if (datei.isEmpty()) {
            // The export database lies in the export folder, wherever the user picked it.
            const std::optional<QString> gewählt =
                dialogs::current().saveFile("Rechnungsbuch-Export, Auswahl der Zarfin Datenbank zum exportieren",
                                            ordner, "Zarfin-Datenbank (ZARFIN*.MDB)", false);
            if (gewählt && !gewählt->isEmpty()) {
                datei = DateinameVonPfad(*gewählt);
                EinstellungSchreiben("ExportDateiBelvan:", datei);
            }
            if (datei.isEmpty()) return;
        }
        const dialogs::Answer antwort = dialogs::askYesNoCancel(
            "Möchten Sie das Rechnungsbuch in diese Datenbank exportieren: \r\r" + ordner + datei +
            "\r\rBitte mit Ja bestätigen,\r"
            "mit Nein können Sie eine neue Datenbank wählen oder\r"
            "mit Abbrechen die Aktion abbrechen.\r\r"
            "Beachten Sie bitte, dass diese Datenbank in Belvan\r"
            "als Zarfin-Datenbank für den Import einzustellen ist.\r\r"
            "(Bei Belvan in der 32-Bit-Version ist ein direkter Import\r"
            "möglich, so dass in dem Fall der Export nicht nötig wäre)");
        if (antwort == dialogs::Answer::Yes) break;
        if (antwort != dialogs::Answer::No) return;
        EinstellungSchreiben("ExportVerzeichnisBelvan:", "");
        EinstellungSchreiben("ExportDateiBelvan:", "");
    }
    // Folder and name are company settings, which a colleague may have set.
    if (const QString grund = system::storedOutputRefused(DateisystemPfad(ordner + datei), {"mdb"}); !grund.isEmpty()) {
        dialogs::message("Die Exportdatei " + ordner + datei + " wird nicht geschrieben:\r" + grund, dialogs::Icon::Warning);
        return;
    }
    const RechnungsbuchExportErgebnis ergebnis = RechnungsbuchInExportdatenbank(ordner + datei);
    if (ergebnis.fehler) {
        dialogs::message(jet::errorMessage("Fehler beim Erzeugen der Exportdatei!", ergebnis.nummer, ergebnis.text));
        return;
    }
    Ergebnis = 0;
}

} // namespace zarfin
