/*
 * Loads and stores the PDF options of one settings set. The flag picks the word that is appended
 * to a common key stem, so "PDFOptionenJPEG" becomes "PDFOptionenJPEGZusatz" or
 * "PDFOptionenJPEGAllgemein". ExportEinrichten reads the same keys when it exports, so key names
 * and defaults have to agree there.
 */
#include "reports/PdfOptionen.h"

#include "core/Einstellungen.h"

namespace zarfin {

QString PdfSatzwort(bool Zusatz) { return Zusatz ? QStringLiteral("Zusatz") : QStringLiteral("Allgemein"); }

// An entry's place is what gets stored and what PdfKonformität looks up, so a new version needs
// the same place in both lists.
QStringList PdfVersionen() {
    return {"PDF Version 1.0",
            "PDF Version 1.1",
            "PDF Version 1.2",
            "PDF Version 1.3",
            "PDF Version 1.4 (entspricht Acrobat 5)",
            "PDF Version 1.5",
            "PDF Version 1.6 (entspricht Acrobat 7)",
            "PDF Version 1.7 (ISO 32000-1)",
            "PDF Version 2.0 (ISO 32000-2)",
            "PDF/A1-b (ISO 19005-1, Level B Konformität)",
            "PDF/A1-a (ISO 19005-1, Level A Konformität)",
            "PDF/A2-b (ISO 19005-2, Level B Konformität)",
            "PDF/A2-u (ISO 19005-2, Level U Konformität)",
            "PDF/A2-a (ISO 19005-2, Level A Konformität)",
            "PDF/A3-b (ISO 19005-3, Level B Konformität)",
            "PDF/A3-u (ISO 19005-3, Level U Konformität)",
            "PDF/A3-a (ISO 19005-3, Level A Konformität)"};
}

PdfOptionenWerte PdfOptionenLesen(bool Zusatz) {
    const QString s = PdfSatzwort(Zusatz);
    PdfOptionenWerte w;
    bool ok = false;
    w.Version = EinstellungLesen("PDFOptionenPDFVersion" + s, "7").toInt(&ok);
    // Of the 17 entries 0 to 16 are valid; "17" or "abc" becomes -1, and PdfOptionenSchreiben
    // would store that as "-1".
    if (!ok || w.Version < 0 || w.Version >= PdfVersionen().size()) w.Version = -1;
    w.Verfasser = EinstellungLesen("PDFOptionenAuthor" + s, "");
    w.Titel = EinstellungLesen("PDFOptionenTitle" + s, "");
    w.Thema = EinstellungLesen("PDFOptionenSubject" + s, "");
    w.JpegQualität = EinstellungLesen("PDFOptionenJPEG" + s, "75").toInt();
    return w;
}

void PdfOptionenSchreiben(bool Zusatz, const PdfOptionenWerte& Werte) {
    const QString s = PdfSatzwort(Zusatz);
    EinstellungSchreiben("PDFOptionenPDFVersion" + s, QString::number(Werte.Version));
    EinstellungSchreiben("PDFOptionenAuthor" + s, Werte.Verfasser);
    EinstellungSchreiben("PDFOptionenTitle" + s, Werte.Titel);
    EinstellungSchreiben("PDFOptionenSubject" + s, Werte.Thema);
    EinstellungSchreiben("PDFOptionenJPEG" + s, QString::number(Werte.JpegQualität));
}

} // namespace zarfin
