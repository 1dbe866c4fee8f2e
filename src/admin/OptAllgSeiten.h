// The ten pages of the general settings dialog, and the page it opens on: the
// company setting "AllgemeineEinstellungenLetzteSeite", shared by all
// workstations, holds the number of the page shown last.
#pragma once

#include <QString>
#include <array>

namespace zarfin {

struct OptAllgSeitenangabe {
    const char* beschriftung;
    const char* symbol; // icon name in the icon folder, with "16.ico"
    int panel;          // the number of its panel VSElastic1(panel)
};

inline constexpr int OptAllgSeitenAnzahl = 10;
inline constexpr int SeiteAllgemeines = 0;
inline constexpr int SeiteVorgänge = 1;
inline constexpr int SeiteIdentNr = 2;
inline constexpr int SeiteProvisionGrafik = 3;
inline constexpr int SeiteFormulartexte = 4;
inline constexpr int SeiteMenüLayout = 5;
inline constexpr int SeiteUSt = 6;
inline constexpr int SeiteWasserzeichen = 7;
inline constexpr int SeiteMahnung = 8;
inline constexpr int SeiteInfo = 9;

inline constexpr std::array<OptAllgSeitenangabe, OptAllgSeitenAnzahl> OptAllgSeitenangaben{{
    {"Allgemeines", "Optionen", 0},
    {"Vorgänge", "Vorgang", 1},
    {"IdentNr/Vorgaben", "Hochzählautomatik", 2},
    {"Provision/Grafik", "Grafik", 5},
    {"Formulartexte", "Textbausteine", 6},
    {"Menü/Layout", "Generator", 7},
    {"USt/Belvan", "UStKürzel", 8},
    {"Wasserzeichen", "Wasser", 19},
    {"Mahng/Speicherort", "BriefMahnung", 20},
    {"Info", "Info", 10},
}};

// The page for a stored text: a whole number from 0 to 10 is taken, 10 as 9;
// anything else (out of range, no number) gives page 0.
int LetzteSeiteAuswerten(const QString& gespeichert);
// The page to open with, from the settings table (default "0").
int LetzteSeiteLesen();
// Stores the page as its decimal text; false when the row could not be written.
bool LetzteSeiteSpeichern(int seite);

// A switch as the company settings store it: "1" or "0".
inline QString SchalterText(bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace zarfin
