// The calculation sheet of a transaction: its article and text lines grouped by
// calculation kind ("Ohne", "Material", "Lohn", "Fix"), a rule and a value per
// kind that give the lines of that kind new net unit prices, lines kept out by
// their Fix mark, and the sums, profits and margins per line, per kind and in
// all. Every computation starts again from the prices the lines had when the
// sheet was filled; nothing is stored until the prices are taken over.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zarfin {

struct Berechnungseinstellungen;
struct Vorgangszeile;

// Columns of the line table; 0 to 8 are the lines grid's, 9 to 12 the values
// at filling.
namespace Blattspalte {
enum : int {
    Kalkulationsart, Fix, Text, Menge, VKEinzel, VKGesamt, EK, Gewinn, Spanne,
    VKEinzelAlt, VKGesamtAlt, EKAlt, GewinnAlt, EKEinzel, Zeilenverweis, PreisProMenge,
    Anzahl
};
}

// Columns of the kind table, all shown in the kind grid.
namespace Artspalte {
enum : int { Kalkulationsart, Rechenart, Wert, VKNetto, EK, Gewinn, Spanne, Anzahl };
}

// The rules by number (the kind table's Rechenart); 0 and empty act as 1.
enum Rechenart : int {
    ProzentualBasisVK = 1, ProzentualBasisEK, FixwertBasisVK, FixwertBasisEK, ZielwertVK, ZielwertGewinn
};

// The kinds in the kind table's order, and the rule names in the list's order (rule 1 first).
const QStringList& Kalkulationsarten();
const QStringList& Rechenartnamen();

// One article or text line as it enters the sheet; Null counts as 0.
struct Blattzeile {
    QString Kalkulationsart;
    QVariant Bezeichnung;
    QVariant Liefermenge;
    QVariant EinzelPreisNetto;
    QVariant GesamtPreisNetto;
    QVariant EK;
    QVariant PreisProMenge;
    qint64 Zeilenverweis = -1; // the line's index in the document's lines
};

// The footers of the two grids, by grid column; empty where nothing shows.
struct Blattfuß {
    QStringList Zeilen;
    QStringList Arten;
};

class Blattrechnung {
public:
    // The decimals of the price format (R2) and the amount format (R0).
    Blattrechnung(int preisdezimalstellen, int betragsdezimalstellen);

    // New tables from the lines; the kinds without rule and value.
    void Füllen(const std::vector<Blattzeile>& zeilen);
    // The computation over both tables; nothing while Beschäftigt.
    void Berechnen();

    // The rule and value of every kind become those of kind row `art`, then
    // the sheet is computed.
    void AufAlleArtenKopieren(int art);

    grid::DatenArray Zeilen;
    grid::DatenArray Arten;
    // The last computation gave at least one line a rule with a value.
    bool Geändert = false;
    bool Beschäftigt = false;

private:
    int preisstellen_;
    int betragsstellen_;
};

// The kind row in which a line of this kind counts for the sums: exact names, any other in "Ohne".
int Artzeile(const QString& kalkulationsart);

// The footer texts with the amount format `betragsformat`: sums of the currency
// columns ("" for 0), "Gesamtsummen:" and the margin of the shown sums.
Blattfuß BlattfußTexte(const Blattrechnung& blatt, const QString& betragsformat, const QString& preisformat);

// The number format of a kind's value by its rule.
QString Wertformat(const QVariant& rechenart, const QString& betragsformat);

// The margin format of the Spanne columns and footers.
inline const QString Spannenformat = QStringLiteral("###,##0.00%");

// The caption of the lines grid from the transaction window's title line:
// line breaks as two blanks, the mode prefix up to the first ">" dropped.
QString BlattHinweis(const QString& titel);

// The article and text lines of a document in their order, with the
// calculation kind of their article or text block.
std::vector<Blattzeile> BlattzeilenLesen(const std::vector<Vorgangszeile>& zeilen);

// Writes each sheet line's new net unit price into the line it came from (Null
// as 0); in gross mode the gross unit price too, from the net one and the
// line's VAT rate, as the line calculation derives it. Only the values change:
// the caller prices the lines again and stores them.
void BlattpreiseÜbernehmen(std::vector<Vorgangszeile>& zeilen, const Blattrechnung& blatt,
                           const Berechnungseinstellungen& einstellungen);

} // namespace zarfin
