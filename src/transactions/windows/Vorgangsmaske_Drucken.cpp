// The print commands of the transaction window: the transactions through the
// transaction print dialog (main output, follow-up outputs, posting when the
// output succeeded) and the article labels of the current transaction.
#include "transactions/windows/Vorgangsmaske.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "posting/VerbuchteAenderung.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogVorgang.h"
#include "reports/Vorgangsausgabe.h"
#include "shell/windows/Aufrufe.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/Druckkundenpruefung.h"
#include "transactions/Etikettenabfrage.h"
#include "transactions/VorgangWerkzeuge.h"
#include "ui/Befehlsregister.h"
#include "ui/GridGrundeinstellung.h"

#include <QApplication>
#include <QCheckBox>

namespace zarfin {

// Prints transactions and article labels through dialogs called by command, with
// DruckAusgabeParameter as the shared settings. VorgangDrucken collects the marked rows or the
// current document, ZeilenMitSteuersatz can stop the run, and AuswahlDrucken shows the dialog,
// prints and posts. The print selection starts with one empty entry, so a size of 2 means exactly
// one document. In design mode the dialog returns after each output until it is cancelled or
// confirmed without that mode.
void Vorgangsmaske::VorgangDrucken() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    Vorgangsdruck druck{Data1Vorgang, {QByteArray()}, {this, windowTitle(), {}}, false, 1};
    QList<qint32> nummern;
    const bool selektiv = MskCheck2->isChecked();
    if (selektiv) {
        const QList<QByteArray> markiert = TDBGrid1->selectedBookmarks();
        if (markiert.isEmpty()) {
            dialogs::message(
                "Für das selektive Drucken sind noch keine Daten in der Tabelle\r\nmarkiert worden!\r\n\r\n"
                "Sie markieren durch Mausklick auf den linken Rand, für einzelne Zeilen\r\n"
                "halten Sie dabei die Strg-Taste, für Zeilenbereiche halten Sie die\r\nUmschalt-Taste "
                "gedrückt.");
            return FokusZurück();
        }
        if (!dialogs::askYesNo("Es sind momentan " + QString::number(markiert.size()) +
                               " Vorgänge markiert.\r\rMöchten Sie diese Vorgänge jetzt ausdrucken?"))
            return FokusZurück();
        try {
            // A clone has its own position, so walking through the marked rows does not move the
            // overview.
            jet::Recordset übersicht = Data1.Clone();
            for (const QByteArray& zeichen : markiert) {
                übersicht.setBookmark(zeichen);
                Data1Vorgang.Seek("=", {übersicht.value("Nummer")});
                // A transaction deleted on another workstation meanwhile is left out.
                if (Data1Vorgang.NoMatch()) continue;
                druck.Druckauswahl << Data1Vorgang.Bookmark();
                nummern << übersicht.value("Nummer").toInt();
            }
            übersicht.Close();
        } catch (const std::exception& fehler) {
            Fehlermeldung("Fehler beim Zusammenstellen der markierten Vorgänge!", fehler);
            return FokusZurück();
        }
        // Only the empty first entry is left when each marked document has been deleted meanwhile.
        if (druck.Druckauswahl.size() < 2) return FokusZurück();
        // The Seek calls have moved Data1Vorgang, so header and lines are shown afresh.
        KopfAnzeigen();
        VorgangszeilenLaden();
    } else {
        if (!Data1Vorgang.isOpen() || Data1Vorgang.Eof() || Data1Vorgang.Bof()) return FokusZurück();
        // The overview still lists one that another workstation deleted.
        if (!VorgangNochVorhanden()) {
            dialogs::message(VorgangFehltText());
            return FokusZurück();
        }
        // The document's customer, or none, is the mail's recipient.
        p.MailFürKunde = true;
        // The settings outlive this call; without clearing, a document without a customer would
        // keep the address of an earlier one.
        p.MailAdresseVorgabe.clear();
        const QString kunde = KundenNr->text().trimmed();
        if (!kunde.isEmpty()) {
            p.KundenSuchname.clear();
            // An empty amount field is checked as 0. The check can cancel the whole print, or find
            // no customer, in which case the address stays empty.
            const DruckKunde k = DruckKundenprüfung(
                kunde, jet::Currency::fromDouble(MskZahl[1]->value().value_or(0)), MskZahl[1]->text(),
                MskCheck1->isChecked(), AktuelleGrundeinstellungsWerte().ZahlenFormate[0],
                BelegkursAus([this](const QString& feld) { return Kopfwert(feld); }));
            if (k.Abbrechen) return FokusZurück();
            if (k.Gefunden) {
                p.MailAdresseVorgabe = k.BTX;
                p.KundenSuchname = k.Suchname;
            }
        }
        druck.Druckauswahl << Data1Vorgang.Bookmark();
        nummern << Data1Vorgang.value("Nummer").toInt();
    }
    // Checked before the dialog opens, so one line without a rate stops the whole selection and
    // not just its own document.
    if (!ZeilenMitSteuersatz(nummern)) return FokusZurück();
    druck.Einzeldruck = !selektiv && MskCheck3->isChecked();
    AuswahlDrucken(druck, WertAlsText(Kopfwert("Vorgangsart")));
}

