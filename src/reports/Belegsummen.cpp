/*
 * Derives a document's extra print totals from its lines and header fields, then passes them to
 * the report engine as variables. Both functions run over the same five VAT keys, 0 to 4, and
 * share the Belegsummen struct as their only link.
 */
#include "reports/Belegsummen.h"

#include "core/Einstellungen.h"
#include "core/UStKategorien.h"
#include "database/FirmenEinstellungen.h"
#include "platform/report/Engine.h"
#include "reports/DatenfeldDefinieren.h"
#include "transactions/Zeilensummen.h"

#include <QStringList>

namespace zarfin {

using jet::Currency;
namespace typ = report::typ;

Belegsummen BelegsummenBilden(const std::vector<Vorgangszeile>& zeilen,
                              const std::function<QVariant(const QString&)>& kopf) {
    const Zeilensummen summen = ZeilensummenBilden(zeilen);
    std::array<Currency, 5> netto{};
    for (std::size_t k = 0; k < 5; ++k) netto[k] = Currency::fromVariant(kopf("Netto" + QString::number(k)));
    Belegsummen b;
    b.Positionen = summen.Gesamt;
    b.Rundung = Rundungsdifferenzen(summen, netto, Currency::fromVariant(kopf("VersandNetto")),
                                    VersandSchlüssel(kopf("VorgabeUSt")));
    QStringList hinweise;
    for (std::size_t k = 0; k < 5; ++k) {
        // A key counts as used if a line carries it or its stored net is not zero. A key without
        // lines but with a net of 4.90 therefore still contributes its reason.
        if (!summen.Verwendet[k] && netto[k] == Currency()) continue;
        const QString grund = UStKategorieBefreiungsgrund(ZUGFeRDKategorien[k].trimmed().toUpper());
        const QString text = grund.isEmpty() ? QString() : EinstellungLesen("ZUGFeRDVariable" + grund).trimmed();
        // Several keys can lead to the same text; it is printed once, in the order of the first
        // key that has it.
        if (!text.isEmpty() && !hinweise.contains(text)) hinweise << text;
    }
    b.UStHinweise = hinweise.join('\n');
    return b;
}

// A null summen defines the same variable names with "0" and empty text, so a form finds them all
// in either case.
void BelegsummenDefinieren(long job, const Belegsummen* summen) {
    const auto betrag = [](Currency c) { return FesteForm(c.toDouble()); };
    report::LlDefineVariableExtA(job, "RgDruck.Positionssumme", summen ? betrag(summen->Positionen) : "0", typ::Zahl);
    for (std::size_t k = 0; k < 5; ++k)
        report::LlDefineVariableExtA(job, "RgDruck.Rundungsdifferenz" + QString::number(k),
                                     summen ? betrag(summen->Rundung[k]) : "0", typ::Zahl);
    report::LlDefineVariableExtA(job, "RgDruck.UStHinweise", summen ? summen->UStHinweise : QString(), typ::Text);
}

} // namespace zarfin
