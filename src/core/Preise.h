// Shared price data and rules: exchange rates of the main currency, the price
// of a bill-of-material article, quantity prices and shipping costs by weight.
// Money is jet::Currency; quantities are single precision as stored. A price
// that a database error kept from being computed is no value (the error is in
// the error log), never a partial one.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/system/SharedState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QVariant;

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// One rate of the main currency as stored: numbers, 0 where the row has none.
struct Wechselkurs {
    double einheit = 0;
    QString währung;
    double kurs = 0;
};

// One step of the shipping costs; an unreadable cell has no value.
struct VersandkostenZeile {
    std::optional<float> gewicht;
    std::optional<jet::Currency> kosten;
};

struct PreiseZustand {
    QList<Wechselkurs> WechselkursTabelle; // ascending by currency
    QList<VersandkostenZeile> VersandkostenTabelle; // ascending by weight
};
inline PreiseZustand preiseZustand;

inline QList<Wechselkurs>& WechselkursTabelle = preiseZustand.WechselkursTabelle;
inline QList<VersandkostenZeile>& VersandkostenTabelle = preiseZustand.VersandkostenTabelle;

inline void PreiseZustandZurücksetzen() { preiseZustand = {}; }
inline const bool preiseZustandAngemeldet = system::registerStateReset(PreiseZustandZurücksetzen);

// Adds the rate 1 : 1 of the main currency against itself when it is missing,
// then loads every rate of the main currency. False when a step failed (logged);
// a table that could not be read stays as it was.
bool WechselkurseLaden();
// The rows "Einheit", "Währung", "Kurs" of the currency lists, the numbers in the user's format.
QList<QStringList> WechselkursListe();

// The setting "VersandKostenNachGewicht": entries "weight;cost/" in the locale's
// number text without group separators; "." and "," are both read as the decimal
// point, so a table written under another locale still loads.
QList<VersandkostenZeile> VersandkostenAusText(const QString& text);
// Sorted by weight; rows without a positive weight and cost are left out.
QString VersandkostenAlsText(QList<VersandkostenZeile> zeilen);
void VersandkostenTabelleLaden();
void VersandkostenTabelleSpeichern();

// The purchase price of an article per its price unit, as a line takes it:
// `EK` is kept per price unit, the average `EKMittel` per piece (GesamtEKWert ÷
// GesamtEKStück), so the average is scaled up by PreisProMenge (0 or none: 1).
// Empty fields count as 0.
jet::Currency EinkaufspreisJePreiseinheit(bool mittel, const QVariant& ek, const QVariant& ekMittel,
                                          const QVariant& preisProMenge);

// The sum of documents' amounts in the main currency as Jet SQL: each `betrag`
// converted with the rate its document carries (`tabelle` holds Währung,
// Währungseinheit and Währungkurs) and rounded to cents per document half away
// from zero, as posting converts it, so that amounts of two currencies are
// never added as one number; a rate of 1 converts nothing. A Currency value,
// as the amount fields are.
QString SummeInHauptwährungSQL(const QString& tabelle, const QString& betrag);

// Replaces `preis` by the quantity price of the article for `menge`, if one
// applies. False when the lookup failed (logged); `preis` then stays.
bool MengenpreisErmitteln(float menge, const QString& nummer, jet::Currency& preis);

// The price contribution of one bill-of-material line: price times the
// quantity factor (Menge, times the value of the article's formula when it has
// one, divided by PreisProMenge when that is not 0); `ek` is multiplied by the
// same factor. A formula that cannot be evaluated leaves the factor at Menge
// and sets *formelFehler. No value when the quantity price could not be looked up.
std::optional<jet::Currency> FormelMengeBerechnen(jet::Currency preis, float menge, float preisProMenge,
                                                  const QString& formel, jet::Currency& ek,
                                                  const QString& artikelNr, float gesamtmenge,
                                                  bool* formelFehler = nullptr);

// The price of one unit of a bill-of-material article from its component lines
// (a recordset on Stückliste of one main article), or `vorgabepreis` when it has
// none. `ekSumme` gets the purchase value. With `neunummerieren` the lines'
// LfdNr become 1, 2, 3, ... in the recordset's order. `komponententext`, when
// given, gets one "Menge Mengeneinheit" line and the description per component.
// No value when a database step failed (logged); `ekSumme` and the text are then
// incomplete and must not be used.
std::optional<jet::Currency> StücklistenPreisBerechnen(jet::Recordset& stückliste, jet::Currency vorgabepreis,
                                                       jet::Currency& ekSumme, bool neunummerieren,
                                                       QString* komponententext, float auftragsmenge,
                                                       bool* formelFehler = nullptr);

} // namespace zarfin
