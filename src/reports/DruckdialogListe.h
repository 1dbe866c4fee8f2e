// The list print dialog's logic: the report files of a print context, the
// choices stored per context, and turning the confirmed choices into the print
// settings. The window only shows what these give and hands the controls back.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace zarfin {

// The list print dialog as the typed command "DruckdialogListe" that other
// areas' windows run: the print context and the window it belongs to (whose
// font it shows) in, true when cancelled; the caller sets AlleProjektArten,
// ProjektArtNeu and its other switches first, and the confirmed choices are
// in DruckAusgabeParameter.
inline const QString DruckdialogListeBefehl = QStringLiteral("DruckdialogListe");
struct DruckdialogListeAufruf {
    QString Druckkontext;
    QWidget* besitzer = nullptr;
};

// The controls of the dialog that the settings line and the e-mail line keep.
struct DruckdialogWahl {
    int Ziel = 0;            // 0 screen, 1 printer, 2 fax, 3 file, 4 ask
    QString Kopien = QStringLiteral("1");
    QString Exportdatei;
    QString EMailAdresse;
    bool EmailAusgabe = false;
    int Format = 0;          // 0 PDF, 1 XML, 2 RTF, 3 Excel
    bool Ziparchiv = false;
    QString EMailBetreff;
    QString EMailText;
};

// " [printers]" from the engine's printer file beside the project, or " [Standarddrucker]".
QString StandarddruckerName(const QString& reportPfad);

// The entries "file : description [printers]" of the context's report files, sorted.
QStringList ReportdateienEinträge(const QString& kontext);
// The entries of the files context + mask, mask by mask, each group sorted.
QStringList ReportdateienNachMasken(const QString& kontext, const QStringList& masken);
// The entry the stored name selects, else 0; -1 for an empty list.
int ReportVorauswahl(const QStringList& einträge, const QString& gespeicherterName);
// The file name of an entry: the part before its first ":", trimmed.
QString EintragDateiname(const QString& eintrag);

// The stored choices of the context, with the caller's preset address; with no
// export file stored, the output's `Name` is offered (ErsteExportdatei).
DruckdialogWahl DruckdialogWahlLesen(const QString& kontext, const QString& Name = {});
// The export file offered when none is stored: the name as a PDF in the
// company's folder, where the data export writes and the file choice starts
// (without a folder, so in the report folder, when the folder holds a comma).
QString ErsteExportdatei(const QString& name);

// The export file name after a format change: its file name cut at its first
// "." and the new extension put behind; a name without "." stays.
QString ExportdateiMitEndung(const QString& name, const QString& endung);
// The extension of a format option: "PDF", "XML", "RTF", "XLS".
QString FormatEndung(int format);

// The first free name context + n + extension of the project kind.
QString NeuerReportName(const QString& kontext, int projektArt);

// The main currency code first, then the other currencies with their LfdNr.
QList<QPair<QString, long>> AusgabeWährungen();

// Resets the print settings before the dialog is shown.
void DruckdialogVorbereiten();
// What a cancelled dialog leaves: the one-call switches off, nothing stored.
void DruckdialogAbbrechen();
// The chosen entry (1 OK, 2 change, 3 new: the first free name of the stem)
// becomes the report file and kind, and is stored as the context's report.
void ReportwahlÜbernehmen(const QString& kontext, const QString& namensstamm, const QString& eintrag,
                          int aktion);
// Screen, printer, fax or ask become the destination; false for file output,
// which each dialog settles with ExportdateiÜbernehmen.
bool AusgabezielÜbernehmen(const DruckdialogWahl& wahl);
// File output: the name with the extension, split into folder (the report
// folder when it names none) and file name; the mail fields when mailed.
void ExportdateiÜbernehmen(const DruckdialogWahl& wahl, const QString& endung);
// A confirmed dialog: the chosen entry and the closing button (1 OK,
// 2 change, 3 new) and the controls become the print settings and are stored.
void DruckdialogÜbernehmen(const QString& kontext, const QString& eintrag, int aktion, const DruckdialogWahl& wahl);

// The settings line (destination, copies, export file, address, mail box,
// format, ZIP) and the e-mail line of the context.
void DruckdialogWahlSpeichern(const QString& kontext, const DruckdialogWahl& wahl);

// The size of Kontakte.Kurzhinweis, which limits the note of a contact entry; 0 when unknown.
int KurzhinweisGröße();

// List maintenance, each after the user's Yes: the printer assignment reset to
// the default printer (false when there is none or the user declines), and the
// report deleted with its sketch, printer and backup files (false when kept).
bool DruckerzuordnungZurücksetzen(const QString& reportPfad);
bool ReportdateiMitBegleitdateienLöschen(const QString& reportPfad);

} // namespace zarfin
