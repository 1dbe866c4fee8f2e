/*
 * Converts the comparison window's last choices between a struct and one text of 14 fields
 * separated by semicolons, and reads or stores that text as a setting. Reading and writing depend
 * on the same field order.
 */
#include "statistics/VergleichVorgaben.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"

#include <QStringList>

namespace zarfin {

namespace {

// Decimals are cut off, so "2.7" gives 2.
int vorgabeZahl(const QString& feld) {
    bool ok = false;
    const double wert = feld.toDouble(&ok);
    return ok ? int(wert) : 0;
}

} // namespace

VergleichVorgaben VergleichVorgabenAusText(const QString& text) {
    QStringList f = TextZerlegen(text, QStringLiteral(";"));
    // Pads a short text with empty fields and drops surplus ones, so the fixed indexes below
    // exist.
    f.resize(14);
    VergleichVorgaben v;
    v.NurGesamtsumme = vorgabeZahl(f[0]) != 0;
    v.MonateHintereinander = vorgabeZahl(f[1]) != 0;
    // Empty stays empty and is not turned into "0".
    v.Vorjahre = f[2].isEmpty() ? QString() : QString::number(vorgabeZahl(f[2]));
    for (int i = 0; i < 9; ++i) v.Artikel[std::size_t(i)] = f[3 + i];
    v.ArtikelalsMenge = vorgabeZahl(f[12]) != 0;
    v.Spaltensummen = vorgabeZahl(f[13]) != 0;
    return v;
}

// Fields 0 to 2, nine articles in 3 to 11, then 12 and 13, just as VergleichVorgabenAusText
// expects them.
QString VergleichVorgabenText(const VergleichVorgaben& v) {
    QStringList f{v.NurGesamtsumme ? "1" : "0", v.MonateHintereinander ? "1" : "0", v.Vorjahre};
    for (const QString& a : v.Artikel) f << a;
    f << (v.ArtikelalsMenge ? "1" : "0") << (v.Spaltensummen ? "1" : "0");
    return f.join(QLatin1Char(';'));
}

VergleichVorgaben VergleichVorgabenLesen() {
    return VergleichVorgabenAusText(EinstellungLesen(VergleichVorgabenSchlüssel, VergleichVorgabenStandard));
}

bool VergleichVorgabenSchreiben(const VergleichVorgaben& vorgaben) {
    return EinstellungSchreiben(VergleichVorgabenSchlüssel, VergleichVorgabenText(vorgaben));
}

} // namespace zarfin
