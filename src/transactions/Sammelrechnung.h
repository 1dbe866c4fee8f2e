// Collective invoices: one invoice per customer and currency from the open delivery notes a
// user chose, each note brought in by a text line that names it and followed
// by copies of its lines, each invoice totalled with its customer's shipping
// terms, the notes marked as taken over. The whole run is one database
// transaction; a window only shows the new invoices and offers to print them.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace zarfin {

// The delivery-note list of the dialog: every note not yet taken over, with
// its customer's search name.
inline const QString SammelListeBasis =
    QStringLiteral("SELECT Vorgang.*, Suchname FROM Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.KundenNr");
inline const QString SammelListeBedingung = QStringLiteral("Vorgang.Vorgangsart = 'L' AND Not Vorgang.LSEinfügung");

// The range rows of the dialog, in this order.
enum class Sammelbereich { KundenNr, IdentNr, Datum };
inline constexpr int SammelbereichAnzahl = 3;
// The row's caption in the range grid ("KundenNr", "IdentNr", "Datum") and the
// engine's type number of its field (10 text, 8 date).
QString SammelbereichName(Sammelbereich bereich);
int SammelbereichFeldtyp(Sammelbereich bereich);

struct Lieferscheinliste {
    QString filter; // the grid's filter row as one condition, "" for none
    // Von and Bis per range row as typed; a date row holds the short date form.
    std::array<std::array<QString, 2>, SammelbereichAnzahl> bereiche;
};

// The list's query without its order: base condition, filter row and the
// filled range cells (text bounds quoted, dates as date literals; a date cell
// that is no date gives no term).
QString LieferscheinListeSQL(const Lieferscheinliste& liste);

// A typed date of the range grid in the short form; none when it is no date.
std::optional<QString> BereichsdatumPrüfen(const QString& eingabe);

struct Sammelangaben {
    QDate datum;         // VorgangsDatum of every invoice
    QString betreff;     // Betreff of every invoice
    QString einfügetext; // the text line's template
    bool betreffAnfügen = true;
};

// The dialog's inputs as stored in the company settings.
Sammelangaben SammelangabenLesen();
void SammelangabenSchreiben(const Sammelangaben& angaben);

// The text line of a note: "{Vorgang.IdentNr}" and "{Vorgang.VorgangsDatum}"
// (in any case) filled in, and with `betreffAnfügen` CR LF and the note's
// subject when it is not blank.
QString SammelEinfügetext(const QString& vorlage, const QString& identNr, const QVariant& datum,
                          const QString& betreff, bool betreffAnfügen);

// A run that stops: the message the user reads.
struct Rechnungslaufabbruch {
    QString meldung;
};

struct Rechnungslauf {
    QList<qint32> rechnungen; // Nummer of every invoice made, in order; empty after a failure
    QString meldung;          // the failure as the user reads it; "" when none
};

// Makes the invoices from the notes with these numbers: those still open,
// grouped by customer (notes without one first) and by the notes' currency,
// each invoice in that currency at the rate of its first note and with the
// notes' down payments, in order of customer, date and document number. A failure rolls everything back and gives the setting
// "LetzteIdentNrR:" its value from before the run.
Rechnungslauf SammelrechnungenErzeugen(const QList<qint32>& lieferscheine, const Sammelangaben& angaben);

} // namespace zarfin
