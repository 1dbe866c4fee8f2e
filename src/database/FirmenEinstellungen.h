// The company settings that the rest of the program reads from shared variables:
// loaded once from the settings table when a company database opens, written
// again by the options dialog.
#pragma once

#include "platform/system/SharedState.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zarfin {

struct Zeilentexte {
    QString Aufschlag;
    QString Rabatt;
    QString Summe;
    QString Zwischensumme;
};

struct FirmenEinstellungenZustand {
    // Posting switches.
    bool UmsatzVerbuchungAktiv = false;
    bool BestandsVerbuchungAktiv = false;
    bool DruckVerbuchungAktiv = false;
    bool BestellungVerbuchungAktiv = false;
    bool Rundung05Aktiv = false;
    bool BuchungErzeugenAktiv = false;
    bool BuchungMitArtikelAktiv = false;

    // Prices are entered and shown gross.
    bool BruttoModus = false;

    // Per VAT key 0..4: the rate in percent and the e-invoice tax category code.
    std::array<float, 5> UStSätze{};
    std::array<QString, 5> ZUGFeRDKategorien{};

    // Per commission key 0..199.
    std::array<float, 200> ProvisionsSätze{};
    std::array<QString, 200> ProvisionsBemerkungen{};

    Zeilentexte VorgabeZeilentexte;

    std::int16_t PreisDezimalstellen = 0;
    std::int16_t MengenDezimalstellen = 0;
    std::int16_t ProvisionUmsatzModus = 0;
    std::int16_t SonderpreisBemerkungModus = 0;
    std::int16_t SonderpreisPreisauswahl = 0;

    QString AktuelleHauptwährung;
    QString ERechnungVersion;

    bool BestellungMitEKAktiv = false;
    bool GewinnMitEKMittelAktiv = false;
    bool BestellungMitLiefermengeAktiv = false;
    bool SonderpreisVorgabeAktiv = false;
    bool VersandkostenManuellAktiv = false;
    bool TolvuExportAutomatischAktiv = false;
    bool TolvuExportNurBeiEinzugAktiv = false;
    bool NurMitKundenNrSpeichernAktiv = false;
    bool StücklistenMengenpreisAktiv = false;
    bool KopienWasserzeichenZuweisungAktiv = false;
    bool KalkulationKleinAktiv = false;
    bool PositionsNrOhnePreisAktiv = false;
    bool ZUGFeRDDatenAufbereitenAktiv = false;
    bool StammdatenProtokollAktiv = false;
    bool ArtikelEKNettoAktiv = false;
};
inline FirmenEinstellungenZustand firmenEinstellungenZustand;

