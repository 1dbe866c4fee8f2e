/*
 * Supplies a print dialog with its report files, stored choices and currencies, and carries the
 * answers into the shared DruckAusgabeParameter. DruckdialogVorbereiten resets the record and has
 * to run before DruckdialogÜbernehmen, which sets report file, target and export names and then
 * stores the choices for DruckdialogWahlLesen to offer again. DruckdialogAbbrechen clears the
 * modes and mail data instead. List entries start with the file name followed by a colon, and
 * several functions here rely on that form. The last functions reset or delete the files that
 * accompany a report file.
 */
#include "reports/DruckdialogListe.h"

#include "core/Codepages.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Catalog.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/profile/Profile.h"
#include "platform/report/Engine.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Druckjob.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace zarfin {
namespace {

const QString ohneBeschreibung = QStringLiteral("ohne Beschreibung");
const QString geräteMarke = QStringLiteral("DeviceName=");

// Items that are not numbers count as 0, as the stored lines were written by hand at times.
int wahlZahl(const QString& text) { return text.trimmed().toInt(); }

// An unknown kind gives an empty mask, which ReportdateienNachMasken passes over. NeuerReportName
// takes the file ending from the same mask by dropping the "*".
QString projektMaske(int art) {
    switch (art) {
    case 1: return QStringLiteral("*.LBL");
    case 2: return QStringLiteral("*.LST");
    case 3: return QStringLiteral("*.CRD");
    default: return {};
    }
}

// A missing entry, an empty one and the text "? (default)" all end as "ohne Beschreibung", so a
// list entry always has something after its colon.
QString projektBeschreibung(const QString& pfad) {
    QString text = profile::readString(pfad, QStringLiteral("Description"), QStringLiteral("Text"), ohneBeschreibung);
    if (text.isEmpty()) return ohneBeschreibung;
    if (DateiIstUtf8(pfad)) text = Utf8Umwandeln(text);
    return text == QLatin1String("? (default)") ? ohneBeschreibung : text;
}

} // namespace

