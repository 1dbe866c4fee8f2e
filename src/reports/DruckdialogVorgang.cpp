/*
 * Carries the choices of the transaction print dialog between the stored settings and the shared
 * DruckAusgabeParameter. Preparing resets the shared object, reading builds a
 * DruckdialogVorgangWahl from the settings of the context, and confirming writes that choice into
 * the shared object and, unless the user declines, into the settings. Preparing has to come first,
 * because confirming switches some values only on and relies on the reset for the rest. The
 * parcel-service values bypass the choice and are read straight from the settings, both on
 * preparing and on confirming.
 */
#include "reports/DruckdialogVorgang.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Programmstart.h"

#include <algorithm>

namespace zarfin {
namespace {

// Reading and storing both build their keys here, so they meet: stem "VorgabeRPTZusatz", n 2 and
// context "RVGDruck" give "VorgabeRPTZusatz2RVGDruck".
QString zusatzSchlüssel(const char* stamm, int n, const QString& kontext) {
    return QString::fromUtf8(stamm) + QString::number(n) + kontext;
}

// Without the release only the switch is cleared and DPDDateiPfad keeps its former value, so the
// path counts only while DPDAusgabe is true.
void paketdienstLesen(const QString& kontext) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (!DpdExportFreigabe) {
        p.DPDAusgabe = false;
        return;
    }
    p.DPDDateiPfad = EinstellungLesen(QStringLiteral("VorgabeDPDDateiRPT") + kontext);
    // A stored text that cannot be read as a switch counts as off.
    p.DPDAusgabe =
        TextAlsSchalter(EinstellungLesen(QStringLiteral("VorgabeDPDFlagRPT") + kontext, QStringLiteral("0")))
            .value_or(false);
}

bool xmlBeiPdfExport() {
    return EinstellungLesen(QStringLiteral("ERgZusatzdateiXMLbeiPDFExport")) == QLatin1String("1");
}

} // namespace

QStringList VorgangReportdateienEinträge() {
    return ReportdateienNachMasken(
        QStringLiteral("VGFORM"),
        {QStringLiteral("*.LST"), QStringLiteral("*.CRD"), QStringLiteral("*.LBL")});
}

QString VorgangReportVorgabe(const QString& kontext) {
    const QString gespeichert = EinstellungLesen(QStringLiteral("VorgabeRPT") + kontext).toUpper();
    if (!gespeichert.isEmpty()) return gespeichert;
    // The shipped forms VGFORM1 to VGFORM5 in the order of these kinds; the "." keeps VGFORM1 from VGFORM10.
    const qsizetype form = kontext.isEmpty() ? -1 : QStringLiteral("RNALG").indexOf(kontext[0]);
    // A context starting with "L" is found at index 3 and gives "VGFORM4."; an empty context or
    // another letter gives an empty string.
    return form < 0 ? QString() : QStringLiteral("VGFORM%1.").arg(form + 1);
}

// Leaves the mail fields alone, while cancelling clears them.
void DruckdialogVorgangVorbereiten(const QString& kontext) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.ReportDatei = p.ExportDateiname = p.ExportFormat = p.ExportOrdner = QString();
    p.DialogAktion = 0;
    p.AusgabeZiel = 0;
    p.Designmodus = p.GrafikAusFormular = p.Verbuchen = p.ZipArchiv = p.ERechnung = p.ZusatzPDF = false;
    p.KopienAnzahl = 1;
    p.AusgabeWährungNr = -1;
    p.Vorgangsmodus = p.SortierungFest = true;
    // Sets DPDAusgabe on both of its paths, which is why the switch is missing from the resets
    // above.
    paketdienstLesen(kontext);
    p.DPDKontext = kontext;
}