inline bool& UmsatzVerbuchungAktiv = firmenEinstellungenZustand.UmsatzVerbuchungAktiv;
inline bool& BestandsVerbuchungAktiv = firmenEinstellungenZustand.BestandsVerbuchungAktiv;
inline bool& DruckVerbuchungAktiv = firmenEinstellungenZustand.DruckVerbuchungAktiv;
inline bool& BestellungVerbuchungAktiv = firmenEinstellungenZustand.BestellungVerbuchungAktiv;
inline bool& Rundung05Aktiv = firmenEinstellungenZustand.Rundung05Aktiv;
inline bool& BuchungErzeugenAktiv = firmenEinstellungenZustand.BuchungErzeugenAktiv;
inline bool& BuchungMitArtikelAktiv = firmenEinstellungenZustand.BuchungMitArtikelAktiv;
inline bool& BruttoModus = firmenEinstellungenZustand.BruttoModus;
inline std::array<float, 5>& UStSätze = firmenEinstellungenZustand.UStSätze;
inline std::array<QString, 5>& ZUGFeRDKategorien = firmenEinstellungenZustand.ZUGFeRDKategorien;
inline std::array<float, 200>& ProvisionsSätze = firmenEinstellungenZustand.ProvisionsSätze;
inline std::array<QString, 200>& ProvisionsBemerkungen = firmenEinstellungenZustand.ProvisionsBemerkungen;
inline Zeilentexte& VorgabeZeilentexte = firmenEinstellungenZustand.VorgabeZeilentexte;
inline std::int16_t& PreisDezimalstellen = firmenEinstellungenZustand.PreisDezimalstellen;
inline std::int16_t& MengenDezimalstellen = firmenEinstellungenZustand.MengenDezimalstellen;
inline std::int16_t& ProvisionUmsatzModus = firmenEinstellungenZustand.ProvisionUmsatzModus;
inline std::int16_t& SonderpreisBemerkungModus = firmenEinstellungenZustand.SonderpreisBemerkungModus;
inline std::int16_t& SonderpreisPreisauswahl = firmenEinstellungenZustand.SonderpreisPreisauswahl;
inline QString& AktuelleHauptwährung = firmenEinstellungenZustand.AktuelleHauptwährung;
inline QString& ERechnungVersion = firmenEinstellungenZustand.ERechnungVersion;
inline bool& BestellungMitEKAktiv = firmenEinstellungenZustand.BestellungMitEKAktiv;
inline bool& GewinnMitEKMittelAktiv = firmenEinstellungenZustand.GewinnMitEKMittelAktiv;
inline bool& BestellungMitLiefermengeAktiv = firmenEinstellungenZustand.BestellungMitLiefermengeAktiv;
inline bool& SonderpreisVorgabeAktiv = firmenEinstellungenZustand.SonderpreisVorgabeAktiv;
inline bool& VersandkostenManuellAktiv = firmenEinstellungenZustand.VersandkostenManuellAktiv;
inline bool& TolvuExportAutomatischAktiv = firmenEinstellungenZustand.TolvuExportAutomatischAktiv;
inline bool& TolvuExportNurBeiEinzugAktiv = firmenEinstellungenZustand.TolvuExportNurBeiEinzugAktiv;
inline bool& NurMitKundenNrSpeichernAktiv = firmenEinstellungenZustand.NurMitKundenNrSpeichernAktiv;
inline bool& StücklistenMengenpreisAktiv = firmenEinstellungenZustand.StücklistenMengenpreisAktiv;
inline bool& KopienWasserzeichenZuweisungAktiv = firmenEinstellungenZustand.KopienWasserzeichenZuweisungAktiv;
inline bool& KalkulationKleinAktiv = firmenEinstellungenZustand.KalkulationKleinAktiv;
inline bool& PositionsNrOhnePreisAktiv = firmenEinstellungenZustand.PositionsNrOhnePreisAktiv;
inline bool& ZUGFeRDDatenAufbereitenAktiv = firmenEinstellungenZustand.ZUGFeRDDatenAufbereitenAktiv;
inline bool& StammdatenProtokollAktiv = firmenEinstellungenZustand.StammdatenProtokollAktiv;
inline bool& ArtikelEKNettoAktiv = firmenEinstellungenZustand.ArtikelEKNettoAktiv;

inline void FirmenEinstellungenZustandZurücksetzen() { firmenEinstellungenZustand = {}; }
inline const bool firmenEinstellungenZustandAngemeldet = system::registerStateReset(FirmenEinstellungenZustandZurücksetzen);

// How the load reaches the settings table and the shipping-cost table.
struct EinstellungsZugriff {
    // The trimmed value of the key, or the default when it is missing or empty.
    std::function<QString(const QString& schlüssel, const QString& vorgabe)> lesen;
    std::function<void(const QString& schlüssel, const QString& wert)> schreiben;
    // Runs right after the key "BestellungmitEK:".
    std::function<void()> versandkostenTabelleLaden;
};

// Reads every company setting into the variables above. A value that does not
// convert leaves its variable as it was; an integer out of range becomes 0.
// The e-invoice categories that the rule changes are written back.
void FirmenEinstellungenLaden(const EinstellungsZugriff& zugriff, const QDate& heute = QDate::currentDate());

// A stored flag: "True"/"False" (also German) or a number, true when not 0; empty when neither.
std::optional<bool> EinstellungAlsBoolean(const QString& text);

// The main currency when none is stored.
QString VorgabeHauptwährung(const QDate& heute);

} // namespace zarfin
