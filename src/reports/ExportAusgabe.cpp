/*
 * Translates the global DruckAusgabeParameter into parameters of the engine's export module.
 * ExportEinrichten runs once after the print has started and settles the format, which the later
 * calls rely on because parameters are written under the format's name. Per transaction,
 * ExportDateinameSetzen then fills the placeholders of the file name, DokumentMailSetzen those of
 * the mail, and DokumentERechnungSetzen has the installed writer produce the XML.
 * ERechnungParameterLöschen ends the call while the e-invoice path is still in the global fields.
 * Refusals tell the user and return false; stopping the print is left to the caller.
 */
#include "reports/ExportAusgabe.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/report/Engine.h"
#include "platform/system/StoredOutput.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ERechnungAnschluss.h"
#include "reports/PdfOptionen.h"

#include <QFile>

namespace zarfin {

using namespace zarfin::report;

namespace {

// The e-invoice's conformance level stays from one document and call to the next.
QString& gehalteneKonformität() {
    static QString level;
    return level;
}
void konformitätZurücksetzen() { gehalteneKonformität().clear(); }
const bool konformitätAngemeldet = system::registerStateReset(konformitätZurücksetzen);

// Parameters go to the export module named by ExportFormat at this moment, so the format must be
// final before the first call; ExportEinrichten therefore turns an e-invoice into "PDF" before
// anything else.
void setzen(long job, const QString& name, const QString& wert) {
    LlXSetParameterA(job, 1, DruckAusgabeParameter.ExportFormat, name, wert);
}

QString dateiwertBereinigen(const QString& wert) {
    QString w = wert;
    // Separators go first, then the dots: "a/../b" becomes "a_.._b" and ends as "a___b", a plain
    // part of a name.
    w.replace('\\', '_').replace('/', '_');
    while (w.contains("..")) w.replace("..", "_");
    return w;
}

// The extensions of a file of the export format; none where the format names none.
QStringList exportEndungen(const QString& format) {
    if (format == QLatin1String("ZUGFeRD")) return {QStringLiteral("pdf")};
    // Excel output may carry either extension, whereas a format without a line of its own must
    // match its name in lower case, as "PDF" gives "pdf".
    if (format == QLatin1String("XLS")) return {QStringLiteral("xls"), QStringLiteral("xlsx")};
    return format.isEmpty() ? QStringList() : QStringList{format.toLower()};
}

// Windows paths of the settings, for the engine on this system.
QString mitSchrägstrichen(QString pfad) {
    pfad.replace('\\', '/');
    return pfad;
}

QString mailTextErsetzen(const QString& text, const jet::Recordset& vorgang) {
    const jet::Recordset* kunde = KundenSatz.isOpen() && !KundenSatz.Eof() && !KundenSatz.Bof() ? &KundenSatz : nullptr;
    return text.contains('{') ? TextVariablenErsetzen(text, vorgang, kunde, true, true) : text;
}

} // namespace

QString DateinameOhneEndung(const QString& Text) {
    const qsizetype punkt = Text.lastIndexOf('.');
    return punkt > 0 ? Text.left(punkt) : Text;
}

QString PdfKonformität(const QString& PdfVersion) {
    // The position is the stored number, so the order must match PdfVersionen(): "14" gives
    // "pdfa3b". Text that is no number counts as 0 and gives "pdf10", while a number outside 0 to
    // 16, such as the "-1" of an unknown version, gives "pdf17".
    static const QStringList werte{"pdf10", "pdf11", "pdf12", "pdf13", "pdf14", "pdf15", "pdf16", "pdf17", "pdf20",
                                   "pdfa1b", "pdfa1a", "pdfa2b", "pdfa2u", "pdfa2a", "pdfa3b", "pdfa3u", "pdfa3a"};
    bool ok = false;
    const int index = PdfVersion.trimmed().toInt(&ok);
    return werte.value(ok ? index : 0, QStringLiteral("pdf17"));
}

ERechnungProfil ERechnungProfilVon(const QString& Version) {
    if (Version == "2.0") return {"ZUGFeRD-invoice.xml", "BASIC", "2.0"};
    if (Version == "2.1") return {"factur-x.xml", "BASIC", "2.1"};
    if (Version == "2.1 EN 16931") return {"factur-x.xml", "EN 16931", "2.1"};
    if (Version == "2.1 XRECHNUNG 3.0") return {"xrechnung.xml", "XRECHNUNG", "2.1"};
    // No file name, so ExportEinrichten leaves ERechnungXmlPfad as the caller set it and
    // DokumentERechnungSetzen keeps the last known conformance level.
    return {{}, {}, "2.1"};
}

bool ERechnungXmlVerfügbar() { return bool(ERechnungsschreiberAktuell()); }

void ExportEinrichten(long job) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (p.ERechnung) {
        p.ExportFormat = QStringLiteral("PDF");
        const ERechnungProfil profil = ERechnungProfilVon(ERechnungVersion);
        if (!profil.Datei.isEmpty()) p.ERechnungXmlPfad = ERechnungArbeitsordner() + profil.Datei;
    }
    LlPrintSetOptionStringA(job, 2, p.ExportFormat);
    setzen(job, "Export.Path", mitSchrägstrichen(p.ExportOrdner));
    setzen(job, "Export.File", p.ExportDateiname);
    setzen(job, "Export.Quiet", p.ExportDateiname.isEmpty() ? "0" : "1");
    if (p.ExportFormat == "PDF") {
        const QString satz = PdfSatzwort(p.ZusatzPDF);
        setzen(job, "PDF.Author", EinstellungLesen("PDFOptionenAuthor" + satz, ""));
        setzen(job, "PDF.Title", EinstellungLesen("PDFOptionenTitle" + satz, ""));
        setzen(job, "PDF.Subject", EinstellungLesen("PDFOptionenSubject" + satz, ""));
        // Engines from version 27 on take the picture quality under "Picture." and one conformance
        // name in place of the PDF/A mode; older ones get the separate PDF keys.
        if (LlGetVersion(1) < 27) {
            setzen(job, "PDF.JPEGQuality", EinstellungLesen("PDFOptionenJPEG" + satz, "75"));
            setzen(job, "PDF.PDFAMode", EinstellungLesen("PDFOptionenPDFAMode" + satz, "0"));
            setzen(job, "PDF.CompressStreamMethod", EinstellungLesen("PDFOptionenCompress" + satz, "1"));
        } else {
            setzen(job, "Picture.JPEGQuality", EinstellungLesen("PDFOptionenJPEG" + satz, "75"));
            setzen(job, "PDF.Conformance", PdfKonformität(EinstellungLesen("PDFOptionenPDFVersion" + satz, "7")));
        }
    }
    setzen(job, "Export.SendAsMail", p.MailVersand ? "1" : "0");
    setzen(job, "Export.Mail.ShowDialog", EMailDruckMitDialog ? "1" : "0");
    setzen(job, "Export.Mail.To", p.MailAn);
    // Starts empty; SerienMailEmpfängerSetzen fills the blind copies later, so it must run after
    // this setup or its list would be lost.
    setzen(job, "Export.Mail.BCC", {});
    const QString vorgabe = QStringLiteral("Reportausgabe");
    setzen(job, "Export.Mail.Subject", p.MailBetreff.isEmpty() && p.MailVersand ? vorgabe : p.MailBetreff);
    setzen(job, "Export.Mail.Body", p.MailText.isEmpty() && p.MailVersand ? vorgabe : p.MailText);
    setzen(job, "Export.SaveAsZIP", p.ZipArchiv ? "1" : "0");
    setzen(job, "Export.ZIPPath", mitSchrägstrichen(p.ExportOrdner));
    setzen(job, "Export.ZIPFile", p.ZipArchiv ? DateinameOhneEndung(p.ExportDateiname) + ".Zip" : QString());
    if (p.MailVersand && !EmailVorgabeProvider.isEmpty()) setzen(job, "Export.Mail.Provider", EmailVorgabeProvider);
    if (p.MailVersand) setMailAccount(job, EMailKonto());
}

