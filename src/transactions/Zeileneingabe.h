// What a changed cell of the line grid does to the row in edit: the pass of its
// column (line kind, take-over of an article or text block, typed discount,
// price determination, amounts), the defaults of a new row and inserting an
// empty line. The passes work on the row as a Vorgangszeile; the window reads
// it from its grid, writes it back and then runs the document totals.
#pragma once

#include "core/Feldwerte.h"
#include "database/FirmenEinstellungen.h"
#include "transactions/Preisermittlung.h"
#include "transactions/VorgangBerechnen.h"

#include "platform/jet/StoredValue.h"

#include <functional>
#include <optional>

namespace zarfin::jet {
class Database;
}

namespace zarfin {

// The picking lists of the article-number column.
enum class Zeilenliste { Artikel = 0, Textbausteine = 1 };

// The list a line's article-number cell offers: articles for an article line
// and a line without kind, text blocks for every other kind.
Zeilenliste ZeilenlisteFür(const QString& zeilenart);

// The lines of transaction `VorgangNr` in ZeilenNr order (-1: none), the base
// query of a picking list, and the alternative addresses of an account.
QString ZeilenAbfrage(int VorgangNr);
QString ListenAbfrage(Zeilenliste liste, bool NachNummer = false);
QString AnschriftenAbfrage(bool Rechnungsanschrift, const QString& KontoNr);

// The row of the article or text-block table whose Nummer is `nummer`, its
// fields by name; none when there is none or the look-up failed.
std::optional<Feldwerte> ListenzeileLesen(Zeilenliste liste, const QString& nummer);

// The price group and article discount of the header's account (KontoNr) into
// the context; 0 and 0 without an account or when it is not in Kunden.
void KundenkonditionenLesen(Preiskontext& kontext);

// What the passes read besides the row.
struct Zeilenumfeld {
    Preiskontext preis;
    Berechnungseinstellungen einstellungen;
    std::vector<Vorgangszeile> gespeicherte; // the stored lines, in ZeilenNr order
    std::int16_t VorgabeUSt = 0;             // the header's default VAT key
    std::int16_t VorgabeProvision = 0;       // the header's default commission key
    Zeilentexte texte;                       // descriptions of new "+", "-", "Z" and "S" lines
    bool EKMittel = false;                   // purchase prices from EKMittel
    bool WarengruppeAlsSerienNr = false;
    // The row of a picking list whose Nummer is `nummer`; none when the list has none.
    std::function<std::optional<Feldwerte>(Zeilenliste, const QString& nummer)> Listenzeile;
    // The stock check of the row's quantity; it may lower Liefermenge.
    std::function<void(Vorgangszeile&)> Bestandsprüfung;
    // Told in words when the article cell's number names nothing in its list:
    // the line keeps the number, and what stood in it stays.
    std::function<void(const QString& hinweis)> NummerUnbekannt;
};

// Runs the pass of the column bound to `feld` (compared without regard to
// case) with its re-entries; `liste` is the list attached to the article-number
// cell. True when the row changed, so that the totals follow.
bool ZeileNachSpalte(Vorgangszeile& zeile, const QString& feld, Zeilenliste liste, const Zeilenumfeld& umfeld);

// The values of the number field `feld` with which its pass computes the row: none while the
// value `zeile` holds there is one of them, else the whole numbers around 0 that are, the
// widest on each side. A quantity or price whose line amount no amount holds is refused
// with them, never stored beside the amount the line had before.
std::optional<jet::NumberRange> ZeilenBereich(const Vorgangszeile& zeile, const QString& feld, Zeilenliste liste,
                                             const Zeilenumfeld& umfeld);

// A new row: the header's default VAT and commission keys (0 for an empty input).
void NeueZeileVorbelegen(Vorgangszeile& zeile, const QVariant& VorgabeUSt, const QVariant& VorgabeProvision);

// Numbers the lines of transaction `VorgangNr` from `ZeilenNr` on one further
// (the last one always) and stores an empty line under `ZeilenNr` with the
// header's default keys, one record at a time. Throws JetError.
void ZeileEinfügen(jet::Database& db, int VorgangNr, std::int16_t ZeilenNr, const QVariant& VorgabeUSt,
                   const QVariant& VorgabeProvision);

} // namespace zarfin
