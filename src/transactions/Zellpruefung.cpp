/*
 * Checks what was typed into a cell of the line grid and looks up whether an article's VAT key and
 * stock allow its use. ZelleUmwandeln turns text into a value of the field's type or refuses it,
 * while the two article checks return a message only when there is something to report.
 * BestandPrüfen moves the shared article recordset, so a caller cannot rely on its position
 * afterwards.
 */
#include "transactions/Zellpruefung.h"

#include "core/TextHilfen.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/input/DateText.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "transactions/Zeileneingabe.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace zarfin {

namespace {

bool numerisch(int typ) {
    return typ == jet::dbInteger || typ == jet::dbLong || typ == jet::dbCurrency || typ == jet::dbSingle ||
           typ == jet::dbDouble;
}

// Whole numbers round half to even, as the runtime's integer conversion does.
std::optional<double> ganz(double zahl, double grenze) {
    const double r = std::nearbyint(zahl);
    // The range is tested after rounding: for a 16-bit field 32767.4 still fits, while 32767.5
    // becomes 32768 and is refused. The lower limit reaches one further, to -32768.
    if (r < -grenze - 1 || r > grenze) return std::nullopt;
    return r;
}

QVariant alsTyp(double zahl, int typ, bool& ok) {
    ok = true;
    switch (typ) {
    case jet::dbInteger:
        if (const auto r = ganz(zahl, std::numeric_limits<std::int16_t>::max())) return int(*r);
        break;
    case jet::dbLong:
        if (const auto r = ganz(zahl, std::numeric_limits<std::int32_t>::max())) return int(*r);
        break;
    // Passing through Currency cuts the number to the four decimals the field can hold.
    case jet::dbCurrency: return jet::Currency::fromDouble(zahl).toDouble();
    default: return zahl;
    }
    ok = false;
    return {};
}

} // namespace

Zellprüfung ZelleUmwandeln(const QString& feld, int feldtyp, const QVariant& wert, const QLocale& locale) {
    Zellprüfung p{false, wert};
    if (feldtyp == jet::dbDate) {
        // Read as the grid reads it when the row takes it.
        bool gültig = true;
        // Only the validity is used; the value handed back remains the text as typed.
        input::parseDate(wert.toString(), QDate::currentDate(), &gültig);
        p.Cancel = !gültig;
        return p;
    }
    // Other field types are accepted unchanged.
    if (!numerisch(feldtyp)) return p;
    const QString text = NurZahlzeichen(wert).toString();
    // An emptied VAT key is refused rather than read as some key the user did not type.
    const bool pflicht = feld.compare(QStringLiteral("UStSchlüssel"), Qt::CaseInsensitive) == 0;
    // Stays false when the text is no number or lies outside the field's range, so both end in the
    // refusal below.
    bool ok = false;
    if (text.trimmed().isEmpty()) {
        // An emptied number is stored as Null, not as 0.
        p.Wert = QVariant();
        ok = !pflicht;
    } else if (const std::optional<double> zahl = input::readNumber(text, locale);
               zahl && FeldbereichVon(feld, feldtyp).enthält(*zahl)) {
        // A floating number stays as typed: through single precision, 5555555555555 would be 5555555624960.
        p.Wert = alsTyp(*zahl, feldtyp, ok);
    }
    if (!ok) {
        // The cell keeps what was typed.
        p.Cancel = true;
        // Needed because the branches above may already have replaced the value with an empty one.
        p.Wert = wert;
    }
    return p;
}

std::optional<QString> ArtikelSchlüsselPrüfen(const QString& artikelNr, int VorgabeUSt) {
    if (VorgabeUSt <= 0 || artikelNr.trimmed().isEmpty()) return std::nullopt;
    const std::optional<Feldwerte> artikel = ListenzeileLesen(Zeilenliste::Artikel, artikelNr);
    const QVariant k = artikel ? artikel->wert(QStringLiteral("UStSchlüssel")) : QVariant();
    // An unknown article or one without a key gives no message. Past this line `artikel` is known
    // to hold a record.
    if (k.isNull() || UStSchlüsselGültig(k.toDouble())) return std::nullopt;
    return QStringLiteral("Artikel %1 hat den USt-Schlüssel %2, zu dem es keinen Steuersatz gibt.\r\r"
                          "Bitte geben Sie beim Artikel einen USt-Schlüssel von 0 bis %3 ein.")
        .arg(artikel->wert(QStringLiteral("Nummer")).toString(), k.toString())
        .arg(UStSchlüsselAnzahl - 1);
}

std::optional<Bestandswarnung> BestandPrüfen(const QString& zeilenart, const QString& vorgangsart,
                                             const QString& artikelNr, double menge) {
    // The kind is compared exactly, so it must come in as a capital letter.
    if (zeilenart != QLatin1String("A") || !BestandsVerbuchungAktiv) return std::nullopt;
    if (vorgangsart == QLatin1String("B") || vorgangsart == QLatin1String("N")) return std::nullopt;
    double bestand = 0;
    try {
        ArtikelSatz.Seek("=", {artikelNr});
        if (ArtikelSatz.NoMatch() || !ArtikelSatz.value("Lagerartikel").toBool()) return std::nullopt;
        bestand = ArtikelSatz.value("Bestand").toDouble();
    } catch (const std::exception& fehler) {
        // A failed lookup is logged and gives no warning, so that it does not block the entry.
        jet::logError(QStringLiteral("Bestandsprüfung"), fehler);
        return std::nullopt;
    }
    // Stock equal to the quantity is enough.
    if (menge <= bestand) return std::nullopt;
    const QString anfang = QStringLiteral("Achtung! Die Bestandsverbuchung ist eingeschaltet und ein\r"
                                          "vorhandener Artikel weist einen zu geringen Bestand auf!\r\r");
    // The second member is the quantity to use instead: with 5 wanted, a stock of 3 gives 3 and a
    // stock of -2 gives 0.
    if (bestand > 0)
        return Bestandswarnung{anfang + "Der Lagerbestand ist kleiner als die Liefermenge!\r"
                                        "Der Lagerbestand wird daher als Liefermenge eingesetzt.",
                               bestand};
    return Bestandswarnung{anfang + "Der Lagerbestand ist kleiner/gleich Null!\r"
                                    "Die Liefermenge wird daher mit Null eingesetzt.",
                           0};
}

} // namespace zarfin