DruckdialogVorgangWahl DruckdialogVorgangWahlLesen(const QString& kontext, const QString& Belegname) {
    DruckdialogVorgangWahl w;
    w.Grund = DruckdialogWahlLesen(kontext);
    w.Grund.Exportdatei = BelegExportdatei(w.Grund.Exportdatei, Belegname);
    // This dialog stores its own file types in the settings line.
    const QString format = TextZerlegen(EinstellungLesen(QStringLiteral("VorgabeRPTEinstellungen") + kontext,
                                                         QStringLiteral("0,1")),
                                        QStringLiteral(","))
                               .value(6);
    // Replaces the format DruckdialogWahlLesen has set. The default "0,1" has no seventh field, so
    // a context with nothing stored falls to 0, PDF.
    w.Grund.Format = format == QLatin1String("ZUGFeRD") ? 1 : format == QLatin1String("XLS") ? 3 : 0;
    for (int n = 0; n < 4; ++n) {
        w.Zusatzformulare[size_t(n)] =
            EinstellungLesen(zusatzSchlüssel("VorgabeRPTZusatz", n, kontext)).toUpper();
        // The detour through a number tidies the text: "02" becomes "2", and what is no number
        // becomes "0".
        w.ZusatzKopien[size_t(n)] = QString::number(
            EinstellungLesen(zusatzSchlüssel("VorgabeRPTZusatzKopien", n, kontext), QStringLiteral("0"))
                .toInt());
    }
    // With nothing stored the split gives one empty field, so the additional PDF is off and its
    // file name is derived from the document alone.
    const QStringList pdf =
        EinstellungLesen(QStringLiteral("VorgabeRPTPDFZusatzausgabeEinstellungen") + kontext, {}, true)
            .split(',');
    w.PDFZusatzausgabe = pdf.value(0).trimmed().toInt() != 0;
    w.PDFZusatzDatei = BelegExportdatei(pdf.value(1), Belegname);
    const int verbuchen =
        EinstellungLesen(QStringLiteral("VorgabeVGDruckVorgangverbuchen"), QStringLiteral("0")).toInt();
    // 1 always ticks the box, 0 takes the last state kept by VerbuchenMerken (ticked when there is
    // none), and other values leave it off.
    w.Verbuchen = verbuchen == 1 ||
                  (verbuchen == 0 &&
                   EinstellungLesen(QStringLiteral("VGStatus0:"), QStringLiteral("1")) == QLatin1String("1"));
    return w;
}

void DruckdialogVorgangAbbrechen() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.Vorgangsmodus = p.SortierungFest = p.GrafikAusFormular = p.MailVersand = p.VorgangKundenFelder = false;
    p.MailFürKunde = false;
    p.DPDAusgabe = p.ZusatzPDF = false;
    p.ExportDateiname = p.ExportFormat = p.ExportOrdner = QString();
    p.MailAn = p.MailBetreff = p.MailText = p.MailAdresseVorgabe = QString();
}

