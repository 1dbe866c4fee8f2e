// Plausibility of IBANs as users type them, and the one entry to the dialog
// that derives IBAN and BIC from a German bank code and account number.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zarfin {

// True when the length matches the country code. On failure `meldung` gets the
// German text to show (callers pass it empty).
bool IbanLängePrüfen(const QVariant& iban, QString& meldung);

// Check digits of German IBANs (MOD 97-10); any other country passes unchecked.
bool IbanPrüfzifferPrüfen(const QString& iban);

// Remainder of a decimal digit string divided by 97, of any length. No value
// when the text holds something other than the digits 0-9.
std::optional<int> Modulo97(const QString& ziffern);

// The same remainder for text that may hold other characters: each counts as
// the digit 0, so it never refuses (forming an IBAN checks nothing).
int Modulo97NichtZiffernNull(QStringView ziffern);

struct IbanUmrechnung {
    QString bic;
    QString iban;
    QString hinweis; // hint number, "-", hint text
};

// The derivation dialog belongs to the banking windows, which install it here.
// It gets bank code and account number and gives no value when it was cancelled.
using IbanUmrechnungsDialog = std::function<std::optional<IbanUmrechnung>(const QString& blz, const QString& konto)>;
void IbanUmrechnungsDialogSetzen(IbanUmrechnungsDialog dialog);

// Shows the dialog. Returns true when it was cancelled or cannot be shown; then
// bic, iban and hinweis keep what they held.
bool IbanUmrechnungAufrufen(const QString& blz, const QString& konto, QString& bic, QString& iban, QString& hinweis);

} // namespace zarfin
