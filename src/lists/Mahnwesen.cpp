/*
 * Keeps dunning levels in step between open invoices and customers. MahnstufenAbgleichen derives
 * each customer's level, and if configured the delivery lock, from the open rows of the journal.
 * MahnstufenAnheben raises the level of invoices by one and can leave a note with the customer.
 * Both send their writes row by row through a Stapelschreiber, together with a step that drops a
 * half-finished edit, and report its counts. Raising doesn't touch the customer's level, so the
 * caller has to run the comparison afterwards.
 */
#include "lists/Mahnwesen.h"

#include "core/Einstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "lists/Stapelschreiber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"

#include <QVariant>

namespace zarfin {

namespace {

// Only whole numbers count; an entry such as "2,5" gives 0, which the callers treat as switched
// off.
int ganzzahl(const QString& schlüssel) {
    bool zahl = false;
    const int wert = EinstellungLesen(schlüssel, QStringLiteral("0")).trimmed().toInt(&zahl);
    return zahl ? wert : 0;
}

// A pending change to one customer, collected while reading and written later. An empty `sperre`
// means the lock stays as it is, which differs from false, meaning it is lifted.
struct Kundenänderung {
    QVariant nummer;
    int stufe;
    std::optional<bool> sperre;
};

jet::Recordset kundentabelle(int sperrModus) {
    // Seek works only on a table-type recordset with an index set, hence this open mode and the
    // primary key.
    jet::Recordset kunden = HauptDatenbank.OpenRecordset(QStringLiteral("Kunden"), jet::dbOpenTable, 0, sperrModus);
    kunden.setIndex(QStringLiteral("PrimaryKey"));
    return kunden;
}

// Drops an edit that was begun but not updated, so the next row doesn't start inside it. The open
// check is needed because the customer table may not have been opened at all.
void bearbeitungVerlassen(jet::Recordset& satz) {
    if (satz.isOpen() && satz.EditMode() != jet::dbEditNone) satz.CancelUpdate();
}

} // namespace

namespace {
const QString kLiefersperreHinweis = QStringLiteral(
    "\r\rFalls die automatische Einsetzung einer Liefersperre eingeschaltet ist,\rwird die höchste Mahnstufe beim Kunden "
    "für die Prüfung herangezogen\rund eine Liefersperre eingetragen, wenn der Ab-Wert überschritten wird.");
} // namespace

QString MahnabgleichFrage() {
    return "Möchten Sie jetzt die Mahnstufen bei den Kunden mit den\roffenen Rechnungen im Rechnungsbuch abgleichen lassen?" +
           kLiefersperreHinweis;
}

QString MahnstufenAnhebenFrage() {
    return "Möchten Sie jetzt die Mahnstufen bei den Kunden und den\rangemahnten Rechnungen erhöhen lassen?\r\rNach einer "
           "Erhöhung wird anschließend ein Mahnabgleich durchgeführt." +
           kLiefersperreHinweis;
}

// 0 turns the automatic lock off; MahnstufenAbgleichen then leaves the flag alone.
int LiefersperreAbMahnstufe() { return ganzzahl(QStringLiteral("MahnwesenLiefersperreabMahnstufe:")); }

// 1 puts the note before the customer's remark, 2 after it; other values write no note.
int MahnangabenEinsetzen() { return ganzzahl(QStringLiteral("MahnangabenBeimKundenEinsetzen")); }

// Reads all customers first, keeps only those whose values differ, then writes these. An error
// while reading ends the run with a message before anything is written.
MahnabgleichErgebnis MahnstufenAbgleichen(int sperrModus) {
    MahnabgleichErgebnis e;
    const int ab = LiefersperreAbMahnstufe();
    // Each customer with the highest level of its open rows, read in one pass;
    // the key is matched in the statement, never pasted into it.
    QList<Kundenänderung> änderungen;
    jet::Recordset kunden;
    try {
        jet::Recordset stand = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT OPKontoNr, Mahnstufe, Liefersperre, (SELECT Max(Mahnstufe) FROM Rechnungsbuch WHERE "
                           "Rechnungsbuch.KundenNr = Kunden.OPKontoNr AND Rechnungsbuch.Rest <> 0) AS OffeneMahnstufe "
                           "FROM Kunden"),
            jet::dbOpenSnapshot, jet::dbReadOnly);
        stand.ScanColumns({0, 1, 2, 3}, [&](const QVariantList& w) {
            // Null means the customer has no open row with a level, so the level falls back to 0.
            const int stufe = w[3].isNull() ? 0 : w[3].toInt();
            Kundenänderung ä{w[0], stufe, std::nullopt};
            // A stored null counts as a difference, so it is replaced by a number even when the
            // level is 0.
            const bool stufeNeu = w[1].isNull() || w[1].toInt() != stufe;
            // The flag follows the threshold both ways. With a threshold of 3, level 3 sets a
            // missing lock and level 2 lifts an existing one, whatever had set it.
            if (ab > 0 && w[2].toBool() != (stufe >= ab)) ä.sperre = stufe >= ab;
            if (stufeNeu || ä.sperre) änderungen << ä;
        });
        stand.Close();
        // Opened only when there is something to write, which is why the closing step checks
        // isOpen.
        if (!änderungen.isEmpty()) kunden = kundentabelle(sperrModus);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MahnstufenAbgleichen"), fehler);
        e.meldung = jet::errorMessage(QStringLiteral("Fehler bei der Ermittlung der Kundendaten für den Mahnabgleich!"),
                                      fehler, QStringLiteral("\r\r"));
        return e;
    }
    Stapelschreiber stapel(QStringLiteral("MahnstufenAbgleichen"));
    for (const Kundenänderung& ä : änderungen) {
        stapel.zeile(
            [&] {
                kunden.Seek(QStringLiteral("="), {ä.nummer});
                // The customer may have gone since the snapshot was read; the row is then left
                // without an edit.
                if (kunden.NoMatch()) return;
                kunden.Edit();
                kunden.setValue(QStringLiteral("Mahnstufe"), ä.stufe);
                if (ä.sperre) kunden.setValue(QStringLiteral("Liefersperre"), *ä.sperre);
                kunden.Update();
            },
            [&] { bearbeitungVerlassen(kunden); });
    }
    // The batches are finished before the counts are read and before the table closes.
    stapel.abschließen();
    e.geändert = stapel.geschrieben();
    e.fehler = stapel.fehler();
    if (kunden.isOpen()) kunden.Close();
    return e;
}