bool ExportDateinameSetzen(long job, const jet::Recordset& Vorgang) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    QString name = p.ExportDateiname;
    if (name.contains('{')) {
        name = TextVariablenErsetzen(name, Vorgang, nullptr, false, true, dateiwertBereinigen);
        // The loop covers the whole name, template text included, so a "/" typed in the template
        // becomes "_" too, but a name without placeholders keeps its own.
        for (QChar c : {'/', '*', '?', '<', '>'}) name.replace(c, '_');
        if (name.contains('{')) TextErsetzen(name, "{ZugferdVersion}", dateiwertBereinigen(ERechnungVersion));
        if (name.contains('{')) TextErsetzen(name, "{Kunden.Suchname}", dateiwertBereinigen(p.KundenSuchname));
    }
    const QString ordner = QDir::cleanPath(mitSchrägstrichen(p.ExportOrdner));
    // cleanPath resolves ".." before the comparison, and the "/" behind the folder matters: with
    // the folder "C:/Export" the name "../Exporte/a.pdf" leads to "C:/Exporte/a.pdf", which shares
    // the beginning but not "C:/Export/". An absolute name is turned away separately, as joined to
    // the folder it would look as if it lay inside.
    const QString ziel = QDir::cleanPath(ordner + "/" + mitSchrägstrichen(name));
    if (QDir::isAbsolutePath(mitSchrägstrichen(name)) || !ziel.startsWith(ordner + "/")) {
        dialogs::message("Der Name der Exportdatei \"" + name + "\" führt aus dem Exportordner " + p.ExportOrdner +
                             " hinaus.\rDie Ausgabe wird abgebrochen.",
                         dialogs::Icon::Warning);
        return false;
    }
    p.ExportDateiname = name;
    setzen(job, "Export.File", mitSchrägstrichen(name));
    // Plain joining: ExportOrdner has to end in a separator.
    p.ExportPfad = p.ExportOrdner + name;
    return true;
}

