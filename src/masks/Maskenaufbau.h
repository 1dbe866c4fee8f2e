// What the mask builder decides for each element, without any widget: the
// control it gets, its page, binding, caption and properties, and the state
// of the special elements that tells the window which composite elements the
// mask has. The windows target only carries the plan out.
#pragma once

#include "masks/Maske.h"
#include "platform/input/NumberText.h"

#include <QDate>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

namespace jet {
class TableDef;
}

// A field of the kind's table as the builder needs it (the table definition).
struct MaskenFeld {
    QString Name;
    int Typ = 0; // the engine's field type
    long Größe = 0;
    QString QuellTabelle;
    QString QuellFeld;
};
using Tabellenfelder = QList<MaskenFeld>;

Tabellenfelder TabellenfelderLesen(const jet::TableDef& tabelle);
const MaskenFeld* FeldSuchen(const Tabellenfelder& felder, const QString& name);

// The controls an element can get: arrays whose members the builder loads and
// single controls of the window that it moves onto a page.
enum class Steuerelement {
    Keins,
    MskInp,
    MskText,
    MskZahl,
    MskDate,
    MskMask,
    MskCheck,
    MskInpComboFix,
    MskInpComboVariabel,
    MskLabel,
    MskDBOptSet,
    MskCommand,
    MskCB,   // single combos 0 to 6
    MskGrid, // detail grids 0 to 7
    MskGrafik,
    MskGrafikDatei,
    SSDBData1,
};
inline constexpr int SteuerelementArten = int(Steuerelement::SSDBData1) + 1;

// The type name the element record keeps in SteuerelementTyp.
QString SteuerelementTypName(Steuerelement art);
// True for the arrays whose members the builder loads.
bool WirdGeladen(Steuerelement art);

// Which composite elements the mask has and which controls they got; -1 = none.
struct SonderelementZustand {
    bool HatGrafikanzeige = false;
    bool HatGrafikdateianzeige = false;
    bool HatVKPreisanzeige = false;
    bool HatWährungsElement = false;
    bool HatZahlungskonditionen = false;
    bool HatVersandkonditionen = false;
    bool HatWarnhinweisVorgangNeu = false;
    bool HatStückliste = false;
    bool HatEinkaufspreise = false;
    bool HatMengenpreise = false;
    bool HatPreisgruppen = false;
    bool HatSeriennummern = false;
    bool HatSonderpreise = false;
    bool HatRechnungsanschriften = false;
    bool HatLieferanschriften = false;
    bool HatAlternativeFiBuKonten = false;
    bool HatKundenVariotabelle = false;
    bool HatKundenKontakte = false;
    bool HatLieferantenRabatte = false;

    int VKPreisanzeigeIndex = -1; // survives a reset; read only with HatVKPreisanzeige
    int VKBruttoWährungIndex = -1;
    int VKNettoWährungIndex = -1;
    int GewinnAlsBetragIndex = -1;
    int GewinnAlsProzentIndex = -1;
    int ZielGewinnProzentIndex = -1;
    int StücklisteBerechnenIndex = -1;
    int StücklisteNachUntenIndex = -1;
    int StücklisteNachObenIndex = -1;
    int EMailSchalterIndex = -1;
    int WebSchalterIndex = -1;

    int PreisIndex = -1;
    int UStSchlüsselIndex = -1;
    int EKIndex = -1;
    int GesamtEKWertIndex = -1;
    int GesamtEKStückIndex = -1;
    int EKMittelIndex = -1;
    int BTXIndex = -1;
    int WebadresseIndex = -1;

    std::array<int, 8> UntertabellenSeite{-1, -1, -1, -1, -1, -1, -1, -1};
};

void SonderelementeZurücksetzen(SonderelementZustand& zustand);

// How a page draws the captions of its controls, and its colour (0 = button face).
struct SeitenDarstellung {
    int Beschriftungsposition = 0; // 0 left, 1 above, 2 right, 3 below
    int Beschriftungsausrichtung = 7; // 3 x column + row
    int Effekt = 0;                // 0 "Kein Effekt" .. 9 "Eingestanzt mit Teilrahmen"
    qint32 Farbe = 0;
};
SeitenDarstellung SeitenDarstellungVon(const MaskenKopfSatz& kopf, int seite);

// Which default a colour 0 stands for.
enum class Standardfarbe { Fenstertext, Fensterhintergrund, Seite, Titeltext, Blau };

// One control the builder makes for element `Element`.
struct GeplantesSteuerelement {
    int Element = 0;
    Steuerelement Art = Steuerelement::Keins;
    int Index = 0; // member index of a loaded control; number of MskCB and MskGrid
    int Seite = 0;
    int TabIndex = 0;
    QString DataField; // "" unbound
    QString Tag;       // the caption the page draws
    QString ToolTip;
    bool Positionieren = false; // Width 0 keeps the template's place
    float Left = 0, Top = 0, Width = 0, Height = 0;

