/*
 * Builds the export for a tax audit: a copy of the company file is cut down to the chosen period
 * and data areas, compacted and then described for audit software. GDPdUDatenbankErzeugen() drives
 * the steps, and each one runs only if those before it have succeeded. A step hands back an
 * optional Baufehler, which is shown once at the end. Aufbereitung does the cutting on the copy,
 * so the company file itself only has to be closed for the copying and is opened again afterwards.
 */
#include "admin/GDPdUDatenbankErzeugen.h"

#include "admin/GDPdUAufbereitung.h"
#include "admin/GDPdUBeschreibung.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Workspace.h"
#include "platform/system/FileName.h"
#include "platform/system/NewFile.h"
#include "shell/Dateioperationen.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace zarfin {

// Tables the export does without. A name the copy does not contain is skipped, so the list may
// hold tables that exist in some company files only.
const QStringList GDPdUWegfallendeTabellen = {
    "Briefvorlagen", "Buchungszeilen", "Einstellungen", "Erlöskonten", "Filtervorlagen", "Formulartexte", "Kontakte",
    "KundenVario", "Lieferanschrift", "LieferantenPreise", "Mengenpreise", "Preisgruppen", "Rechnungsanschrift",
    "Artikelzugang", "SerienNummern", "Sonderpreise", "Stückliste", "Textbausteine", "Wechselkurse", "Zahlungen"};

namespace {

const QString kBauSchritt = QStringLiteral("GDPdUDatenbankErzeugen");

// A step whose failure would leave a wrong export: the build stops there.
struct Baufehler {
    QString erste;  // the message's first line
    int nummer;
    QString text;
};

// Logs the error and puts it into the form the user sees, for a failure while cutting down the
// copy.
Baufehler aufbereitungsfehler(const std::exception& fehler) {
    jet::logError(kBauSchritt, fehler);
    return {QStringLiteral("Beim Aufbereiten der GDPdU-Datenbank ist ein Fehler aufgetreten:"), jet::errorNumber(fehler),
            jet::errorDescription(fehler)};
}

void melden(const Baufehler& fehler, const QString& zieldatei) {
    dialogs::message(jet::errorMessage(fehler.erste + "\r\rDateiname: " + zieldatei, fehler.nummer, fehler.text, "\r",
                                       QStringLiteral("Fehler: ")),
                     dialogs::Icon::None);
}

// A step the export can do without (a table the engine refuses to drop, a
// relation already gone): noted in the log, and the build goes on.
template <class Schritt>
void übergehbar(const QString& was, Schritt schritt) {
    try {
        schritt();
    } catch (const std::exception& fehler) {
        // The text in was tells in the log which table or relation was skipped.
        jet::logIgnored(kBauSchritt + ": " + was, fehler);
    }
}

// Works on the open copy and changes it in place. Errors in the data steps leave ausführen() as
// exceptions and stop the build, while the removal of tables and queries tolerates failures.
class Aufbereitung {
public:
    Aufbereitung(jet::Database& kopie, const GDPdUZeitraum& zeitraum, const GDPdUDatenbereiche& bereiche,
                 Fortschritt& fortschritt)
        : db_(kopie), bedingung_(zeitraum.Bedingung()), bereiche_(bereiche), fortschritt_(fortschritt) {}

    void ausführen() {
        // Has to come first: kunden() keeps the customers that still occur in Vorgang, so the
        // transactions must already be reduced to the period.
        vorgänge();
        if (bereiche_.kunden) kunden();
        if (bereiche_.artikel && bereiche_.artikelAuswahl == 1) artikel();
        if (bereiche_.rechnungsbuch) rechnungsbuch();
        // Comes after the data steps, because rechnungsbuch() removes relations that would
        // otherwise hold on to tables dropped here.
        tabellenEntfernen();
        abfragenEntfernen();
    }

private:
    void anweisung(const QString& sql) {
        // Without dbFailOnError the engine would skip rows it cannot delete without a word, and
        // the export would hold data outside the selection.
        db_.Execute(sql, jet::dbFailOnError);
        fortschritt_.melden();
    }

    void vorgänge() {
        fortschritt_.melden(QStringLiteral("Vorgänge werden bearbeitet..."));
        // For a row without a date the condition is Null, and so is its negation; such a row is
        // not deleted.
        anweisung("DELETE FROM Vorgang WHERE NOT " + bedingung_);
        if (bereiche_.vorgangsAuswahl == 1) anweisung(QStringLiteral("DELETE FROM Vorgang WHERE NOT (Vorgangsart IN('R', 'G'))"));
    }

