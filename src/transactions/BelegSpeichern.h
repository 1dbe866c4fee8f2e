// Loading a document value and saving it: one database transaction that takes
// the write lock first and holds the number drawn for an "Automatisch" marker,
// the header, the lines with their positions and the marks on other
// transactions. A failure rolls all of it back, the drawn number included, and
// leaves the value as it was before the call.
#pragma once

#include "transactions/Beleg.h"

#include <exception>
#include <optional>

namespace zarfin {

// The stored document with the key `nummer`, or its kind and document number;
// none when there is none. Throws JetError when it cannot be read.
std::optional<Beleg> BelegLaden(qint32 nummer);
std::optional<Beleg> BelegLaden(const QString& vorgangsart, const QString& identNr);
// The table Vorgang on its key, standing on the document with the key
// `nummer`; NoMatch when there is none.
jet::Recordset BelegKopfSuchen(qint32 nummer);
// The saved document's header, read from the row that `kopf`, a recordset of
// Vorgang the caller holds open, stands on, and its lines as stored now (after
// a posting), keeping the customer's values it holds; false, the value
// unchanged, when `kopf` stands on no row. Throws JetError when it cannot be read.
bool BelegNeuLesen(Beleg& beleg, jet::Recordset& kopf);

// ZeileOhneSteuersatz over the stored lines of the document with the key
// `nummer`, the message naming the document by its number; none for a document
// that is gone. Throws JetError when it cannot be read.
std::optional<QString> GespeicherteZeileOhneSteuersatz(qint32 nummer);

// False when the stored header is no longer the one `beleg` holds as loaded:
// another workstation saved or deleted the document meanwhile. Throws JetError
// when it cannot be read.
bool BelegWieGeladen(const Beleg& beleg);
// What a user is told when that happened, and when the document is gone.
QString BelegGeändertText();
QString VorgangFehltText();

// Who saves, and what a save writes besides the value.
struct Speicherangaben {
    QString benutzer;             // Benutzername of a new document
    QString windowsBenutzer;      // Geändert_durch
    QDateTime zeit;               // Geändert_am
    // A header input was changed: the user fields are written.
    bool eingabenGeändert = true;
    // A new document's number goes into Variofeld4 as well.
    bool identNrNachVariofeld4 = false;
    // The document was stored empty when its edit began (the transaction
    // window's "Neu"): this is its first save, as of a new one.
    bool ersteSpeicherung = false;
};
// The logged-in user, the system's user name, now, and the installation option.
Speicherangaben AktuelleSpeicherangaben();

enum class Speicherergebnis {
    Gespeichert,
    NummerVergeben, // a typed document number that another one of the kind carries
    KeineNummer,    // the kind's counter stayed locked by another workstation
    OhneSteuersatz, // a line's VAT key has no rate (ZeileOhneSteuersatz): the text below
    Fehlgeschlagen, // the engine error below
};

// The step at which a save failed.
enum class Speicherstufe { Kopf, Zeilen, Marken };

struct Belegspeicherung {
    Speicherergebnis ergebnis = Speicherergebnis::Fehlgeschlagen;
    Speicherstufe stufe = Speicherstufe::Kopf;
    int fehlerNr = 0;
    QString fehlertext;
    bool gespeichert() const { return ergebnis == Speicherergebnis::Gespeichert; }
};

// The message of a failed save under `kopf`: "Nr: " and "Beschreibung: " of
// the engine error, or that the kind's counter stayed locked, or the line
// without a VAT rate.
QString SpeicherfehlerMeldung(const QString& kopf, const Belegspeicherung& e);

// A save that failed with `fehler`: its engine number and text.
void SpeicherfehlerSetzen(Belegspeicherung& e, const std::exception& fehler);

// Saves the value: a new one gets the next Nummer (highest of the transactions
// and the journal, plus one) and, for a marker in IdentNr, the next document
// number of its kind; a changed one replaces its stored header fields and lines.
// The lines are stored in their order, a ZeilenNr of 0 as the next one; with a
// line whose VAT key has no rate nothing is stored. The
// value then holds what was stored (Nummer, IdentNr, VorgangNr of the lines)
// and counts as loaded. Totals are not recomputed: call BelegBerechnen first.
Belegspeicherung BelegSpeichern(Beleg& beleg, const Speicherangaben& angaben = AktuelleSpeicherangaben());

} // namespace zarfin
