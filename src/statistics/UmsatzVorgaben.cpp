/*
 * Keeps the statistics window's basis, form and ranking count as one semicolon text in the ini
 * file. UmsatzVorgabenLesen and UmsatzVorgabenSchreiben do the file access and leave the format to
 * the two text functions, which must agree on the field order.
 */
#include "statistics/UmsatzVorgaben.h"

#include "core/Ini.h"
#include "core/TextHilfen.h"

namespace zarfin {

namespace {
const QString kAbschnitt = QStringLiteral("Umsatzstatistik");
const QString kSchlüssel = QStringLiteral("Vorgaben");
} // namespace

UmsatzVorgaben UmsatzVorgabenAusText(const QString& text) {
    UmsatzVorgaben v;
    if (text.isEmpty()) return v;
    const QStringList felder = TextZerlegen(text, ";");
    // A field past the end reads as empty, and toInt turns that into 0, the first option.
    auto feld = [&](int i) { return i < felder.size() ? felder.at(i).trimmed() : QString(); };
    // An index that names no option of its group leaves that group's default.
    const int basis = feld(0).toInt();
    if (basis >= 0 && basis <= 2) v.basis = Datenbasis(basis);
    const int form = feld(1).toInt();
    if (form >= 0 && form <= 3) v.form = Anzeigeform(form);
    // An empty count means no limit, which differs from the default.
    if (feld(2).isEmpty()) v.TopX.reset();
    else v.TopX = feld(2).toInt();
    return v;
}

UmsatzVorgaben UmsatzVorgabenLesen() { return UmsatzVorgabenAusText(IniLesen(kAbschnitt, kSchlüssel, "0;0;10")); }

// Article basis, ranking and 20 give "2;3;20"; without a count the text ends in the semicolon,
// "2;3;", and reads back as no limit.
QString UmsatzVorgabenText(const UmsatzVorgaben& v) {
    return QString::number(int(v.basis)) + ";" + QString::number(int(v.form)) + ";" +
           (v.TopX ? QString::number(*v.TopX) : QString());
}

bool UmsatzVorgabenSchreiben(const UmsatzVorgaben& v) { return IniSchreiben(kAbschnitt, kSchlüssel, UmsatzVorgabenText(v)); }

} // namespace zarfin
