// The totals of a transaction document: a pure function over its lines and the
// company settings. It rewrites the lines whose amounts follow from other lines
// ("+", "-", "Z", "S"), optionally renumbers them, and gives the per-VAT-key sums
// with shipping, the grand totals, purchase, commission, weight and normal-price
// totals. The transaction window calls it with the row in edit taken from its
// grid; VorgangBerechnenRecSet calls it over stored lines.
//
// Rounding: an amount computed in floating point is held at four decimals,
// then rounded to the amount format (Betragsdezimalstellen, half away from zero).
#pragma once

#include "core/Preise.h"
#include "transactions/Betragsrundung.h"
#include "transactions/Vorgangszeile.h"

#include <QList>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace zarfin {

// What the engine needs of the company settings; AktuelleBerechnungseinstellungen
// takes it from the shared state.
struct Berechnungseinstellungen {
    std::array<float, 5> UStSätze{0, 19, 7, 0, 0};
    bool BruttoModus = false;
    bool Rundung05Aktiv = false;
    std::array<float, 200> ProvisionsSätze{};
    // 1: commission on the line's net amount; 0: on its margin.
    int ProvisionUmsatzModus = 1;
    bool VersandKostenManuellAktiv = false;
    QList<VersandkostenZeile> Versandkostentabelle;
    // Decimals of the amount format (entry 0 of ZahlenFormate) and of the price format.
    int Betragsdezimalstellen = 2;
    int Preisdezimalstellen = 2;
};

Berechnungseinstellungen AktuelleBerechnungseinstellungen();

// The shipping inputs of the header and the customer's shipping terms.
struct Versandangaben {
    std::int16_t VorgabeUSt = 1; // the shipping VAT key
    // Typed by hand; read only while VersandKostenManuellAktiv.
    jet::Currency VersandNetto;
    jet::Currency VersandBrutto;
    // Hidden shipping inputs make the charge 0.
    bool Sichtbar = true;
    // The customer's net threshold and fixed net charge below it.
    jet::Currency VersandBisNetto;
    jet::Currency VersandKosten;
    // A credit note credits only the shipping its header states (typed, or
    // carried from the invoice it reverses), never a table or threshold charge.
    bool Gutschrift = false;
    // The document's rate: the customer's terms and the company's weight table
    // are in the main currency and meet a foreign document's amounts converted.
    Belegkurs Kurs;
};

// The header totals a pass gives.
struct Vorgangssummen {
    std::array<jet::Currency, 5> Netto{};
    std::array<jet::Currency, 5> USt{};
    std::array<jet::Currency, 5> Brutto{};
    jet::Currency GesamtNetto;
    jet::Currency GesamtUSt;
    jet::Currency GesamtBrutto;
    jet::Currency GesamtEK;
    jet::Currency GesamtProvision;
    jet::Currency GesamtProvision2;
    float GesamtGewicht = 0;
    jet::Currency VersandNetto;
    jet::Currency VersandUSt;
    jet::Currency VersandBrutto;
    bool RabattVorhanden = false;
    jet::Currency ArtikelPreisNormalVK;
};

// The row that the line grid is editing: its cells, and whether it is a new row
// not stored yet. A stored line with the same ZeilenNr is replaced by it.
struct ZeileInBearbeitung {
    Vorgangszeile zeile;
    bool neu = false;
};

struct Vorgangsberechnung {
    Vorgangssummen summen;
    // Indices of the lines the pass changed (and stored, with a Zeilenspeicher).
    std::vector<std::size_t> geänderteZeilen;
};

// Stores a rewritten line (its index, its new values) as soon as the pass has
// computed it; false when it could not (locked elsewhere): the line then keeps
// its stored values, and those count.
using Zeilenspeicher = std::function<bool(std::size_t, const Vorgangszeile&)>;

// `zeilen` in ZeilenNr order. With `ZeilenNeuNummerieren` every line but the one
// in edit gets ZeilenNr 1, 2, 3, ... in its order. Throws jet::JetError only for
// amounts beyond the currency's range.
Vorgangsberechnung VorgangBerechnen(std::vector<Vorgangszeile>& zeilen, const Versandangaben& versand,
                                    const Berechnungseinstellungen& einstellungen, bool ZeilenNeuNummerieren = false,
                                    const ZeileInBearbeitung* bearbeitung = nullptr, const Zeilenspeicher& speichern = {});

// The first line whose amount would count in no total, its VAT key (empty as 0)
// having no rate, as the message naming it and what to do; none when every line
// counts. A document with such a line is neither saved nor printed.
std::optional<QString> ZeileOhneSteuersatz(const std::vector<Vorgangszeile>& zeilen);

// Why the totals of a document cannot be computed, for the user: the failure of the pass
// (an amount past what an amount holds) and what to look at.
QString SummenNichtBerechenbar(const std::exception& fehler);

// The header fields of Vorgang that a totals pass sets, with their values.
QList<std::pair<QString, QVariant>> Summenfelder(const Vorgangssummen& summen);

// The shipping cost by the total weight from the table, net; 0 when the weight
// is 0 or lies below the first row.
jet::Currency VersandkostenBerechnen(float gewicht, const QList<VersandkostenZeile>& tabelle);

// What a unit price is multiplied by: the quantity per price unit (a unit price
// holds for PreisProMenge pieces; 0 or none divides nothing). Sale and purchase
// price of a line count by the same unit.
double MengeJePreiseinheit(double menge, const std::optional<double>& preisProMenge);

// The column of the row in edit whose change is being processed.
enum class Zeilenspalte {
    Liefermenge,
    EinzelPreis,           // the main unit price (gross in gross mode)
    EinzelPreisAbgeleitet, // the other unit price, typed by the user
    Formel,
    PreisProMenge,
    ArtikelEinzelGewicht,
    UStSchlüssel,
};

// The amounts of the row in edit once its unit price is known: weight, total
// from quantity, formula and price unit, the net and gross twins and the 0.05
// rounding. A "+", "-", "Z" or "S" row gets the amounts that the totals give it
// once stored, from the stored lines before it (`gespeicherte`, in ZeilenNr
// order); when its percentage was typed (Liefermenge), a "+" or "-" row takes
// the VAT key of the line its base comes from. With UStSchlüssel only the
// derived columns are renewed. The article price itself comes from
// ArtikelpreisErmitteln. An amount past what an amount holds throws
// jet::JetError (overflow): the line is never left half computed.
void ZeileBerechnen(Vorgangszeile& zeile, Zeilenspalte spalte, const std::vector<Vorgangszeile>& gespeicherte,
                    const Berechnungseinstellungen& einstellungen);

} // namespace zarfin