void DruckdialogVorgangÜbernehmen(const QString& kontext, const QString& eintrag, int aktion,
                                  const DruckdialogVorgangWahl& wahl) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const DruckdialogWahl& g = wahl.Grund;
    ReportwahlÜbernehmen(kontext, QStringLiteral("VgForm"), eintrag, aktion);
    // False means file output, whose format and file name are settled in the else branch.
    if (AusgabezielÜbernehmen(g)) {
        if (g.Ziel == 1 && wahl.PDFZusatzausgabe) {
            p.ZusatzPDFDatei = wahl.PDFZusatzDatei;
            // Only ever switched on here; the off state comes from DruckdialogVorgangVorbereiten.
            p.ZusatzPDF = true;
            // The name must end so: a ".PDF" of a folder on its way is none.
            if (!p.ZusatzPDFDatei.isEmpty() && !p.ZusatzPDFDatei.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive))
                p.ZusatzPDFDatei += QLatin1String(".PDF");
        }
    } else {
        p.ERechnung = false;
        switch (g.Format) {
        case 0:
            p.ExportFormat = QStringLiteral("PDF");
            // A plain PDF also becomes an e-invoice when the setting asks for the XML with it.
            p.XmlBeiPDFExport = p.ERechnung = xmlBeiPdfExport();
            break;
        case 1:
            p.ExportFormat = QStringLiteral("ZUGFeRD");
            p.ERechnung = true;
            p.XmlBeiPDFExport = xmlBeiPdfExport();
            break;
        case 3:
            p.ExportFormat = QStringLiteral("XLS");
            break;
        default:
            break;
        }
        // "ZUGFeRD" names a format and not an extension, so an e-invoice gets "PDF"; Excel keeps
        // "XLS".
        ExportdateiÜbernehmen(g, p.ERechnung ? QStringLiteral("PDF") : p.ExportFormat);
    }
    // With "ask" nothing in this block happens: the controls are not stored and the additional
    // forms are not handed over.
    if (g.Ziel != 4) {
        if (!wahl.EinstellungenNichtSpeichern) {
            DruckdialogWahlSpeichern(kontext, g);
            // The switch stands before the comma and the file behind it, the order in which
            // DruckdialogVorgangWahlLesen takes them apart.
            EinstellungSchreiben(QStringLiteral("VorgabeRPTPDFZusatzausgabeEinstellungen") + kontext,
                                 (wahl.PDFZusatzausgabe ? QStringLiteral("1,") : QStringLiteral("0,")) +
                                     wahl.PDFZusatzDatei,
                                 true);
        }
        for (int n = 0; n < 4; ++n) {
            // The choice may hold a whole list entry with description and printers; only its file
            // name is stored and printed with.
            const QString formular = EintragDateiname(wahl.Zusatzformulare[size_t(n)]);
            const QString kopien = wahl.ZusatzKopien[size_t(n)];
            if (!wahl.EinstellungenNichtSpeichern) {
                EinstellungSchreiben(zusatzSchlüssel("VorgabeRPTZusatz", n, kontext), formular);
                EinstellungSchreiben(zusatzSchlüssel("VorgabeRPTZusatzKopien", n, kontext), kopien);
            }
            p.ZusatzFormulare[size_t(n)] = formular;
            p.ZusatzKopien[size_t(n)] = std::int16_t(kopien.trimmed().toInt());
        }
    }
    // The ticked box alone is not enough: with posting kept to the printer, a preview (0) does not
    // post.
    p.Verbuchen = wahl.Verbuchen && VerbuchenBeiZiel(g.Ziel);
    // The parcel-service window may have changed them while the dialog was open.
    paketdienstLesen(kontext);
}

// For "Rechnung_4711" a stored "C:\Export\alt.pdf" becomes "C:\Export\Rechnung_4711.pdf": the last
// separator is at 9, so the first 10 characters stay, and ".pdf" is taken from the old name.
QString BelegExportdatei(const QString& gespeichert, const QString& Belegname) {
    if (Belegname.isEmpty() || gespeichert.contains(QLatin1Char('{'))) return gespeichert;
    QString name = Belegname;
    // A document number may hold what a file name cannot.
    for (const char zeichen : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'}) name.replace(QLatin1Char(zeichen), QLatin1Char('_'));
    if (gespeichert.isEmpty()) return ErsteExportdatei(name);
    // Without a separator all three searches give -1, so the folder part is empty and the whole
    // text is the file name.
    const qsizetype trenner = std::max({gespeichert.lastIndexOf(QLatin1Char('\\')), gespeichert.lastIndexOf(QLatin1Char('/')),
                                        gespeichert.lastIndexOf(QLatin1Char(':'))});
    const QString datei = gespeichert.mid(trenner + 1);
    // Searched in the file name only, so the dot of a folder such as "v1.2" is not taken for an
    // extension.
    const qsizetype punkt = datei.lastIndexOf(QLatin1Char('.'));
    return gespeichert.left(trenner + 1) + name + (punkt < 0 ? QString() : datei.mid(punkt));
}

// "Liste.XLS" with "PDF" has its dot fourth from the end and becomes "Liste.PDF"; "Liste.xlsx"
// stays. The length test must precede the index, which would otherwise lie before the start.
QString ExportdateiEndungTauschen(const QString& name, const QString& endung) {
    if (name.isEmpty() || name.contains(QLatin1Char('.') + endung, Qt::CaseInsensitive) || name.size() < 4 ||
        name[name.size() - 4] != QLatin1Char('.'))
        return name;
    return name.chopped(3) + endung;
}

bool VerbuchenBeiZiel(int ziel) {
    return (UmsatzVerbuchungAktiv || BestandsVerbuchungAktiv) && !(DruckVerbuchungAktiv && ziel != 1);
}

void VerbuchenMerken(bool Verbuchen) {
    EinstellungSchreiben(QStringLiteral("VGStatus0:"), Verbuchen ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zarfin