void Vorgangsmaske::AuswahlDrucken(Vorgangsdruck& druck, const QString& art) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // Forms the key for the dialog's settings: kind "R" gives "RVGDruck", and with the extended
    // storage the text of KopfText(4) is appended.
    const QString kontext =
        art + "VGDruck" + (VGDruckVorgabenErweiterteSpeicherung ? KopfText(4) : QString());
    QString hauptReport;
    Ausgabeergebnis ergebnis = Ausgabeergebnis::Abgebrochen;
    bool verbuchen = false;
    // One document names its file; several share the one the user gives.
    const QString beleg = druck.Druckauswahl.size() == 2
                              ? VorgangsartName(art) + QLatin1Char('_') + WertAlsText(Kopfwert("IdentNr"))
                              : QString();
    // The project settings are set again in each round, because the dialog and the output work
    // with the same shared structure.
    do {
        p.AlleProjektArten = true;
        p.ProjektArtNeu = 2;
        const std::optional<DruckdialogVorgangErgebnis> dialog = BefehlAufrufen<DruckdialogVorgangErgebnis>(
            DruckdialogVorgangBefehl, DruckdialogVorgangAufruf{kontext, &Data1Vorgang, beleg});
        if (!dialog) NichtVerfügbar(QStringLiteral("Drucken"));
        if (!dialog || dialog->abgebrochen) return FokusZurück();
        verbuchen = dialog->verbuchen;
        // The automatic export needs a single document of kind "R" that is to be posted and has
        // not been exported. If it is limited to collection, the payment text must contain
        // "einzug" in either case: "Bankeinzug" qualifies, "Überweisung" does not.
        if (!p.Designmodus && verbuchen && TolvuExportAutomatischAktiv && druck.Druckauswahl.size() == 2 &&
            art == QLatin1String("R") && !Kopfwert("TolvuExport").toBool() &&
            (!TolvuExportNurBeiEinzugAktiv ||
             WertAlsText(Kopfwert("Zahlung")).contains("einzug", Qt::CaseInsensitive)))
            LastschriftExportieren(false);
        ergebnis = VorgangHauptausgabe(druck, art);
        hauptReport = p.ReportDatei;
    } while (p.Designmodus);
    // Nothing follows or is posted that did not reach its destination: a parcel line
    // for a print the printer refused would ship a parcel twice once it is printed again.
    if (ergebnis != Ausgabeergebnis::Erledigt) return FokusZurück();
    DruckFolgeausgaben(druck, hauptReport);
    if (verbuchen) {
        // The window stays on the printed transaction, whose header then shows "Verbucht".
        QByteArray vorgang;
        // The position is read before posting, since the display is rebuilt from it afterwards. A
        // failure here is logged and does not hold up the posting.
        try {
            vorgang = Data1Vorgang.Bookmark();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.VorgangDrucken"), fehler);
        }
        GedruckteVorgängeVerbuchen(Data1Vorgang, ZuVerbuchendeVorgänge(druck));
        NachÄnderungNeuAnzeigen(vorgang);
    }
    FokusZurück();
}

