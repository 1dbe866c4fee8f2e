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
        // Noted as missing; the line is stored all the same.
        jet::logError(QStringLiteral("ZeilenImport.Artikel"), fehler);
        return false;
    }
}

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
    neu.zeilen.clear();
    std::vector<Artikelposition> positionen;
    for (const ImportZeile& z : zeilen) positionen.push_back({z.ArtikelNr, z.Liefermenge, z.OrderNr, z.Bestellmenge});
    ArtikelzeilenAnfügen(neu, positionen);
    for (std::size_t i = 0; i < neu.zeilen.size(); ++i) {
        const qint64 nr = qint64(i) + 1;
        const QString artikel = neu.zeilen[i].ArtikelNr;
        if (!artikelGespeichert(artikel)) {
            bilanz.vermerkt(nr, QStringLiteral("Artikel %1 ist nicht gespeichert, die Zeile hat keine Artikeldaten").arg(artikel));
            continue;
        }
        const double menge = neu.zeilen[i].Liefermenge.value_or(0);
        if (const auto warnung = BestandPrüfen(Zeilenarten::Artikel, neu.Vorgangsart(), artikel, menge)) {
            ZelleSetzen(neu, i, QStringLiteral("Liefermenge"), warnung->Menge);
            bilanz.vermerkt(nr, QStringLiteral("Artikel %1: Lagerbestand kleiner als die Liefermenge %2, %3 eingesetzt")
                                    .arg(artikel, format::generalNumber(menge), format::generalNumber(warnung->Menge)));
        }
    }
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