    qint32 Textfarbe = 0;
    Standardfarbe TextVorgabe = Standardfarbe::Fenstertext;
    qint32 Hintergrundfarbe = 0;
    Standardfarbe HintergrundVorgabe = Standardfarbe::Fensterhintergrund;
    qint32 Negativfarbe = 0; // numbers; 0 gives red

    bool Gesperrt = false; // ReadOnly, and no tab stop
    int Ausrichtung = 0;   // 0 left, 1 right, 2 centred
    int MaxLänge = 0;      // 0 no limit
    QString Format;        // text format ("Maskierung"), mask, number or date format
    QString Anzeigeformat;
    double MinWert = -input::kWidestNumber;
    double MaxWert = input::kWidestNumber;
    QDate MinDatum{100, 1, 1};
    QDate MaxDatum{9999, 12, 31};
    bool Spin = false;
    bool DropDown = false;

    QString Caption; // check box, label, grid, button
    bool WordWrap = false;
    int CaptionPos = 4;
    int Appearance = 3;
    QString Bild; // button picture file name in GrafikOrdner
    bool TabStop = true;

    QString ListField;     // combos: the shown column
    QString BoundColumn;
    QStringList Einträge;  // fixed list: "text;letter" or one column
    bool Einspaltig = false;
    int DropDownZeilen = 0;
    bool Textvorgaben = false; // ComboTextvorgabenLaden fills it
    bool Währungsliste = false;
};

struct Maskenplan {
    bool TabStreifenSichtbar = false;
    bool TabStreifenPositionieren = false;
    int TabStreifenTabIndex = 4;
    QStringList Seitentitel;
    bool Mehrzeilig = false;
    int SeitenProZeile = 0;
    QList<SeitenDarstellung> Seiten; // index = page, 0 .. SeitenAnzahl
    QList<GeplantesSteuerelement> Steuerelemente;
};

// Runs the builder's decisions over the loaded mask: resets the special-element
// state, sets SeitenAnzahl and resizes the page arrays, and writes back what the
// element records keep (Seite clamped, SteuerelementTyp and -Index, a memo's
// Schalter1, the price block's Eingabesperre, a button's help text).
Maskenplan MaskePlanen(MaskenZustand& maske, const Tabellenfelder& felder, SonderelementZustand& sonder,
                       bool bruttoModus);

// The number format (and display format) of a number control.
struct Zahlenformat {
    QString Format;
    QString Anzeigeformat;
    bool Preis = false; // a sales price: its caption names net or gross
};
Zahlenformat ZahlenformatFür(const MaskenElementSatz& element, const MaskenFeld* feld);

// "{Netto/Brutto}" and "{Brutto/Netto}" filled for the price mode, case ignored.
QString NettoBruttoEinsetzen(const QString& text, bool bruttoModus);

// Where on the page a rectangle in percent lands (page size x percent / 100).
QRectF ProzentRechteck(const QSizeF& seite, float left, float top, float width, float height);

// The required-field message for an element.
QString PflichtfeldMeldung(const MaskenElementSatz& element);
// Whether the check tests an element's control at all (inputs, preset combos,
// the named combos, the option set).
bool PflichtfeldPrüfbar(const MaskenElementSatz& element);

// The setting that holds a combo's preset texts, and the texts as items.
QString ComboTextvorgabenSchlüssel(const QString& tabelle, const QString& feld);
QStringList ComboTextvorgabenEinträge(const QString& wert);
int ComboTextvorgabenZeilen(int einträge);

// One address input as AdresseKopieren sees it.
struct AdressEingabe {
    Steuerelement Art = Steuerelement::MskInp; // MskInp, MskInpComboFix or MskInpComboVariabel
    QString Feld;
    QString Text;
};
// The inputs (by position in the list) that get a new text.
struct AdressÄnderung {
    int Eingabe = 0;
    QString Text;
};
QList<AdressÄnderung> AdresseKopierenPlan(const QList<AdressEingabe>& eingaben, bool adresseNachLieferadresse);

// Layout rules of the pages; widths in twips.
inline constexpr double TwipsProPixel = 15.0;
// The drop-down width of MskCB(nummer) for a combo `breite` wide whose columns
// sum to `spaltenSumme`.
double CBDropDownBreite(int nummer, double breite, double spaltenSumme);
// The calendar of a date input, in pixels, for the input's size in twips.
QSize KalenderGröße(const QSizeF& eingabeTwips, double twipsProPixelX, double twipsProPixelY);
// Row height of the address grids of persons' accounts.
double AdressenZeilenhöhe(double panelSchrift, double fensterSchrift, double xHöhe);
// The drop-down of detail grid `grid` that the page resize fits, -1 none.
int GridDropDownNummer(int stammArt, int grid);
// SuchlistenBreite from a dragged splitter; no value when nothing is stored.
std::optional<float> SuchlistenBreiteAusSplitter(bool formGeladen, int suchlistenAnzeige, double spalte,
                                                double gesamt);

} // namespace zarfin
