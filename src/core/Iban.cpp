/*
 * Checks typed IBANs by length and check digits, and passes bank code and account number on to an
 * installed dialog. The length check and the check-digit test are independent: the first trims its
 * input, the second takes the text as it stands. The remainder arithmetic serves both a strict
 * variant, which refuses non-digits, and a lenient one. The dialog is the only state held here,
 * and the registered reset empties it.
 */
#include "core/Iban.h"

#include "core/TextHilfen.h"
#include "platform/system/SharedState.h"

namespace zarfin {

namespace {

int länderLänge(QStringView land) {
    struct Land { const char16_t* codes; int länge; };
    static const Land tabelle[] = {
        {u"NO", 15},             {u"BE", 16},
        {u"FI NL DK", 18},       {u"SI", 19},
        {u"EE AT LT LU", 20},    {u"LV LI CH HR", 21},
        {u"DE IE BG GB", 22},    {u"SK RO SE CZ ES", 24},
        {u"PT", 25},             {u"IS", 26},
        {u"FR MC IT GR SM", 27}, {u"CY PL HU", 28},
        {u"MT", 31},
    };
    // Codes are compared exactly, so "de" is not found and gives 0, which the caller reads as an
    // unknown country.
    for (const Land& eintrag : tabelle)
        for (QStringView code : QStringView(eintrag.codes).split(u' '))
            if (code == land) return eintrag.länge;
    return 0;
}

IbanUmrechnungsDialog& umrechnungsDialog() {
    // Created on first use, so the reset and an installation work whatever the order in which
    // static objects are set up.
    static IbanUmrechnungsDialog dialog;
    return dialog;
}

// Back to none installed.
[[maybe_unused]] const bool umrechnungsDialogZurücksetzenAngemeldet = system::registerStateReset([] { umrechnungsDialog() = {}; });

} // namespace

bool IbanLängePrüfen(const QVariant& wert, QString& meldung) {
    const QString iban = OhneRandLeerzeichen(WertAlsText(wert));
    if (iban.isEmpty()) {
        meldung = QStringLiteral("Die IBAN fehlt noch komplett.");
        return false;
    }
    if (iban.size() < 15) {
        meldung = QStringLiteral("Die IBAN ist zu kurz. Es sind mindestens 15 Zeichen notwendig.");
        return false;
    }
    const int länge = länderLänge(QStringView(iban).left(2));
    if (länge == 0) {
        meldung = QStringLiteral("Die IBAN fängt mit 2 unbekannten Zeichen an.");
        return false;
    }
    if (iban.size() == länge) return true;
    // Only this case keeps a text the caller already put into `meldung`; the cases above overwrite
    // it.
    if (meldung.isEmpty()) meldung = QStringLiteral("Die IBAN hat nicht die für das jeweilige Land definierte Länge.");
    return false;
}

int Modulo97NichtZiffernNull(QStringView ziffern) {
    int rest = 0;
    for (QChar c : ziffern) {
        const int ziffer = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
        // Reducing at each digit keeps `rest` below 97, so the product never exceeds 969 and no
        // length overflows. "1314" runs 1, 13, 131 -> 34, 344 -> 53.
        rest = (rest * 10 + ziffer) % 97;
    }
    return rest;
}

std::optional<int> Modulo97(const QString& ziffern) {
    for (QChar c : ziffern)
        if (c < u'0' || c > u'9') return std::nullopt;
    return Modulo97NichtZiffernNull(ziffern);
}

bool IbanPrüfzifferPrüfen(const QString& iban) {
    if (!iban.startsWith(u"DE")) return true;
    // Country code and check digits move to the end, with D as 13 and E as 14; a valid number
    // leaves 1. A letter or blank among the digits gives no value, which never equals 1, so the
    // test fails.
    return Modulo97(iban.mid(4) + QStringLiteral("1314") + iban.mid(2, 2)) == 1;
}

void IbanUmrechnungsDialogSetzen(IbanUmrechnungsDialog dialog) { umrechnungsDialog() = std::move(dialog); }

bool IbanUmrechnungAufrufen(const QString& blz, const QString& konto, QString& bic, QString& iban, QString& hinweis) {
    if (!umrechnungsDialog()) return true;
    const std::optional<IbanUmrechnung> ergebnis = umrechnungsDialog()(blz, konto);
    if (!ergebnis) return true;
    bic = ergebnis->bic;
    iban = ergebnis->iban;
    hinweis = ergebnis->hinweis;
    return false;
}

} // namespace zarfin