    void kunden() {
        jet::TableDef tabelle = db_.TableDefs()["Kunden"];
        // A linked table shows rows that live in another database. Deleting through the link would
        // delete customers there, so the rows are first brought into the copy as a local table.
        if (tabelle.Attributes() & jet::dbAttachedTable) {
            fortschritt_.melden(QStringLiteral("Kunden aus der Belvan-Verbindung werden umkopiert..."));
            // Only once the rows are read through the link may the link and the old table go.
            anweisung(QStringLiteral("SELECT Kunden.* INTO Kunden_Neu FROM Kunden"));
            // Deleting a linked definition removes the link, not the table behind it. SELECT INTO
            // copies no indexes, so a Kunden table made this way is later described without key
            // columns.
            jet::Collection<jet::TableDef> tabellen = db_.TableDefs();
            if (tabellen.Contains("Kunden_Alt")) tabellen.Delete("Kunden_Alt");
            tabellen.Delete("Kunden");
            // Gives the local table the familiar name, which the DELETE below and the description
            // rely on.
            tabellen["Kunden_Neu"].setName("Kunden");
            fortschritt_.melden();
        }
        if (bereiche_.kundenAuswahl == 1) {
            fortschritt_.melden(QStringLiteral("Kunden werden auf den Ausgabezeitraum begrenzt..."));
            // The filter on KundenNr > '' also keeps Null out of the list. With a Null in it, Not
            // IN would be true for no row and nothing would be deleted.
            anweisung(QStringLiteral("DELETE FROM Kunden WHERE OPKontoNr Not IN(Select KundenNr FROM Vorgang Where KundenNr > "
                                     "'' GROUP BY KundenNr)"));
        }
    }

    void artikel() {
        fortschritt_.melden(QStringLiteral("Artikel werden auf den Ausgabezeitraum begrenzt..."));
        // Keeps articles that occur in lines of kind 'A'. As with the customers, ArtikelNr > ''
        // keeps Null out of the list, which would otherwise stop any deletion.
        anweisung(QStringLiteral("DELETE FROM Artikel WHERE Nummer Not IN(Select ArtikelNr FROM Vorgangszeilen Where "
                                 "ArtikelNr > '' AND Zeilenart = 'A' GROUP BY ArtikelNr)"));
    }

    // The journal's key becomes a plain Long numbered on from the lowest
    // remaining number, without gaps; "PrimaryKey" stays its unique index.
    void rechnungsbuch() {
        fortschritt_.melden(QStringLiteral("Rechnungsbuch wird bearbeitet..."));
        anweisung("DELETE FROM Rechnungsbuch WHERE NOT " + bedingung_);
        jet::TableDef tabelle = db_.TableDefs()["Rechnungsbuch"];
        // The new numbers go into a second field, because the old one is still needed for the
        // order while numbering.
        tabelle.Fields().Append(tabelle.CreateField("LfdNr2", jet::dbLong));
        fortschritt_.melden();
        // Must run before the indexes are removed below, since it walks the table along
        // "PrimaryKey".
        nummerieren();
        // A relation relies on the key's index, so the engine would refuse to delete that index
        // while these two exist.
        for (const char* beziehung : {"RgBuchmitZeilen", "RgBuchmitZahlungen"})
            if (db_.Relations().Contains(beziehung)) db_.Relations().Delete(beziehung);
        // The key and every index that holds the old field go with it.
        QStringList mitNummer;
        // The names are collected first and deleted in a second loop, so the indexes are not
        // removed while they are being walked.
        for (const jet::Index& index : tabelle.Indexes())
            if (index.Fields().Contains(QStringLiteral("LfdNr"))) mitNummer << index.Name();
        for (const QString& name : mitNummer) tabelle.Indexes().Delete(name);
        // Possible only now that no index holds the field any more. It also frees the name for
        // LfdNr2.
        tabelle.Fields().Delete("LfdNr");
        jet::Field lfdNr = tabelle.Fields()["LfdNr2"];
        lfdNr.setName("LfdNr");
        lfdNr.setRequired(true);
        // The index is unique but not flagged as primary; the description recognises it by exactly
        // this name together with its uniqueness, so the name must stay.
        jet::Index schlüssel = tabelle.CreateIndex("PrimaryKey");
        schlüssel.Fields().Append(schlüssel.CreateField("LfdNr"));
        schlüssel.setUnique(true);
        schlüssel.setRequired(true);
        tabelle.Indexes().Append(schlüssel);
    }

