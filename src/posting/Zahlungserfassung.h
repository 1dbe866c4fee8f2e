// The payments the user enters against open journal entries before booking
// them: the rules that keep a row's payment, rest and marks in step, the two
// heading actions and the spread of a lump sum. Pure values, no database.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/StoredValue.h"
#include "transactions/Betragsrundung.h"

#include <QString>
#include <vector>

namespace zarfin {

struct Zahlungseintrag {
    jet::Currency Offen;
    bool komplett = false;
    jet::Currency Zahlung;
    jet::Currency Rest;
    bool RestAusbuchen = false;
    QString KundenNr;
    qint64 RgBuchNr = 0;
    bool Gutschrift = false;  // the journal entry is a credit note's (named so, booked by its sign)
    // The entry's amounts are in its document's currency: the code (empty for
    // the main currency) and the rate they convert at.
    QString Währung;
    Belegkurs Kurs;
};

using Zahlungseinträge = std::vector<Zahlungseintrag>;

// After the user typed a payment: no payment clears the rest and "komplett".
void ZahlungGeändert(Zahlungseintrag& zeile);
// The payments of an entry with the open amount `offen` whose rest an amount holds.
jet::NumberRange Zahlungsbereich(jet::Currency offen);
// After the user ticked or cleared "komplett".
void KomplettGeändert(Zahlungseintrag& zeile);

// The write-off booked with a row's payment: its rest where "Rest ausbuchen" is
// ticked, else 0.
jet::Currency Restausbuchung(const Zahlungseintrag& zeile);

// Rows with a payment, or with RestSpalte rows with a rest.
int ZahlungszeilenZählen(const Zahlungseinträge& zeilen, bool RestSpalte);

// Heading "komplett": every row paid in full, no write-off.
void AlleKomplettAusbuchen(Zahlungseinträge& zeilen);
// Heading "Rest ausbuchen": every row with a rest gets the mark; the others keep theirs.
void AlleRestAusbuchen(Zahlungseinträge& zeilen);

// Spreads a lump sum in the main currency over the open items of the first
// customer without a payment, in list order; credit notes add to what is left
// to spread. An item in another currency takes what it is worth in the main
// currency, its payment written in its own. Returns the amount actually spread
// (the lump sum less what was left over).
jet::Currency PauschalbetragVerteilen(Zahlungseinträge& zeilen, jet::Currency betrag);

} // namespace zarfin