// True means that printing may go on. Lines that cannot be read give false, just like a line
// without a rate.
bool Vorgangsmaske::ZeilenMitSteuersatz(const QList<qint32>& nummern) {
    // A line counting in no total would print a wrong amount.
    try {
        std::optional<QString> meldung;
        // Stops at the first message: if the second of three documents has such a line, the third
        // is not read.
        for (qsizetype i = 0; i < nummern.size() && !meldung; ++i) meldung = GespeicherteZeileOhneSteuersatz(nummern[i]);
        if (!meldung) return true;
        dialogs::message(QStringLiteral("Es wird nichts gedruckt.\r\r") + *meldung, dialogs::Icon::Warning, windowTitle());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.ZeilenMitSteuersatz"), fehler);
        Fehlermeldung("Fehler beim Lesen der Einzelzeilen!", fehler);
    }
    return false;
}

// Works on the overview's current row, whatever is marked. Without a current row the number is
// empty and nothing is printed.
void Vorgangsmaske::ArtikelEtikettenDrucken() {
    const QString nummer =
        WertAlsText(Data1.isOpen() && !Data1.Eof() && !Data1.Bof() ? Data1.value("Nummer") : QVariant());
    if (nummer.isEmpty()) return FokusZurück();
    auto abfrage = [&](bool mitKunden) { return ArtikelEtikettenSQL(nummer, mitKunden); };
    jet::Recordset etiketten;
    try {
        // The inner block handles only error 3190 and repeats the query without the customer.
        // Other errors, and a failure of the second attempt, reach the outer handler.
        try {
            etiketten = HauptDatenbank.OpenRecordset(abfrage(true), jet::dbOpenDynaset, jet::dbSeeChanges,
                                                     SperrModus);
        } catch (const jet::JetError& fehler) {
            // Too many fields: the labels do without the customer.
            if (fehler.number() != 3190) throw;
            etiketten = HauptDatenbank.OpenRecordset(abfrage(false), jet::dbOpenDynaset, jet::dbSeeChanges,
                                                     SperrModus);
        }
    } catch (const std::exception& fehler) {
        Fehlermeldung("Fehler beim Ermitteln der Artikelzeilen!", fehler);
        return FokusZurück();
    }
    if (etiketten.Eof()) {
        dialogs::message("Es sind keine Artikelzeilen in dem zu druckenden Vorgang vorhanden.");
        etiketten.Close();
        return FokusZurück();
    }
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // As with the transactions, design mode leads back to the dialog, here with the same open
    // recordset.
    do {
        p.AlleProjektArten = false;
        p.ProjektArtNeu = 1;
        p.FeldnamenMitTabelle = true;
        const std::optional<bool> abgebrochen = BefehlAufrufen<bool>(
            DruckdialogListeBefehl, DruckdialogListeAufruf{QStringLiteral("VGArtikelEtikettDruck"), this});
        if (!abgebrochen) NichtVerfügbar(QStringLiteral("Drucken"));
        // Leaves the loop instead of the method, so that the recordset is still closed and the
        // focus put back.
        if (!abgebrochen || *abgebrochen) break;
        AusgabeVariablen keine;
        ReportAusgeben(etiketten, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                       keine, p.KopienAnzahl, {this, windowTitle(), {}}, nullptr, QString());
    } while (p.Designmodus);
    etiketten.Close();
    FokusZurück();
}

} // namespace zarfin