// Reads the printer names from the printer file beside the report. The result begins with a blank
// because it is appended directly to the description; a missing or empty file, or one without a
// name, gives the standard text.
QString StandarddruckerName(const QString& reportPfad) {
    const QString standard = QStringLiteral(" [Standarddrucker]");
    if (reportPfad.isEmpty()) return standard;
    // The last letter of the ending is exchanged for P: Liste.LST leads to Liste.LSP, and .LBL and
    // .CRD to .LBP and .CRP.
    const QByteArray bytes = DateiBytesLesen(reportPfad.chopped(1) + QLatin1Char('P'));
    if (bytes.isEmpty()) return standard;
    // Our engine writes its printer files in UTF-8; the older ones are ANSI.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = TextAusCodepage(bytes, 1252);
    // UTF-16 need not fail as UTF-8, because its plain letters only have zero bytes between them.
    // The missing marker is what gives it away, so the raw bytes are then decoded once more.
    if (!text.contains(geräteMarke, Qt::CaseInsensitive)) text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    QStringList namen;
    // Each round starts searching where the last name ended, so the loop moves forward and finds
    // every printer of the file.
    for (qsizetype i = text.indexOf(geräteMarke, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(geräteMarke, i, Qt::CaseInsensitive)) {
        i += geräteMarke.size();
        // Our engine writes the name without quotes; it then runs to the line end.
        const bool inAnführung = i < text.size() && text[i] == QLatin1Char('"');
        if (inAnführung) ++i;
        qsizetype ende = inAnführung ? text.indexOf(QLatin1Char('"'), i) : text.indexOf(QLatin1Char('\n'), i);
        // A name without its closing quote or line end runs to the end of the text. Trimming also
        // removes the "\r" of a Windows line end.
        if (ende < 0) ende = text.size();
        const QString name = text.mid(i, ende - i).trimmed();
        if (!name.isEmpty()) namen << name;
        i = ende;
    }
    return namen.isEmpty() ? standard : QStringLiteral(" [") + namen.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Sorts within each mask only, so the groups stay in the order of the masks.
QStringList ReportdateienNachMasken(const QString& kontext, const QStringList& masken) {
    const QDir ordner(DateisystemPfad(ReportOrdner));
    QStringList einträge;
    for (const QString& maske : masken) {
        if (maske.isEmpty()) continue;
        QStringList dateien = ordner.entryList({kontext + maske}, QDir::Files, QDir::NoSort);
        // The directory order of the file system is no order at all here; the names give one.
        std::sort(dateien.begin(), dateien.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        // Gives entries such as "Rechnung1.LST : Monatsliste [Büro]". EintragDateiname cuts at the
        // first colon and ReportVorauswahl compares the beginning, so the file name must stay in
        // front.
        for (const QString& datei : dateien)
            einträge << datei + QStringLiteral(" : ") + projektBeschreibung(ReportOrdner + datei) +
                            StandarddruckerName(ReportOrdner + datei);
    }
    return einträge;
}

QStringList ReportdateienEinträge(const QString& kontext) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    QStringList einträge = ReportdateienNachMasken(
        kontext, p.AlleProjektArten
                     ? QStringList{QStringLiteral("*.LST"), QStringLiteral("*.CRD"), QStringLiteral("*.LBL")}
                     : QStringList{projektMaske(p.ProjektArtNeu)});
    // Sorted once more across the masks, which mixes lists, cards and labels by name.
    std::sort(einträge.begin(), einträge.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return einträge;
}

// Returns -1 only for an empty list. A stored name that no longer matches an entry falls back to
// the first one, so the dialog has a selection whenever there is something to select.
int ReportVorauswahl(const QStringList& einträge, const QString& gespeicherterName) {
    if (einträge.isEmpty()) return -1;
    if (gespeicherterName.isEmpty()) return 0;
    for (int i = 0; i < einträge.size(); ++i)
        if (einträge[i].startsWith(gespeicherterName, Qt::CaseInsensitive)) return i;
    return 0;
}

// A text without a colon comes back whole, so the bare name from NeuerReportName passes through as
// well.
QString EintragDateiname(const QString& eintrag) { return eintrag.section(QLatin1Char(':'), 0, 0).trimmed(); }

// Where the folder is left out, ExportdateiÜbernehmen later puts the file in ReportOrdner.
QString ErsteExportdatei(const QString& name) {
    const QString ordner = OrdnerVonPfad(DatenbankPfad);
    // The stored settings line splits at commas: a folder holding one would shift its fields.
    return (ordner.contains(QLatin1Char(',')) ? QString() : ordner) + name + QStringLiteral(".pdf");
}

// Takes the stored line apart by position, in the order DruckdialogWahlSpeichern writes it. Values
// that are missing or out of range mostly leave the defaults of DruckdialogWahl in place.
DruckdialogWahl DruckdialogWahlLesen(const QString& kontext, const QString& Name) {
    DruckdialogWahl w;
    QStringList teile = TextZerlegen(EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungen") + kontext,
                                                      QStringLiteral("0,1")),
                                     QStringLiteral(","));
    // The default "0,1" and short lines have fewer than eight parts; the missing ones become empty
    // strings, so the indices below are valid.
    teile.resize(8);
    bool zahlOk = false;
    const int ziel = teile[0].trimmed().toInt(&zahlOk);
    // Only the targets 0 to 4 exist; anything else, also text that is no number, becomes 0.
    w.Ziel = zahlOk && ziel >= 0 && ziel <= 4 ? ziel : 0;
    if (wahlZahl(teile[1]) > 1) w.Kopien = teile[1];
    w.Exportdatei = teile[2];
    if (w.Exportdatei.isEmpty() && !Name.isEmpty()) w.Exportdatei = ErsteExportdatei(Name);
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // For one customer's output the preset address counts even when it is empty. Otherwise a
    // preset that is not empty goes before the stored address.
    w.EMailAdresse = p.MailFürKunde || !p.MailAdresseVorgabe.isEmpty() ? p.MailAdresseVorgabe : teile[3];
    // An empty part counts as 0 and switches mail off; only a negative number leaves the default.
    if (wahlZahl(teile[4]) >= 0) w.EmailAusgabe = wahlZahl(teile[4]) != 0;
    // A customer without an address gets no mail that was meant for the last one.
    if (p.MailFürKunde && w.EMailAdresse.isEmpty()) w.EmailAusgabe = false;
    const QStringList formate = {QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("RTF"), QStringLiteral("XLS")};
    if (formate.contains(teile[6])) w.Format = int(formate.indexOf(teile[6]));
    if (!teile[7].isEmpty()) w.Ziparchiv = wahlZahl(teile[7]) != 0;
    QStringList mail = EinstellungLesen(QStringLiteral("VorgabeRPTEmailEinstellungen") + kontext, {}, true)
                           .split(QChar(255));
    // Makes the second element exist when nothing is stored or the separator is missing.
    mail.resize(2);
    // What was written to one customer is not offered to another.
    if (!p.MailFürKunde || (!teile[3].isEmpty() && teile[3].compare(w.EMailAdresse, Qt::CaseInsensitive) == 0)) {
        w.EMailBetreff = mail[0];
        w.EMailText = mail[1];
    }
    return w;
}

QString FormatEndung(int format) {
    static const char* endungen[] = {"PDF", "XML", "RTF", "XLS"};
    return format >= 0 && format < 4 ? QString::fromLatin1(endungen[format]) : QString();
}

// Replaces the ending within the file name only: "C:\Daten.alt\Liste.pdf" with "XML" becomes
// "C:\Daten.alt\Liste.XML". A name without a dot is returned unchanged.
QString ExportdateiMitEndung(const QString& name, const QString& endung) {
    // A "." of the folder is no extension.
    const qsizetype trenner = std::max({name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')),
                                        name.lastIndexOf(QLatin1Char(':'))});
    // Without a separator trenner is -1, so the search starts at the first character.
    const qsizetype punkt = name.indexOf(QLatin1Char('.'), trenner + 1);
    return punkt < 0 ? name : name.left(punkt) + QLatin1Char('.') + endung;
}

// Takes the first free number: with Rechnung1.LST and Rechnung2.LST present the result is
// Rechnung3.LST. The file is not created here, so the name stays free until someone writes it.
QString NeuerReportName(const QString& kontext, int projektArt) {
    const QString endung = projektMaske(projektArt).mid(1);
    for (int n = 1; n <= 1000; ++n) {
        const QString name = kontext + QString::number(n) + endung;
        if (!DateiVorhanden(ReportOrdner + name)) return name;
    }
    // Reached only when the numbers 1 to 1000 are all taken; this name is returned without looking
    // whether it exists.
    return kontext + QStringLiteral("1001") + endung;
}

// The main currency comes first under the number -1, which AusgabeVariablenDefinieren treats as
// rate 1 without a lookup. If reading fails midway, the currencies read so far stay in the list.
QList<QPair<QString, long>> AusgabeWährungen() {
    QList<QPair<QString, long>> liste{{AktuelleHauptwährung, -1}};
    try {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Währung, * FROM Wechselkurse WHERE Hauptwährung = %1 AND Währung <> "
                           "Hauptwährung ORDER BY Währung")
                .arg(jet::sql::quoted(AktuelleHauptwährung)),
            jet::dbOpenSnapshot, jet::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            liste << qMakePair(WertAlsText(rs.value(QStringLiteral("Währung"))),
                               long(rs.value(QStringLiteral("LfdNr")).toLongLong()));
        rs.Close();
    } catch (const jet::JetError& fehler) {
        // Without the rates only the main currency is offered.
        jet::logIgnored(QStringLiteral("AusgabeWährungen"), fehler);
    }
    return liste;
}

// Gives the dialog a clean start for file, target and copies. The mail fields and the transaction
// modes are left alone, since the caller may have set them already.
void DruckdialogVorbereiten() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = p.ExportDateiname = p.ExportFormat = p.ExportOrdner = QString();
    p.DialogAktion = 0;
    p.AusgabeZiel = 0;
    p.Designmodus = false;
    p.ZipArchiv = false;
    p.KopienAnzahl = 1;
    // Must be -1 for the main currency; the 0 of a fresh record would be looked up as a rate row.
    p.AusgabeWährungNr = -1;
}

