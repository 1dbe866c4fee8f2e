/*
 * Opens the company database and brings the program into the state that matches the result.
 * DatenbankÖffnen closes what is open, settles the path and repeats öffnungsversuch until an
 * attempt counts as finished; a repair or a format conversion leads to a fresh attempt on the same
 * path. Success is not returned: schlussteil asks HauptDatenbank whether it is open and sets
 * menus, settings, password check and login accordingly. The steps share the global recordsets and
 * switches, and a Strukturlauf carries from the attempt to the final part whether the structure
 * upgrade ran and succeeded.
 */
#include "database/DatenbankÖffnen.h"

#include "database/DatenbankDienste.h"
#include "database/Attempt.h"
#include "database/DatenbankReparieren.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankSicherheitskopie.h"
#include "database/DatenbankUmstellen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/Strukturaktualisierung.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ListedFiles.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/WaitNotice.h"
#include "platform/system/FileAccess.h"

#include <QFileInfo>

namespace zarfin {
namespace {

// Compared with the setting VersionsInfo: a file at 1806 goes through the structure upgrade, one
// at 1807 may skip it.
constexpr double kAktuelleStruktur = 1807;
// Compared with the engine's file version, which is separate from the structure number above: a
// file below 3 is offered for conversion.
constexpr double kAktuellesFormat = 3;
constexpr int kExklusivFehler = 3356;
const QString kSchrittÖffnen = QStringLiteral("DatenbankÖffnen");

QString einstellung(const QString& schlüssel, const QString& vorgabe) {
    return Dienste().einstellungLesen ? Dienste().einstellungLesen(schlüssel, vorgabe) : vorgabe;
}

// Closes the database with its recordsets and leaves none open.
void schließenOhneStempel() {
    database::attempt(kSchrittÖffnen, [] {
        if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    });
    // Empty handles replace the old ones even when Close failed, because later steps judge by
    // HauptDatenbank.isOpen() alone.
    HauptDatenbank = jet::Database();
    EinstellungenSatz = jet::Recordset();
    ArtikelSatz = jet::Recordset();
    KundenSatz = jet::Recordset();
    SonderpreiseSatz = jet::Recordset();
    TextbausteineSatz = jet::Recordset();
}

// Empty when `Kunden` cannot be found.
std::optional<bool> kundenAngehängt() {
    // Three results: true for an attached table, false for a local one, empty when the table is
    // missing or reading its attributes failed. Callers treat the empty case differently, so it
    // must not be folded into false here.
    std::optional<bool> angehängt;
    database::attempt(kSchrittÖffnen, [&] {
        if (HauptDatenbank.TableDefs().Contains("Kunden"))
            angehängt = (HauptDatenbank.TableDefs()["Kunden"].Attributes() & jet::dbAttachedTable) != 0;
    });
    return angehängt;
}

// Opens a local table positioned on its primary key. Only a table-type recordset can have a
// current index, and the engine opens that type only for tables stored in the file itself, so an
// attached Kunden needs the dynaset in gemeinsameSätzeÖffnen.
jet::Recordset tabelleÖffnen(const QString& tabelle) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset(tabelle, jet::dbOpenTable);
    satz.setIndex("PrimaryKey");
    return satz;
}

// Runs on each attempt, even if the structure upgrade is skipped later, and before
// upgradeÜberspringen opens Einstellungen, since a table's structure cannot be changed while a
// recordset holds it.
void grafikfeldErgänzen() {
    database::attempt(kSchrittÖffnen, [] {
        jet::TableDef einstellungen = HauptDatenbank.TableDefs()["Einstellungen"];
        if (!einstellungen.Fields().Contains("Grafik"))
            einstellungen.Fields().Append(einstellungen.CreateField("Grafik", jet::dbLongBinary));
    });
}

// Opens Einstellungen only for the time it takes to read VersionsInfo. If opening or reading
// fails, the version stays "0" and the upgrade runs.
bool upgradeÜberspringen() {
    QString version = "0";
    database::attempt(kSchrittÖffnen, [&] {
        EinstellungenSatz = tabelleÖffnen("Einstellungen");
        version = einstellung("VersionsInfo", "0");
    });
    // Closed before the upgrade, which may have to change this table; gemeinsameSätzeÖffnen opens
    // it again for the session. The close has its own attempt because the recordset may not have
    // been opened above.
    database::attempt(kSchrittÖffnen, [] { EinstellungenSatz.Close(); });
    EinstellungenSatz = jet::Recordset();
    return StrukturPrüfungÜberspringen(version, StrukturTestErzwingen, kundenAngehängt());
}

// Errors outside the inner attempt are not caught here: they reach öffnungsversuch, which then
// treats the whole opening as failed and closes everything.
void gemeinsameSätzeÖffnen() {
    EinstellungenSatz = tabelleÖffnen("Einstellungen");
    ArtikelSatz = tabelleÖffnen("Artikel");
    // The state is read again because the upgrade may have run since. A table that was not found
    // takes the local branch, where opening it reports the error.
    if (kundenAngehängt().value_or(false)) {
        KundenSatz = HauptDatenbank.OpenRecordset("Kunden", jet::dbOpenDynaset, jet::dbSeeChanges, SperrModus);
        // The relation is looked up first, as it is already gone on the next opening. A failure
        // here does not stop the opening.
        database::attempt(kSchrittÖffnen, [] {
            if (HauptDatenbank.Relations().Contains("KundenSonderpreise"))
                HauptDatenbank.Relations().Delete("KundenSonderpreise");
        });
        KundenVerknüpft = true;
    } else {
        KundenSatz = tabelleÖffnen("Kunden");
        KundenVerknüpft = false;
    }
    SonderpreiseSatz = tabelleÖffnen("Sonderpreise");
    TextbausteineSatz = tabelleÖffnen("Textbausteine");
}

// A version text that is not a number counts as current, so no conversion is offered on a guess.
// "2.0" gives true, "3.0" gives false.
bool altesFormat() {
    bool ok = false;
    const double version = HauptDatenbank.Version().toDouble(&ok);
    return ok && version < kAktuellesFormat;
}

// Fertig ends the attempts but does not mean success; it is also returned after a failure or a
// refusal, with the database closed. Wiederholen asks for another attempt on the same path.
enum class Versuch { Fertig, Wiederholen };

// What the structure upgrade of an opening did: skipped, or run, with or
// without an operation that failed.
struct Strukturlauf {
    bool übersprungen = false;
    bool vollständig = true;
};

// What follows a failed opening attempt: the database is closed first, so that
// no half-open file counts as open.
Versuch fehlschlagBehandeln(int nummer, const QString& text) {
    schließenOhneStempel();
    // Without the exclusive switch the same error number goes on to the general message and the
    // offer of a repair.
    if (nummer == kExklusivFehler && ExklusivÖffnen) {
        dialogs::message(jet::errorMessage("Die aktuelle Datenbank konnte nicht im Exclusiv-Modus geöffnet werden!\n" +
                                               DatenbankPfad,
                                           nummer, text, "\n\n"));
        return Versuch::Fertig;
    }
    const QString meldung =
        "Fehler beim Öffnen der Haupt-Datenbank\n" + DatenbankPfad + "\nFehler:" + QString::number(nummer) + "\n" + text;
    // A repair would meet the same journal: the user learns what stands there instead.
    if (!jet::DBEngine::RefusedJournal(DatenbankPfad).isEmpty()) {
        dialogs::message(meldung, dialogs::Icon::Warning);
        return Versuch::Fertig;
    }
    // Nor is a file rebuilt while a journal stands beside it that would be played into the new one.
    if (const QString journal = jet::DBEngine::UnfinishedJournal(DatenbankPfad); !journal.isEmpty()) {
        dialogs::message(meldung + "\n\n" + journal, dialogs::Icon::Warning);
        return Versuch::Fertig;
    }
    if (!dialogs::askYesNo(meldung + "\n\nMöchten Sie jetzt eine Reparatur versuchen?")) return Versuch::Fertig;
    // The link state belongs to the failed attempt; gemeinsameSätzeÖffnen sets it again when the
    // repeat gets that far.
    KundenVerknüpft = false;
    // Zero is the repair's success. The repaired file then goes through all steps of an attempt
    // again, including the structure check.
    if (DatenbankReparieren() == 0) return Versuch::Wiederholen;
    dialogs::message("Die Reparatur konnte nicht erfolgreich durchgeführt werden!");
    return Versuch::Fertig;
}

// One attempt to open the file; tells in `lauf` what the structure upgrade did.
Versuch öffnungsversuch(bool erster, Strukturlauf& lauf) {
    try {
        // The engine option has to be set before the file is opened, and the workspace is kept for
        // repeats.
        if (erster) {
            if (MaxLocksErhöhen) jet::DBEngine::SetOption(jet::dbMaxLocksPerFile, 200000);
            HauptArbeitsbereich = jet::DBEngine::Workspaces(0);
        }
        // Its owner's files lend their access to the files made beside it (FileAccess.h).
        system::setCompanyFile(DatenbankPfad);
        // The backup is taken while this program does not yet have the file open, and before the
        // upgrade can change it.
        if (ErweiterteSicherungAktiv) DatenbankSicherheitskopie();
        HauptDatenbank = HauptArbeitsbereich.OpenDatabase(DatenbankPfad, ExklusivÖffnen);
        // A user who may write the file but not its lock file gets it read-only, and learns why.
        if (const QString grund = HauptDatenbank.ReadOnlyReason(); !grund.isEmpty())
            dialogs::message(grund, dialogs::Icon::Warning);
        // An attached table whose file a colleague named and not every user of this file may reach.
        for (const QString& ausgelassen : HauptDatenbank.LeftOutTables()) dialogs::message(ausgelassen, dialogs::Icon::Warning);
        grafikfeldErgänzen();
        // Overwrites what an earlier attempt left, so after a repair or conversion only the last
        // run decides about the version stamp.
        lauf = {upgradeÜberspringen(), true};
        bool währungErfragen = false;
        if (!lauf.übersprungen) {
            lauf.vollständig = StrukturAktualisieren(HauptDatenbank);
            // The call stands left of && so that it runs even when the upgrade before it was
            // incomplete; with the operands swapped, one failure would skip the currency step. The
            // lines for the form texts and for StrukturVorgangAnpassen keep the same order.
            lauf.vollständig = StrukturWährungErgänzen(HauptDatenbank, währungErfragen) && lauf.vollständig;
        }
        if (altesFormat()) {
            // Closed before the question because DatenbankUmstellen works on a closed file. If the
            // user declines, nothing is open and the final part shows the closed state.
            schließenOhneStempel();
            if (!dialogs::askYesNo("Die aktuelle Datenbank ist mit einer\nälteren Version von Zarfin für Windows "
                                   "erstellt worden!\n\nSoll diese jetzt umgestellt werden?"))
                return Versuch::Fertig;
            DatenbankUmstellen();
            return Versuch::Wiederholen;
        }
        if (!lauf.übersprungen)
            lauf.vollständig = StrukturFormulartexteErgänzen(HauptDatenbank) && lauf.vollständig;
        // Done regardless of the skipped upgrade, and before the shared recordsets open, as they
        // would hold the tables whose indexes are to be added.
        IndizesErgänzen(HauptDatenbank);
        gemeinsameSätzeÖffnen();
        // Asked last, when the database is fully open. If the currency cannot be stored, the
        // opening still stands.
        if (währungErfragen) ErsteHauptwährungSetzen(ErsteHauptwährungErfragen());
        return Versuch::Fertig;
    } catch (const jet::JetError& fehler) {
        // This handler must stay first, so that an engine error keeps its own number; other
        // exceptions get a fixed one that differs from kExklusivFehler and so take the general
        // path.
        return fehlschlagBehandeln(fehler.number(), fehler.description());
    } catch (const std::exception& fehler) {
        return fehlschlagBehandeln(3000, QString::fromUtf8(fehler.what()));
    }
}

// Only an empty default is replaced; one already set in the file is kept.
void vorgabeUStSetzen() {
    database::attempt(kSchrittÖffnen, [] {
        jet::Field feld = HauptDatenbank.TableDefs()["Vorgang"].Fields()["VorgabeUSt"];
        if (feld.DefaultValue().isEmpty()) feld.setDefaultValue("1");
    });
}

// False when the main password was asked for and refused.
bool hauptPasswortGeprüft() { return !Dienste().hauptPasswortAbfragen || Dienste().hauptPasswortAbfragen(); }

// Runs an optional service under the name of its step. An unset callback is passed over.
void ruhen(const QString& schritt, const std::function<void()>& dienst) {
    if (dienst) database::attempt(schritt, dienst);
}

// Menus, settings, password, login and status for whatever is open now.
void schlussteil(bool interaktiv, Strukturlauf& lauf) {
    // Runs at most twice: a refused main password closes the database, and the second pass then
    // switches the menus to the closed state and leaves.
    for (;;) {
        const bool offen = HauptDatenbank.isOpen();
        if (Dienste().menüsSchalten) database::attempt("Menüs schalten", [&] { Dienste().menüsSchalten(offen); });
        AdministratorAngemeldet = true;
        BenutzerverwaltungAktiv = false;
        if (!offen) break;
        vorgabeUStSetzen();
        database::attempt("FirmenEinstellungenLaden", [] {
            FirmenEinstellungenLaden({Dienste().einstellungLesen, Dienste().einstellungSchreiben,
                                      Dienste().versandkostenTabelleLaden});
        });
        if (!lauf.übersprungen) {
            // Stays false when the step throws, so an aborted adjustment counts as incomplete just
            // like a reported failure.
            bool angepasst = false;
            database::attempt("StrukturVorgangAnpassen",
                              [&] { angepasst = StrukturVorgangAnpassen(HauptDatenbank); });
            lauf.vollständig = angepasst && lauf.vollständig;
        }
        SpäteFelderErgänzen(HauptDatenbank);
        ruhen("ZahlenformateEinrichten", Dienste().zahlenformateEinrichten);
        if (interaktiv && !hauptPasswortGeprüft()) {
            DatenbankFortschritt().melden();
            schließenOhneStempel();
            // With the path cleared, the refused database is no longer the current one.
            DatenbankPfad.clear();
            continue;
        }
        ruhen("WechselkurseLaden", Dienste().wechselkurseLaden);
        break;
    }
    // Asked anew, since the loop may have closed the database.
    const bool offen = HauptDatenbank.isOpen();
    if (offen) {
        // A missing or unreadable FormZustand counts as no user administration. The flag is also
        // set on a silent reopening, while the login itself is left out.
        BenutzerverwaltungAktiv = EinstellungAlsBoolean(einstellung("FormZustand", "0")).value_or(false);
        if (BenutzerverwaltungAktiv && interaktiv) ruhen("Benutzeranmeldung", Dienste().benutzerAnmelden);
    }
    // Holding the stamp back keeps an incomplete upgrade from passing as done: as long as
    // VersionsInfo stays below 1807, the next opening runs it again.
    VersionsstempelZurückhalten(!lauf.vollständig);
    DatenbankStatusAnzeigen(offen);
    if (interaktiv && offen) ruhen("ZuletztGeöffneteAktualisieren", Dienste().zuletztGeöffneteAktualisieren);
    HilfeZeigen(QString());
}

} // namespace

