/*
 * Words the messages shown when an e-invoice cannot be made, and offers to turn the company switch
 * on. ERechnungAufbereitungSicherstellen asks only while the switch is off and sets it on a yes,
 * so the print hook calls it before it checks the required items. The text functions change
 * nothing; ERechnungPflichtText turns each row of the check into one bullet through zeile.
 */
#include "einvoice/ERechnungAufbereitung.h"

#include "admin/Vorgänge.h"
#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnung.h"
#include "platform/dialogs/Dialogs.h"

namespace zarfin {

QString ERechnungAusgeschaltetText() {
    return QStringLiteral("Die E-Rechnungsdaten (ZUGFeRD/XRechnung) werden nicht erzeugt, weil die Firmeneinstellung "
                          "\"ZUGFeRDDatenAufbereiten\" (E-Rechnungsdaten aufbereiten) ausgeschaltet ist.");
}

bool ERechnungAufbereitungSicherstellen() {
    if (ZUGFeRDDatenAufbereitenAktiv) return true;
    if (!dialogs::askYesNo(ERechnungAusgeschaltetText() +
                               "\r\rSoll die Einstellung jetzt eingeschaltet werden?\r(Nein: es wird keine "
                               "E-Rechnung ausgegeben.)",
                           true, dialogs::programTitle() + " / E-Rechnung"))
        return false;
    ERechnungAufbereitenSetzen(true);
    return true;
}

namespace {

// The character after the word must not be a letter or digit: "EMail" matches "EMail-Adresse", but
// "Land" would not match "Landkreis". An empty word is refused because every text starts with it.
bool beginntMitWort(const QString& text, const QString& wort) {
    return !wort.isEmpty() && text.startsWith(wort) && (text.size() == wort.size() || !text.at(wort.size()).isLetterOrNumber());
}

// A row as a line of a message: a hint that begins with the item or with the
// area's first word names it already, and the unit hint's second "eintragen"
// says enough.
QString zeile(const Prüfzeile& z) {
    QString hinweis = z.Hinweis;
    // Only the unit hint holds the verb twice: "als UnitCode eintragen auf … eintragen" becomes
    // "als UnitCode auf … eintragen".
    if (hinweis.endsWith(QLatin1String(" eintragen"))) hinweis.replace(QLatin1String(" eintragen auf "), QLatin1String(" auf "));
    if (beginntMitWort(hinweis, z.Variable)) return "- " + z.Bereich + ": " + hinweis;
    const QString wort = z.Bereich.section(u' ', 0, 0);
    // The item goes in behind the area's word: area "Mengeneinheit / UnitCode", item "Paar" and
    // hint "Mengeneinheit als UnitCode …" give "- Mengeneinheit Paar als UnitCode …".
    if (beginntMitWort(hinweis, wort)) return "- " + wort + " " + z.Variable + hinweis.mid(wort.size());
    return "- " + z.Bereich + ": " + z.Variable + (hinweis.isEmpty() ? QString() : " (" + hinweis + ")");
}

} // namespace

// Expects at least one row, otherwise "Es fehlen:" stands above nothing. Lines are joined by a
// bare CR, as in the other dialog texts here, and an empty entry makes a blank line.
QString ERechnungPflichtText(const QList<Prüfzeile>& Fehlend, const QString& Version) {
    QStringList text{"Die E-Rechnung im Format \"" + Version + "\" wird nicht erzeugt: ohne die folgenden "
                     "Pflichtangaben weisen die amtlichen Prüfregeln sie zurück.",
                     QString(), QStringLiteral("Es fehlen:")};
    for (const Prüfzeile& z : Fehlend) text << zeile(z);
    text << QString()
         << QStringLiteral("Daten-Grundlagen: im Vorgangsfenster Schalter \"E-Rg\" (Fenster \"E-Rechnung verarbeiten\", "
                           "Seite \"2-Daten-Grundlagen\") oder in den allgemeinen Einstellungen \"Einstellungen "
                           "E-Rechnung\". Kundenmaske: Fenster \"Kunden bearbeiten\".");
    return text.join(u'\r');
}

} // namespace zarfin
