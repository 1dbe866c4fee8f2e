// The workstation options of the section "Window State" of ZARFIN.INI: loaded
// once at start-up, changed by the options dialog, saved when the main window
// closes. Also the list of recently opened databases.
#pragma once

#include "database/DatenbankZustand.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace zarfin {

inline bool KindFensterMaximiert = false;
inline bool ErweiterteBuchstabenSucheAktiv = false;
inline bool LöschSperreAktiv = false;
inline bool LöschAbfrage = false;
inline bool GlobaleFunktionenSperre = false;
inline std::int16_t Grafikanzeige = 0;
inline bool WVPrüfen = false;
inline bool VorgangSperre = false;
inline bool KreditLimitPrüfungMitDruckErlauben = false;
inline bool DruckKopienManuell = false;
inline bool EtikettenKopienSpeziellBehandeln = false;
inline bool VariableSchriftgröße = false;
inline bool PfeiltastenVerlassen = false;
inline bool OhneZebramuster = false;
inline bool EMailDruckMitDialog = false;
inline bool IconHauptToolbarKlein = false;
inline std::int16_t IconHauptToolbarTextanzeige = 0;
inline bool IconFensterToolbarKlein = false;
inline std::int16_t IconFensterToolbarTextanzeige = 0;
inline std::int16_t SuchlistenZeilen = 0;
inline bool InfoAnzeigeMahnstufe = false;
inline bool ModaleFensterPositionenAktiv = false;
inline bool IconFensterBefehleEntfernbar = false;
inline bool IconFensterLeisteSchliessbar = false;
inline bool IconFensterFixierenAktuell = false;
inline bool IconFensterFixierenKomplett = false;
inline bool ReportdateiNichtÄnderbar = false;
inline bool SperreMaskenGenerator = false;
inline std::int16_t VorschauSofortAnzeigeform = 0;
inline bool VorschaumitKomprimierung = false;
inline bool SummenZeilenSofortBerechnen = false;
inline bool ZeilenAbstandGenauer = false;
// "ErweitertesSicherheitskonzept" and "SicherheitskopieTage" load into the
// database state's ErweiterteSicherungAktiv and SicherungsTage.
inline std::int16_t NavigatorVerzögerung = 0;
inline std::int32_t VideoleisteFarbeHintergrund = 0; // a Windows colour value 0xBBGGRR
inline std::int32_t VideoleisteFarbeText = 0;
inline bool SeparateProvisionsDialogeAnzeigen = false;
inline bool SEPAVerwendenStattDTA = false;
inline QString EmailVorgabeProvider;
inline bool VGDruckVorgabenErweiterteSpeicherung = false;
inline bool GeburtstagPrüfenProgStart = false;
inline bool AutoSichernProgEnde = false;

struct Schrift {
    QString name;
    double punkte = 0;
    bool fett = false;
};
inline Schrift BildschirmSchrift;    // the font of all windows
inline Schrift SymbolleistenSchrift; // the font of the toolbars

// One recently opened database; datum as the user's short date.
struct ZuletztGeöffnet {
    QString datei;  // file name
    QString ordner; // folder with a trailing separator
    QString datum;
};
inline QList<ZuletztGeöffnet> ZuletztGeöffneteListe; // most recent first
inline std::int16_t HistorieMaximum = 0;                      // 0 to 99

// What the main window contributes to the saved options.
struct HauptfensterZustand {
    int zustand = 0; // 0 normal, 1 minimised, 2 maximised
    double oben = 0, links = 0, höhe = 0, breite = 0; // twips, saved only in state 0
    bool statuszeile = true;
};

// Reads every option with its default; a value that does not convert leaves its
// variable as it was. The screen height in pixels sets the default font size.
void ArbeitsplatzOptionenLaden(int bildschirmHöhe);

// Writes the options, the main window's state, "MDB-Datei" and the recent list.
// False when ZARFIN.INI cannot be written.
bool ArbeitsplatzOptionenSpeichern(const HauptfensterZustand& fenster, const QString& datenbankPfad);

// Moves the opened database to the top of the recent list with today's date.
void ZuletztGeöffneteAktualisieren(const QString& datenbankPfad);

} // namespace zarfin
