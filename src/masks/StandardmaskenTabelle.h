// The built-in masks as tables: the values that differ from an element's
// defaults, positions as stored (percent with a decimal comma).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zarfin::standardmasken {

struct Weitere {
    bool eingabesperre = false;
    int textfarbe = 0;
    int hintergrundfarbe = 0;
    int ausrichtung = 0;
    const char* wert1 = "";
    const char* wert2 = "";
    bool schalter1 = false;
    bool dropDown = false;
    int eingabehilfe = 0;
    bool feld21 = false; // a 21st field "0" that the parser drops
};

struct Element {
    int seite;
    const char* klasse;
    const char* feld; // an "Anzeige" text with "|" between its lines
    const char* beschriftung;
    const char* hilfstext;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    Weitere weitere{};
};

struct Definition {
    const char* seitenTitel;
    const char* tabLeft;
    const char* tabTop;
    const char* tabWidth;
    const char* tabHeight;
    bool mehrzeilig;
    int seitenProZeile;
    const char* zwischenablageFormat;
    QStringList seitenZeilen;
    int felder; // fields of a plain line: 16 text blocks, 18 the others
    std::vector<Element> elemente;
};

// Colours the tables use.
inline constexpr int Fenstertext = -2147483640;
inline constexpr int Fensterhintergrund = -2147483643;
inline constexpr int Blau = 16711680;

const Definition& textbausteine();
const Definition& artikel(int variante); // 1 Maximal, 2 Kompakt, 3 Minimal
const Definition& kunden(int variante);

} // namespace zarfin::standardmasken
