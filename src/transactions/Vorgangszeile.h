// One line of a transaction document as the engine reads and writes it: a row
// of Vorgangszeilen. A field that holds no value (Null) is an empty optional;
// texts are never Null here (an empty text stands for both).
#pragma once

#include "platform/jet/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <array>
#include <cstdint>
#include <optional>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// The six line kinds; only these letters are stored, in upper case.
namespace Zeilenarten {
inline const QString Artikel = QStringLiteral("A");
inline const QString Text = QStringLiteral("T");
inline const QString Zwischensumme = QStringLiteral("Z");
inline const QString Summe = QStringLiteral("S");
inline const QString Aufschlag = QStringLiteral("+");
inline const QString Abschlag = QStringLiteral("-");
} // namespace Zeilenarten

struct Vorgangszeile {
    qint32 VorgangNr = 0;
    std::int16_t ZeilenNr = 0;
    QString Zeilenart;
    QString ArtikelNr;
    QString Bezeichnung;
    QString RTFText;
    std::optional<double> Bestellmenge;
    std::optional<double> Liefermenge; // on "+" and "-" lines the percentage
    QString Mengeneinheit;
    std::optional<double> PreisProMenge;
    QString Formel;
    std::optional<jet::Currency> EinzelPreisNetto;
    std::optional<jet::Currency> EinzelPreisBrutto;
    std::optional<jet::Currency> GesamtPreisNetto;
    std::optional<jet::Currency> GesamtPreisBrutto;
    std::optional<double> Rabatt; // per cent; empty when the article takes no discount
    std::optional<std::int16_t> UStSchlüssel;
    std::optional<jet::Currency> EK; // per unit, in the transaction's currency
    std::optional<jet::Currency> EKMittel;
    std::optional<std::int16_t> Provision;
    std::optional<std::int16_t> Provision2;
    std::optional<std::int16_t> EbeneNr;
    std::optional<float> ArtikelEinzelGewicht;
    std::optional<float> ArtikelGesamtGewicht;
    QString Warengruppe;
    QString OrderNr;
    QString SerienNr;
    std::optional<jet::Currency> ArtikelPreisNormalVK; // in the main currency
    bool ZeileVerbucht = false;
    // The user typed Rabatt into this line: later pricing passes keep it
    // instead of the customer's or supplier's. Stored with the line, so that
    // it holds after the line is read again or copied.
    bool RabattGetippt = false;
    // A back-order take-over: this line took RückstandMenge pieces of what the
    // line RückstandZeilenNr of transaction RückstandVorgangNr still owed. The
    // link goes with the line, so whatever removes the line opens them again.
    std::optional<qint32> RückstandVorgangNr;
    std::optional<std::int16_t> RückstandZeilenNr;
    std::optional<double> RückstandMenge;
    // The line bills or repeats a line of another document, which keeps the
    // back order: this one owes nothing itself.
    bool RückstandBeiQuelle = false;

    bool operator==(const Vorgangszeile&) const = default;
};

// The kind letter upper-cased, as the totals compare it.
QString ZeilenartGroß(const Vorgangszeile& zeile);

// The current row of a recordset over Vorgangszeilen; a field the recordset
// lacks reads as empty.
Vorgangszeile ZeileLesen(const jet::Recordset& zeilen);

// The same for many rows of one recordset: the columns are found once.
class Zeilenleser {
public:
    explicit Zeilenleser(const jet::Recordset& zeilen);
    Vorgangszeile lesen(const jet::Recordset& zeilen) const;

private:
    std::array<int, 34> spalten_{};
};

// The line from field values by name (the line grid's row in edit), and its
// fields as values by name, Null for an empty optional or text.
Vorgangszeile ZeileAusWerten(const std::function<QVariant(const QString&)>& wert);
QList<std::pair<QString, QVariant>> ZeilenWerte(const Vorgangszeile& zeile);
// One field by name (in any letter case) from such a value; false for a name
// that is no field of the line.
bool ZeilenfeldSetzen(Vorgangszeile& zeile, const QString& feld, const QVariant& wert);

// Writes the fields that the engine computes (amounts, unit prices, the fields
// that "+", "-", "Z" and "S" lines clear, ZeilenNr) into the current row, which
// the caller has put in edit.
void BerechneteFelderSchreiben(jet::Recordset& zeilen, const Vorgangszeile& zeile);

} // namespace zarfin