// `neueStufe` is the level after raising. Invoice 4711 going from 1 to 2 gives a note ending in
// "für Rg: 4711 Mahnstufe: 2".
QString Mahnvermerk(const QDate& heute, const QString& identNr, int neueStufe) {
    return "Mahnung vom: " + heute.toString(QStringLiteral("dd.MM.yyyy")) + " für Rg: " + identNr +
           " Mahnstufe: " + QString::number(neueStufe);
}

QString BemerkungMitVermerk(const QString& bemerkung, const QString& vermerk, int einsetzen) {
    if (einsetzen == 1) return vermerk + "\r\n" + bemerkung;
    // An empty remark gets no line break, so the note doesn't start on a blank line.
    if (einsetzen == 2) return bemerkung + (bemerkung.isEmpty() ? QString() : QStringLiteral("\r\n")) + vermerk;
    return bemerkung;
}

// Raises the marked rows, or the whole list when no bookmarks are passed. A caller that wants
// nothing raised must not call it with an empty list.
MahnstufenAnhebenErgebnis MahnstufenAnheben(const jet::Recordset& liste, const QList<QByteArray>& lesezeichen,
                                            int einsetzen, const QDate& heute, int sperrModus) {
    MahnstufenAnhebenErgebnis e;
    // Qualified with the table because the dunning list also carries Kunden.Mahnstufe.
    const QString stufenFeld = QStringLiteral("Rechnungsbuch.Mahnstufe");
    jet::Recordset zeilen;
    jet::Recordset kunden;
    try {
        // A clone accepts the bookmarks of its source but has its own current record, so the
        // position in the caller's list doesn't move.
        zeilen = liste.Clone();
        if (einsetzen == 1 || einsetzen == 2) kunden = kundentabelle(sperrModus);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("MahnstufenAnheben"), fehler);
        e.fehler = int(lesezeichen.size());
        return e;
    }
    // Each row with its note in a transaction of its own, inside batches.
    Stapelschreiber stapel(QStringLiteral("MahnstufenAnheben"));
    const auto anheben = [&] {
        // Level and note belong together: an exception in between leaves before the commit at the
        // end. A customer that isn't found doesn't stop the invoice from being raised.
        database::Transaktion zeile;
        const QVariant alt = zeilen.value(stufenFeld);
        // A null level counts as 0 and becomes 1; 2 becomes 3.
        const int neu = (alt.isNull() ? 0 : alt.toInt()) + 1;
        zeilen.Edit();
        zeilen.setValue(stufenFeld, neu);
        zeilen.Update();
        if (kunden.isOpen()) {
            kunden.Seek(QStringLiteral("="), {zeilen.value(QStringLiteral("KundenNr"))});
            if (!kunden.NoMatch()) {
                const QString vermerk = Mahnvermerk(heute, zeilen.value(QStringLiteral("IdentNr")).toString(), neu);
                kunden.Edit();
                kunden.setValue(QStringLiteral("Bemerkung"),
                                BemerkungMitVermerk(kunden.value(QStringLiteral("Bemerkung")).toString(), vermerk,
                                                    einsetzen));
                kunden.Update();
            }
        }
        zeile.commit();
    };
    const auto zurück = [&] {
        bearbeitungVerlassen(zeilen);
        bearbeitungVerlassen(kunden);
    };
    try {
        if (lesezeichen.isEmpty()) {
            // A fresh clone has no current record, so it must be moved to the first row; on an
            // empty recordset that move would raise an error.
            if (zeilen.RecordCount() > 0) zeilen.MoveFirst();
            for (; !zeilen.Eof(); zeilen.MoveNext()) stapel.zeile(anheben, zurück);
        } else {
            for (const QByteArray& marke : lesezeichen)
                stapel.zeile(
                    [&] {
                        // Setting the bookmark is part of the row's own step, so a failure here
                        // goes to `stapel` in the same way as a failed write.
                        zeilen.setBookmark(marke);
                        anheben();
                    },
                    zurück);
        }
    } catch (const std::exception& fehler) {
        // Reached for errors that escape the row steps, such as a failing MoveNext. The loop ends,
        // but the rows handled so far are still finished and counted below.
        jet::logError(QStringLiteral("MahnstufenAnheben"), fehler);
    }
    stapel.abschließen();
    e.angehoben = stapel.geschrieben();
    e.fehler = stapel.fehler();
    return e;
}

} // namespace zarfin
