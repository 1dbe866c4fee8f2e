// Users 00 (administrator), 01 (guest) and 02..21, their rights and passwords, stored in
// the settings rows "FormZustandA00".."FormZustandA21": Wert the scrambled display name,
// Memowert the rights text ("1" grants right k at position k), ";" and the password hash.
// Also the shared state of user management and of the logged-in user.
#pragma once

#include "database/DatenbankZustand.h"
#include "platform/system/SharedState.h"

#include <QList>
#include <QString>

namespace zarfin {

inline constexpr int AnzahlRechte = 76;
inline constexpr int AnzahlBenutzer = 22;
inline constexpr int BenutzerAdministrator = 0;
inline constexpr int BenutzerGast = 1;

struct Benutzerdaten {
    QString Anzeigename;
    QList<bool> Rechte; // AnzahlRechte flags
    QString Passwort;   // as stored: "" none, a hash, or an old scrambled value

    bool operator==(const Benutzerdaten&) const = default;
};

struct AngemeldeterBenutzerTyp {
    QString Name;       // as the login list shows it
    QList<bool> Rechte; // empty until somebody logs in
    int Nr = -1;
};

// BenutzerverwaltungAktiv and AdministratorAngemeldet live with the database state, since
// the opening sets them before any login.
struct BenutzerZustand {
    AngemeldeterBenutzerTyp AngemeldeterBenutzer;
};
inline BenutzerZustand benutzerZustand;

inline AngemeldeterBenutzerTyp& AngemeldeterBenutzer = benutzerZustand.AngemeldeterBenutzer;

inline void BenutzerZustandZurücksetzen() { benutzerZustand = {}; }
inline const bool benutzerZustandAngemeldet = system::registerStateReset(BenutzerZustandZurücksetzen);

// "Administrator", "Gast", "Benutzer 1".."Benutzer 20".
QString BenutzerStandardname(int Nr);

// A missing row reads as no name, no password, and all rights for the administrator, none
// for everybody else; rights missing from a short text count the same way.
Benutzerdaten BenutzerdatenLesen(int Nr);
void BenutzerdatenSpeichern(int Nr, const Benutzerdaten& Daten);

QList<bool> BenutzerRechteLesen(int Nr);
bool BenutzerHatPasswort(int Nr);
// Compares by hash; an old scrambled password that matches is replaced by its hash.
bool BenutzerPasswortPrüfen(int Nr, const QString& Eingabe);

} // namespace zarfin
