/*
 * Loads the tables for the IBAN rules from a text file in one pass. The Scan handler must be set
 * before setAction starts the run; it sorts each line by its first field and checks field count
 * and digits before storing anything. The error number is read after the run and decides whether
 * the tables count as loaded.
 */
#include "banking/IbanRegelTabellen.h"

#include "database/DatenbankZustand.h"
#include "exchange/LineScanner.h"
#include "platform/log/ErrorLog.h"

namespace zarfin {

namespace {
const QString kSchritt = QStringLiteral("IBAN-Regeln");

// Accepts ASCII digits only, so signs, blanks and other scripts' digits fail and a later toInt
// cannot fail on three digits.
bool ziffern(const QString& text, int anzahl) {
    if (text.size() != anzahl) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}
} // namespace

// The bar cannot occur in digits, so two different pairs never share a key.
QString ErsatzkontoSchlüssel(const QString& blz, const QString& konto) { return blz + u'|' + konto; }

QString IbanRegelDateiPfad() { return ProgrammOrdner + QStringLiteral("IBANRegeln.txt"); }

IbanRegelTabellen IbanRegelTabellenLesen(const QString& pfad) {
    IbanRegelTabellen tabellen;
    LineScanner scanner;
    scanner.setFileName(pfad);
    scanner.setSeparator(QStringLiteral(";"));
    scanner.Scan = [&] {
        const QString art = scanner.Field(1);
        const int felder = scanner.FieldCount();
        const auto f = [&](int i) { return scanner.Field(i); };
        if (felder == 0 || art.startsWith(u'#')) return;
        if (art == u"G" && felder == 5 && ziffern(f(2), 8) && ziffern(f(3), 10) && ziffern(f(4), 10) &&
            ziffern(f(5), 10)) {
            // The rules take the first row of a bank code and account.
            const QString schlüssel = ErsatzkontoSchlüssel(f(2), f(3));
            if (!tabellen.ersatzkonten.contains(schlüssel)) tabellen.ersatzkonten.insert(schlüssel, {f(4), f(5)});
        } else if (art == u"S" && felder == 2 && ziffern(f(2), 8)) {
            tabellen.gesperrt0005.insert(f(2));
        } else if (art == u"H" && felder == 3 && ziffern(f(2), 3) && ziffern(f(3), 8)) {
            // A later row for the same range replaces the earlier one, unlike table G. The key is
            // a number: "099" is stored as 99.
            tabellen.kontenkreise.insert(f(2).toInt(), f(3));
        } else if (art == u"N" && felder == 3 && f(2) == u"28252760" && ziffern(f(3), 8)) {
            tabellen.nachfolge0050 = f(3);
        } else {
            // Logged with error number 0 and skipped; the remaining lines are still read and the
            // tables can still count as loaded.
            errorlog::record(kSchritt, 0,
                             QStringLiteral("Zeile %1 von %2 übergangen: %3").arg(scanner.LineNumber()).arg(pfad, scanner.Line()));
        }
    };
    scanner.setAction(LineScanner::Durchlaufen);
    tabellen.geladen = scanner.ErrorNumber() == 0;
    if (!tabellen.geladen)
        errorlog::record(kSchritt, scanner.ErrorNumber(), QStringLiteral("Die Datei %1 fehlt oder ist nicht lesbar.").arg(pfad));
    return tabellen;
}

} // namespace zarfin