// The record outlives the dialog, so modes, export names and mail data of a cancelled print would
// otherwise reach the next one.
void DruckdialogAbbrechen() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.Vorgangsmodus = p.SortierungFest = p.GrafikAusFormular = p.MailVersand = p.SerienMail = false;
    p.VorgangKundenFelder = p.InHistorieSpeichern = p.KundenVariablen = p.MailFürKunde = false;
    p.ExportDateiname = p.ExportFormat = p.ExportOrdner = QString();
    p.MailAn = p.MailBetreff = p.MailText = p.MailAdresseVorgabe = QString();
}

// The context names the setting, the namensstamm the files, so a caller can keep the two apart.
// With action 3 the chosen entry is ignored and a new name takes its place.
void ReportwahlÜbernehmen(const QString& kontext, const QString& namensstamm, const QString& eintrag,
                          int aktion) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    QString gewählt = eintrag.trimmed();
    p.DialogAktion = std::int16_t(aktion);
    // Only ever switched on here; DruckdialogVorbereiten switches it off again.
    if (aktion > 1) p.Designmodus = true;
    if (aktion == 3) {
        p.ReportProjektArt = p.ProjektArtNeu;
        gewählt = NeuerReportName(namensstamm, p.ProjektArtNeu);
    }
    const QString datei = EintragDateiname(gewählt);
    // Stored without folder and description, the form ReportVorauswahl can match with the start of
    // an entry.
    EinstellungSchreiben(QStringLiteral("VorgabeRPT") + kontext, datei);
    p.ReportDatei = ReportOrdner + datei;
    // The ending of the chosen file decides the project kind, also over the one set for action 3.
    // An unknown ending leaves the kind as it was.
    const QString endung = datei.right(4).toUpper();
    if (endung == QLatin1String(".LST")) p.ReportProjektArt = 2;
    else if (endung == QLatin1String(".CRD")) p.ReportProjektArt = 3;
    else if (endung == QLatin1String(".LBL")) p.ReportProjektArt = 1;
}