bool StrukturPrüfungÜberspringen(const QString& versionsInfo, bool strukturTest,
                                 std::optional<bool> kundenAngehängt) {
    bool ok = false;
    double version = versionsInfo.trimmed().toDouble(&ok);
    if (!ok) version = 0;
    // The comparison with an optional is true only for a stored false; an empty value gives false,
    // so the upgrade runs. " 1807 " with a local Kunden is skipped, "abc" counts as 0 and is not.
    return version >= kAktuelleStruktur && !strukturTest && kundenAngehängt == false;
}

// Cancelling the input gives an empty text and leads to the same question again, so the caller can
// rely on a non-empty result.
QString ErsteHauptwährungErfragen() {
    for (;;) {
        const auto antwort = dialogs::current().inputBox(
            "Die Zarfin-Datenbank wurde noch nicht auf die Mehrwährungsfähigkeit umgestellt!\n\n"
            "Bitte geben Sie die Währungsbezeichnung für die bisher vorhandenen Vorgänge ein. Sie können bis "
            "zu 5 Zeichen dafür verwenden.",
            QString(), "DM");
        // Trimmed before the cut, so that leading blanks do not use up the five characters: "
        // Franken" becomes "Frank".
        const QString währung = antwort.value_or(QString()).trimmed().left(5);
        if (!währung.isEmpty()) return währung;
        dialogs::message("Die Währungsbezeichnung wird für die\nUmstellung unbedingt benötigt!\n\n"
                         "Bitte wiederholen Sie die Eingabe.");
    }
}

