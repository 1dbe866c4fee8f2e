/*
 * Checks exchange-rate input and switches the main currency. The switch runs in one transaction:
 * five tables are converted field by field with one rounding routine, then the rate rows are
 * turned round, then the new code is stored. The code in memory changes only after the commit, so
 * a failed switch leaves it as it was. The rounding works in integers on the exact binary value
 * and gives nothing for an amount out of range; the conversion then keeps the old amount, while
 * the cell check refuses the input.
 */
#include "admin/WährungUmstellen.h"

#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zarfin {

namespace {

struct Umrechnungstabelle {
    const char* tabelle;
    const char* anweisung;
};

// In this order; the index is the counter's.
const Umrechnungstabelle kTabellen[] = {
    {"Kunden", "SELECT Umsatz, UmsatzVorjahr, OPBetrag, KreditLimit From Kunden"},
    {"Artikel", "SELECT Umsatz, UmsatzVorjahr, Preis, EK, EKMittel, GesamtEKWert From Artikel"},
    {"Mengenpreise", "SELECT Preis From Mengenpreise"},
    {"Preisgruppen", "SELECT Preis From Preisgruppen"},
    {"Sonderpreise", "SELECT Preis From Sonderpreise"},
};

// Treats every field the statement selects as an amount, so a key or number column must not be
// added to a SELECT in kTabellen. The result counts the rows visited, including those whose
// amounts are all 0 or Null.
qint64 tabelleUmrechnen(int nr, const Währungsumstellung& u, const Umstellungsanzeige& anzeige, Fortschritt& fortschritt) {
    jet::Recordset satz = HauptDatenbank.OpenRecordset(QString::fromUtf8(kTabellen[nr].anweisung), jet::dbOpenDynaset);
    const qint64 n = satz.RecordCount();
    if (n < 1) return 0;
    const QString status = QStringLiteral("Status: %1 Datensätze in: %2").arg(n).arg(QString::fromUtf8(kTabellen[nr].tabelle));
    if (anzeige) anzeige(status, 0);
    QList<int> dezimalen;
    // Fields named Preis get the configured price decimals; the others, EK and EKMittel among
    // them, get two.
    for (const jet::Field& feld : satz.Fields()) dezimalen << (feld.Name() == u"Preis" ? PreisDezimalstellen : 2);
    qint64 k = 0;
    for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext()) {
        satz.Edit();
        for (int i = 0; i < dezimalen.size(); ++i) {
            const QVariant wert = satz.value(i);
            const double x = wert.isNull() ? 0.0 : wert.toDouble();
            // Null was read as 0 and is skipped here, so it stays Null.
            if (x == 0) continue;
            // An amount outside Currency's range keeps its value.
            if (const std::optional<jet::Currency> neu = UmrechnungRunden(u.divisor ? x / u.kurs : x * u.kurs, dezimalen[i]))
                satz.setValue(i, neu->toDouble());
        }
        satz.Update();
        ++k;
        // The remaining share is cut to a whole number first: with n = 3 and k = 1 it is 200 / 3 =
        // 66, shown as 34; the last row gives 100.
        if (anzeige) anzeige(status, int(100 - ((n - k) * 100) / n));
        if (k % 100 == 0) fortschritt.melden();
    }
    return k;
}

} // namespace

jet::Recordset WechselkurseÖffnen() {
    return HauptDatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Wechselkurse Order By Hauptwährung, Währung"),
                                        jet::dbOpenDynaset);
}

std::optional<QVariant> WechselkursZelle(int feldtyp, const QString& text) {
    if (feldtyp < jet::dbInteger || feldtyp > jet::dbDouble) return QVariant(text);
    const std::optional<double> gelesen = input::readNumber(text);
    if (!gelesen) return std::nullopt;
    const double wert = *gelesen;
    switch (feldtyp) {
    case jet::dbInteger:
        if (std::abs(wert) > 32767.5) return std::nullopt;
        return QVariant(int(std::lround(wert)));
    case jet::dbLong:
        if (std::abs(wert) > 2147483647.5) return std::nullopt;
        return QVariant(qint64(std::llround(wert)));
    case jet::dbCurrency: {
        const std::optional<jet::Currency> c = UmrechnungRunden(wert, 4);
        return c ? std::optional<QVariant>(c->toDouble()) : std::nullopt;
    }
    // The detour over float gives the value a Single can hold instead of the typed one: 0.1
    // becomes about 0.100000001.
    case jet::dbSingle: return QVariant(double(float(wert)));
    default: return QVariant(wert);
    }
}

bool WährungsumstellungFrei(const QString& code, const QVariant& kurs) {
    // As a divisor 0 would give no finite amount, and as a multiplier it would turn every amount
    // into 0.
    return !code.trimmed().isEmpty() && !kurs.isNull() && kurs.toDouble() != 0;
}

