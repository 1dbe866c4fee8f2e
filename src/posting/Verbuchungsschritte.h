// The state of one posting call and the steps VorgangVerbuchen runs for each
// transaction, in this order: entries, lines, customer, journal.
#pragma once

#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"

#include <QString>
#include <array>
#include <vector>

namespace zarfin::verbuchung {

struct Buchungseintrag {
    QString Konto;
    jet::Currency Soll;
    jet::Currency Haben;
};

struct Verbuchung {
    // Fixed for the call.
    bool MitVerbuchtenZeilen = false;
    bool Storno = false;
    jet::Currency* RgBuchZahlung = nullptr;
    bool* RgBuchExport = nullptr;
    jet::Recordset rechnungsbuch;
    jet::Recordset buchungszeilen;
    jet::Recordset serienNummern;
    jet::Recordset erlöskonten;

    // Set afresh for each transaction.
    jet::Recordset* vorgang = nullptr;
    QString art;
    bool bestellung = false;
    bool gutschrift = false;
    bool journalFall = false;
    std::vector<Buchungseintrag> Buchungsliste;  // entry 0 is never written
    bool listeAufgebaut = false;
    int LetzterUStEintrag = 1;
    std::array<int, 5> ErlösEintragJeSchlüssel{};
    QString buchungstext;
    bool Fremdwährung = false;
    double Einheit = 1;
    double Kurs = 1;
    jet::Currency ZeilenNettoSumme;
    jet::Currency ZeilenBruttoSumme;
    QString KundenUStIdNr;

    int vorzeichen() const { return Storno ? -1 : 1; }
    jet::Currency umrechnen(jet::Currency wert) const;
    void neuerVorgang(jet::Recordset& satz);
};

// Finds the customer in KundenSatz, by index or, while the customers are
// linked to the bookkeeping, by search; false when there is none.
bool kundeFinden(const QString& kundenNr);

// The revenue entry of a VAT key, appended with nothing booked when the
// transaction has none, so that moving article revenue stays balanced.
int erlösEintrag(Verbuchung& v, int schlüssel);

void buchungslisteAufbauen(Verbuchung& v);
void zeilenVerbuchen(Verbuchung& v);
void kundeVerbuchen(Verbuchung& v);
void rechnungsbuchVerbuchen(Verbuchung& v);

} // namespace zarfin::verbuchung