bool ErsteHauptwährungSetzen(const QString& währung) {
    // Shared by both statements, each of which fills the two placeholders with the same currency.
    // There is no WHERE: every row of both tables gets unit 1 and rate 1, so existing amounts keep
    // their value.
    const QString werte = " SET Währungseinheit = 1, Währungkurs = 1, Währung = ?, Hauptwährung = ?";
    try {
        database::Transaktion transaktion;
        HauptDatenbank.Execute("UPDATE Vorgang" + werte + ", FormulartexteLfdNr = 1", jet::dbFailOnError,
                               {währung, währung});
        HauptDatenbank.Execute("UPDATE RechnungsBuch" + werte, jet::dbFailOnError, {währung, währung});
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        dialogs::message(jet::errorMessage("Die Währungsbezeichnung konnte nicht in die vorhandenen Vorgänge übernommen werden!",
                                           fehler, "\n\n"),
                         dialogs::Icon::Critical);
        return false;
    }
    if (Dienste().einstellungSchreiben) Dienste().einstellungSchreiben("Hauptwährung", währung);
    return true;
}

void DatenbankÖffnen(bool interaktiv) {
    schließenOhneStempel();
    // A restore killed while its files took their places is finished before its company file opens.
    UnterbrocheneRücksicherungAbschließen(DatenbankPfad);

    // isFile also turns away a path that names a folder.
    if (DatenbankPfad.isEmpty() || !QFileInfo(DatenbankPfad).isFile()) {
        // A restore stopped before the restored file took its name has kept the former one.
        QStringList übergangen;
        const QString halte = NeuesteHaltedatei(DatenbankPfad, &übergangen);
        dialogs::message("Die zuletzt benutzte Datenbank\n\n" + DatenbankPfad +
                         "\n\nist nicht vorhanden bzw. verfügbar! Bitte anschließend eine vorhandene Datenbank "
                         "auswählen." +
                         (halte.isEmpty() ? QString()
                                          : "\n\nIhr zuletzt aufbewahrter Datenstand liegt unter:\n\n" + halte) +
                         (übergangen.isEmpty() ? QString()
                                               : "\n\nKeine vollständige Datenbank eines Benutzers, der sie ändern "
                                                 "darf, und daher nicht genannt:\n\n" +
                                                     dialogs::listed(übergangen, "\n")));
        // Cancelling leaves the path empty; the attempts are then skipped and the final part runs
        // for a closed database.
        DatenbankPfad = dialogs::current()
                            .openFile("Zarfin-Datenbank öffnen", ProgrammOrdner, QString())
                            .value_or(QString());
    }

    Strukturlauf lauf;
    if (!DatenbankPfad.isEmpty()) {
        const QString öffnen = "Datenbank wird geöffnet: " + DatenbankPfad;
        HilfeZeigen(öffnen);
        // A colleague's long save holds the upgrade's writes: the status band says for whom it waits,
        // painted at once; no report that would run the window's queue inside the engine's wait.
        const jet::WaitNotice warten([&öffnen](const QString& text) { HilfeZeigen(text.isEmpty() ? öffnen : text); });
        // The work is done in the condition; only the first round passes true for `erster`.
        for (bool erster = true; öffnungsversuch(erster, lauf) == Versuch::Wiederholen; erster = false) {
        }
    }
    schlussteil(interaktiv, lauf);
}

} // namespace zarfin
