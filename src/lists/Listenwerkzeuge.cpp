/*
 * Describes the toolbar of a list window as data and decides which of its tools may be used.
 * ListenWerkzeugDefinition writes the definition text for a kind; once a band exists,
 * ListenWerkzeugeFreigeben switches its tools according to the rows in the list. WerkzeugRechte
 * maps a tool to right numbers, and the remaining functions serve the popup, the payment button
 * and the jump to a master record. They are tied together by the tool names, so renaming a tool in
 * the definition means renaming it in the other functions too.
 */
#include "lists/Listenwerkzeuge.h"

#include "platform/bars/Band.h"
#include "platform/jet/sql/Quoting.h"

#include <QVariant>

namespace zarfin {

namespace {

// Each entry has five fields and ends with its own bar. A further bar after it therefore makes an
// empty entry, which is a separator.
QString eintrag(const char* name, const char* caption, const char* bild, const char* tipp, const char* tasten) {
    return QString::fromUtf8(name) + ';' + QString::fromUtf8(caption) + ';' + QString::fromUtf8(bild) + ';' +
           QString::fromUtf8(tipp) + ';' + QString::fromUtf8(tasten) + '|';
}

} // namespace

// The order of the appends is the order of the tools. Kind 400 gets a single tool of its own; the
// other kinds start with "Drucken" and add to it.
QString ListenWerkzeugDefinition(int art) {
    QString t;
    if (art == 400) {
        t = eintrag("PreisKorrektur", "&Preise ändern", "Ändern", "Preise gemäß Angaben ändern", "Alt+P");
    } else {
        t = eintrag("Drucken", "&Drucken", "", "Daten mit Reportdatei ausdrucken", "Alt+D");
        // Kind 500 has its own group instead of the search tool and the table print, but still
        // reaches the export choice further down and gets "Export" there.
        if (art == 500) {
            t += '|';
            t += eintrag("Löschen", "&Löschen", "", "Alle verbuchten Artikelzugänge löschen", "Alt+L");
            t += eintrag("Verbuchen", "&Verbuchen", "Historie", "Alle nicht verbuchten Artikelzugänge verbuchen", "Alt+V");
            t += eintrag("Bestellung", "&Bestellung", "Vorgang", "Zugang aus einer Bestellung einfügen", "Alt+B");
            t += eintrag("Import", "&Import", "Import", "Zugang aus einer externen Text/CSV-Datei einfügen", "Alt+I");
        } else {
            // The journal, the serial letters and the dunning list go without the table print.
            if (art != 201 && art != 600 && art != 601)
                t += eintrag("DruckenTabelle", "Drucken&Tab", "Drucken", "Daten per Tabellendruck ausdrucken", "Alt+T");
            t += eintrag("Suchen", "Suche<F3>", "", "Datensuche aufrufen", "F3");
            if (art == 201) {
                t += eintrag("Löschen", "&Löschen", "", "Markierte Datensätze löschen", "Alt+L");
                t += eintrag("Zahlungen", "&Zahlungen", "Euro", "Zahlungen verbuchen / anzeigen", "Alt+Z");
            }
        }
        // One of three endings: letter tools for 600 and 601, the bookkeeping export for 201, the
        // general export for the rest.
        if (art == 600 || art == 601) {
            t += eintrag("TextBearbeiten", "&Brieftexte", "Brieftext", "Textbausteine für Brieftexte bearbeiten", "Alt+B");
            t += art == 601 ? eintrag("Mahnabgleich", "&Mahnabgleich", "SammelRg",
                                      "Mahnstufenabgleich zwischen Rechnungen/Kundendaten", "Alt+M")
                            : eintrag("EMail", "E-M&ail", "Email", "Eine E-Mail erstellen und versenden", "Alt+A");
        } else if (art == 201) {
            t += eintrag("ExportBelvan", "&Export Belvan", "Export", "Export nach Belvan durchführen", "Alt+E");
        } else {
            t += eintrag("Export", "&Export", "Export", "Allgemeinen Datenexport durchführen", "Alt+E");
        }
        // Only articles and accounts have tools that act on the current row's master record, set
        // off by a separator.
        if (art == 1 || art == 2) {
            t += '|';
            t += eintrag("Historie", "&Historie", "", "Historie für den aktuellen Datensatz anzeigen", "Alt+H");
            t += eintrag("PreisInfo", "&Preisinfo", "Info", "Preisinformationen für den aktuellen Artikel/Kunden anzeigen",
                         "Alt+P");
            if (art == 2) {
                t += eintrag("Rechnung", "&Rechnung", "Vorgang", "Rechnung für den aktuellen Kunden erzeugen", "Alt+R");
                t += eintrag("Zahlungen", "&Zahlung", "Euro", "Zahlungen für den aktuellen Kunden eingeben oder ansehen",
                             "Alt+Z");
                t += eintrag("Kontakte", "&Kontakte", "Kontakte", "Kontakte für den aktuellen Kunden bearbeiten", "Alt+K");
                t += eintrag("Kunden", "Kunden", "Kunden", "Kundenmaske für den aktuellen Kunden anzeigen", "");
            } else {
                t += eintrag("Artikel", "Artikel", "Artikel", "Artikelmaske für den aktuellen Artikel anzeigen", "");
            }
        }
    }
    // The text so far ends with a bar, so the leading bar here puts a separator before
    // "Schließen".
    return t + "|Schließen;;;Arbeitsfenster schließen";
}

// Meant to run again whenever the list gains or loses its rows. It works in two steps: a general
// rule over all tools, then exceptions for single kinds. Visibility is only ever switched on here,
// not off.
void ListenWerkzeugeFreigeben(bars::Band& band, int art, bool vorhanden, bool AlleFreigeben, bool löschSperre) {
    for (bars::Tool& tool : band.tools) {
        if (AlleFreigeben) {
            tool.enabled = tool.visible = true;
        } else if (tool.name != u"Suchen" && tool.name != u"Schließen") {
            tool.enabled = vorhanden;
        }
    }
    const auto frei = [&band](const char* name) {
        // A tool the band doesn't contain is skipped.
        if (bars::Tool* tool = band.tool(QString::fromUtf8(name))) tool->enabled = true;
    };
    // The exceptions must follow the loop, which would otherwise disable these tools again on an
    // empty list.
    if (art == 201) frei("Zahlungen");
    if (art == 500) {
        // These create or process receipts and so make sense before the list shows a row.
        for (const char* name : {"Verbuchen", "Bestellung", "Import"}) frei(name);
        if (!löschSperre) frei("Löschen");
    }
}

// Null, text that is no number and 0 keep the button off; a negative amount such as -5 passes,
// because only 0 is excluded.
bool ZahlungBuchenFrei(const QVariant& zahlung, bool vorhanden) {
    bool zahl = false;
    const double wert = zahlung.toDouble(&zahl);
    return vorhanden && !zahlung.isNull() && zahl && wert != 0;
}

// An empty result means that no right is named for the tool. The same tool can need different
// rights by kind: "Löschen" asks for 56 in the journal and 58 in the receipts.
QList<int> WerkzeugRechte(int art, const QString& werkzeug) {
    if (werkzeug == u"ExportBelvan") return {55};
    if (werkzeug == u"Löschen") return art == 201 ? QList<int>{56} : art == 500 ? QList<int>{58} : QList<int>{};
    if (werkzeug == u"Verbuchen") return {60};
    if (werkzeug == u"Bestellung") return {61};
    if (werkzeug == u"PreisInfo") return {69};
    if (werkzeug == u"Historie") return {art == 1 ? 33 : 32};
    // The transaction window checks its own right.
    if (werkzeug == u"Rechnung") return {54, 46};
    if (werkzeug == u"Zahlungen") return {57};
    if (werkzeug == u"Drucken") return art == 600 ? QList<int>{63} : art == 601 ? QList<int>{65} : QList<int>{};
    if (werkzeug == u"TextBearbeiten") return {art == 601 ? 66 : 64};
    if (werkzeug == u"Mahnabgleich") return {67};
    return {};
}

QStringList ListenPopupEinträge(bool werkzeugbandSichtbar) {
    // The last field is the tick, so "Symbolleiste ausblenden" is ticked while the toolbar is
    // hidden. The empty string makes the line.
    return {"Drucken;Drucken", QString("Symbolleiste ausblenden;;;") + (werkzeugbandSichtbar ? "0" : "1"), "",
            "Abbruch;Ende"};
}

// For these two kinds the list code and the master-data code are the same number; the others give
// 0.
int StammdatenArtDerListe(int art) { return art == 1 || art == 2 ? art : 0; }

// The key field differs by kind: articles are found by Nummer, accounts by OPKontoNr. Quoting the
// number as an SQL literal keeps a quote character inside it from ending the text early. Other
// kinds give an empty criterion.
QString StammsatzKriterium(int art, const QString& nummer) {
    if (art == 1) return "Nummer = " + jet::sql::quoted(nummer);
    if (art == 2) return "OPKontoNr = " + jet::sql::quoted(nummer);
    return {};
}

} // namespace zarfin
