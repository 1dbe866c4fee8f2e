/*
 * Turns the stored page number into a page index the dialog can open and writes the current one
 * back as text.
 */
#include "admin/OptAllgSeiten.h"

#include "core/Einstellungen.h"

#include <QLocale>
#include <cmath>

namespace zarfin {

namespace {
const QString kLetzteSeite = QStringLiteral("AllgemeineEinstellungenLetzteSeite");
} // namespace

int LetzteSeiteAuswerten(const QString& gespeichert) {
    const QString text = gespeichert.trimmed();
    bool zahl = false;
    int seite = text.toInt(&zahl);
    if (!zahl) {
        // A number with decimals counts as the whole number it rounds to.
        const double wert = QLocale().toDouble(text, &zahl);
        if (!zahl || std::abs(wert) > 1e6) return 0;
        // In the default rounding mode a half goes to the even number: 2.5 gives page 2 and 3.5
        // gives page 4.
        seite = int(std::nearbyint(wert));
    }
    // 10 passes this check and becomes 9 in the next line, while 11 or -1 falls back to 0.
    seite = WertImBereich(seite, 0, OptAllgSeitenAnzahl, 0);
    return seite >= OptAllgSeitenAnzahl ? OptAllgSeitenAnzahl - 1 : seite;
}

int LetzteSeiteLesen() {
    return LetzteSeiteAuswerten(EinstellungLesen(kLetzteSeite, QStringLiteral("0")));
}

bool LetzteSeiteSpeichern(int seite) {
    return EinstellungSchreiben(kLetzteSeite, QString::number(seite));
}

} // namespace zarfin
