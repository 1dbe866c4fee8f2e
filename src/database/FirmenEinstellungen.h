// The company settings that the rest of the program reads from shared variables:
// loaded once from the settings table when a company database opens, written
// again by the options dialog.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zarfin {

// Posting switches.
inline bool UmsatzVerbuchungAktiv = false;
inline bool BestandsVerbuchungAktiv = false;
inline bool DruckVerbuchungAktiv = false;
inline bool BestellungVerbuchungAktiv = false;
inline bool Rundung05Aktiv = false;
inline bool BuchungErzeugenAktiv = false;
inline bool BuchungMitArtikelAktiv = false;

// Prices are entered and shown gross.
inline bool BruttoModus = false;

// Per VAT key 0..4: the rate in percent and the e-invoice tax category code.
inline std::array<float, 5> UStSätze{};
inline std::array<QString, 5> ZUGFeRDKategorien{};

// Per commission key 0..199.
inline std::array<float, 200> ProvisionsSätze{};
inline std::array<QString, 200> ProvisionsBemerkungen{};

struct Zeilentexte {
    QString Aufschlag;
    QString Rabatt;
    QString Summe;
    QString Zwischensumme;
};
inline Zeilentexte VorgabeZeilentexte;

inline std::int16_t PreisDezimalstellen = 0;
inline std::int16_t MengenDezimalstellen = 0;
inline std::int16_t ProvisionUmsatzModus = 0;
inline std::int16_t SonderpreisBemerkungModus = 0;
inline std::int16_t SonderpreisPreisauswahl = 0;

inline QString AktuelleHauptwährung;
inline QString ERechnungVersion;

inline bool BestellungMitEKAktiv = false;
inline bool GewinnMitEKMittelAktiv = false;
inline bool BestellungMitLiefermengeAktiv = false;
inline bool SonderpreisVorgabeAktiv = false;
inline bool VersandkostenManuellAktiv = false;
inline bool TolvuExportAutomatischAktiv = false;
inline bool TolvuExportNurBeiEinzugAktiv = false;
inline bool NurMitKundenNrSpeichernAktiv = false;
inline bool StücklistenMengenpreisAktiv = false;
inline bool KopienWasserzeichenZuweisungAktiv = false;
inline bool KalkulationKleinAktiv = false;
inline bool PositionsNrOhnePreisAktiv = false;
inline bool ZUGFeRDDatenAufbereitenAktiv = false;
inline bool StammdatenProtokollAktiv = false;
inline bool ArtikelEKNettoAktiv = false;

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
