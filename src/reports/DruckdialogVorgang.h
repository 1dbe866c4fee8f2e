// The transaction print dialog's logic: the VGFORM report files, the choices
// stored per print context (report, destination, export, e-mail, additional
// forms, additional PDF, parcel service) and turning the confirmed choices
// into the print settings. The window only shows them and hands them back.
#pragma once

#include "reports/DruckdialogListe.h"

#include <array>

namespace zarfin {

namespace jet {
class Recordset;
}

// The transaction print dialog as the typed command "DruckdialogVorgang" that
// the transaction window runs: the print context and the current transaction
// (for the placeholders) in, whether it was confirmed and whether the print
// is to be posted out; the confirmed choices are in DruckAusgabeParameter.
inline const QString DruckdialogVorgangBefehl = QStringLiteral("DruckdialogVorgang");
struct DruckdialogVorgangAufruf {
    QString Druckkontext;
    const jet::Recordset* Vorgang = nullptr;
    QString Belegname; // kind and number of the one document printed ("Rechnung_4711"); empty for several
};
struct DruckdialogVorgangErgebnis {
    bool abgebrochen = true;
    bool verbuchen = false;
};

// The controls of the transaction dialog. In `Grund` the file types are
// 0 PDF, 1 ZUGFeRD (PDF with the e-invoice) and 3 Excel.
struct DruckdialogVorgangWahl {
    DruckdialogWahl Grund;
    bool PDFZusatzausgabe = false;
    QString PDFZusatzDatei;
    std::array<QString, 4> Zusatzformulare; // file names; empty: none
    std::array<QString, 4> ZusatzKopien{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("0")};
    bool EinstellungenNichtSpeichern = false;
    bool Verbuchen = false;
};

// "VGFORM*.LST", then "*.CRD", then "*.LBL" as "file : description [printers]".
QStringList VorgangReportdateienEinträge();

// The report the dialog of the context (kind letter + "VGDruck" ...) chooses
// first, in upper case, as a beginning of a file name: the stored one, else the
// shipped form of the transaction's kind ("VGFORM4." for a delivery note), so
// that a new company does not print its delivery notes on the invoice form.
QString VorgangReportVorgabe(const QString& kontext);

// Resets the print settings for a transaction print of the context.
void DruckdialogVorgangVorbereiten(const QString& kontext);
// The stored choices of the context (report names in upper case), with the
// caller's preset address and the post box as the settings say; the export
// file and the additional PDF are named after the document printed
// (BelegExportdatei).
DruckdialogVorgangWahl DruckdialogVorgangWahlLesen(const QString& kontext, const QString& Belegname = {});
// The export file offered for one document: a stored name with placeholders
// stays (the print names each document by it); any other takes the document's
// kind and number in the stored name's folder and with its extension, so that
// the next customer is not offered the last one's file; with none stored, as
// the first file output's (ErsteExportdatei). Without a document the stored
// name stays.
QString BelegExportdatei(const QString& gespeichert, const QString& Belegname);
// What a cancelled dialog leaves: no export, mail, parcel-service file or PDF pending.
void DruckdialogVorgangAbbrechen();
// A confirmed dialog: the chosen entry and the closing button (1 OK, 2 change,
// 3 new) and the controls become the print settings and are stored.
void DruckdialogVorgangÜbernehmen(const QString& kontext, const QString& eintrag, int aktion,
                                  const DruckdialogVorgangWahl& wahl);
// The export file name after a file-type click: a three-letter extension
// other than `endung` is replaced by it; any other name stays as typed.
QString ExportdateiEndungTauschen(const QString& name, const QString& endung);
// The post box's last state, kept for the next dialog.
void VerbuchenMerken(bool Verbuchen);
// Whether output to the dialog's destination (0 preview, 1 printer, 2 fax,
// 3 file, 4 ask) can post: some posting is on, and posting is not kept to the
// printer ("VorgangVerbuchungDrucker:") for another destination.
bool VerbuchenBeiZiel(int ziel);

} // namespace zarfin
