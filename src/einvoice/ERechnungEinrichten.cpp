#include "einvoice/ERechnungEinrichten.h"

#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnung.h"
#include "einvoice/ERechnungAufbereitung.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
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
// e-invoice was asked for: a PDF without its XML is written only when the
// user, told why, chooses so.
ERechnungsantwort druckdokument(const ERechnungsauftrag& auftrag) {
    ERechnungsantwort antwort;
    // A PDF that goes out without its e-invoice must not meet an old XML at the path.
    const auto altesXmlEntfernt = [&] {
        const ERechnungsergebnis alt = ZUGFeRDXmlErzeugen(auftrag.Vorgang, auftrag.XmlPfad, false, ERechnungVersion);
        if (!alt.fehlgeschlagen()) return true;
        melden(QStringLiteral("ZUGFeRDXmlErzeugen"), alt.Meldung);
        antwort.Fehlgeschlagen = true;
        return false;
    };
    // A quote or order carries no e-invoice: a receiver would book it as an invoice.
    if (const QString art = auftrag.Vorgang.value("Vorgangsart").toString(); ERechnungTypcode(art).isEmpty()) {
        if (altesXmlEntfernt()) {
            dialogs::message(ERechnungKeineRechnungText(art, auftrag.Vorgang.value("IdentNr").toString()),
                             dialogs::Icon::Information, dialogs::programTitle() + " / E-Rechnung");
            antwort.OhneERechnung = true;
        }
        return antwort;
    }
    // Left off by the user, who has read why: the output stops.
    if (!ERechnungAufbereitungSicherstellen()) {
        antwort.Fehlgeschlagen = true;
        return antwort;
    }
    // A line without a rate would print a wrong amount, with or without the e-invoice.
    std::optional<QString> ohneSatz;
    try {
        ohneSatz = ERechnungOhneSteuersatz(auftrag.Vorgang);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ERechnungOhneSteuersatz"), fehler);
        ohneSatz = jet::errorMessage(QStringLiteral("Fehler beim Lesen der Einzelzeilen!"), fehler);
    }
    if (ohneSatz) {
        if (altesXmlEntfernt()) dialogs::message(*ohneSatz, dialogs::Icon::Warning);
        antwort.Fehlgeschlagen = true;
        return antwort;
    }
    // An e-invoice the official rules reject is never embedded: the user, told
    // what to enter where, prints without it or not at all.
    if (const QList<Prüfzeile> fehlend = ERechnungPflichtangabenPrüfen(auftrag.Vorgang, ERechnungVersion);
        !fehlend.isEmpty()) {
        if (!altesXmlEntfernt()) return antwort;
        if (dialogs::askYesNo(ERechnungPflichtText(fehlend, ERechnungVersion) +
                                  "\r\rSoll die Rechnung ohne E-Rechnung als PDF ausgegeben werden?\r"
                                  "(Nein: es wird nichts ausgegeben.)",
                              false, dialogs::programTitle() + " / E-Rechnung")) {
            antwort.OhneERechnung = true;
        } else {
            antwort.Abgebrochen = true;
        }
        return antwort;
    }
    const ERechnungsergebnis xml = ZUGFeRDXmlErzeugen(auftrag.Vorgang, auftrag.XmlPfad, true, ERechnungVersion,
                                                      nullptr, ERechnungsdatei::Arbeitsdatei);
    if (xml.art != ERechnungsergebnis::Art::Geschrieben) {
        // The required items were there: what the check still lists is optional, not the cause.
        melden(QStringLiteral("ZUGFeRDXmlErzeugen"),
               xml.Meldung.isEmpty() ? QStringLiteral("Die E-Rechnung (ZUGFeRD-XML-Datei) wurde nicht erzeugt.") : xml.Meldung);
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
