// The e-invoice of one invoice ("R") or credit note ("G"): a UN/CEFACT Cross
// Industry Invoice (CII D16B) in one of four profiles, "2.0" (ZUGFeRD 2.0
// BASIC), "2.1" (Factur-X 1.0 BASIC), "2.1 EN 16931" and "2.1 XRECHNUNG 3.0",
// as the official rules of each accept it; the check of what it still lacks;
// the copy beside a PDF.
//
// Contract for callers (the print routine through its hook, the e-invoice dialog):
// - ERechnungsdatenLesen reads the transaction on which the recordset stands,
//   its lines and its customer (looked up by its quoted key: a number that is
//   not found gives an empty buyer, never the previous one). Throws
//   jet::JetError when the lines cannot be read.
// - ZUGFeRDXmlText builds the document from those values and the e-invoice
//   settings as they are now (read afresh on every call): UTF-8, one line,
//   the buyer party included. Stored totals are written as they are; what the
//   lines do not explain (shipping, gross-mode rounding) goes in as document
//   charges or allowances, so that the sums add up. A credit note, which the
//   database keeps in negative amounts, states them positive under its type.
// - ZUGFeRDXmlErzeugen is the gate and the file: with the company switch
//   "ZUGFeRDDatenAufbereiten" on, `Erzeugen` set and an invoice or credit
//   note it writes the file at the path (whole or not at all), otherwise it
//   removes a file left there; a transaction with a line without a rate it
//   refuses (ERechnungOhneSteuersatz). A failure leaves a file of the user's
//   as it was, and no working file of the print routine. Its outcome says
//   which, or why it failed (a German text ready to show).
// - ERechnungDatenPruefen lists what the settings, the customer and the units
//   of the lines still lack, marking what the profile's official rules
//   require; the callers write no e-invoice while a required item is missing.
// - ERechnungXmlKopieren puts the XML beside a PDF under the PDF's name.
// Nothing here shows a window; the caller shows the outcome's text.
#pragma once

#include "core/Feldwerte.h"
#include "transactions/Vorgangszeile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace zarfin {

namespace grid {
class DatenArray;
}
namespace jet {
class Recordset;
}

namespace ERechnungsprofil {
inline const QString ZUGFeRD20 = QStringLiteral("2.0");
inline const QString ZUGFeRD21 = QStringLiteral("2.1");
inline const QString EN16931 = QStringLiteral("2.1 EN 16931");
inline const QString XRechnung30 = QStringLiteral("2.1 XRECHNUNG 3.0");
} // namespace ERechnungsprofil

// The document type an e-invoice states for a transaction kind: "380" for an
// invoice ("R"), "381" for a credit note ("G"); empty for every other kind
// (quote, order, delivery note), which gets no e-invoice at all.
QByteArray ERechnungTypcode(const QString& Vorgangsart);
// What the user reads when a document of another kind goes out without one.
QString ERechnungKeineRechnungText(const QString& Vorgangsart, const QString& IdentNr);

// The customer with this number as the e-invoice reads it (the one customer
// read of the transactions); empty for an empty number or one that is not
// found, never another customer's data. Throws jet::JetError.
Feldwerte ERechnungKunde(const QString& KundenNr);

struct ERechnungsdaten {
    Feldwerte Vorgang;
    std::vector<Vorgangszeile> Zeilen; // in ZeilenNr order
    Feldwerte Kunde;                   // empty when the customer is not found
};
ERechnungsdaten ERechnungsdatenLesen(const jet::Recordset& VorgangSatz);

QByteArray ZUGFeRDXmlText(const ERechnungsdaten& Daten, const QString& Version);

struct ERechnungsergebnis {
    enum class Art { Geschrieben, NichtErzeugt, Fehlgeschlagen };
    Art art = Art::NichtErzeugt;
    QString Meldung; // Fehlgeschlagen: what went wrong, with the library's or engine's detail;
                     // NichtErzeugt: why, for a document that is no invoice or credit note,
                     // one with a line without a rate (ERechnungOhneSteuersatz) or a credit
                     // note with positive amounts (GutschriftMitPositivemBetrag)
    bool fehlgeschlagen() const { return art == Art::Fehlgeschlagen; }
};

// What the file at the path is: the output a user asked for replaces an old
// file only once it is complete; the print routine's working file, which the
// engine embeds at once, is written in place without waiting for the disk.
enum class ERechnungsdatei { Ausgabe, Arbeitsdatei };

// A stored line whose VAT key has no rate (GespeicherteZeileOhneSteuersatz) stops
// every e-invoice of the transaction, whatever the profile: its amount is missing in
// the totals. Why, as the print tells it (document, line, article, key, what to do);
// none when every line has a rate. Throws JetError when the lines cannot be read.
std::optional<QString> ERechnungOhneSteuersatz(const jet::Recordset& Vorgang);
// A credit note whose gross total is 0 or more breaks the rule that credit notes carry
// negative amounts: its e-invoice would name the opposite claim. Why, for the user;
// none for any other document.
std::optional<QString> GutschriftMitPositivemBetrag(const Feldwerte& Vorgang);

// `XmlText` (when given) receives the document that was written.
ERechnungsergebnis ZUGFeRDXmlErzeugen(const jet::Recordset& VorgangSatz, const QString& XmlPfad, bool Erzeugen,
                                      const QString& Version, QByteArray* XmlText = nullptr,
                                      ERechnungsdatei Datei = ERechnungsdatei::Ausgabe);

// One row of the check: area, item, hint; `Pflicht` when the official rules
// of the profile reject an e-invoice without the item.
struct Prüfzeile {
    QString Bereich, Variable, Hinweis;
    bool Pflicht = false;
    bool operator==(const Prüfzeile&) const = default;
};
// The rows for the transaction on which the recordset stands: its customer by
// KundenNr, the units and VAT keys of its lines, its payment means.
QList<Prüfzeile> ERechnungDatenPrüfen(const jet::Recordset& Vorgang, const QString& Version);
// The same into the dialog's table (three text columns, no rows when complete);
// the hint of a required row says so.
void ERechnungDatenPruefen(grid::DatenArray& Tabelle, const jet::Recordset& Vorgang, const QString& Version);
// Only the required rows: empty when the e-invoice of the profile is complete.
QList<Prüfzeile> ERechnungPflichtangabenPrüfen(const jet::Recordset& Vorgang, const QString& Version);

// The XML beside the PDF: the PDF's file name with ".PDF" replaced by ".XML"
// (any case, in the name only) in the PDF's folder.
QString ERechnungXmlZiel(const QString& PdfPfad);
// Copies `Quelle` there, replacing a file; the source stays even when the
// target names it. Fehlgeschlagen carries the message the user gets.
ERechnungsergebnis ERechnungXmlKopieren(const QString& Quelle, const QString& PdfPfad);

} // namespace zarfin
