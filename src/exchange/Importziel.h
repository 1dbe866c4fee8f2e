// What the two runs of the general import share: the target table (a table
// recordset searched by index, or a dynaset searched by criterion for a table
// attached from another file), the rules for a duplicate key and for a value
// its field cannot take, the counts and the messages that end a run.
#pragma once

#include "core/Importbilanz.h"
#include "database/Feldbereiche.h"
#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace zarfin {

struct ImportErgebnis {
    bool Erledigt = false; // run completed and committed
    qint64 Neu = 0;
    qint64 Geändert = 0;
    qint64 Doppelt = 0;
    qint64 Ungültig = 0; // refused for a value its field cannot take
    // Source records taken and refused (a duplicate key, a value its field
    // cannot take, no row to change), by record number.
    Importbilanz Bilanz{QStringLiteral("AllgImp")};
    // What the window tells when the run ends: the counts with the first
    // refusals, or the failure after which nothing was stored.
    QString Meldung{};
};

QString ImportErgebnisMeldung(const ImportErgebnis& ergebnis);

// What both runs take from the wizard besides their source.
struct ImportAuftrag {
    QString Zieltabelle;
    QStringList ZuweisungenNeu;       // "Ziel = Quelle"
    QStringList ZuweisungenVorhanden;
    QString Zielindex;                // index of the target for the search
    QString Suchfeld;                 // source field holding the search value
};

// Writes one value of a record through `schreiben`; a value that the field
// cannot take (not convertible, out of range, too long) refuses the record,
// naming the field by its caption and `quellwert`, in place of failing the whole run.
void ImportFeldSchreiben(const QString& feld, const QString& quellwert, const std::function<void()>& schreiben);

class Importziel {
public:
    // The index the search seeks on; the criterion search needs none.
    void IndexSetzen(const QString& index);
    // Takes one line or row over: with a search value the row holding it is
    // changed, else (or when none holds it) a new row is added, unless
    // `nurVorhandene`; `schreiben` fills the row (true: an existing one). The
    // row is stored and counted; one a unique index refuses (3022) is dropped
    // and counted as a duplicate, one with a value its field cannot take
    // (ImportFeldSchreiben) or may not take (FeldbereichVon, a value it held
    // already stays) or a search value its source could not read
    // (UnlesbarerWert) as invalid. Each call is the next source record;
    // these and a record without a row to change are refused by its number.
    void Übernehmen(const QString& suchfeld, const std::optional<QVariant>& suchwert, bool nurVorhandene,
                    const std::function<void(jet::Recordset& satz, bool vorhanden)>& schreiben, ImportErgebnis& ergebnis);
    jet::Recordset& Satz() { return satz_; }

private:
    friend ImportErgebnis ImportDurchführen(const QString&, const std::function<void(Importziel&, ImportErgebnis&)>&);
    explicit Importziel(const QString& tabelle);
    // A look-up the engine refuses counts as not found (logged), so the line becomes a new row.
    bool finden(const QString& suchfeld, const QVariant& wert);
    // The limited fields' values as they stand in the row.
    QVariantList begrenzteWerte() const;
    QString tabelle_;
    jet::Recordset satz_;
    // The number fields whose meaning limits them (a VAT key to the five rates): a value
    // written into one outside its limits refuses the record as one the type refuses.
    QList<std::pair<int, Feldbereich>> begrenzt_;
    bool dynaset_ = false;
    qint64 gelesen_ = 0;
};

// One run: the transaction, the target table and `lauf` over them, then the
// commit and the counts in the result's message. Any failure rolls every row
// back, is logged and gives an unfinished result whose message is "Beim Import
// ist ein Fehler aufgetreten!" with its number and text. Shows nothing.
ImportErgebnis ImportDurchführen(const QString& zieltabelle,
                                 const std::function<void(Importziel& ziel, ImportErgebnis& ergebnis)>& lauf);

} // namespace zarfin
