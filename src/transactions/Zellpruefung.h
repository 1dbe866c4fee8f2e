// The check of a typed cell of the line grid before it enters the row in edit:
// numbers and dates converted or refused, a number outside what its field may
// take refused (the VAT key, which may not be empty either, 0 to 4), and
// the stock check of an article line's quantity with its warning.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace zarfin {

struct Zellprüfung {
    bool Cancel = false; // the value does not fit the field: the cell stays in edit
    QVariant Wert;       // the value the cell takes
};

// `feldtyp` is the engine's type code of the column's field. A number may have
// a unit or currency before or after it (NurZahlzeichen) and is read by the one
// rule of typed numbers, a date by the one rule of typed dates; anything else,
// and a text without a digit, is refused and the cell keeps it. Integers round
// to even.
Zellprüfung ZelleUmwandeln(const QString& feld, int feldtyp, const QVariant& wert, const QLocale& locale = QLocale());

// Refuses the article `artikelNr` for a line that would take its VAT key (the
// document's default key above 0) when that key has no rate, with a message
// naming the article, its key and what to do; none otherwise, for a number of
// no article too.
std::optional<QString> ArtikelSchlüsselPrüfen(const QString& artikelNr, int VorgabeUSt);

struct Bestandswarnung {
    QString Meldung;
    double Menge = 0; // the quantity that replaces the typed one
};

// Only on an article line while stock posting is on, not for quotations and
// purchase orders, for a stock article found in ArtikelSatz whose stock lies
// below `menge`; leaves ArtikelSatz on the sought article.
std::optional<Bestandswarnung> BestandPrüfen(const QString& zeilenart, const QString& vorgangsart,
                                             const QString& artikelNr, double menge);

} // namespace zarfin
