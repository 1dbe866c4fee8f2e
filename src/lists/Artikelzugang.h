// The stock-receipt list (kind 500): the rules of an entry line, writing it
// through the list's recordset, the article picker's statement, and deleting
// the posted receipts. Posting and the take-over from orders have files of
// their own (ZugangVerbuchen.h, Bestellzugang.h).
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>

namespace zarfin {

// The picker lists every article with its number and search name in one column.
QString ArtikelAuswahlSQL();
inline const QString ArtikelAuswahlSpalte = QStringLiteral("NrSuchname");

// The defined size of `Artikelzugang.SerienNr`, read from the table definition
// (0 when it cannot be read: no limit).
int ZugangSerienNrLänge();

// What the entry inputs hold.
struct Zugangseingabe {
    QString Nummer;       // the picker's article number, trimmed
    QString SerienNr;
    QVariant Veränderung; // Null when the input is empty
};

enum class Zugangsfeld { Keines, ArtikelNr, Veränderung };

struct Zugangsprüfung {
    QString meldung;                        // empty: the line may be written
    Zugangsfeld fokus = Zugangsfeld::Keines; // the input that takes the focus after the message
};

// The checks before a line is written: an article number that names an article
// (`ArtikelSatz`), then a change. `eingegeben` false: nothing typed at all.
Zugangsprüfung ZugangszeilePrüfen(const Zugangseingabe& e, bool eingegeben);

// Writes the inputs into the current row of `liste` (edit) or a new unposted
// row (AddNew); throws JetError with the row left as it was.
void ZugangszeileSchreiben(jet::Recordset& liste, const Zugangseingabe& e, bool neu);

// A posted row is no longer edited in the list.
bool ZugangBearbeitbar(const QVariant& verbucht);

// "Löschen" of the receipt list: removes every posted receipt; throws JetError.
void VerbuchteZugängeLöschen();
inline const QString VerbuchteLöschenFrage =
    QStringLiteral("Möchten Sie alle verbuchten Zugänge aus der Datenbank entfernen?");

} // namespace zarfin
