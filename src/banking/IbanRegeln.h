// German IBAN and BIC from a bank code and an account number by the Deutsche
// Bundesbank's IBAN rules: the rule code of the bank-code table decides whether
// an IBAN may be formed and with which bank code, account and BIC. Bank codes,
// accounts and rule codes compare as exact text, as entered.
#pragma once

#include <QString>

namespace zarfin {
namespace grid {
class DatenArray;
}
struct IbanRegelTabellen;

// ISO 13616 with the MOD 97-10 check digits: "DE", the check digits, the bank
// code without blanks and the account without blanks padded to (or cut to its
// last) ten digits. Checks nothing: another character than a digit counts 0.
QString IbanBilden(const QString& Bankleitzahl, const QString& Kontonummer);

// The hint of that number (1 to 8, 101 to 103): the number, "-" and the text;
// hints 1, 6, 7 and 8 end in the rule code.
QString IbanHinweis(int nummer, const QString& regel = QString());

struct IbanErgebnis {
    QString bic;
    QString iban;    // "" when none may be formed
    QString hinweis; // hint number, "-" and text; "" for none
};

// One bank code and account against `BLZTabelle` (as BLZDateiLesen fills it).
IbanErgebnis IbanErmitteln(const QString& Bankleitzahl, const QString& Kontonummer,
                           const grid::DatenArray& BLZTabelle, const IbanRegelTabellen& tabellen);

// Every row of `Umwandlungsdaten`: columns 2 (bank code) and 3 (account) in,
// 4 (BIC), 5 (IBAN) and 6 (hint) out; Null reads as "".
void IbanRegelnAnwenden(grid::DatenArray& Umwandlungsdaten, const grid::DatenArray& BLZTabelle,
                        const IbanRegelTabellen& tabellen);

} // namespace zarfin
