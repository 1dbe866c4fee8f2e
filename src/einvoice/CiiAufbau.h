// What the two halves of the CII writer share: the document's VAT keys with
// the category and rate they are written with, and the line sums per key that
// the settlement has to explain.
#pragma once

#include "einvoice/ERechnung.h"
#include "platform/jet/Currency.h"
#include "transactions/Zeilensummen.h"

#include <QByteArray>
#include <array>

namespace zarfin {

struct CiiSchlüssel {
    QString Kategorie;     // upper case
    jet::Currency Satz;    // the rate written for the key
    jet::Currency Netto;   // stored NettoN
    jet::Currency USt;     // stored UStN
};

struct CiiKontext {
    const ERechnungsdaten& Daten;
    QString Version;
    bool En16931 = false;   // "2.1 EN 16931" and "2.1 XRECHNUNG 3.0"
    bool XRechnung = false;
    std::array<CiiSchlüssel, 5> Schlüssel;
    Zeilensummen Summen; // of the items written
};

// A key the document uses: an item's, or one with a stored net.
bool CiiSchlüsselVerwendet(const CiiKontext& K, std::size_t k);

// The VAT of a breakdown entry as the official rules compute it: basis × rate
// rounded to cents, a half upwards, from the two-decimal amounts written.
jet::Currency CiiSteuer(jet::Currency Basis, jet::Currency Satz);
// The basis nearest to `Netto` (in cents) of which `Satz` gives `Steuer`;
// `Netto` itself where none does (a rate of 0 with a VAT stored).
jet::Currency CiiBasisFürSteuer(jet::Currency Netto, jet::Currency Steuer, jet::Currency Satz);

// A rate as the lines write it: "19", "5.5".
QByteArray CiiSatzText(jet::Currency Satz);
// An amount with two decimals.
QByteArray CiiBetrag(jet::Currency Betrag);

// The settlement element (payment, VAT breakdown, charges, terms, totals).
QByteArray CiiAbrechnung(const CiiKontext& K);

// A category (upper case) the writer can name: one of the list's codes, or "O".
bool CiiKategorieBekannt(const QString& Kategorie);
// The debit codes ("59", "31", "49") and the card codes ("48", "54", "55").
bool CiiEinzugscode(const QString& Code);
bool CiiKartencode(const QString& Code);
// The payment-means code of the document ("58" when nothing else applies). A
// credit note's money goes to the buyer: a transfer to his stored account
// ("58", or "30" and "42" as chosen), never a direct debit, and "1" (not
// defined) where no account of his is stored; cash, cheque and card stay.
QString CiiZahlungscode(const ERechnungsdaten& Daten);
// Whether the document is a credit note (381).
bool CiiGutschrift(const Feldwerte& Vorgang);
// The payment text the code is chosen from: `Zahlung`, else the setting for an empty one.
QString CiiZahlungstext(const Feldwerte& Vorgang);
// The payment text the document states (its note and its payment means), as
// its print states it (Zahlungshinweis): a credit note's terms taken over from
// the customer or by a conversion stay out.
QString CiiZahlungshinweis(const ERechnungsdaten& Daten);

} // namespace zarfin
