// The workstation options of the section "Window State" of ZARFIN.INI: loaded
// once at start-up, changed by the options dialog, saved when the main window
// closes. Also the list of recently opened databases.
#pragma once

#include "database/DatenbankZustand.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace zarfin {

struct Schrift {
    QString name;
    double punkte = 0;
    bool fett = false;
};

// One recently opened database; datum as the user's short date.
struct ZuletztGeöffnet {
    QString datei;  // file name
    QString ordner; // folder with a trailing separator
    QString datum;
};

struct ArbeitsplatzOptionenZustand {
    bool KindFensterMaximiert = false;
    bool ErweiterteBuchstabenSucheAktiv = false;
    bool LöschSperreAktiv = false;
    bool LöschAbfrageAktiv = false;
    bool GlobaleFunktionenSperre = false;
    std::int16_t Grafikanzeige = 0;
    bool WVPrüfen = false;
    bool VorgangSperreAktiv = false;
    bool KreditLimitPrüfungMitDruckErlauben = false;
    bool DruckKopienManuell = false;
    bool EtikettenKopienSpeziellBehandeln = false;
    bool VariableSchriftgröße = false;
    bool PfeiltastenVerlassen = false;
    bool OhneZebramuster = false;
    bool EMailDruckMitDialog = false;
    bool IconHauptToolbarKlein = false;
    std::int16_t IconHauptToolbarTextanzeige = 0;
    bool IconFensterToolbarKlein = false;
    std::int16_t IconFensterToolbarTextanzeige = 0;
    std::int16_t SuchlistenZeilen = 0;
    bool InfoAnzeigeMahnstufe = false;
    bool ModaleFensterPositionenAktiv = false;
    bool IconFensterBefehleEntfernbar = false;
    bool IconFensterLeisteSchliessbar = false;
    bool IconFensterFixierenAktuell = false;
    bool IconFensterFixierenKomplett = false;
    bool ReportdateiNichtÄnderbar = false;
    bool SperreMaskenGenerator = false;
    std::int16_t VorschauSofortAnzeigeform = 0;
    bool VorschaumitKomprimierung = false;
    bool SummenZeilenSofortBerechnen = false;
    bool ZeilenAbstandGenauer = false;
    // "ErweitertesSicherheitskonzept" and "SicherheitskopieTage" load into the
    // database state's ErweiterteSicherungAktiv and SicherungsTage.
    std::int16_t NavigatorVerzögerung = 0;
    std::int32_t VideoleisteFarbeHintergrund = 0; // a Windows colour value 0xBBGGRR
    std::int32_t VideoleisteFarbeText = 0;
    bool SeparateProvisionsDialogeAnzeigen = false;
    bool SEPAVerwendenStattDTA = false;
    QString EmailVorgabeProvider;
    bool VGDruckVorgabenErweiterteSpeicherung = false;
    bool GeburtstagPrüfenProgStart = false;
    bool AutoSichernProgEnde = false;

    Schrift BildschirmSchrift;    // the font of all windows
    Schrift SymbolleistenSchrift; // the font of the toolbars

    QList<ZuletztGeöffnet> ZuletztGeöffneteListe; // most recent first
    std::int16_t HistorieMaximum = 0;             // 0 to 99
};
inline ArbeitsplatzOptionenZustand arbeitsplatzOptionenZustand;

