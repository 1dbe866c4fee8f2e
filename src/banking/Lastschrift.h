// What the SEPA and the DTA direct-debit export share: the invoice they read,
// the purpose text, the check result of the inputs, the outcome of a run and
// the marking of the invoice once its order is committed.
#pragma once

#include "banking/Zahlungsdatenbank.h"
#include "core/FührendeZahl.h"
#include "platform/log/Ergebnis.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zarfin {

inline const QString kVerwendungszweckSchlüssel = QStringLiteral("DTADirektVerwendungszweck");
inline const QString kVerwendungszweckVorgabe = QStringLiteral("Rg {Vorgang.IdentNr} vom {Vorgang.VorgangsDatum}");

// The invoice as the exports read it from its row in Vorgang.
struct LastschriftRechnung {
    qint32 nummer = 0; // 0 for none
    QVariant identNr{};
    QVariant vorgangsDatum{};
    // What is still due in the main currency, as the order takes it: the
    // journal's rest once the invoice is posted (down payment and payments
    // booked), else GesamtBrutto less the down payment, an invoice in another
    // currency converted at its rate; none when GesamtBrutto is Null.
    std::optional<jet::Currency> fällig{};
    // For an invoice in another currency: that currency and the amount due in it.
    QString währung{};
    std::optional<jet::Currency> fälligInBelegwährung{};
    QString kundenNr{};                          // empty when Null
};
// The invoice with the key `nummer`; an empty one when it is not stored.
// Throws JetError when it cannot be read.
LastschriftRechnung RechnungLesen(qint32 nummer);

// The one purpose line of an order: "{Vorgang.IdentNr}" and
// "{Vorgang.VorgangsDatum}" (dd.mm.yy) replaced in any letter case, every
// character outside the program's set removed, the first 27 characters kept.
// Tolvu's set lacks "(", ")" and ":".
QString VerwendungszweckBilden(const QString& vorlage, const LastschriftRechnung& rechnung,
                               Zahlungsprogramm programm);

// A check box's state as the settings keep it: "1" or "0".
inline QString Schalterwert(bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); }

// Which inputs are valid, in the dialog's order, whether the export button is
// enabled, and the first invalid input (-1 when all are valid).
struct Eingabeprüfung {
    QList<bool> gültig;
    bool exportFreigegeben = false;
    int ersteUngültige() const { return int(gültig.indexOf(false)); }
};

// What a run did: done, or failed with the whole message as its reason.
// `übertragen`: the order is committed in the payment database, whatever failed
// after it; `fokusBank`: the BIC or bank code was not found.
struct LastschriftErgebnis {
    Ergebnis ergebnis = Ergebnis::erledigt();
    bool übertragen = false;
    bool fokusBank = false;
    int zahlungNr = 0;
    QString verwendungszweck;
    bool erledigt() const { return ergebnis.istErledigt(); }
    QString meldung() const { return ergebnis.grund(); }
};

// Sets TolvuExport on the invoice's row; failed with the message when it could
// not (the row gone or locked elsewhere).
Ergebnis RechnungKennzeichnen(qint32 nummer);

// The text cut to the size of the customer field it goes into, so that a long
// holder's name is stored as far as the field takes it instead of not at all.
QString FürKundenfeld(const QString& feld, const QString& text);

// The customer's changes after an export: finds the customer in KundenSatz,
// edits it, runs `ändern` and saves. Nothing is said when the customer is
// missing or a step fails (noted in the log, the edit dropped): the order stands.
void KundeNachExportÄndern(const QString& kundenNummer, const QString& schritt, const std::function<void()>& ändern);

// The check against the payment program's bank directory before anything is
// written: failed with `fehlt` (focus to the bank input) when the key is not
// there, with the engine's error under `schritt` when it cannot be read.
LastschriftErgebnis BankverbindungPrüfen(jet::Database& datenbank, const QString& index, const QString& schlüssel,
                                         const QString& fehlt, const QString& schritt);

// The order of `auftrag` (its fields and amount) with the purpose line built
// from `vorlage`, then the invoice's mark once the order is committed.
LastschriftErgebnis LastschriftSchreiben(jet::Database& datenbank, const LastschriftRechnung& rechnung,
                                         Zahlungsauftrag auftrag, const QString& vorlage, Zahlungsprogramm programm);

} // namespace zarfin
