// The exchange-rate table and the switch of the main currency: the grid's cell
// and row checks, and the switch that converts the revenue figures and prices
// of customers and articles by a rate, turns the new currency's rate rows round
// and stores the new code, all in one transaction.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace zarfin {

class Fortschritt;

// The grid's rows: every rate row, by main currency and currency.
jet::Recordset WechselkurseÖffnen();

// A cell of the rate grid before it is stored: the typed text converted to the
// field's type (Integer, Long, Currency, Single, Double need a number in the
// locale's form); nullopt refuses it. Other types are taken as typed.
std::optional<QVariant> WechselkursZelle(int feldtyp, const QString& text);
inline const QString LeerspaltenMeldung =
    QStringLiteral("Es sind keine Leerspalten zugelassen!\rBitte füllen Sie die Spalten aus.");

// The switch can run with a code and a rate other than 0.
bool WährungsumstellungFrei(const QString& code, const QVariant& kurs);

// x rounded to `dezimalen` decimals, halves away from zero, read as the text a
// user's format would show (15 significant digits); nullopt outside Currency's range.
std::optional<jet::Currency> UmrechnungRunden(double x, int dezimalen);

inline const QString UmstellungFrage = QStringLiteral("Soll jetzt die neue Hauptwährung eingestellt werden?");
inline const QString UnverbuchteRechnungenFrage =
    QStringLiteral("Es sind noch nicht verbuchte Rechnungen vorhanden!\rSie sollten diese zuerst verbuchen oder löschen,\r"
                   "bevor Sie die Hauptwährung umstellen!\r\rMöchten Sie trotzdem umstellen?\r"
                   "(Bitte beachten Sie in dem Fall die Hinweise im Handbuch)");
bool UnverbuchteRechnungenVorhanden();

struct Währungsumstellung {
    QString code;        // the new main currency, trimmed, as typed
    double kurs = 1;
    bool divisor = true; // else multiplier
};

struct Umstellungsergebnis {
    bool umgestellt = false;
    std::array<qint64, 5> zähler{}; // Kunden, Artikel, Mengenpreise, Preisgruppen, Sonderpreise
    QString meldung;                // the summary, or the failure with "Nr: " and "Beschreibung: "
};

// The status of the table in work: "Status: N Datensätze in: Tabelle" and its percentage.
using Umstellungsanzeige = std::function<void(const QString& status, int prozent)>;

// Converts (unless the rate is 1), turns the rate rows of the new code round
// (any letter case) and stores the code as "Hauptwährung"; any failure rolls
// all of it back. On success `AktuelleHauptwährung` is the new code.
Umstellungsergebnis HauptwährungUmstellen(const Währungsumstellung& u, const Umstellungsanzeige& anzeige,
                                          Fortschritt& fortschritt);

} // namespace zarfin
