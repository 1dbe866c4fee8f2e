/*
 * Runs the outputs of one print command through the shared DruckAusgabeParameter, which the steps
 * overwrite as they go. VorgangHauptausgabe has to come first, because it saves the dialog's copy
 * count in DialogKopien, which DruckFolgeausgaben needs for the parcel lines. Both reach
 * ReportAusgeben through VorgangReportAusgeben, either directly or by way of the copy loop.
 */
#include "reports/Vorgangsausgabe.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Nachschlagen.h"
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "reports/DPDDatei.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Programmstart.h"

#include <algorithm>

namespace zarfin {
namespace {

// The worse of two results: a failure outweighs a cancel, a cancel a success.
Ausgabeergebnis schlechter(Ausgabeergebnis a, Ausgabeergebnis b) {
    if (a == Ausgabeergebnis::Fehlgeschlagen || b == Ausgabeergebnis::Fehlgeschlagen)
        return Ausgabeergebnis::Fehlgeschlagen;
    return a == Ausgabeergebnis::Abgebrochen ? a : b;
}

// Takes the project type from the last four characters in any case, so "Liste.lst" gives 2. An
// unknown ending keeps `bisher`, which in the loop over the additional forms is the type of the
// form before it.
long projektArtVon(const QString& datei, long bisher) {
    const QString endung = datei.right(4).toUpper();
    if (endung == QLatin1String(".LST")) return 2;
    if (endung == QLatin1String(".CRD")) return 3;
    if (endung == QLatin1String(".LBL")) return 1;
    return bisher;
}

bool einstellungAn(const char* schlüssel) {
    return EinstellungLesen(QString::fromUtf8(schlüssel)) == QLatin1String("1");
}

} // namespace

Ausgabeergebnis VorgangReportAusgeben(Vorgangsdruck& druck) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    p.Vorgangsmodus = p.SortierungFest = true;
    AusgabeVariablen keine;
    return ReportAusgeben(druck.Vorgang, p.ReportProjektArt, true, druck.Druckauswahl, p.Designmodus,
                          p.ReportDatei, p.AusgabeZiel, keine, p.KopienAnzahl, druck.Aufrufer, nullptr,
                          QString());
}

Ausgabeergebnis WasserzeichenExemplareAusgeben(Vorgangsdruck& druck, bool Hauptreport) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    int anzahl = p.KopienAnzahl;
    if (KopienWasserzeichenZuweisungAktiv) {
        const int zuweisungen = WasserzeichenZuweisungen(0, DateinameVonPfad(p.ReportDatei));
        // Without assignments for this report the count of the settings stays in force.
        if (zuweisungen > 0) anzahl = zuweisungen;
    }
    // Each pass outputs a single copy and KopieNr tells which one: a count of 3 gives three calls
    // with KopieNr 1, 2 and 3. The user's own count is lost from the settings here and survives in
    // DialogKopien.
    p.KopienAnzahl = 1;
    Ausgabeergebnis ergebnis = Ausgabeergebnis::Erledigt;
    for (p.KopieNr = 1; p.KopieNr <= anzahl; ++p.KopieNr) {
        ergebnis = schlechter(ergebnis, VorgangReportAusgeben(druck));
        // The result of the designer call is dropped for Abgebrochen, so the caller does not take
        // it for a finished print.
        if (Hauptreport && p.Designmodus) return Ausgabeergebnis::Abgebrochen;
    }
    return ergebnis;
}

Ausgabeergebnis VorgangHauptausgabe(Vorgangsdruck& druck, const QString& Vorgangsart) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    druck.DialogKopien = p.KopienAnzahl;
    p.KopieNr = 1;
    if (druck.Einzeldruck && p.AusgabeZiel == 1) return WasserzeichenExemplareAusgeben(druck, true);
    if (Vorgangsart == QLatin1String("R") && p.AusgabeZiel == 8 && p.MailVersand) {
        p.XmlBeiMailPDF = einstellungAn("ERgZusatzdateiXMLbeiEMailAusgabeundPDFExport");
        // The e-invoice is only switched on here; for other formats the flag keeps its earlier
        // value.
        if (p.XmlBeiMailPDF && p.ExportFormat == QLatin1String("PDF")) p.ERechnung = true;
    }
    return VorgangReportAusgeben(druck);
}

