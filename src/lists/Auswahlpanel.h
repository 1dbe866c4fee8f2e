// What the selection panel of the standard list kinds (1 to 6, 201 and the
// serial-letter list 600) shows
// when the window loads: the entries of the choice lists, the labels (the
// panel's tags: a backslash, the digit 2, the text with its access key), the
// ranges and the fields they restrict and the check boxes (print context and
// help topic come with the kind). The other kinds start from the common state and set their
// panels up themselves.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zarfin {

struct PanelEinrichtung {
    std::array<QStringList, 3> Combo1{QStringList{"Alle"}, QStringList{"Alle"}, QStringList{"Alle"}};
    std::array<int, 3> Combo1Index{0, 0, 0};
    std::array<QString, 3> Combo1Beschriftung{"\\2&Allg. Selektion", "\\2Spe&zielle Selektion", "\\2&Währung"};
    bool WährungZeigen = false;
    bool NrVonBisZeigen = true;
    QString NrVonBisBeschriftung = QStringLiteral("\\2&Von - Bis ArtikelNr");
    bool DatumZeigen = false;
    std::array<std::optional<QDate>, 2> Datum;
    bool SelektivDruckZeigen = true;
    bool ProvisionsSchalter = false; // "für 2. Vertreter" and "Kontroll-Liste"
    bool Zahlungseingabe = false;    // the journal's payment inputs
    bool SerienEmailZeigen = false;  // "Serien-Email" of the serial-letter list
    QString NrVonBisFeld;
    QString DatumVonBisFeld;
};

// The panel of a standard kind; another kind gets the common state. `vorgangsarten`
// are the six display names of the transaction kinds R, N, A, L, G, B.
PanelEinrichtung StandardPanel(int art, const QStringList& vorgangsarten, bool provisionMitAufträgen,
                               const QDate& reportDatum);

// Whether the kind's panel is the standard one.
bool StandardPanelArt(int art);

// The currencies of the exchange-rate table in order, after the main currency
// has been made sure of; empty when the table cannot be read.
QStringList ListenWährungen();

// A label's text for the status help: the tag from its third character on, "&" removed.
QString PanelHilfetext(const QString& tag);

} // namespace zarfin
