// What a business chart keeps in ZARFIN.INI, section "Grafik1": the colours,
// 3D angles and gradient of all charts under "Vorgaben", and per storage title
// the chart style and the switches "Werte", "Label" and "Legende".
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zarfin {

inline const QString GrafikAbschnitt = QStringLiteral("Grafik1");

// The 27 chart styles; the list index is what is stored.
const QStringList& GrafikStile();

// Colours as Windows RGB values (red in the low byte), as stored.
struct GrafikVorgaben {
    qint64 Hintergrundfarbe = 16777215;
    float Blickwinkel = 30;
    float Rotationswinkel = 60;
    bool Farbverlauf = false;
    qint64 Verlaufsfarbe = 0x808080;
};

// Empty text: the defaults. Otherwise five fields; one that is missing or
// does not convert gives 0 (black, 0 degrees, no gradient).
GrafikVorgaben GrafikVorgabenAusText(const QString& text);
QString GrafikVorgabenText(const GrafikVorgaben& v);

struct GrafikAnsicht {
    int Stil = 0;
    int Werte = 1;
    int Label = 1;
    int Legende = 1;
};

// Applied over `bisher`: a style outside the list or a switch outside 0..2 keeps
// the value it had; an empty text changes nothing.
GrafikAnsicht GrafikAnsichtAusText(const QString& text, GrafikAnsicht bisher);
QString GrafikAnsichtText(const GrafikAnsicht& a);

// Windows RGB value <-> 0xRRGGBB.
std::uint32_t WindowsFarbeAlsRgb(qint64 farbe);
qint64 RgbAlsWindowsFarbe(std::uint32_t rgb);

} // namespace zarfin