void DruckFolgeausgaben(Vorgangsdruck& druck, QString HauptReportDatei) {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (p.AusgabeZiel != 1) return;
    // Kept because the additional forms overwrite the project type, and the additional PDF needs
    // that of the main report again.
    const long hauptArt = p.ReportProjektArt;
    for (size_t k = 0; k < 4; ++k) {
        // A slot counts only with both a copy number above zero and a form name.
        if (p.ZusatzKopien[k] <= 0 || p.ZusatzFormulare[k].isEmpty()) continue;
        p.ReportDatei = ReportOrdner + p.ZusatzFormulare[k];
        p.KopienAnzahl = p.ZusatzKopien[k];
        p.ReportProjektArt = projektArtVon(p.ZusatzFormulare[k], p.ReportProjektArt);
        if (druck.Einzeldruck)
            WasserzeichenExemplareAusgeben(druck, false);
        else
            VorgangReportAusgeben(druck);
    }
    if (p.ZusatzPDF) {
        p.ReportDatei = HauptReportDatei;
        p.ReportProjektArt = hauptArt;
        // The settings turn from printer to export from here on. The check for target 1 at the top
        // has already been passed, so the parcel lines below are still written.
        p.AusgabeZiel = 8;
        p.KopienAnzahl = 1;
        p.KopieNr = 1;
        p.ExportFormat = QStringLiteral("PDF");
        p.ExportDateiname = p.ZusatzPDFDatei;
        const qsizetype trenner = std::max(p.ZusatzPDFDatei.lastIndexOf(QLatin1Char('\\')),
                                           p.ZusatzPDFDatei.lastIndexOf(QLatin1Char('/')));
        // The later of the two kinds of separator splits the path: "D:\PDF\R1.pdf" gives the
        // folder "D:\PDF\" with its separator. A bare "R1.pdf" has none and goes to the report
        // folder.
        p.ExportOrdner = trenner < 0 ? ReportOrdner : p.ZusatzPDFDatei.left(trenner + 1);
        if (trenner >= 0) p.ExportDateiname = DateinameVonPfad(p.ExportDateiname);
        p.XmlBeiPDFExport = einstellungAn("ERgZusatzdateiXMLbeiPDFExport");
        if (p.XmlBeiPDFExport) p.ERechnung = true;
        VorgangReportAusgeben(druck);
    }
    if (!DpdExportFreigabe) return;
    // The parcel line counts the copies the user asked for, whatever the outputs left.
    p.KopienAnzahl = druck.DialogKopien;
    // One line per printed transaction, in the order of the print.
    jet::Recordset satz = druck.Vorgang.Clone();
    // Starts at 1 because index 0 is the empty placeholder. The bookmarks are set on the clone and
    // not on druck.Vorgang itself.
    for (qsizetype i = 1; i < druck.Druckauswahl.size(); ++i) {
        try {
            satz.setBookmark(druck.Druckauswahl[i]);
        } catch (const std::exception& fehler) {
            jet::logIgnored(QStringLiteral("Vorgangsausgabe"), fehler);
            continue; // a transaction deleted meanwhile has no parcel
        }
        DPDDateiSchreiben(satz);
    }
    satz.Close();
}

std::vector<QByteArray> ZuVerbuchendeVorgänge(const Vorgangsdruck& druck) {
    // The minimum keeps the start within the list: an empty list gives an empty result, and three
    // entries give the last two.
    return {druck.Druckauswahl.begin() + std::min<qsizetype>(1, druck.Druckauswahl.size()),
            druck.Druckauswahl.end()};
}

} // namespace zarfin
