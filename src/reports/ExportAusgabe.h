// What ReportAusgeben passes to the engine's export module: format, file and
// folder, PDF properties and conformance, ZIP and mail, the placeholders of a
// transaction's export file name and mail texts, and the e-invoice per document.
#pragma once

#include "correspondence/EMailKonto.h"
#include "correspondence/Mailtext.h"
#include "correspondence/Textvariablen.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}

// The text before its last "."; unchanged without one or with nothing before it.
QString DateinameOhneEndung(const QString& Text);

// "PDF.Conformance" for the numeric value of "PDFOptionenPDFVersion".
QString PdfKonformität(const QString& PdfVersion);

// The e-invoice profile's XML file name, conformance level and version; an
// unknown profile gives no file name.
struct ERechnungProfil {
    QString Datei, Konformität, Version;
};
ERechnungProfil ERechnungProfilVon(const QString& Version);
// Whether an e-invoice writer is installed to write the XML that a "ZUGFeRD"
// export embeds; without one such an export is refused rather than written as
// a plain PDF under the e-invoice's name.
bool ERechnungXmlVerfügbar();

// Step one of a file export (destination 8), from DruckAusgabeParameter.
void ExportEinrichten(long job);

// Whether the export file DruckAusgabeParameter names may be written: folder and
// name may come from stored choices that a colleague set, so the name it leads to
// must be of the format's kind and no hidden name. Else the user is told why.
bool ExportdateiErlaubt();

// The export file name of the transaction the working copy stands on. Every
// value put in loses "\", "/" and ".." so that it cannot leave the export
// folder; a name that still does shows a message and returns false.
bool ExportDateinameSetzen(long job, const jet::Recordset& Vorgang);

// The addresses (BTX) of every record to print, as blind copies of the one
// exported file: the bookmarks of `Auswahl` from 1, or every record.
void SerienMailEmpfängerSetzen(long job, const jet::Recordset& Daten, bool NurAuswahl, const QList<QByteArray>& Auswahl);

// The mail text and subject of one transaction document.
void DokumentMailSetzen(long job, const jet::Recordset& Vorgang);

// The e-invoice of one transaction document: its XML file and profile for the
// PDF/A-3 export, written by the e-invoice area's writer when one is installed,
// with the copy beside the PDF that the print settings ask for (as the mail's
// attachment for a mailed export). Fehlgeschlagen when the writer failed (it
// has told the user) and Abgebrochen when the user stopped: the output stops.
enum class DokumentERechnung { Weiter, Fehlgeschlagen, Abgebrochen };
DokumentERechnung DokumentERechnungSetzen(long job, const jet::Recordset& Vorgang);

// The end of every call: the e-invoice path is cleared and its working file removed.
void ERechnungParameterLöschen(long job);

} // namespace zarfin
