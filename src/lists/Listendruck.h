// What the list window hands the report engine when it prints a list: the
// print settings preset per kind, the report variables that describe the
// selection and order (in the dunning list also fees and interest), and the
// extra sort orders.
#pragma once

#include "reports/DatenfeldDefinieren.h"

#include <QString>
#include <array>
#include <optional>

namespace zarfin {

struct TDruckAusgabeParameter;

// The list's state as the print describes it.
struct Listendruckstand {
    int art = 0;
    QString allgemein{};                  // text of the general choice
    std::optional<QString> währung{};     // text of the currency choice when shown
    QString speziell{};                   // text of the special choice (also when hidden)
    QString nrTag{};                      // the range input's tag
    QString nrText{};                     // what the range input holds
    struct Datum {
        QString tag{};
        QString text{};
    };
    std::array<std::optional<Datum>, 2> daten{}; // shown date inputs that hold a date
    int unterliste = -1;                // the special lists' chosen sub-list
    bool zusatzAktiv = false;
    QString zusatz{};                     // extended order
    QString sortFeld{};
    QString sortRichtung{};
    bool selektiv = false;              // only the marked rows are printed
};

// The three variables "Allgemeines.SelektionAllgemein", "...SelektionSpeziell"
// and "...SortierungReihenfolge" (after the empty entry 0).
AusgabeVariablen ListendruckVariablen(const Listendruckstand& s);

// The dunning list's fees per level 1 to 4 (a level without a positive fee of
// its own takes the nearest lower one's) and the interest, from the settings.
void MahnVariablenAnfügen(AusgabeVariablen& variablen);

// The extra sort orders the report offers: the fixed order, then the extended
// one when it differs, joined by ";".
QString ListendruckSortierungen(const QString& festSortierung, const QString& zusatzSortierung);

// What the presets depend on besides the kind.
struct Listendruckvorgabe {
    bool provisionKontrolle = false;   // the commission list shows single commissions
    bool journalMitKunden = false;     // "RechnungsbuchDruckMitKunden"
    std::optional<QString> adresse{};    // the serial letters' one addressee's BTX
    bool serienEmail = false;
};

// Presets the print settings for the kind; returns the print context the
// serial-letter list uses (else "").
QString ListendruckVorbereiten(TDruckAusgabeParameter& p, int art, const Listendruckvorgabe& v);

// "RechnungsbuchDruckMitKunden": company setting, off unless set.
bool RechnungsbuchDruckMitKunden();

// The question before printing the supplier-discount list without a supplier.
QString LieferantenRabattDruckFrage(const QString& eintrag);

} // namespace zarfin
