/*
 * Converts chart settings between semicolon texts and structs, and colours between Windows and RGB
 * byte order. Both readers split the text, bring it to a fixed number of fields and convert each
 * field on its own, so one bad field does not spoil the others. The text writers put out the
 * fields in the order the readers expect, so each pair must be changed together.
 */
#include "statistics/GrafikEinstellungen.h"

#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"

#include <QLocale>

namespace zarfin {

namespace {

qint64 farbZahl(const QString& feld) {
    bool ok = false;
    const qint64 wert = feld.toLongLong(&ok);
    return ok ? wert : 0;
}

// Angles use the user's locale, as GrafikVorgabenText writes them: "22,5" under German settings.
float winkelZahl(const QString& feld) {
    bool ok = false;
    const float wert = QLocale().toFloat(feld, &ok);
    return ok ? wert : 0;
}

// An integer value of a part; empty or text gives 0.
int schalterZahl(const QString& feld) {
    // Reads a double in the C locale and cuts it toward zero, so "2.7" gives 2.
    bool ok = false;
    const double wert = QLocale::c().toDouble(feld, &ok);
    return ok ? int(wert) : 0;
}

} // namespace

// Saved views hold the position in this list, so new styles belong at the end; inserting one would
// shift the saved ones after it.
const QStringList& GrafikStile() {
    // The index is the style's code; a name starts with "3D" or "2D" by its look.
    static const QStringList stile{
        "3D-Säulen",      "2D-Säulen",      "3D-Linien",           "2D-Linien",      "3D-Flächen",
        "2D-Flächen",     "3D-Stufen",      "2D-Stufen",           "3D-Kombination", "2D-Kombination",
        "3D-Balken",      "2D-Balken",      "3D-Säulen gruppiert", "3D-Kreis",       "2D-Kreis",
        "2D-Ring",        "2D-Punkte (XY)", "2D-Polar",            "2D-Netz",        "2D-Blasen",
        "2D-Hoch-Tief",   "2D-Gantt",       "3D-Gantt",            "3D-Oberfläche",  "2D-Höhenlinien",
        "3D-Punkte",      "3D-XYZ"};
    return stile;
}

GrafikVorgaben GrafikVorgabenAusText(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList f = TextZerlegen(text, QStringLiteral(";"));
    // Pads with empty fields so that f[0] to f[4] exist, and drops surplus ones. "255;30" gives
    // background 255, view angle 30 and rotation 0.
    f.resize(5);
    GrafikVorgaben v;
    v.Hintergrundfarbe = farbZahl(f[0]);
    v.Blickwinkel = winkelZahl(f[1]);
    v.Rotationswinkel = winkelZahl(f[2]);
    v.Farbverlauf = EinstellungAlsBoolean(f[3]).value_or(false);
    v.Verlaufsfarbe = farbZahl(f[4]);
    return v;
}

// The defaults give "16777215;30;60;Falsch;8421504".
QString GrafikVorgabenText(const GrafikVorgaben& v) {
    const QLocale l;
    return QStringList{QString::number(v.Hintergrundfarbe), l.toString(v.Blickwinkel), l.toString(v.Rotationswinkel),
                       v.Farbverlauf ? "Wahr" : "Falsch", QString::number(v.Verlaufsfarbe)}
        .join(QLatin1Char(';'));
}

GrafikAnsicht GrafikAnsichtAusText(const QString& text, GrafikAnsicht a) {
    if (text.isEmpty()) return a;
    QStringList f = TextZerlegen(text, QStringLiteral(";"));
    f.resize(4);
    const int stil = schalterZahl(f[0]);
    if (stil >= 0 && stil < GrafikStile().size()) a.Stil = stil;
    int* schalter[3] = {&a.Werte, &a.Label, &a.Legende};
    for (int i = 0; i < 3; ++i) {
        // A missing or non-numeric switch converts to 0, which is in range and is applied; only
        // numbers such as 3 or -1 keep the old value.
        const int wert = schalterZahl(f[1 + i]);
        if (wert >= 0 && wert <= 2) *schalter[i] = wert;
    }
    return a;
}

QString GrafikAnsichtText(const GrafikAnsicht& a) {
    return QStringLiteral("%1;%2;%3;%4").arg(a.Stil).arg(a.Werte).arg(a.Label).arg(a.Legende);
}

// Drops everything above 24 bits and swaps the outer bytes: 0x112233 becomes 0x332211.
std::uint32_t WindowsFarbeAlsRgb(qint64 farbe) {
    const auto f = std::uint32_t(farbe & 0xFFFFFF);
    return ((f & 0xFF) << 16) | (f & 0xFF00) | ((f >> 16) & 0xFF);
}

// Swapping the outer bytes twice restores the value, so the same function serves both directions.
qint64 RgbAlsWindowsFarbe(std::uint32_t rgb) { return qint64(WindowsFarbeAlsRgb(rgb)); }

} // namespace zarfin