    // One transaction: a commit per row would wait for the disk at every row.
    void nummerieren() {
        database::Transaktion transaktion;
        jet::Recordset satz = db_.OpenRecordset("Rechnungsbuch", jet::dbOpenTable);
        // An index can be set only on a table-type recordset. It makes the rows come in key order,
        // which the numbering depends on.
        satz.setIndex("PrimaryKey");
        // An empty journal has no first record to move to or read from, so there is nothing to
        // number.
        if (!satz.Eof()) {
            satz.MoveFirst();
            // Starts at the lowest number left after the deletion and then counts rows, ignoring
            // the old values: 17, 18 and 25 become 17, 18 and 19.
            qint64 n = satz.value("LfdNr").toLongLong();
            for (; !satz.Eof(); satz.MoveNext(), ++n) {
                satz.Edit();
                satz.setValue("LfdNr2", n);
                satz.Update();
            }
        }
        satz.Close();
        transaktion.commit();
    }

    // A relation from a kept table would make the engine refuse the drop; the
    // journal's own relations stay while the journal keeps its key.
    void tabellenEntfernen() {
        for (const QString& name : GDPdUWegfallendeTabellen) {
            for (const jet::Relation& r : db_.Relations()) {
                const bool betroffen = jet::sameObjectName(r.ForeignTable(), name) || jet::sameObjectName(r.Table(), name);
                // Relations with Rechnungsbuch as the referenced table are not touched here. If
                // rechnungsbuch() did not run, such a relation can keep its table from being
                // dropped; übergehbar() then logs that and the build goes on.
                if (betroffen && !jet::sameObjectName(r.Table(), "Rechnungsbuch"))
                    übergehbar("Beziehung " + r.Name(), [&] { db_.Relations().Delete(r.Name()); });
            }
            if (db_.TableDefs().Contains(name)) übergehbar("Tabelle " + name, [&] { db_.TableDefs().Delete(name); });
        }
    }

    void abfragenEntfernen() {
        try {
            // Asks for the names again after each deletion and ends when none are left. The try
            // encloses the whole loop, so a query that cannot be deleted ends it instead of being
            // tried again without end.
            for (QStringList namen = db_.QueryDefNames(); !namen.isEmpty(); namen = db_.QueryDefNames())
                db_.DeleteQueryDef(namen.first());
        } catch (const std::exception& fehler) {
            jet::logIgnored(kBauSchritt + ": Abfragen", fehler);
        }
    }

