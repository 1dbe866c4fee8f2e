#include "einvoice/ERechnungEinrichten.h"

#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnung.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/log/ErrorLog.h"
#include "reports/ERechnungAnschluss.h"

namespace zarfin {

namespace {

void melden(const QString& schritt, const QString& meldung) {
    errorlog::record(schritt, 0, meldung);
    dialogs::message(meldung);
}

// Each PDF holds one document, so every document gets its own XML.
ERechnungsantwort druckdokument(const ERechnungsauftrag& auftrag) {
    ERechnungsantwort antwort;
    const ERechnungsergebnis xml = ZUGFeRDXmlErzeugen(auftrag.Vorgang, auftrag.XmlPfad, true, ERechnungVersion);
    if (xml.fehlgeschlagen()) {
        melden(QStringLiteral("ZUGFeRDXmlErzeugen"), xml.Meldung);
        antwort.Fehlgeschlagen = true;
        return antwort;
    }
    if (auftrag.PdfPfad.isEmpty() || xml.art != ERechnungsergebnis::Art::Geschrieben) return antwort;
    const ERechnungsergebnis kopie = ERechnungXmlKopieren(auftrag.XmlPfad, auftrag.PdfPfad);
    if (kopie.fehlgeschlagen()) melden(QStringLiteral("ERechnungXmlKopieren"), kopie.Meldung);
    else antwort.Kopie = ERechnungXmlZiel(auftrag.PdfPfad);
    return antwort;
}

} // namespace

void ERechnungEinrichten() { ERechnungsschreiberEinsetzen(druckdokument); }

} // namespace zarfin
