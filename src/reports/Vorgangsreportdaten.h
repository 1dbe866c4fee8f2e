// The report data that hang on a record through a number: the customer and
// the sales agent of a transaction, its lines with their articles and position
// numbers, and the customer of each row of a list. Definition pass: samples;
// print pass: only the names the project uses, missing rows as empty values.
#pragma once

#include "reports/DatenfeldDefinieren.h"

#include <array>
#include <cstdint>

namespace zarfin {

// The numbering of one document's lines; a new document starts from a fresh one.
struct Positionszustand {
    std::int16_t Zähler = 0;
    std::array<std::int16_t, 3> Ebenen{};
    std::int16_t LetzteEbene = -1; // no numbered line yet
};

// Article and text lines (kind "A", "T" or empty) with an amount, or any of
// them when the setting allows numbers without a price.
bool PositionWirdNummeriert(const QVariant& zeilenart, const QVariant& gesamtPreisNetto);
// The next flat number: "1", "2", ...
QString NächstePositionsNr(Positionszustand& zustand);
// The next number by level (EbeneNr 0 to 2): "3", "3.1", "3.1.2".
QString NächsteEbenePositionsNr(Positionszustand& zustand, const QVariant& ebeneNr);

// The payment text a document states, on its print as in its e-invoice: its
// `Zahlung`. A credit note is paid to the buyer: terms it took over from the
// customer's record, or by a conversion from another document of the customer
// (compared trimmed, without regard to case), tell him to pay and give none; a
// text of its own ("Der Betrag wird erstattet") stays. Terms that cannot be
// looked up give none (logged).
QString Zahlungshinweis(const QString& vorgangsart, const QString& zahlung, const QString& kundenNr);

// Positions KundenSatz on the account whose OPKontoNr is the number, or on its
// first row when there is none (an empty number finds none).
bool PersonenkontoFinden(const QVariant& nummer);

// "Kunden." + each column of KundenSatz as variables (customer of a
// transaction or of a contact entry). bilder: the project uses "Kunden.Grafik".
void KundenVariablenDefinieren(long job, Durchgang durchgang, const QVariant& kundenNr = {},
                               bool bilder = false);
// "Vertreter." + each column of KundenSatz as variables.
void VertreterVariablenDefinieren(long job, Durchgang durchgang, const QVariant& vertreterNr = {});
// "Kunden." + each column of KundenSatz as fields (the invoice journal list).
void KundenfelderDefinieren(long job, Durchgang durchgang, const QVariant& kundenNr = {});
// "VorgangKunden." + each column of the customer query as fields.
void VorgangKundenfelderDefinieren(long job, Durchgang durchgang, const jet::Recordset& kunden);

// What the lines of a transaction document need besides the current line.
struct Zeilendaten {
    bool ArtikelInGebrauch = false; // the project uses a "Vorgangszeilen.Artikel." field
    bool ArtikelBilder = false;     // ... and "Vorgangszeilen.Artikel.Grafik"
    Positionszustand Positionen;
};
// The fields of the current line: its columns, in the print pass its article's
// fields and the two position numbers.
void ZeilenfelderDefinieren(long job, Durchgang durchgang, const jet::Recordset& zeilen, Zeilendaten& daten);
// "Vorgangszeilen.Artikel." + each column of ArtikelSatz; in the print pass
// for the article of the line (`zeile` null: samples).
void ArtikelfelderDefinieren(long job, Durchgang durchgang, const jet::Recordset* zeile = nullptr,
                             bool bilder = false);
// True when the loaded project uses any article field of the lines.
bool ArtikelfelderInGebrauch(long job);

} // namespace zarfin
