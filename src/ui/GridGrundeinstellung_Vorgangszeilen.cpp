// The line grid of the transaction form (1000): base columns, the preset's
// adjustments and the row styles by line kind. EP/GP are the price pair that
// BruttoModus shows, EP2/GP2 the other pair.
#include "ui/GridGrundeinstellungBlock.h"

namespace zarfin::grundeinstellung {

namespace {

// Red sits in the high byte and blue in the low one; a colour written the other way round would
// swap these two.
constexpr qint64 kBlau = 0x0000FF;  // palette entry 9
constexpr qint64 kRot = 0xFF0000;   // palette entry 12

// Order and width of each named column in turn.
void Folge(Block& b, std::initializer_list<std::pair<QString, std::pair<int, double>>> spalten) {
    // List the columns by rising position: each insertion moves the later columns on, so an
    // earlier entry with a higher position would be pushed away again.
    for (const auto& [feld, einstellung] : spalten) {
        b.order(feld, einstellung.first);
        b.breite(feld, einstellung.second);
    }
}

// The wide presets: a fifth column after the description, then all quantities and units.
void Maximal(Block& b, const QString& fünfte, double fünfteBreite, double mengenBreite, const QString& EP, const QString& GP) {
    // The first four columns keep their base places and are just made narrower, to make room for
    // the additional ones.
    for (const auto& [feld, anteil] : {std::pair{"ZeilenNr", 0.03}, {"Zeilenart", 0.03}, {"ArtikelNr", 0.08}, {"Bezeichnung", 0.19}})
        b.breite(feld, anteil);
    // Position 12 needs at least thirteen columns, otherwise that move is skipped. The two callers
    // balance their widths: 0.07 + 2 * 0.07 and 0.09 + 2 * 0.06 are both 0.21, so either preset
    // fills 0.90 of the grid.
    Folge(b, {{fünfte, {4, fünfteBreite}}, {"Bestellmenge", {5, mengenBreite}}, {"Liefermenge", {6, mengenBreite}},
              {"Mengeneinheit", {7, 0.06}}, {"PreisProMenge", {8, 0.05}}, {"Formel", {9, 0.06}}, {"UStSchlüssel", {10, 0.03}},
              {EP, {11, 0.09}}, {GP, {12, 0.07}}});
}

void Zeilenstile(grid::ColumnSet& s) {
    const std::pair<const char*, qint64> stile[] = {{"Artikel", grid::kNoColour}, {"Text", grid::kNoColour},
                                                    {"Zwischensumme", kBlau},     {"Summe", kBlau},
                                                    {"Aufschlag", grid::kNoColour}, {"Abschlag", kRot}};
    // Kinds without a colour get a style too, based on Normal, so there is one under each of these
    // names.
    for (const auto& [name, schrift] : stile) {
        // An existing style of that name keeps its colours.
        if (s.style(name)) continue;
        grid::Style& stil = s.ensureStyle(name, grid::styles::Normal);
        if (schrift != grid::kNoColour) stil.foreColor = schrift;
    }
}

} // namespace

// Sets up the base columns first, which is preset 1 as it stands, then lets the chosen preset move
// and resize them. The presets rely on the base positions and widths, so a change there shifts
// their results as well.
void Vorgangszeilen(Block& b) {
    const bool brutto = b.werte.BruttoModus;
    // With BruttoModus on, EP is "EinzelPreisBrutto" and EP2 "EinzelPreisNetto"; otherwise the
    // reverse. Everything below uses these names, so the leading pair changes without separate
    // branches.
    const QString EP = brutto ? "EinzelPreisBrutto" : "EinzelPreisNetto";
    const QString GP = brutto ? "GesamtPreisBrutto" : "GesamtPreisNetto";
    const QString EP2 = brutto ? "EinzelPreisNetto" : "EinzelPreisBrutto";
    const QString GP2 = brutto ? "GesamtPreisNetto" : "GesamtPreisBrutto";
    const QString X = brutto ? "brutto" : "netto";
    const QString X2 = brutto ? "netto" : "brutto";
    const QString preise = b.werte.ZahlenFormate[2], mengen = b.werte.ZahlenFormate[3], drei = b.werte.ZahlenFormate[4];
    auto sperren = [&](const QString& feld) { b.setze(feld, [](grid::Column& c) { c.locked = true; }); };
    auto ausrichten = [&](const QString& feld, int a) { b.setze(feld, [a](grid::Column& c) { c.alignment = a; }); };

    b.spalten.springMode = true;
    b.spalten.extendRightColumn = true;
    b.spalten.headLines = 2;
    // GridKopfKlick ignores heading clicks while column selection is allowed, so sorting by
    // heading depends on this.
    b.spalten.allowColSelect = false;

    b.tabelle({{"ZeilenNr", 0, "Ze", 0, "", 0.04}});
    sperren("ZeilenNr");
    ausrichten("ZeilenNr", grid::AlignCenter);
    b.tabelle({{"Zeilenart", 1, "Art", 0, "", 0.04}});
    ausrichten("Zeilenart", grid::AlignCenter);
    b.tabelle({{"ArtikelNr", 2, "Artikel", 0, "", 0.11}});
    // Puts the field name back as the heading; the empty caption cell in the next table leaves it
    // alone.
    b.setze("Bezeichnung", [](grid::Column& c) { c.caption = c.dataField; });
    b.tabelle({{"Bezeichnung", 3, "", 0, "", 0.25}});
    b.setze("Bezeichnung", [](grid::Column& c) { c.wrap = true; });
    b.tabelle({{"Bestellmenge", 4, "Bestell\r\nmenge", 0, mengen, 0.1},
               {"Liefermenge", 5, "Liefer\r\nmenge", 0, mengen, 0.1},
               {"UStSchlüssel", 6, "USt", 0, "", 0.04}});
    ausrichten("UStSchlüssel", grid::AlignCenter);
    // The base widths add up to 0.85 of the grid with these two.
    b.tabelle({{EP, 7, "Einzel\r\n" + X, 0, preise, 0.11}, {GP, 8, "Gesamt\r\n" + X, 0, "", 0.06}});
    sperren(GP);
    // The other price pair gets heading and format but keeps its place and width, since -1 and 0
    // leave those cells out.
    b.tabelle({{EP2, -1, "Einzel\r\n" + X2, 0, preise, 0}, {GP2, -1, "Gesamt\r\n" + X2, 0, "", 0},
               {"Mengeneinheit", -1, "ME"}, {"PreisProMenge", -1, "PE"}});

    switch (b.werte.ZeilenSpaltenVorgabe) {
    case 0:
        b.breite("Bezeichnung", 0.35);
        // The columns not named slide back: after these three moves the order from position 4 is
        // Liefermenge, EP, GP, Bestellmenge, UStSchlüssel.
        Folge(b, {{"Liefermenge", {4, 0.11}}, {EP, {5, 0.14}}, {GP, {6, 0.07}}});
        break;
    case 2: Maximal(b, "SerienNr", 0.07, 0.07, EP, GP); break;
    case 3:
        // Enters between the tax key and the unit price, which moves to 8. The two narrower
        // columns below give back 0.03 of the 0.06 it takes.
        Folge(b, {{"Rabatt", {7, 0.06}}});
        b.format("Rabatt", "##.00");
        b.breite("Bestellmenge", 0.08);
        b.breite(EP, 0.1);
        break;
    case 4:
        b.caption("EbeneNr", "Ebene");
        Folge(b, {{"EbeneNr", {7, 0.05}}});
        b.breite("Bestellmenge", 0.08);
        b.breite(EP, 0.1);
        break;
    case 5:
        b.caption("Formel", "Maße");
        // Goes in ahead of the tax key, one place earlier than the extra column of presets 3 and
        // 4.
        Folge(b, {{"Formel", {6, 0.08}}});
        b.breite("Bestellmenge", 0.06);
        b.breite(EP, 0.1);
        break;
    case 6:
        b.breite("Bezeichnung", 0.25);
        Folge(b, {{"Liefermenge", {4, 0.08}}});
        b.tabelle({{"ArtikelEinzelGewicht", 5, "Einzel Gewicht", 0, drei, 0.08},
                   {"ArtikelGesamtGewicht", 6, "Gesamt Gewicht", 0, drei, 0.08}});
        // The weights have pushed the prices back to 9 and 10. Moving them to 7 and 8 puts
        // Bestellmenge and UStSchlüssel behind them.
        Folge(b, {{EP, {7, 0.11}}, {GP, {8, 0.07}}});
        break;
    case 7:
        if (b.werte.ZeilenSpaltenVorgabeSonder) {
            // The line number is hidden, not removed; the ten columns placed from 0 on push it to
            // position 10.
            b.setze("ZeilenNr", [](grid::Column& c) { c.visible = false; });
            Folge(b, {{"Zeilenart", {0, 0.03}}, {"ArtikelNr", {1, 0.11}}, {"Warengruppe", {2, 0.07}}});
            b.caption("Warengruppe", "Code");
            Folge(b, {{"Bezeichnung", {3, 0.29}}, {"Liefermenge", {4, 0.07}}, {"UStSchlüssel", {5, 0.03}}, {EP, {6, 0.09}},
                      {GP, {7, 0.09}}, {"Provision", {8, 0.09}}, {"Provision2", {9, 0.03}}});
        } else Maximal(b, "Warengruppe", 0.09, 0.06, EP, GP);
        break;
    // Preset 1, -1 and unknown values end here with the base columns unchanged.
    default: break;
    }
    Zeilenstile(b.spalten);
}

} // namespace zarfin::grundeinstellung
