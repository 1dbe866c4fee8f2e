// The standard VAT key: the default value, in the schema, of the VAT key of new
// articles (`Artikel.UStSchlüssel`), transactions (`Vorgang.VorgabeUSt`) and
// transaction lines (`Vorgangszeilen.UStSchlüssel`): read, asked for and set.
#pragma once

#include "platform/jet/Database.h"

#include <QString>
#include <optional>

namespace zarfin {

struct UStSchlüsselVorgaben {
    int artikel = 0; // as a whole number; 0 when empty or no number
    QString vorgang, zeilen;
};
UStSchlüsselVorgaben UStSchlüsselVorgabenLesen(const jet::Database& db);

// The question before the change, naming the three current defaults.
QString UStSchlüsselFrage(const UStSchlüsselVorgaben& v);
inline const QString UStSchlüsselTitel = QStringLiteral("Standard-Umsatzsteuerschlüssel");
inline const QString UStSchlüsselEingabe = QStringLiteral(
    "Bitte geben Sie die Nummer des neuen\rStandard-Umsatzsteuerschlüssels ein\rZulässig sind Werte zwischen 0 und 4");
inline const QString UStSchlüsselBereichMeldung = QStringLiteral("Bitte geben Sie einen Wert zwischen 0 und 4 ein.");

// A typed key: a number of the locale's form taken to the nearest whole number
// (halves to even); nullopt when it is none or lies outside 0 to 4.
std::optional<int> UStSchlüsselLesen(const QString& eingabe);

// Sets the key as the default of the three fields, each on its own (a failing
// one does not stop the others, nothing is rolled back); the message to show.
QString UStSchlüsselSetzen(const jet::Database& db, int schlüssel);

} // namespace zarfin