inline bool& KindFensterMaximiert = arbeitsplatzOptionenZustand.KindFensterMaximiert;
inline bool& ErweiterteBuchstabenSucheAktiv = arbeitsplatzOptionenZustand.ErweiterteBuchstabenSucheAktiv;
inline bool& LöschSperreAktiv = arbeitsplatzOptionenZustand.LöschSperreAktiv;
inline bool& LöschAbfrageAktiv = arbeitsplatzOptionenZustand.LöschAbfrageAktiv;
inline bool& GlobaleFunktionenSperre = arbeitsplatzOptionenZustand.GlobaleFunktionenSperre;
inline std::int16_t& Grafikanzeige = arbeitsplatzOptionenZustand.Grafikanzeige;
inline bool& WVPrüfen = arbeitsplatzOptionenZustand.WVPrüfen;
inline bool& VorgangSperreAktiv = arbeitsplatzOptionenZustand.VorgangSperreAktiv;
inline bool& KreditLimitPrüfungMitDruckErlauben = arbeitsplatzOptionenZustand.KreditLimitPrüfungMitDruckErlauben;
inline bool& DruckKopienManuell = arbeitsplatzOptionenZustand.DruckKopienManuell;
inline bool& EtikettenKopienSpeziellBehandeln = arbeitsplatzOptionenZustand.EtikettenKopienSpeziellBehandeln;
inline bool& VariableSchriftgröße = arbeitsplatzOptionenZustand.VariableSchriftgröße;
inline bool& PfeiltastenVerlassen = arbeitsplatzOptionenZustand.PfeiltastenVerlassen;
inline bool& OhneZebramuster = arbeitsplatzOptionenZustand.OhneZebramuster;
inline bool& EMailDruckMitDialog = arbeitsplatzOptionenZustand.EMailDruckMitDialog;
inline bool& IconHauptToolbarKlein = arbeitsplatzOptionenZustand.IconHauptToolbarKlein;
inline std::int16_t& IconHauptToolbarTextanzeige = arbeitsplatzOptionenZustand.IconHauptToolbarTextanzeige;
inline bool& IconFensterToolbarKlein = arbeitsplatzOptionenZustand.IconFensterToolbarKlein;
inline std::int16_t& IconFensterToolbarTextanzeige = arbeitsplatzOptionenZustand.IconFensterToolbarTextanzeige;
inline std::int16_t& SuchlistenZeilen = arbeitsplatzOptionenZustand.SuchlistenZeilen;
inline bool& InfoAnzeigeMahnstufe = arbeitsplatzOptionenZustand.InfoAnzeigeMahnstufe;
inline bool& ModaleFensterPositionenAktiv = arbeitsplatzOptionenZustand.ModaleFensterPositionenAktiv;
inline bool& IconFensterBefehleEntfernbar = arbeitsplatzOptionenZustand.IconFensterBefehleEntfernbar;
inline bool& IconFensterLeisteSchliessbar = arbeitsplatzOptionenZustand.IconFensterLeisteSchliessbar;
inline bool& IconFensterFixierenAktuell = arbeitsplatzOptionenZustand.IconFensterFixierenAktuell;
inline bool& IconFensterFixierenKomplett = arbeitsplatzOptionenZustand.IconFensterFixierenKomplett;
inline bool& ReportdateiNichtÄnderbar = arbeitsplatzOptionenZustand.ReportdateiNichtÄnderbar;
inline bool& SperreMaskenGenerator = arbeitsplatzOptionenZustand.SperreMaskenGenerator;
inline std::int16_t& VorschauSofortAnzeigeform = arbeitsplatzOptionenZustand.VorschauSofortAnzeigeform;
inline bool& VorschaumitKomprimierung = arbeitsplatzOptionenZustand.VorschaumitKomprimierung;
inline bool& SummenZeilenSofortBerechnen = arbeitsplatzOptionenZustand.SummenZeilenSofortBerechnen;
inline bool& ZeilenAbstandGenauer = arbeitsplatzOptionenZustand.ZeilenAbstandGenauer;
inline std::int16_t& NavigatorVerzögerung = arbeitsplatzOptionenZustand.NavigatorVerzögerung;
inline std::int32_t& VideoleisteFarbeHintergrund = arbeitsplatzOptionenZustand.VideoleisteFarbeHintergrund;
inline std::int32_t& VideoleisteFarbeText = arbeitsplatzOptionenZustand.VideoleisteFarbeText;
inline bool& SeparateProvisionsDialogeAnzeigen = arbeitsplatzOptionenZustand.SeparateProvisionsDialogeAnzeigen;
inline bool& SEPAVerwendenStattDTA = arbeitsplatzOptionenZustand.SEPAVerwendenStattDTA;
inline QString& EmailVorgabeProvider = arbeitsplatzOptionenZustand.EmailVorgabeProvider;
inline bool& VGDruckVorgabenErweiterteSpeicherung = arbeitsplatzOptionenZustand.VGDruckVorgabenErweiterteSpeicherung;
inline bool& GeburtstagPrüfenProgStart = arbeitsplatzOptionenZustand.GeburtstagPrüfenProgStart;
inline bool& AutoSichernProgEnde = arbeitsplatzOptionenZustand.AutoSichernProgEnde;
inline Schrift& BildschirmSchrift = arbeitsplatzOptionenZustand.BildschirmSchrift;
inline Schrift& SymbolleistenSchrift = arbeitsplatzOptionenZustand.SymbolleistenSchrift;
inline QList<ZuletztGeöffnet>& ZuletztGeöffneteListe = arbeitsplatzOptionenZustand.ZuletztGeöffneteListe;
inline std::int16_t& HistorieMaximum = arbeitsplatzOptionenZustand.HistorieMaximum;

inline void ArbeitsplatzOptionenZustandZurücksetzen() { arbeitsplatzOptionenZustand = {}; }
inline const bool arbeitsplatzOptionenZustandAngemeldet = system::registerStateReset(ArbeitsplatzOptionenZustandZurücksetzen);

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
