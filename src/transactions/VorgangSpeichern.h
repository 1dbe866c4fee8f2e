// Saving a transaction in the window: the checks of the save command before the
// store and its messages. The store itself is BelegSpeichern (BelegSpeichern.h).
#pragma once

#include "platform/system/SharedState.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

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

// Another transaction than `nummer` of the kind carries the document number.
bool IdentNrVergeben(qint32 nummer, const QString& vorgangsart, const QString& identNr);
QString IdentNrVergebenMeldung(const QString& identNr);
QString KeineIdentNrMeldung();

} // namespace zarfin
