/*
 * Copies the detail rows of one master record to another through a single parameterised INSERT,
 * run once for each source row. The field list comes from the table definition and fixes the order
 * of names, placeholders and values alike. The link field is replaced by the target's key, and
 * bill of material rows get new running numbers; other values are taken over unchanged.
 */
#include "masterdata/DetailKopie.h"

#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "masterdata/DetailZeilen.h"
#include "masterdata/Detailtabellen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

// Slots 0 to 3 qualify for both kinds, slot 5 for StammArt 2 alone: (2, 5) is true, (1, 5) and (2,
// 4) are false.
bool DetailZeilenKopierbar(int StammArt, int Slot) {
    return (Slot >= 0 && Slot <= 3 && (StammArt == 1 || StammArt == 2)) || (StammArt == 2 && Slot == 5);
}

int DetailZeilenKopieren(int StammArt, int Slot, const QString& quelle, const QVariant& ziel) {
    const DetailTabelle* tabelle = DetailTabelleVon(StammArt, Slot);
    if (!tabelle || !DetailZeilenKopierbar(StammArt, Slot) || quelle.isEmpty()) return 0;
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(DetailAbfrage(StammArt, Slot, quelle), jet::dbOpenSnapshot);
    if (zeilen.Eof()) return 0;

    // Only the detail table's own fields: the bill of material's query joins the
    // article, whose stock must not be written back.
    QStringList felder;
    const jet::TableDef def = HauptDatenbank.TableDefs()[tabelle->tabelle];
    for (int i = 0; i < def.Fields().Count(); ++i) {
        // Autoincrement fields are left out so that the database numbers the new rows itself.
        const jet::Field feld = def.Fields()[i];
        if (!(feld.Attributes() & jet::dbAutoIncrField)) felder << feld.Name();
    }
    const QString verknüpfung = DetailVerknüpfungsfeld(StammArt, Slot);
    const QString schlüssel = ziel.toString();
    QStringList namen, platzhalter;
    for (const QString& feld : felder) {
        namen << jet::sql::name(feld);
        platzhalter << "?";
    }
    const QString einfügen = "INSERT INTO " + jet::sql::name(tabelle->tabelle) + " (" + namen.join(", ") + ") VALUES (" +
                             platzhalter.join(", ") + ")";

    database::Transaktion transaktion;
    // This slot holds one row per customer, so the old one must go first. An empty source has
    // already returned above and cannot clear the target.
    if (StammArt == 2 && Slot == 3)
        HauptDatenbank.Execute("DELETE FROM Erlöskonten WHERE KundenNr = " + jet::sql::quoted(schlüssel),
                               jet::dbFailOnError);
    qint64 lfdNr = 0;
    if (StammArt == 1 && Slot == 0) {
        jet::Recordset letzte = HauptDatenbank.OpenRecordset(
            "SELECT Max(LfdNr) AS Letzte FROM Stückliste WHERE HauptArtikelNr = " + jet::sql::quoted(schlüssel),
            jet::dbOpenSnapshot);
        // Numbering goes on after the target's highest: 7 gives 8, then 9. Without rows the
        // maximum is Null, which reads as 0, so the first row gets 1.
        lfdNr = letzte.value("Letzte").toLongLong();
    }
    int geschrieben = 0;
    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        QVariantList werte;
        for (const QString& feld : felder) {
            if (feld.compare(verknüpfung, Qt::CaseInsensitive) == 0) werte << schlüssel;
            else if (StammArt == 1 && Slot == 0 && feld.compare("LfdNr", Qt::CaseInsensitive) == 0) werte << lfdNr + 1;
            else werte << zeilen.value(feld);
        }
        try {
            HauptDatenbank.Execute(einfügen, jet::dbFailOnError, werte);
            ++geschrieben;
            // Counted up only after a successful insert, so a refused row leaves no gap in the
            // numbers.
            ++lfdNr;
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("DetailZeilenKopieren"), fehler);
        }
    }
    transaktion.commit();
    return geschrieben;
}

} // namespace zarfin
