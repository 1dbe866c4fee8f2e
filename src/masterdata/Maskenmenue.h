// The entries of the master-data window's right-click menu outside the
// designer: the edit menu while a record is edited, else the browse menu with
// the record commands, the view options and the choice of mask. An entry is
// "caption;icon;1 when disabled;1 when checked"; the popup service returns its
// position counted from 1.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

// Positions of the browse menu.
enum Blätterbefehl {
    BlätternHistorie = 1,
    BlätternDrucken = 2,
    BlätternSuchen = 4,
    BlätternSucheAus = 5,
    BlätternSuchlisteAus = 6,
    BlätternSuchfunktionenAus = 7,
    BlätternSymbolleisteAus = 8,
    BlätternÄndern = 10,
    BlätternNeu = 11,
    BlätternNeukopie = 12,
    BlätternLöschen = 13,
    BlätternZwischenablage = 14,
    BlätternGestalten = 16,
    BlätternBenutzermaske = 17,
    // 18 to 20: the built-in masks 1 to 3 (text blocks: 18 only).
    BlätternErsteStandardmaske = 18,
};

// What the browse menu shows of the window.
struct Blättermenüzustand {
    int StammArt = 1;
    long Datensätze = 0;
    bool LöschSperre = false;
    bool GeneratorSperre = false;
    int SuchlisteAnzeige = 0;
    bool SuchfunktionenAnzeigen = true;
    bool SymbolleisteSichtbar = true;
    int Maskenformat = 1;
    QString Benutzermaskendatei;
};

QStringList Blättermenü(const Blättermenüzustand& z);

// The edit menu: persons' accounts add the two address copies before saving.
QStringList Bearbeitungsmenü(int StammArt, bool NeuerDatensatz);

// What a chosen position of the edit menu does.
enum class Bearbeitungsbefehl { Keiner, Abbrechen, Speichern, AdresseNachLieferadresse, LieferadresseNachAdresse };
Bearbeitungsbefehl BearbeitungsbefehlAn(int StammArt, int position);

} // namespace zarfin