    jet::Database& db_;
    QString bedingung_;
    GDPdUDatenbereiche bereiche_;
    Fortschritt& fortschritt_;
};

std::optional<Baufehler> kopieren(const QString& zieldatei) {
    if (const std::optional<Dateifehler> fehler = DatenbankUmkopieren(DatenbankPfad, zieldatei))
        return Baufehler{QStringLiteral("Beim Umkopieren der GDPdU-Datenbank ist ein Fehler aufgetreten:"), fehler->nummer,
                         fehler->text};
    return std::nullopt;
}

std::optional<Baufehler> aufbereiten(const QString& zieldatei, const GDPdUZeitraum& zeitraum,
                                     const GDPdUDatenbereiche& bereiche, Fortschritt& fortschritt) {
    jet::Database kopie;
    try {
        kopie = HauptArbeitsbereich.OpenDatabase(zieldatei);
    } catch (const std::exception& fehler) {
        jet::logError(kBauSchritt, fehler);
        return Baufehler{QStringLiteral("Beim Umkopieren der GDPdU-Datenbank ist ein Fehler aufgetreten:"),
                         jet::errorNumber(fehler), jet::errorDescription(fehler)};
    }
    std::optional<Baufehler> fehler;
    try {
        // A failure is kept rather than returned at once, so that the copy is closed below on both
        // paths.
        Aufbereitung(kopie, zeitraum, bereiche, fortschritt).ausführen();
    } catch (const std::exception& e) {
        fehler = aufbereitungsfehler(e);
    }
    // The file must be closed before the caller deletes it after a failure or compacts it after
    // success.
    kopie.Close();
    return fehler;
}

std::optional<Baufehler> komprimieren(const QString& zieldatei, Fortschritt& fortschritt) {
    const QString erste = QStringLiteral("Beim Komprimieren der GDPdU-Datenbank ist ein Fehler aufgetreten:");
    const QString temporär = GDPdUTemporäreDatei(zieldatei);
    // Clears away a leftover under the temporary name before compacting. If it cannot be removed,
    // the step ends here with the export reduced but not compacted.
    if (QString grund; system::removeName(temporär, &grund) != 0)
        return Baufehler{erste, 75, QStringLiteral("Die Datei ") + temporär + " kann nicht gelöscht werden."};
    fortschritt.melden(zieldatei + " wird komprimiert...");
    // The compaction's output is a new file under a name nobody can guess ahead, which
    // takes the target's place in one step: in a shared folder a file under the
    // temporary name could be anybody's.
    system::NewFile neu(QFileInfo(zieldatei).absoluteFilePath());
    try {
        // Source and target of a compaction must be different files, so the result goes to neu and
        // the target stays untouched until the swap below.
        jet::DBEngine::CompactDatabase(zieldatei, neu, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"),
                                       jet::dbVersion30);
    } catch (const std::exception& fehler) {
        jet::logError(kBauSchritt, fehler);
        return Baufehler{erste, jet::errorNumber(fehler), jet::errorDescription(fehler)};
    }
    // Only this puts the compacted file in place of the larger one; a failure before it leaves the
    // uncompacted export where it is.
    if (!neu.putInPlace())
        return Baufehler{erste, DateifehlerVon(std::error_code(neu.systemError(), std::generic_category())).nummer,
                         neu.errorString()};
    return std::nullopt;
}

std::optional<Baufehler> beschreiben(const QString& zieldatei, const GDPdUZeitraum& zeitraum, Fortschritt& fortschritt) {
    fortschritt.melden(QStringLiteral("Beschreibungsdateien nach GDPdU werden geschrieben..."));
    // Reads the file in its final, compacted state. The folder's name is derived from the export
    // file, and erfolgsmeldung() derives it the same way to name it to the user.
    const Ergebnis ergebnis = GDPdUBeschreibungSchreiben(zieldatei, GDPdUBeschreibungsordner(zieldatei), zeitraum, fortschritt);
    if (ergebnis.istErledigt()) return std::nullopt;
    // The result carries a finished message but no error number, hence the 0.
    return Baufehler{QStringLiteral("Beim Schreiben der Beschreibungsdateien (index.xml) ist ein Fehler aufgetreten:"), 0,
                     ergebnis.meldung()};
}

QString erfolgsmeldung(const QString& zieldatei) {
    // Read after the compaction, so the message gives the size of the file to be handed over.
    const qint64 größe = QFileInfo(zieldatei).size();
    return "Erzeugen und komprimieren der GDPdU-Datenbank durchgeführt!\r\rDateiname: " + zieldatei +
           "\rGröße in Bytes: " + format::formatNumber(double(größe), QStringLiteral("###,###,###,###,###,###")) +
           "\rBeschreibung (index.xml): " + GDPdUBeschreibungsordner(zieldatei) +
           // Audit software reads the description standard's folder, not the engine's file.
           "\r\rDen Ordner mit der Beschreibung index.xml können Sie auf ein externes Speichermedium kopieren"
           "\rund dem Prüfer übergeben. Bitte weisen Sie darauf hin, dass in IDEA der Import"
           "\rüber die Beschreibungsdatei index.xml erfolgt.";
}

} // namespace

bool GDPdUDatenbankErzeugen(const QString& zieldatei, const GDPdUZeitraum& zeitraum,
                            const GDPdUDatenbereiche& bereiche, Fortschritt& fortschritt,
                            const std::function<void(bool)>& sanduhr) {
    // The callback may be empty, and calling an empty std::function would throw.
    const auto zeiger = [&](bool beschäftigt) {
        if (sanduhr) sanduhr(beschäftigt);
    };
    DatenbankSchließen();
    // The closing has told why it failed; a file still open is not copied.
    if (HauptDatenbank.isOpen()) return false;
    fortschritt.melden(QStringLiteral("Datenbank wird gespeichert..."));
    zeiger(true);
    std::optional<Baufehler> fehler = kopieren(zieldatei);
    if (!fehler) {
        // The file is removed only if this step fails. A failed removal is merely logged, so the
        // user still sees the error that caused it.
        fehler = aufbereiten(zieldatei, zeitraum, bereiche, fortschritt);
        // An export that is only partly reduced must not reach an auditor.
        if (QString grund; fehler && system::removeName(zieldatei, &grund) != 0)
            jet::logError(kBauSchritt, std::runtime_error(grund.toStdString()));
    }
    // With an error already present this and the next step are skipped, so the first failure is
    // the one reported.
    if (!fehler) fehler = komprimieren(zieldatei, fortschritt);
    if (!fehler) fehler = beschreiben(zieldatei, zeitraum, fortschritt);
    // The busy pointer is taken back before the message, which waits for the user.
    zeiger(false);
    if (fehler) melden(*fehler, zieldatei);
    else dialogs::message(erfolgsmeldung(zieldatei), dialogs::Icon::None);
    // Reached after success and failure alike, so the user has the company file open again in both
    // cases.
    DatenbankÖffnen(true);
    return !fehler;
}

} // namespace zarfin
