// A business document as a value: the fields of its Vorgang row by name and its
// lines, made for a kind and customer, filled by article number with the line
// entry's pricing, totalled, loaded and saved without any window. Batch runs
// and the transaction window work on it alike.
//
// Contract:
// - Nothing is written before BelegSpeichern (BelegSpeichern.h). A new document
//   has Nummer 0 and keeps its IdentNr marker ("Automatisch") until then.
// - A line added or a cell set here is priced as the line grid prices a typed
//   cell (ZeileNachSpalte), then the document is totalled with VorgangBerechnen,
//   the pass the window runs, so both show the same totals for the same input.
// - Copy and conversion: VorgangKopieren.h; posting and its reversal:
//   posting/BelegVerbuchen.h (posting builds on this area).
// - No messages: callers show what a result or a KundenVorgaben warning says.
#pragma once

#include "transactions/KundeUebernehmen.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/Zeileneingabe.h"

#include <QDateTime>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace zarfin {

struct VorgangUrheber;

// A Yes/No field of another transaction that saving sets in the same database
// transaction: a conversion's mark on its source, a delivery note taken into
// an invoice. With `nurWennOffen` a field set meanwhile (another workstation)
// fails the save.
struct Belegmarke {
    qint32 vorgang = 0;
    QString feld;
    bool nurWennOffen = false;
    bool operator==(const Belegmarke&) const = default;
};

struct Beleg {
    // The fields of Vorgang by their names in the table; absent fields keep
    // what the row holds (a new row: the table's defaults).
    QVariantMap kopf;
    // In their order; ZeilenNr as the window numbers them (0: the next one on saving).
    std::vector<Vorgangszeile> zeilen;
    // What the line pricing and the shipping rule read of the customer.
    KundenFormwerte kunde;
    // The header as loaded; saving refuses (3197) when the stored row differs meanwhile.
    QVariantMap geladen;
    std::vector<Belegmarke> marken;
    // Of the last BelegBerechnen.
    Vorgangssummen summen;

    qint32 Nummer() const { return kopf.value(QStringLiteral("Nummer")).toInt(); }
    bool neu() const { return Nummer() == 0; }
    QString Vorgangsart() const { return kopf.value(QStringLiteral("Vorgangsart")).toString(); }
    QString IdentNr() const { return kopf.value(QStringLiteral("IdentNr")).toString(); }
    QString KundenNr() const { return kopf.value(QStringLiteral("KundenNr")).toString(); }
};

// A new document of the kind ("" for none): every field as a new row of Vorgang
// would hold it (the IdentNr marker, today's dates, VorgabeUSt), the main
// currency, and who made it on which computer. Reads the table's definition.
Beleg BelegNeu(const QString& vorgangsart, const VorgangUrheber& urheber);

// The customer take-over of a newly chosen account: KundenNr and the defaults
// it brings (payment terms and texts, currency with its rate, agents and the
// first agent's commission, VAT key, a purchase order's subject). Returns
// those defaults, whose warning the caller shows; an account that is not
// stored only sets KundenNr.
KundenVorgaben KundeInBelegÜbernehmen(Beleg& beleg, const QString& kundenNr);

// The currency with its unit and rate from the exchange-rate table; a currency
// not in the table keeps the rate the document had.
void WährungSetzen(Beleg& beleg, const QString& währung);

// What the line passes read of the document: header, customer, settings, lines.
Zeilenumfeld BelegUmfeld(const Beleg& beleg);

// A new last line of the kind ("A", "T", "+", ...) with the header's default
// VAT and commission keys, as the grid starts one when its kind is typed.
// Returns its index.
std::size_t ZeileAnfügen(Beleg& beleg, const QString& zeilenart);

// Types `wert` into the cell `feld` of line `zeile`: the cell's pass (take-over
// of the article or text block, pricing, amounts) and then the totals.
void ZelleSetzen(Beleg& beleg, std::size_t zeile, const QString& feld, const QVariant& wert);

// An article line by number and quantity, priced by the line entry's rules
// (special price, bill of material, price group, quantity price, discounts).
std::size_t ArtikelzeileAnfügen(Beleg& beleg, const QString& artikelNr, double menge);
// Many article lines at once, each priced as above, and the document totalled
// once after the last: the same lines and totals as adding them one by one
// (an article line's pricing reads no totals), without a totals pass per line.
// Returns the index of the first.
struct Artikelposition {
    QString artikelNr;
    double menge = 0;
    // Set as given, without a pass.
    QString orderNr{};
    // Typed before the delivered quantity, when given.
    std::optional<double> bestellmenge{};
};
std::size_t ArtikelzeilenAnfügen(Beleg& beleg, const std::vector<Artikelposition>& positionen);
std::size_t TextzeileAnfügen(Beleg& beleg, const QString& text);
// A discount ("-") or surcharge ("+") line of `prozent` per cent on the lines before it.
std::size_t ProzentzeileAnfügen(Beleg& beleg, const QString& zeilenart, double prozent);

// The shipping inputs of the header with the customer's shipping terms.
Versandangaben BelegVersandangaben(const Beleg& beleg);

// The totals pass over the lines: the computed lines rewritten, the header's
// totals, shipping and rest (gross less down payment) set, `summen` kept. By
// default with the company's settings.
void BelegBerechnen(Beleg& beleg, const Berechnungseinstellungen& einstellungen, bool ZeilenNeuNummerieren = false);
void BelegBerechnen(Beleg& beleg);

} // namespace zarfin
