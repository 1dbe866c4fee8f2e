/*
 * Fills a table from the bank-code file by way of LineScanner callbacks and finds codes in it by
 * binary search. The search depends on the sort done at the end of reading. The two path functions
 * share one setting, which BLZDateiFestlegen writes and BLZDateiPfadErmitteln reads.
 */
#include "banking/BLZDatei.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "exchange/LineScanner.h"
#include "platform/grid/DatenArray.h"

namespace zarfin {

namespace {
const QString kEinstellung = QStringLiteral("BLZDateiQuenta");
const QString kKeineNachfolge = QStringLiteral("00000000");
} // namespace

void BLZDateiLesen(const QString& pfad, grid::DatenArray& BLZTabelle) {
    LineScanner scanner;
    scanner.setFileName(pfad);
    // Row bounds 1 to 0 mean no rows, so the first line accepted becomes row 1.
    scanner.Begin = [&] { BLZTabelle.ReDim(1, 0, 0, 6); };
    scanner.Scan = [&] {
        // Positions of the Bundesbank's record layout, counted from 1.
        const QString zeile = scanner.Line();
        // mid counts from 0: mid(8, 1) is position 9.
        if (QStringView(zeile).mid(8, 1) != u"1") return;
        const qint64 z = BLZTabelle.UpperBound(1) + 1;
        BLZTabelle.InsertRows(z);
        const QString nachfolge = zeile.mid(160, 8);
        const bool mitNachfolge = nachfolge != kKeineNachfolge;
        BLZTabelle.setValue(z, 0, zeile.mid(0, 8));
        BLZTabelle.setValue(z, 1, OhneRandLeerzeichen(zeile.mid(107, 27)));
        BLZTabelle.setValue(z, 2, zeile.mid(139, 11));
        BLZTabelle.setValue(z, 3, zeile.mid(150, 2));
        BLZTabelle.setValue(z, 4, mitNachfolge ? nachfolge : QString());
        BLZTabelle.setValue(z, 5, zeile.mid(168, 6));
        BLZTabelle.setValue(z, 6, mitNachfolge ? zeile.mid(158, 1) : QString());
    };
    scanner.End = [&] { BLZTabelle.Sort(0); };
    scanner.setAction(LineScanner::Durchlaufen);
}

qint64 BLZSuchen(const grid::DatenArray& BLZTabelle, const QString& blz) {
    // The table's sort compares without regard to case; equal keys keep file order.
    const auto code = [&](qint64 z) { return BLZTabelle.Value(z, 0).toString(); };
    qint64 von = BLZTabelle.LowerBound(1);
    qint64 bis = BLZTabelle.UpperBound(1) + 1;
    // Halves the range until von is the first row not below blz. With the codes 10, 20, 20, 30 and
    // blz 20, bis falls from 5 to 3 to 2, then von rises to 2.
    while (von < bis) {
        const qint64 mitte = von + (bis - von) / 2;
        if (code(mitte).compare(blz, Qt::CaseInsensitive) < 0)
            von = mitte + 1;
        else
            bis = mitte;
    }
    for (qint64 z = von; z <= BLZTabelle.UpperBound(1); ++z) {
        const QString wert = code(z);
        // Rows equal but for case lie side by side, so the exact match is sought among them.
        if (wert.compare(blz, Qt::CaseInsensitive) != 0) break;
        if (wert == blz) return z;
    }
    return -1;
}

QString BLZDateiPfadErmitteln() {
    for (const char* vorgabe : {"QuentaBLZ7.txt", "QuentaBLZ3.txt"}) {
        // A stored setting gives the same path in both passes; the defaults differ only without
        // one.
        const QString pfad = EinstellungLesen(kEinstellung, ProgrammOrdner + QString::fromLatin1(vorgabe));
        if (DateiVorhanden(pfad)) return pfad;
    }
    return QString();
}

bool BLZDateiFestlegen(QString& pfad) {
    if (pfad.isEmpty() || !DateiVorhanden(pfad)) {
        pfad.clear();
        return false;
    }
    EinstellungSchreiben(kEinstellung, pfad);
    return true;
}

} // namespace zarfin