// Translates the dialog's numbering into that of AusgabeZiel: 0 becomes 2, 1 stays 1, 2 becomes 16
// and 4 becomes 0. False is returned for 3 alone and tells the caller that the export file still
// has to be taken over.
bool AusgabezielÜbernehmen(const DruckdialogWahl& wahl) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    switch (wahl.Ziel) {
    case 0:
        p.AusgabeZiel = 2;
        // For the preview, address and subject go straight to the engine; the mail fields of the
        // record are not filled on this path.
        report::LlSetOptionStringA(LLJobHandle, 24, wahl.EMailAdresse);
        report::LlSetOptionStringA(LLJobHandle, 27, wahl.EMailBetreff);
        return true;
    case 1:
        p.AusgabeZiel = 1;
        // A count of 1 or less, or no number, leaves the 1 that DruckdialogVorbereiten has set.
        if (wahlZahl(wahl.Kopien) > 1) p.KopienAnzahl = std::int16_t(wahlZahl(wahl.Kopien));
        return true;
    case 2: p.AusgabeZiel = 16; return true;
    case 3: return false;
    default: p.AusgabeZiel = 0; return true;
    }
}

// Splits the chosen path into folder and name: "C:\Daten\Rg12" with "PDF" gives the folder
// "C:\Daten\" and the name "Rg12.PDF".
void ExportdateiÜbernehmen(const DruckdialogWahl& wahl, const QString& endung) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ExportDateiname = wahl.Exportdatei;
    p.ZipArchiv = wahl.Ziparchiv;
    p.AusgabeZiel = 8;
    const QString punktEndung = QLatin1Char('.') + endung;
    if (!p.ExportDateiname.isEmpty() && !p.ExportDateiname.contains(punktEndung, Qt::CaseInsensitive))
        p.ExportDateiname += punktEndung;
    const qsizetype trenner = std::max({p.ExportDateiname.lastIndexOf(QLatin1Char('\\')),
                                        p.ExportDateiname.lastIndexOf(QLatin1Char('/')),
                                        p.ExportDateiname.lastIndexOf(QLatin1Char(':'))});
    // The folder has to be taken before the next step cuts the name down, as the path is gone
    // afterwards.
    p.ExportOrdner = trenner < 0 ? ReportOrdner : p.ExportDateiname.left(trenner + 1);
    if (p.ExportDateiname.contains(QLatin1Char('\\')) || p.ExportDateiname.contains(QLatin1Char('/')))
        p.ExportDateiname = DateinameVonPfad(p.ExportDateiname);
    // With mail off the mail fields keep their earlier values; they are not cleared here.
    if (wahl.EmailAusgabe) {
        p.MailVersand = true;
        p.MailAn = wahl.EMailAdresse;
        p.MailBetreff = wahl.EMailBetreff;
        p.MailText = wahl.EMailText;
    }
}

void DruckdialogÜbernehmen(const QString& kontext, const QString& eintrag, int aktion,
                           const DruckdialogWahl& wahl) {
    ReportwahlÜbernehmen(kontext, kontext, eintrag, aktion);
    if (!AusgabezielÜbernehmen(wahl)) {
        // Must be set before the choices are stored, because DruckdialogWahlSpeichern takes the
        // format from the record and not from wahl.
        DruckAusgabeParameter.ExportFormat = FormatEndung(wahl.Format);
        ExportdateiÜbernehmen(wahl, DruckAusgabeParameter.ExportFormat);
    }
    // Target 4 is not stored, so the choices of the print before it remain the ones offered next
    // time.
    if (wahl.Ziel != 4) DruckdialogWahlSpeichern(kontext, wahl);
}