bool ExportdateiErlaubt() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (p.ExportDateiname.isEmpty()) return true;
    const QString ziel = QDir::cleanPath(mitSchrägstrichen(p.ExportOrdner + p.ExportDateiname));
    const QString grund = system::storedOutputRefused(ziel, exportEndungen(p.ExportFormat));
    if (grund.isEmpty()) return true;
    dialogs::message("Die Exportdatei " + ziel + " wird nicht geschrieben:\r" + grund + "\rDie Ausgabe wird abgebrochen.",
                     dialogs::Icon::Warning);
    return false;
}

void SerienMailEmpfängerSetzen(long job, const jet::Recordset& Daten, bool NurAuswahl, const QList<QByteArray>& Auswahl) {
    QStringList adressen;
    // A clone has its own position, so collecting addresses does not move the record the print
    // stands on.
    jet::Recordset satz = Daten.Clone();
    auto anfügen = [&] {
        try {
            adressen << WertAlsText(satz.value("BTX"));
        } catch (const std::exception& fehler) {
            jet::logIgnored(QStringLiteral("ExportAusgabe"), fehler);
            adressen << QString();   // a record without an address keeps its place
        }
    };
    if (NurAuswahl) {
        for (qsizetype i = 1; i < Auswahl.size(); ++i) {
            satz.setBookmark(Auswahl[i]);
            anfügen();
        }
    } else if (!satz.Eof() || !satz.Bof()) {
        for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext()) anfügen();
    }
    satz.Close();
    setzen(job, "Export.Mail.To", {});
    setzen(job, "Export.Mail.BCC", adressen.join(';'));
}

void DokumentMailSetzen(long job, const jet::Recordset& Vorgang) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // A text of one character or none leaves the body that ExportEinrichten set, and a subject is
    // sent again only when it has placeholders to fill.
    if (p.MailText.size() > 1) {
        // The engine sends by SMTP, which carries umlauts as they are: the percent
        // form of "EMailmitSonderzeichenUmwandeln" and the no-break spaces of a mail
        // program's call belong to a "mailto:" link only.
        setzen(job, "Export.Mail.Body", mailTextErsetzen(p.MailText, Vorgang));
        // 0, the default, and text that is no number attach nothing; 2 asks for the attachments of
        // "Variofeld2".
        const int feld = IniLesen("EMail", "EMailDateianhangArtikeldaten", "0").toInt();
        if (feld > 0)
            setzen(job, "Export.Mail.AttachmentList",
                   ArtikelDateianhaengeErmitteln(Vorgang.value("Nummer").toLongLong(), "Variofeld" + QString::number(feld)));
    }
    if (p.MailBetreff.size() > 1 && p.MailBetreff.contains('{'))
        setzen(job, "Export.Mail.Subject", mailTextErsetzen(p.MailBetreff, Vorgang));
}

DokumentERechnung DokumentERechnungSetzen(long job, const jet::Recordset& Vorgang) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    setzen(job, "PDF.ZUGFeRDXmlPath", p.ERechnungXmlPfad);
    const ERechnungProfil profil = ERechnungProfilVon(ERechnungVersion);
    // An unknown profile has no level of its own and goes out with the last known one: after "2.1
    // EN 16931" that is "EN 16931" with version "2.1".
    if (!profil.Datei.isEmpty()) gehalteneKonformität() = profil.Konformität;
    setzen(job, "PDF.ZUGFeRDConformanceLevel", gehalteneKonformität());
    setzen(job, "PDF.ZUGFeRDVersion", profil.Version);
    setzen(job, "Export.Mail.AttachmentList", {});
    const ERechnungsschreiber& schreiben = ERechnungsschreiberAktuell();
    if (!schreiben) return DokumentERechnung::Weiter;
    // The writer gets a PDF path only when a copy is wanted. It is built from ExportDateiname, so
    // a name with placeholders must be filled before this call.
    const bool kopie = p.XmlBeiMailPDF || p.XmlBeiPDFExport;
    const ERechnungsantwort antwort =
        schreiben({Vorgang, p.ERechnungXmlPfad, kopie ? OrdnerVonPfad(p.ExportOrdner) + p.ExportDateiname : QString()});
    if (antwort.Fehlgeschlagen) return DokumentERechnung::Fehlgeschlagen;
    if (antwort.Abgebrochen) return DokumentERechnung::Abgebrochen;
    // The PDF of this document carries no e-invoice.
    if (antwort.OhneERechnung) setzen(job, "PDF.ZUGFeRDXmlPath", {});
    if (p.XmlBeiMailPDF && !antwort.Kopie.isEmpty()) setzen(job, "Export.Mail.AttachmentList", antwort.Kopie);
    return DokumentERechnung::Weiter;
}

void ERechnungParameterLöschen(long job) {
    LlXSetParameterA(job, 1, "PDF", "PDF.ZUGFeRDXmlPath", {});
    // The working XML of the call goes with it.
    const QString& xml = DruckAusgabeParameter.ERechnungXmlPfad;
    // Only a file in this process's own folder is deleted; a path the caller pointed elsewhere
    // keeps its file.
    if (!xml.isEmpty() && xml.startsWith(ERechnungArbeitsordner())) QFile::remove(xml);
}

} // namespace zarfin
