// What the mask designer does to a mask in memory and to the user mask file
// names, apart from any window: the element table as lines, tab pages added,
// deleted and swapped, the arrow-key steps of a position frame (twips) and the
// characters a mask text may not hold.
#pragma once

#include "masks/Maske.h"

#include <QStringList>

namespace zarfin {

// The mask files of a kind in GlobalerOrdner, names without folder.
QStringList Maskendateien(const QString& StammName);
// The first free name "Maske" & kind & four digits & ".TXT", counted up from 0001.
QString NeuerMaskenname(const QString& StammName);
// The user part of a mask file name ("MaskeArtikel0003.TXT" gives "0003").
QString MaskenNamensteil(const QString& Dateiname, const QString& StammName);

// The element lines joined by CR LF, in element order.
QString ElementZeilen(const MaskenZustand& maske);
// Replaces the element table by the non-empty lines of the text; "" empties it.
void ElementeAusZeilen(MaskenZustand& maske, const QString& zeilen);
// Appends the element of the line at the top left corner of its page (20 x 10 %).
void ElementAnhängen(MaskenZustand& maske, const QString& zeile);
// The Feld of every element of the class, each followed by ";".
QString FelderDerKlasse(const MaskenZustand& maske, const QString& Klasse);

// Tab pages. Pages count from 1; page 0 is the area outside the tab strip.
void KarteiseiteHinzufügen(MaskenZustand& maske, const QString& Titel);
// Drops page k with its elements; the elements of later pages move down one.
void KarteiseiteLöschen(MaskenZustand& maske, int k);
// Exchanges the titles of pages c and k and the pages of their elements.
void KarteiseitenTauschen(MaskenZustand& maske, int c, int k);
// The entries of the page choice: the title, a separator, the titles without "&".
QStringList KarteiseitenAuswahl(const QString& Titel, const QString& SeitenTitel);

// One arrow key on a position frame: how Left, Top, Width and Height change in
// twips; Verbraucht when the key is not to reach the text box.
struct Rahmenschritt {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Verbraucht = false;
};
// KeyCode as the window reports it (37 to 40 the arrows), Shift 1, Ctrl 2, Alt 4.
Rahmenschritt RahmenTaste(int KeyCode, int Shift);
// What a position frame shows of its element.
QString RahmenText(const MaskenElementSatz& element);

// The option groups of an input element by the engine's field type.
enum class Feldgruppe { Schalter, Zahl, Datum, Text, Andere };
Feldgruppe FeldgruppeVonTyp(int Typ);
// The special elements the element dialog offers for the kind, in its order.
QStringList Sonderelementnamen(int StammArt);

// An entry of the window's popup service: "caption;icon;1 when disabled", and
// ";1" when checked.
QString Menüeintrag(const QString& text, const QString& icon = {}, bool gesperrt = false, bool markiert = false);

// The characters that break a line of the mask file (";", "|", CR, LF), as the
// user is told of the first one found; "" when the text holds none.
QString UnzulässigesMaskenzeichen(const QString& text);

} // namespace zarfin