// The positions must stay those DruckdialogWahlLesen reads. The empty sixth part is a place holder
// that keeps the format at index 6 and the archive switch at index 7.
void DruckdialogWahlSpeichern(const QString& kontext, const DruckdialogWahl& wahl) {
    const QStringList zeile = {QString::number(wahl.Ziel),
                               wahl.Kopien,
                               wahl.Exportdatei,
                               wahl.EMailAdresse,
                               wahl.EmailAusgabe ? QStringLiteral("1") : QStringLiteral("0"),
                               QString(),
                               DruckAusgabeParameter.ExportFormat,
                               wahl.Ziparchiv ? QStringLiteral("1") : QStringLiteral("0")};
    EinstellungSchreiben(QStringLiteral("VorgabeRPTEinstellungen") + kontext, zeile.join(QLatin1Char(',')));
    // Subject and text have an entry of their own, since they may well hold commas; the character
    // 255 separates the two.
    EinstellungSchreiben(QStringLiteral("VorgabeRPTEmailEinstellungen") + kontext,
                         wahl.EMailBetreff + QChar(255) + wahl.EMailText, true);
}

// Returns 0 when the table or the column cannot be read, so 0 means an unknown size and not a
// limit.
int KurzhinweisGröße() {
    try {
        return int(HauptDatenbank.TableDefs()[QStringLiteral("Kontakte")].Fields()[QStringLiteral("Kurzhinweis")].Size());
    } catch (const jet::JetError& fehler) {
        jet::logIgnored(QStringLiteral("KurzhinweisGröße"), fehler);
        return 0;
    }
}

// At most the report's own ending matches; Liste.lst with ".LSP" gives Liste.LSP. None of the
// replacements used here contains an ending that a later line looks for, so nothing is replaced
// twice. A path with none of the three endings comes back unchanged, so callers that delete the
// result need a real report path.
QString ReportBegleitdatei(const QString& reportPfad, const QString& fürLst, const QString& fürLbl, const QString& fürCrd) {
    QString pfad = reportPfad;
    pfad.replace(QStringLiteral(".LST"), fürLst, Qt::CaseInsensitive);
    pfad.replace(QStringLiteral(".LBL"), fürLbl, Qt::CaseInsensitive);
    pfad.replace(QStringLiteral(".CRD"), fürCrd, Qt::CaseInsensitive);
    return pfad;
}

// True only when the user agreed; false when there is no printer file or the answer was no. No is
// the preset answer, so a hasty Enter deletes nothing.
bool DruckerzuordnungZurücksetzen(const QString& reportPfad) {
    const QString druckerdatei = ReportBegleitdatei(reportPfad, QStringLiteral(".LSP"), QStringLiteral(".LBP"),
                                                    QStringLiteral(".CRP"));
    if (!DateiVorhanden(druckerdatei)) return false;
    if (dialogs::current().messageBox(QStringLiteral("Möchten Sie für diese Reportdatei die Druckerzuordnung\r"
                                                     "auf den Standarddrucker zurücksetzen?\r\r") + reportPfad,
                                      QStringLiteral("Druckerzuordnung für Reportdatei löschen"), dialogs::Buttons::YesNo,
                                      dialogs::Icon::Question, dialogs::Answer::No) != dialogs::Answer::Yes)
        return false;
    QFile::remove(DateisystemPfad(druckerdatei));
    dialogs::message(QStringLiteral("Die Druckeranzeige im Drucken-Dialog wird beim nächsten Aufruf aktualisiert."));
    return true;
}

bool ReportdateiMitBegleitdateienLöschen(const QString& reportPfad) {
    if (dialogs::current().messageBox(QStringLiteral("Möchten Sie diese Reportdatei löschen?\r\r") + reportPfad,
                                      QStringLiteral("Reportdatei löschen"), dialogs::Buttons::YesNo,
                                      dialogs::Icon::Question, dialogs::Answer::No) != dialogs::Answer::Yes)
        return false;
    QFile datei(DateisystemPfad(reportPfad));
    // The report file goes first: if it cannot be removed, its companions stay and the report
    // keeps its printer assignment.
    if (!datei.remove()) {
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Löschen der Reportdatei!"), int(datei.error()),
                                           datei.errorString()));
        return false;
    }
    const QStringList begleiter = {
        ReportBegleitdatei(reportPfad, QStringLiteral(".LSV"), QStringLiteral(".LBV"), QStringLiteral(".CRV")),
        ReportBegleitdatei(reportPfad, QStringLiteral(".LSP"), QStringLiteral(".LBP"), QStringLiteral(".CRP")),
        ReportBegleitdatei(reportPfad, QStringLiteral(".~LST"), QStringLiteral(".~LBL"), QStringLiteral(".~CRD"))};
    // Not every report has all three companions, so missing ones are passed over. Their removal
    // does not affect the result, which speaks for the report file alone.
    for (const QString& b : begleiter)
        if (DateiVorhanden(b)) QFile::remove(DateisystemPfad(b));
    return true;
}

} // namespace zarfin