// Rounds the magnitude in two stages and puts the sign back last, which takes halves away from
// zero on both sides. Example: 1.005 is held in binary as about 1.00499999999999989. Cut to 15
// significant digits with rounding it is 1.00500000000000 again, so two decimals give 1.01, stored
// as 10100 ten-thousandths; rounding the binary value directly would give 1.00.
std::optional<jet::Currency> UmrechnungRunden(double x, int dezimalen) {
    // Below this limit even the rounded amount times 10000 fits into 64 bits.
    if (!std::isfinite(x) || std::abs(x) >= 922337203685477.0) return std::nullopt;
    const double betrag = std::abs(x);
    dezimalen = std::clamp(dezimalen, 0, 4);
    static constexpr std::array<std::uint64_t, 17> zehnHoch = [] {
        std::array<std::uint64_t, 17> z{};
        z[0] = 1;
        for (std::size_t i = 1; i < z.size(); ++i) z[i] = z[i - 1] * 10;
        return z;
    }();
    // The digits a format shows: 15 significant ones, the rest rounded away,
    // halves up. Told from the exact binary value in integers, as the switch
    // rounds millions of amounts: mantisse * 2^exponent is the amount.
    int stellen = 0;
    for (std::uint64_t ganz = std::uint64_t(betrag); ganz > 0; ganz /= 10) ++stellen;
    const int gezeigt = std::max(15 - stellen, 0);
    int exponent = 0;
    const std::uint64_t mantisse = std::uint64_t(std::ldexp(std::frexp(betrag, &exponent), 53));
    exponent -= 53;
    const unsigned __int128 skaliert = static_cast<unsigned __int128>(mantisse) * zehnHoch[std::size_t(gezeigt + 1)];
    // The amount is below 2^50, so the exponent is negative here and the shift divides by a power
    // of two. A shift by 128 or more is undefined in C++; the product stays below 2^107, so 0 is
    // the right result for such tiny amounts.
    const std::uint64_t ziffern = -exponent >= 128 ? 0 : std::uint64_t(skaliert >> -exponent);
    std::uint64_t wert = ziffern / 10 + (ziffern % 10 >= 5 ? 1 : 0);
    // Then to the format's decimals, halves away from zero.
    if (gezeigt > dezimalen) {
        const std::uint64_t teiler = zehnHoch[std::size_t(gezeigt - dezimalen)];
        wert = wert / teiler + (wert % teiler >= teiler / 2 ? 1 : 0);
    } else dezimalen = gezeigt;
    const qint64 einheiten = qint64(wert * zehnHoch[std::size_t(4 - dezimalen)]);
    return jet::Currency::fromUnits(x < 0 ? -einheiten : einheiten);
}

bool UnverbuchteRechnungenVorhanden() {
    jet::Recordset satz = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Nummer From Vorgang WHERE Vorgangsart = 'R' AND NOT Verbucht"), jet::dbOpenSnapshot);
    return !satz.Eof();
}

Umstellungsergebnis HauptwährungUmstellen(const Währungsumstellung& u, const Umstellungsanzeige& anzeige,
                                          Fortschritt& fortschritt) {
    Umstellungsergebnis e;
    try {
        database::Transaktion transaktion;
        // A rate of 1 leaves the amounts alone and the counters at 0; the rate rows and the code
        // are still changed.
        if (u.kurs != 1) {
            fortschritt.melden(QStringLiteral("Bitte warten. Hauptwährung wird umgestellt..."));
            for (int nr = 0; nr < 5; ++nr) e.zähler[std::size_t(nr)] = tabelleUmrechnen(nr, u, anzeige, fortschritt);
        }
        // The rows of the new code count from it from now on, with unit and rate exchanged.
        HauptDatenbank.Execute(QStringLiteral("UPDATE Wechselkurse SET Währung = Hauptwährung, Kurs = Einheit, "
                                              "Hauptwährung = Währung, Einheit = Kurs WHERE UCASE(Währung) = UCASE(?)"),
                               jet::dbFailOnError, {u.code});
        EinstellungszeileBearbeiten(QStringLiteral("Hauptwährung"));
        EinstellungenSatz.setValue(QStringLiteral("Wert"), u.code);
        EinstellungenSatz.Update();
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("HauptwährungUmstellen"), fehler);
        // The transaction object has already ended with the try block, but EinstellungenSatz
        // outlives it and may still be in edit mode from the lines above. A failure here is only
        // logged, so that the message still reports the first error.
        try {
            if (EinstellungenSatz.EditMode() != jet::dbEditNone) EinstellungenSatz.CancelUpdate();
        } catch (const jet::JetError& abbruch) {
            jet::logError(QStringLiteral("HauptwährungUmstellen"), abbruch);
        }
        // Tables converted before the error have counts that no longer hold after the rollback.
        e.zähler = {};
        e.meldung = jet::errorMessage(QStringLiteral("Fehler beim Umstellen der Hauptwährung! Es wurde nichts geändert."), fehler);
        return e;
    }
    AktuelleHauptwährung = u.code;
    e.umgestellt = true;
    // The figure for article prices adds the rows of four tables: 100, 20, 5 and 3 give 128.
    e.meldung = QStringLiteral("Die neue Hauptwährung wurde eingestellt auf: %1\r\rFolgende Daten wurden bei der "
                               "Umrechnung bearbeitet:\r\rKunden: %2\rArtikelpreise: %3")
                    .arg(u.code)
                    .arg(e.zähler[0])
                    .arg(e.zähler[1] + e.zähler[2] + e.zähler[3] + e.zähler[4]);
    return e;
}

} // namespace zarfin
