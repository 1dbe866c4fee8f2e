// The unit price of an article line from the master data: special price,
// bill of material, purchase price (purchase orders), price group, quantity
// scale or the article's price, less the line's discount, converted into the
// transaction's currency. Every key enters the look-ups through the quoting
// helper, so an apostrophe in an article or account number finds its rows.
#pragma once

#include "platform/jet/Currency.h"
#include "transactions/Vorgangszeile.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace zarfin {

class Feldwerte;

// The currency chosen in the header with its rate against the main currency:
// `Kurs` main-currency units are worth `Einheit` units of it.
struct Vorgangswährung {
    QString Code = {}; // empty or the main currency: no conversion
    double Einheit = 1;
    double Kurs = 1;
};

// What the header holds for pricing.
struct Preiskontext {
    QString Vorgangsart = {}; // one of "RNALGB"; "B" is a purchase order
    QString KontoNr = {}; // the customer, or the supplier of a purchase order
    std::int16_t KundenPreisgruppe = 0;
    double KundenRabatt = 0; // per cent, within Rabattsatz's range
    // The discount of this pass was typed into the line's Rabatt cell; the
    // caller has put it into KundenRabatt.
    bool RabattManuell = false;
    Vorgangswährung Währung = {};
};

// A stored discount in percent as it reaches a line: held within the range a
// discount is typed in (-100 to 100), 0 for none.
double Rabattsatz(const QVariant& prozent);

// The price of the article in price group `Preisgruppe`, when a row exists (its
// price may be 0). False without a row, for a group of 0 or below, and when the
// look-up fails; `Preis` then stays.
bool PreisgruppenPreisErmitteln(const QString& Nummer, std::int16_t Preisgruppe, jet::Currency& Preis);

// The amount converted from the main currency into the transaction's currency.
void VorgangswährungUmrechnen(jet::Currency& Betrag, const Vorgangswährung& währung);

// Prices the article line: sets the main unit price (EinzelPreisBrutto in gross
// mode, else EinzelPreisNetto, rounded to `preisdezimalstellen`),
// ArtikelPreisNormalVK (before the discount, main currency), Rabatt and, with
// a special price's remark, Bezeichnung. The discount is the one of the
// context: KundenRabatt when RabattManuell, else the supplier's discount or
// KundenRabatt; one the line carries from an earlier pass is not kept. Rabatt
// is cleared when the price carries no discount. A line whose article is
// unknown, or whose every source gives 0, keeps its unit price. The caller renews the amounts afterwards.
// `artikel`: the article's row as the caller has just read it (its fields by
// name); without it the row is read here.
void ArtikelpreisErmitteln(Vorgangszeile& zeile, const Preiskontext& kontext, bool bruttoModus,
                           int preisdezimalstellen, const Feldwerte* artikel = nullptr);

// Price and purchase sum of an article's bill of material for the quantity; no
// value when it has no components or a step failed. `komponententext`, when
// given, gets the component list a description shows.
std::optional<jet::Currency> StücklistenpreisErmitteln(const QString& nummer, float menge, jet::Currency& ekSumme,
                                                       QString* komponententext = nullptr);

} // namespace zarfin
