// What ReportAusgeben passes to the engine's export module: format, file and
// folder, PDF properties and conformance, ZIP and mail, the placeholders of a
// transaction's export file name and mail texts, and the e-invoice per document.
#pragma once

#include "platform/mail/Mail.h"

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

// Step one of a file export (destination 8), from DruckAusgabeParameter.
void ExportEinrichten(long job);

// `{Tabelle.Feld}` placeholders from the current record of `erster` (and of
// `zweiter` when given and `ZweiterSatz` is set): the field's source table and
// name, or its name when that holds a "."; with `mitDatum` the date
// placeholders of the first record's VorgangsDatum; "{Allgemeines.AusgabeReportDatum}";
// the company's form texts "{Formulartexte.Feld}" but the letter and dunning
// texts, and with `ZweiterSatz` the transaction's lines after the line layout.
// Unknown ones stay. `bereinigen` shapes each value before it goes in.
QString TextVariablenErsetzen(const QString& Text, const jet::Recordset& erster, const jet::Recordset* zweiter,
                              bool ZweiterSatz, bool mitDatum,
                              QString (*bereinigen)(const QString&) = nullptr);

// The export file name of the transaction the working copy stands on. Every
// value put in loses "\", "/" and ".." so that it cannot leave the export
// folder; a name that still does shows a message and returns false.
bool ExportDateinameSetzen(long job, const jet::Recordset& Vorgang);

// The addresses (BTX) of every record to print, as blind copies of the one
// exported file: the bookmarks of `Auswahl` from 1, or every record.
void SerienMailEmpfängerSetzen(long job, const jet::Recordset& Daten, bool NurAuswahl, const QList<QByteArray>& Auswahl);

// Control characters, "&" and, with `ÜberTilde`, the characters above "~" as
// "%" and two hexadecimal digits of their ANSI code.
QString MailtoTextKodieren(const QString& Text, bool ÜberTilde);

// The existing files named by the article field `Feldname` of the article
// lines of the transaction, separated by tabs.
QString ArtikelDateianhaengeErmitteln(qint64 Nummer, const QString& Feldname);

// The mail text and subject of one transaction document.
void DokumentMailSetzen(long job, const jet::Recordset& Vorgang);

// The e-invoice of one transaction document: its XML file and profile for the
// PDF/A-3 export.
void DokumentERechnungSetzen(long job);

// The end of every call: the e-invoice path is cleared.
void ERechnungParameterLöschen(long job);

// The SMTP account of the workstation's "EMail" section.
mail::Account EMailKonto();
// Stores the SMTP password encrypted under "SMTPPasswort".
bool EMailPasswortSpeichern(const QString& Passwort);

} // namespace zarfin
