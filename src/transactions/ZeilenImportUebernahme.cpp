/*
 * Takes the rows handed over by the import into a transaction as priced article lines. Each row is
 * first accepted or refused, the accepted ones are priced together on a copy of the document, and
 * a second pass in file order holds their quantities to the stock and fills the tally. Numbering
 * and storing come last, so an exception before that point leaves nothing written.
 */
#include "transactions/ZeilenImportUebernahme.h"

#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "transactions/Vorgangszeile.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zellpruefung.h"

namespace zarfin {

namespace {

bool artikelGespeichert(const QString& nummer) {
    try {
        ArtikelSatz.Seek("=", {nummer});
        return !ArtikelSatz.NoMatch();
    } catch (const std::exception& fehler) {
        // Taken as missing; the line is refused.
        jet::logError(QStringLiteral("ZeilenImport.Artikel"), fehler);
        return false;
    }
}

// A throw from any row leaves before the commit, so either all the lines are stored or none.
void anhängen(const std::vector<Vorgangszeile>& zeilen) {
    database::Transaktion transaktion;
    jet::Recordset satz = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
    for (const Vorgangszeile& z : zeilen) {
        satz.AddNew();
        for (const auto& [feld, wert] : ZeilenWerte(z)) satz.setValue(feld, wert);
        satz.Update();
    }
    satz.Close();
    transaktion.commit();
}

} // namespace

Importbilanz ImportzeilenAnfügen(const Beleg& beleg, const QList<ImportZeile>& zeilen, int ersteZeilenNr) {
    Importbilanz bilanz(QStringLiteral("Artikel-Import"));
    Beleg neu = beleg;
    // The copy keeps the header for the pricing but drops the old lines, so that index 0 is the
    // first new line and the loops below touch no stored one.
    neu.zeilen.clear();
    // A line without its article would have no description and no price, one
    // without a readable quantity a quantity nobody wrote: both are refused.
    std::vector<Artikelposition> positionen;
    QList<std::pair<QString, QString>> abweisungen; // reason and its kind per row, "" for a taken one
    for (const ImportZeile& z : zeilen) {
        if (!artikelGespeichert(z.ArtikelNr))
            abweisungen.append({QStringLiteral("Artikel %1 ist nicht gespeichert").arg(z.ArtikelNr),
                                QStringLiteral("Artikel nicht gespeichert")});
        else if (!z.Mengenfehler.isEmpty())
            abweisungen.append({QStringLiteral("Artikel %1: %2").arg(z.ArtikelNr, z.Mengenfehler),
                                QStringLiteral("Menge nicht lesbar")});
        else
            abweisungen.append({QString(), QString()});
        if (abweisungen.last().first.isEmpty())
            positionen.push_back({z.ArtikelNr, z.Liefermenge, z.OrderNr, z.Bestellmenge});
    }
    ArtikelzeilenAnfügen(neu, positionen);
    // The reasons in file order; line i of the new ones belongs to the i-th row taken.
    std::size_t i = 0;
    // k counts the rows and i the priced lines. With three rows of which the second is refused, i
    // stays at 1 across the refusal and the third row (k = 2) meets neu.zeilen[1].
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        const ImportZeile& z = zeilen[k];
        if (const auto& [grund, art] = abweisungen[k]; !grund.isEmpty()) {
            bilanz.abgewiesen(z.Dateizeile, grund, art);
            continue;
        }
        // Read before ZelleSetzen changes the cell, because the note names the quantity asked for
        // as well as the one put in.
        const double menge = neu.zeilen[i].Liefermenge.value_or(0);
        if (const auto warnung = BestandPrüfen(Zeilenarten::Artikel, neu.Vorgangsart(), z.ArtikelNr, menge)) {
            ZelleSetzen(neu, i, QStringLiteral("Liefermenge"), warnung->Menge);
            bilanz.vermerkt(z.Dateizeile,
                            QStringLiteral("Artikel %1: Lagerbestand kleiner als die Liefermenge %2, %3 eingesetzt")
                                .arg(z.ArtikelNr, format::generalNumber(menge), format::generalNumber(warnung->Menge)),
                            QStringLiteral("Liefermenge auf den Lagerbestand gesetzt"));
        }
        ++i;
    }
    // One below the first number, since NächsteZeilennummer adds one: from ersteZeilenNr 5 the
    // lines get 5, 6 and so on.
    int zeilenNr = ersteZeilenNr - 1;
    for (Vorgangszeile& z : neu.zeilen) {
        z.VorgangNr = neu.Nummer();
        z.ZeilenNr = NächsteZeilennummer(zeilenNr++);
    }
    anhängen(neu.zeilen);
    bilanz.übernommen(qint64(neu.zeilen.size()));
    return bilanz;
}

} // namespace zarfin
