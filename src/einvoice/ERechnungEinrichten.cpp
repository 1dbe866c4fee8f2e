#include "einvoice/ERechnungEinrichten.h"

#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnung.h"
#include "einvoice/ERechnungAufbereitung.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"
#include "reports/ERechnungAnschluss.h"

namespace zarfin {

namespace {

void melden(const QString& schritt, const QString& meldung) {
    errorlog::record(schritt, 0, meldung);
    dialogs::message(meldung);
}

// Each PDF holds one document, so every document gets its own XML. An
// e-invoice was asked for: a PDF without its XML is never written.
ERechnungsantwort druckdokument(const ERechnungsauftrag& auftrag) {
    ERechnungsantwort antwort;
    // Left off by the user, who has read why: the output stops.
    if (!ERechnungAufbereitungSicherstellen()) {
        antwort.Fehlgeschlagen = true;
        return antwort;
    }
    const ERechnungsergebnis xml = ZUGFeRDXmlErzeugen(auftrag.Vorgang, auftrag.XmlPfad, true, ERechnungVersion);
    if (xml.art != ERechnungsergebnis::Art::Geschrieben) {
        melden(QStringLiteral("ZUGFeRDXmlErzeugen"),
               ERechnungFehlerText(xml.Meldung.isEmpty() ? QStringLiteral("Die E-Rechnung (ZUGFeRD-XML-Datei) wurde nicht erzeugt.")
                                                         : xml.Meldung,
                                   auftrag.Vorgang));
        antwort.Fehlgeschlagen = true;
        return antwort;
    }
    if (auftrag.PdfPfad.isEmpty()) return antwort;
    const ERechnungsergebnis kopie = ERechnungXmlKopieren(auftrag.XmlPfad, auftrag.PdfPfad);
    if (kopie.fehlgeschlagen()) melden(QStringLiteral("ERechnungXmlKopieren"), kopie.Meldung);
    else antwort.Kopie = ERechnungXmlZiel(auftrag.PdfPfad);
    return antwort;
}

} // namespace

void ERechnungEinrichten() { ERechnungsschreiberEinsetzen(druckdokument); }

} // namespace zarfin
