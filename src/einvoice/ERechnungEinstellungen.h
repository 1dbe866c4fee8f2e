// The company settings every e-invoice draws on, read afresh by each reader
// (nothing is cached, so a change counts from the next XML or check):
// "ZUGFeRDVariable" + name (seller, payment, notes, search words),
// "ZUGFeRDKundenFeldStandard"/"ZUGFeRDKundenFeldAlternativ" + item (which
// customer field gives a buyer item) and "ZUGFeRDUnitCodes" (memo: lines
// "unit;code" joined by CR LF), followed by 26 built-in unit lines.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin {

namespace grid {
class DatenArray;
}
class Feldwerte;

// The 39 names of "ZUGFeRDVariable" in the dialog's order.
const QStringList& ZUGFeRDVariablenNamen();
// The value of "ZUGFeRDVariable" + name, trimmed; "" when missing.
QString ZUGFeRDVariable(const QString& Name);

// The ten buyer items with the standard mapping the dialog shows for them.
struct KundenFeldZuordnung {
    QString Name;
    QString Standard;
};
const QList<KundenFeldZuordnung>& ZUGFeRDKundenFelder();

// The customer field an item reads: the alternative mapping when set, else
// (unless nurAlternativ) the standard one, else `Vorgabe`. "{Kunden.BTX}"
// names BTX; "{BTX}" (no point) names no field and is taken as it stands.
QString ZUGFeRDKundenFeldname(const QString& Name, const QString& Vorgabe, bool nurAlternativ);
// That field of the customer as text; "" when the field is missing or Null.
QString ZUGFeRDKundenFeldWert(const Feldwerte& Kunde, const QString& Name, const QString& Vorgabe,
                              bool nurAlternativ);

// The three tables of the e-invoice dialog, every cell a text.
void ZUGFeRDVariablenVorgabe(grid::DatenArray& Tabelle);
void ZUGFeRDKundenFelderVorgabe(grid::DatenArray& Tabelle);
void ZUGFeRDEinheitenLaden(grid::DatenArray& Tabelle);

struct ZUGFeRDEinheit {
    QString Einheit;
    QString Code;
    bool operator==(const ZUGFeRDEinheit&) const = default;
};
using ZUGFeRDEinheitenliste = QList<ZUGFeRDEinheit>;

// "unit;code" lines (CR LF between them) split at the first ";" and trimmed;
// anything behind a second ";" is dropped, a line without ";" has no code.
ZUGFeRDEinheitenliste EinheitenZeilenZerlegen(const QString& Text);
const ZUGFeRDEinheitenliste& ZUGFeRDEingebauteEinheiten();
// The stored lines, then the built-in ones: a stored line wins.
ZUGFeRDEinheitenliste ZUGFeRDEinheitenListe();

// The unitCode of a line: "C62" for an empty unit, else the code of the first
// entry whose unit equals the trimmed unit (any case), else the unit itself.
QString ZUGFeRDUnitCodeErmitteln(const QString& Mengeneinheit, const ZUGFeRDEinheitenliste& Liste);
QString ZUGFeRDUnitCodeErmitteln(const QString& Mengeneinheit);

} // namespace zarfin
