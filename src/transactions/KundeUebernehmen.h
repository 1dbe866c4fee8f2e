// The customer of a transaction: reading the account, the label beside the
// customer input, the values the line pricing reads, and the defaults a newly
// chosen customer brings into the header (payment terms, texts, currency,
// agents, VAT key). Keys typed by the user reach SQL only quoted.
#pragma once

#include "core/Feldwerte.h"
#include "platform/jet/Currency.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace zarfin::jet {
class Database;
}

namespace zarfin {

// The payment-term fields of Vorgang and Kunden, by their index in the Vario
// table: target days, discount days 1 and 2, discount rates 1 and 2.
inline constexpr std::array<const char*, 5> Zahlungsfelder = {"VorgabeFaelligTage", "SktoTage1", "SktoTage2",
                                                              "SktoProzent1", "SktoProzent2"};

// The row of Kunden with the account number, every column by name; none when
// the number is empty or not stored.
std::optional<Feldwerte> KundeLesen(jet::Database& db, const QString& kundenNr);

// The label beside the customer input, from the input's text, its list value
// (the account of the matching row, "" for none) and that row's Suchname.
QString SuchnameBeschriftung(const QString& text, const QString& listenwert, const QString& suchname);

// What the line pricing and the shipping rule read of the chosen account; all 0
// without a stored account.
struct KundenFormwerte {
    jet::Currency versandBisNetto;
    jet::Currency versandKosten;
    int preisgruppe = 0;
    double artikelRabatt = 0;
    bool operator==(const KundenFormwerte&) const = default;
};
KundenFormwerte KundenFormwerteLesen(const std::optional<Feldwerte>& kunde);

// The defaults a newly chosen customer brings into the header of a transaction
// of kind `vorgangsart`.
struct KundenVorgaben {
    QString warnhinweis;             // shown when not empty
    int vorgabeUSt = 0;
    std::optional<QString> betreff;  // purchase orders with the company's number at the supplier
    bool zahlungsbedingungen = false; // the payment terms and texts below apply (not for purchase orders)
    std::array<QVariant, 5> zahlungsfelder; // by the index of Zahlungsfelder; Null for none or out of range
    QString zahlung;
    QString versand;
    QString währung;
    QString vertreterNr;
    QString vertreterNr2;
};
// `vorgabeUStFeld` is the default value the database defines for Vorgang.VorgabeUSt.
// Payment terms the account leaves Null come from the company settings.
KundenVorgaben KundenVorgabenErmitteln(const Feldwerte& kunde, const QString& vorgangsart,
                                       const QVariant& vorgabeUStFeld, const QString& hauptwährung);

// The commission default of the agent's own Kunden row; Null when there is no
// such row or it holds none.
QVariant VertreterProvision(jet::Database& db, const QString& vertreterNr);

} // namespace zarfin
