// Lines that come into the transaction being edited from other stored
// transactions: an open delivery note of the customer with its heading line,
// the lines of any other transaction (restricted by the line-copy filter), and
// back orders. Each run writes in one database transaction, so a failure leaves
// the transaction and its sources as they were. The window reloads the lines
// and recalculates afterwards, whatever the outcome.
#pragma once

#include "transactions/VorgangBerechnen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <vector>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// The text of a failed document operation: the stage, then `trenner`, "Nr: "
// with the error number and "Beschreibung: " with its text.
QString Vorgangsfehler(const QString& stufe, const std::exception& fehler, const QString& trenner = QStringLiteral("\r"));

// The line number after `letzte`; a number beyond 32767 fails (JetError 6).
std::int16_t NächsteZeilennummer(int letzte);

// Prices every line (in ZeilenNr order) from `abZeilenNr` on again from its
// unit price, as a typed unit price does; the lines before keep their amounts.
// The totals follow with VorgangBerechnen.
void ZeilenNeuBepreisen(std::vector<Vorgangszeile>& zeilen, const Berechnungseinstellungen& einstellungen,
                        int abZeilenNr = 0);
// The same over an updatable recordset of the lines of one transaction, each stored.
void ZeilenNeuBepreisen(jet::Recordset& zeilen, const Berechnungseinstellungen& einstellungen, int abZeilenNr = 0);
// Stores the prices, amounts and weights of `bepreist`, the lines of stored
// transaction `vorgangNr` in their order priced again, in one database
// transaction; throws, with nothing stored, when that fails.
void BepreisteZeilenSpeichern(qint32 vorgangNr, const std::vector<Vorgangszeile>& bepreist);

// Why delivery notes cannot be inserted into a transaction of kind `art` for
// the account `kundenNr`; "" when they can.
QString LieferscheinEinfügungVerweigert(const QString& art, const QString& kundenNr);

// The condition of the candidates: the customer's delivery notes not yet taken
// into an invoice, or every other transaction.
QString LieferscheinBedingung(const QString& kundenNr);
QString ZeilenkopieBedingung(qint32 nummer);
// The candidates as the overview lists them.
QString EinfügeKandidatenAbfrage(const QString& bedingung);

// The heading line of an inserted delivery note.
QString LieferscheinKopfzeile(const QString& identNr, const QDate& datum);

// Appends to transaction `ziel` the lines of the transactions `quellen`, in
// that order, after its last line, each carried by ZeileMitnehmen (in the
// target's currency, which `zielkopf` states when given, else the stored
// header). In delivery-note mode each note gets its heading line first
// (ArtikelNr "" with `leereArtikelNr`, else Null), its down payment and typed
// shipping are added to `zielkopf`, and the note is marked as taken into an
// invoice (a note that another workstation marked meanwhile fails). In copy
// mode the lines are those ZeilenkopieAbfrage selects. One database
// transaction; the message of the failed stage, after which nothing stays, or
// "". The notes marked are appended to `markiert`, so that dropping the edit
// of `ziel` can offer them again; `hinweis` gets what the user reads when
// amounts were converted.
QString ZeilenAusVorgängenEinfügen(qint32 ziel, const QList<qint32>& quellen, bool Lieferscheinmodus,
                                   bool leereArtikelNr, std::vector<qint32>* markiert = nullptr,
                                   QVariantMap* zielkopf = nullptr, QString* hinweis = nullptr);

// Takes back the marks of delivery notes inserted into a dropped edit: each
// note still marked is offered for an invoice again. One database transaction
// (or the caller's); throws when it fails.
void LieferscheinmarkenZurücknehmen(const std::vector<qint32>& markiert);

// Takes the back orders "VorgangNr,ZeilenNr;..." over into transaction `ziel`:
// a new line per back order with what its source still owes, after the last
// line, in the target's currency, linked to its source and priced from its
// unit price. The source line keeps what it ordered and delivered; the link
// closes its back order for as long as the new line exists. The lines `ziel`
// had keep their amounts. Back orders of `ziel` itself, lines gone and back
// orders taken (meanwhile, or named twice) are passed over. One database
// transaction; the failure message, after which nothing stays, or "".
QString RückständeÜbernehmen(qint32 ziel, const QString& Rückstände, const Berechnungseinstellungen& einstellungen,
                             const QVariantMap* zielkopf = nullptr, QString* hinweis = nullptr);

} // namespace zarfin
