// Saving a transaction's header: the checks of the save command before the
// store, and the store itself, which draws the document number from the kind's
// counter in the same database transaction as the header write, so that two
// workstations saving at once never get the same number of a kind.
#pragma once

#include "platform/system/SharedState.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zarfin::jet {
class Database;
class Recordset;
} // namespace zarfin::jet

namespace zarfin {

// Installation option, off by default: a new transaction's document number is
// copied into Variofeld4 when it is saved.
struct VorgangSpeichernZustand {
    bool IdentNrNachVariofeld4 = false;
};
inline VorgangSpeichernZustand vorgangSpeichernZustand;
inline bool& IdentNrNachVariofeld4 = vorgangSpeichernZustand.IdentNrNachVariofeld4;
inline void VorgangSpeichernZustandZurücksetzen() { vorgangSpeichernZustand = {}; }
inline const bool vorgangSpeichernZustandAngemeldet = system::registerStateReset(VorgangSpeichernZustandZurücksetzen);

// The marker texts of the number input that ask for the next number of the
// kind: as a number, or counted character by character.
inline const QString IdentNrAutomatisch = QStringLiteral("Automatisch");
inline const QString IdentNrAutomatischA = QStringLiteral("AutomatischA");

// A credit note ("G") whose gross total is 0 or more; an empty total asks nothing.
bool GutschriftFrageNötig(const QString& vorgangsart, const QVariant& gesamtBrutto);
QString GutschriftFrage();
QString OhneKundennummerMeldung();

// What a drop-down writes into its field on saving, from its text, its list
// value and the field's size: the typed text when no row matches, Null when
// both are empty, else the list value; each cut to the field's size.
QVariant KomboFeldwert(const QString& text, const QString& listenwert, int feldgröße);

struct KopfSpeicherung {
    QString vorgangsart;         // the kind drop-down's letter; "" when none is chosen
    QString identNr;             // the number input's text; the stored number afterwards
    bool neu = false;            // the transaction was created by this edit
    bool eingabenGeändert = false; // a header input was changed: the user fields are written
    bool identNrNachVariofeld4 = false;
    QString benutzer;            // the logged-in user
    QString windowsBenutzer;
    QDateTime zeit;
};

enum class KopfErgebnis { Gespeichert, NummerVergeben, KeineNummer };

// Stores the header row that `vorgang` (a Vorgang recordset in edit) holds,
// with the user fields, the document number and Variofeld4. A marker in
// k.identNr draws the next number of the kind; a typed number that another
// transaction of the kind already carries is refused (NummerVergeben) and
// nothing is stored; KeineNummer when the counter stayed locked. A failed
// store throws JetError and leaves the row in edit with its marker and the
// counter unchanged.
KopfErgebnis VorgangKopfSpeichern(jet::Database& db, jet::Recordset& vorgang, KopfSpeicherung& k);

// Another transaction than `nummer` of the kind carries the document number.
bool IdentNrVergeben(qint32 nummer, const QString& vorgangsart, const QString& identNr);
QString IdentNrVergebenMeldung(const QString& identNr);
QString KeineIdentNrMeldung();

} // namespace zarfin
