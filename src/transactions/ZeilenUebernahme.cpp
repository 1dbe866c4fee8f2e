/*
 * Carries lines from stored transactions into a target and prices lines anew. Both takeovers run
 * in one database transaction: they read the target's type, currency and highest line number, pass
 * each source line through ZeileMitnehmen, give it the next number and append it. They return an
 * error text, empty on success, and fill the caller's header and hint only after the commit.
 * Delivery notes taken into an invoice are flagged by LSEinfügung, which keeps them out of the
 * candidate list until LieferscheinmarkenZurücknehmen clears it.
 */
#include "transactions/ZeilenUebernahme.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "search/Zeilenkopie.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/Zeilenmitnahme.h"


namespace zarfin {

QString Vorgangsfehler(const QString& stufe, const std::exception& fehler, const QString& trenner) {
    return jet::errorMessage(stufe, fehler, trenner);
}

// Expects the last number given, not the one wanted: 0 gives 1 and 32766 gives 32767. At 32767 it
// throws, because the narrowing to 16 bits could not hold the next number.
std::int16_t NächsteZeilennummer(int letzte) {
    if (letzte >= 32767) throw jet::JetError(6, QStringLiteral("Überlauf: mehr als 32767 Zeilen in einem Vorgang."));
    return std::int16_t(letzte + 1);
}

namespace {

// The rows of `zeilen` in its order get the computed fields of `bepreist`.
void bepreisteZeilenSchreiben(jet::Recordset& zeilen, const std::vector<Vorgangszeile>& bepreist) {
    // MoveFirst needs at least one row, so an empty set is left before it.
    if (zeilen.Bof() && zeilen.Eof()) return;
    std::size_t i = 0;
    // Rows and priced lines are paired by position alone, without comparing ZeilenNr. The caller
    // must therefore pass lines read from the same rows in the same order; the loop ends with the
    // shorter of the two.
    for (zeilen.MoveFirst(); !zeilen.Eof() && i < bepreist.size(); zeilen.MoveNext()) {
        const Vorgangszeile& zeile = bepreist[i++];
        zeilen.Edit();
        BerechneteFelderSchreiben(zeilen, zeile);
        // A line without a total weight passes an empty value, which stays distinct from a weight
        // of 0.
        zeilen.setValue(QStringLiteral("ArtikelGesamtGewicht"),
                        zeile.ArtikelGesamtGewicht ? QVariant(double(*zeile.ArtikelGesamtGewicht)) : QVariant());
        zeilen.Update();
    }
}

} // namespace

void ZeilenNeuBepreisen(std::vector<Vorgangszeile>& zeilen, const Berechnungseinstellungen& einstellungen,
                        int abZeilenNr) {
    std::vector<Vorgangszeile> bepreist;
    for (Vorgangszeile& zeile : zeilen) {
        if (zeile.ZeilenNr >= abZeilenNr) ZeileBerechnen(zeile, Zeilenspalte::EinzelPreis, bepreist, einstellungen);
        bepreist.push_back(zeile);
    }
}

// Reads all rows first, prices them in memory and writes them back in a second pass from the first
// row, so the recordset must be editable. It opens no transaction of its own; a caller who wants
// all rows or none must hold one, as RückständeÜbernehmen does.
void ZeilenNeuBepreisen(jet::Recordset& zeilen, const Berechnungseinstellungen& einstellungen, int abZeilenNr) {
    if (zeilen.Bof() && zeilen.Eof()) return;
    const Zeilenleser leser(zeilen);
    std::vector<Vorgangszeile> gelesen;
    for (zeilen.MoveFirst(); !zeilen.Eof(); zeilen.MoveNext()) gelesen.push_back(leser.lesen(zeilen));
    ZeilenNeuBepreisen(gelesen, einstellungen, abZeilenNr);
    bepreisteZeilenSchreiben(zeilen, gelesen);
}

// Stores amounts calculated beforehand. `bepreist` must follow the row order of ZeilenAbfrage from
// the transaction's first line, since the rows are matched by position.
void BepreisteZeilenSpeichern(qint32 vorgangNr, const std::vector<Vorgangszeile>& bepreist) {
    database::Transaktion transaktion;
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(vorgangNr), jet::dbOpenDynaset);
    bepreisteZeilenSchreiben(zeilen, bepreist);
    zeilen.Close();
    transaktion.commit();
}

// Returns the reason for refusing, or an empty text when the insertion may go ahead. The type is
// tested first, so a document that is no invoice gets that message even when the customer is
// missing too.
QString LieferscheinEinfügungVerweigert(const QString& art, const QString& kundenNr) {
    if (art != u"R") return QStringLiteral("Die Lieferschein-Einfügung kann nur für eine Rechnung erfolgen!");
    if (kundenNr.isEmpty())
        return QStringLiteral("Die Lieferschein-Einfügung kann nur erfolgen, wenn eine Kunden-Nr zugewiesen ist!");
    return {};
}

// Leaves out notes whose LSEinfügung is set, the flag ZeilenAusVorgängenEinfügen puts on each note
// it takes. The list can be outdated by the time of the insertion, which is why the flag is tested
// again there.
QString LieferscheinBedingung(const QString& kundenNr) {
    return "Vorgang.KundenNr = " + jet::sql::quoted(kundenNr) +
           " AND Vorgang.Vorgangsart = 'L' AND NOT Vorgang.LSEinfügung";
}

// Keeps the transaction itself off the list, so that it is not offered as a source for its own
// lines.
QString ZeilenkopieBedingung(qint32 nummer) { return "Vorgang.Nummer <> " + QString::number(nummer); }

// `bedingung` goes into the statement as it stands, so it must be complete SQL with its values
// already quoted, as the two conditions above are.
QString EinfügeKandidatenAbfrage(const QString& bedingung) { return ÜbersichtBasisSQL + " WHERE " + bedingung; }

QString LieferscheinKopfzeile(const QString& identNr, const QDate& datum) {
    return "Lieferschein-Nr: " + identNr + " vom: " + format::formatDate(QDateTime(datum, {}), QStringLiteral("Short Date"));
}

namespace {

// Max over no lines still yields one row, holding Null, which toInt turns into 0. The first line
// of an empty transaction thus gets number 1.
int letzteZeilenNr(qint32 vorgang) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Max(ZeilenNr) FROM Vorgangszeilen WHERE VorgangNr = %1").arg(vorgang), jet::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.value(0).toInt();
}

// Both forms of mitnahmekopf read this one list, so a field added here reaches the two takeovers
// alike.
const QStringList kMitnahmekopffelder{"Vorgangsart", "IdentNr",     "VorgangsDatum", "Währung",     "Währungseinheit",
                                      "Währungkurs", "Anzahlung", "VersandNetto",  "VersandUSt", "VersandBrutto"};

// The header fields of a stored transaction that carrying reads.
QVariantMap mitnahmekopf(qint32 nummer) {
    jet::Recordset kopf = HauptDatenbank.OpenRecordset(
        "SELECT " + kMitnahmekopffelder.join(", ") + " FROM Vorgang WHERE Nummer = " + QString::number(nummer),
        jet::dbOpenSnapshot);
    // An empty map tells the caller that the transaction does not exist.
    if (kopf.Eof()) return {};
    QVariantMap werte;
    for (const jet::Field& feld : kopf.Fields()) werte.insert(feld.Name(), kopf.value(feld.Name()));
    return werte;
}

// The same through a table recordset on Vorgang's key, sought per source
// without a statement of its own.
QVariantMap mitnahmekopf(jet::Recordset& köpfe, qint32 nummer) {
    // Seek works on the current index, so the caller must have opened `köpfe` as a table and set
    // its primary key index.
    köpfe.Seek(QStringLiteral("="), {nummer});
    if (köpfe.NoMatch()) return {};
    QVariantMap werte;
    for (const QString& feld : kMitnahmekopffelder) werte.insert(feld, köpfe.value(feld));
    return werte;
}

// Writes the line as it stands; VorgangNr and ZeilenNr must already be those of the target.
void zeileAnfügen(jet::Recordset& neu, const Vorgangszeile& zeile) {
    neu.AddNew();
    for (const auto& [feld, wert] : ZeilenWerte(zeile)) neu.setValue(feld, wert);
    neu.Update();
}

// What the target is, as the window holds it or as stored.
struct Mitnahmeziel {
    QString art;
    Vorgangswährung währung;
};

// A header passed in takes precedence over the stored one, which is read only when the pointer is
// null. The type is put in capitals, so "r" and "R" count as the same.
Mitnahmeziel mitnahmeziel(qint32 ziel, const QVariantMap* zielkopf) {
    const QVariantMap kopf = zielkopf ? *zielkopf : mitnahmekopf(ziel);
    return {WertAlsText(kopf.value(QStringLiteral("Vorgangsart"))).toUpper(), KopfWährung(kopf)};
}

} // namespace

// In plain copying a source that no longer exists is skipped; in Lieferscheinmodus it throws and
// the whole insertion is undone. There each note also gets a caption line before its own lines,
// and `letzte` runs on across the sources: with 7 as the target's highest number and a first note
// of two lines, the caption is 8, the lines are 9 and 10, and the next caption is 11.
QString ZeilenAusVorgängenEinfügen(qint32 ziel, const QList<qint32>& quellen, bool Lieferscheinmodus,
                                   bool leereArtikelNr, std::vector<qint32>* markiert, QVariantMap* zielkopf,
                                   QString* hinweis) {
    const QString zeilenFehler = QStringLiteral("Fehler beim Einfügen der Einzelzeilen!");
    QString stufe = zeilenFehler;
    try {
        // Declared inside the try and before the recordsets, so on a throw the recordsets are
        // destroyed first, then the uncommitted transaction, and only then is the message built.
        database::Transaktion transaktion;
        const Mitnahmeziel z = mitnahmeziel(ziel, zielkopf);
        // The amounts gather in a copy, so a failed run leaves the caller's header as it was.
        QVariantMap kopfbeträge = zielkopf ? *zielkopf : QVariantMap();
        QString umgerechnet;
        int letzte = letzteZeilenNr(ziel);
        jet::Recordset neu = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        for (const qint32 quelle : quellen) {
            // Set again for each source, because the previous note left the stage at the marking
            // and an error in copying would be reported under the wrong heading.
            stufe = zeilenFehler;
            const QVariantMap quellkopf = mitnahmekopf(quelle);
            if (quellkopf.isEmpty()) {
                if (!Lieferscheinmodus) continue;
                throw jet::JetError(3021, QStringLiteral("Der Lieferschein ist nicht mehr vorhanden."));
            }
            const Mitnahme mitnahme{Lieferscheinmodus ? Mitnahmeweg::Lieferscheineinfügung : Mitnahmeweg::Zeilenkopie,
                                    WertAlsText(quellkopf.value(QStringLiteral("Vorgangsart"))), z.art,
                                    KopfWährung(quellkopf), z.währung};
            if (WährungWechselt(mitnahme.quellwährung, mitnahme.zielwährung))
                umgerechnet = UmrechnungsHinweis(mitnahme.quellwährung, mitnahme.zielwährung);
            if (Lieferscheinmodus) {
                neu.AddNew();
                neu.setValue(QStringLiteral("VorgangNr"), ziel);
                neu.setValue(QStringLiteral("ZeilenNr"), NächsteZeilennummer(letzte++));
                neu.setValue(QStringLiteral("Zeilenart"), Zeilenarten::Text);
                neu.setValue(QStringLiteral("Bezeichnung"),
                             LieferscheinKopfzeile(WertAlsText(quellkopf.value(QStringLiteral("IdentNr"))),
                                                   quellkopf.value(QStringLiteral("VorgangsDatum")).toDate()));
                if (leereArtikelNr) neu.setValue(QStringLiteral("ArtikelNr"), QString(""));
                neu.Update();
                // The note's down payment and typed shipping are billed with its lines.
                KopfbeträgeMitnehmen(kopfbeträge, quellkopf);
            }
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenkopieAbfrage(quelle), jet::dbOpenSnapshot);
            const Zeilenleser leser(zeilen);
            for (; !zeilen.Eof(); zeilen.MoveNext()) {
                Vorgangszeile zeile = ZeileMitnehmen(leser.lesen(zeilen), mitnahme);
                // Number and transaction are set after the conversion, so the line belongs to the
                // target whatever it brought from its source.
                zeile.VorgangNr = ziel;
                zeile.ZeilenNr = NächsteZeilennummer(letzte++);
                zeileAnfügen(neu, zeile);
            }
            zeilen.Close();
            if (!Lieferscheinmodus) continue;
            stufe = QStringLiteral("Fehler bei der Kennzeichnung des eingefügten Lierferscheins!");
            // Testing and setting the flag in one statement leaves no gap between them for another
            // workstation. If the flag is already set, no row is affected and the throw below also
            // undoes the lines just appended. A note named twice in `quellen` fails the same way
            // on its second turn.
            HauptDatenbank.Execute(
                QStringLiteral("UPDATE Vorgang SET LSEinfügung = True WHERE Nummer = %1 AND NOT LSEinfügung").arg(quelle),
                jet::dbFailOnError);
            // Another workstation took the note into an invoice since the list showed it.
            if (HauptDatenbank.RecordsAffected() == 0)
                throw jet::JetError(3197, QStringLiteral("Der Lieferschein wurde inzwischen an einem anderen "
                                                         "Arbeitsplatz in eine Rechnung übernommen."));
            LieferscheinmarkeBuchen(quelle, true);
        }
        transaktion.commit();
        // The whole list can be added, since in this mode a source is either marked or ends the
        // run with a throw; none is skipped.
        if (markiert && Lieferscheinmodus) markiert->insert(markiert->end(), quellen.cbegin(), quellen.cend());
        if (zielkopf) *zielkopf = kopfbeträge;
        if (hinweis) *hinweis = umgerechnet;
        return {};
    } catch (const std::exception& fehler) {
        return Vorgangsfehler(stufe, fehler, QStringLiteral("\r\r"));
    }
}

QString RückständeÜbernehmen(qint32 ziel, const QString& Rückstände, const Berechnungseinstellungen& einstellungen,
                             const QVariantMap* zielkopf, QString* hinweis) {
    try {
        database::Transaktion transaktion;
        const Mitnahmeziel z = mitnahmeziel(ziel, zielkopf);
        QString umgerechnet;
        int letzte = letzteZeilenNr(ziel);
        // Fixed before `letzte` moves on, as the limit for the pricing at the end: with 7 as the
        // highest number, pricing starts at 8.
        const int ersteNeue = letzte + 1;
        // The line table is opened three times because each recordset has its own index and
        // position: `quelle` finds the source line, `übernahmen` serves the search for what was
        // already taken, and `neu` only appends.
        jet::Recordset quelle = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        quelle.setIndex(QStringLiteral("Einzelvorgang"));
        const Zeilenleser leser(quelle);
        jet::Recordset übernahmen = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        übernahmen.setIndex(QStringLiteral("Rückstandsübernahme"));
        jet::Recordset köpfe = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgang"), jet::dbOpenTable);
        köpfe.setIndex(QStringLiteral("PrimaryKey"));
        jet::Recordset neu = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        for (const QString& paar : TextZerlegen(Rückstände, QStringLiteral(";"))) {
            const QStringList teile = TextZerlegen(paar, QStringLiteral(","));
            bool vorgangOk = false, zeileOk = false;
            const qint32 vorgangNr = teile.value(0).trimmed().toInt(&vorgangOk);
            // toShort also fails for numbers beyond 16 bits, so a line number of 40000 counts as
            // unreadable.
            const std::int16_t zeilenNr = teile.value(1).trimmed().toShort(&zeileOk);
            if (!vorgangOk || !zeileOk) throw jet::JetError(13, "Typen unverträglich: \"" + paar + "\"");
            if (vorgangNr == ziel) continue;
            quelle.Seek(QStringLiteral("="), {vorgangNr, zeilenNr});
            if (quelle.NoMatch()) continue;
            // Taken meanwhile, or named twice: what the links hold is owed no more.
            const Vorgangszeile gelesen = leser.lesen(quelle);
            const double offen = OffenerRückstand(gelesen, übernahmen);
            // Written as a negation so that a value that is not a number is turned away along with
            // 0 and negative ones.
            if (!(offen > 0)) continue;
            const QVariantMap quellkopf = mitnahmekopf(köpfe, vorgangNr);
            const Mitnahme mitnahme{Mitnahmeweg::Rückstandsübernahme,
                                    WertAlsText(quellkopf.value(QStringLiteral("Vorgangsart"))),
                                    z.art,
                                    KopfWährung(quellkopf),
                                    z.währung,
                                    vorgangNr,
                                    offen};
            if (WährungWechselt(mitnahme.quellwährung, mitnahme.zielwährung))
                umgerechnet = UmrechnungsHinweis(mitnahme.quellwährung, mitnahme.zielwährung);
            // The source keeps what was ordered and delivered: the link on the
            // new line is what closes its back order.
            Vorgangszeile zeile = ZeileMitnehmen(gelesen, mitnahme);
            zeile.VorgangNr = ziel;
            zeile.ZeilenNr = NächsteZeilennummer(letzte++);
            zeileAnfügen(neu, zeile);
        }
        // The new lines came with their source's amounts and are priced from
        // their unit price and quantity; the lines that were there keep theirs.
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(ziel), jet::dbOpenDynaset);
        // The recordset was opened after the last append and so includes the new lines. The older
        // ones are read as well, because each line is calculated with those before it. An error
        // here still falls inside the transaction and undoes the takeover.
        ZeilenNeuBepreisen(zeilen, einstellungen, ersteNeue);
        zeilen.Close();
        transaktion.commit();
        if (hinweis) *hinweis = umgerechnet;
        return {};
    } catch (const std::exception& fehler) {
        return Vorgangsfehler(QStringLiteral("Fehler beim Einfügen der Rückstände!"), fehler, QStringLiteral("\r\r"));
    }
}

// Clears the flags of the notes collected in `markiert`, all or none; lines already inserted stay.
// Errors reach the caller as exceptions here, not as a returned text.
void LieferscheinmarkenZurücknehmen(const std::vector<qint32>& markiert) {
    if (markiert.empty()) return;
    database::Transaktion transaktion;
    for (const qint32 nummer : markiert) {
        HauptDatenbank.Execute(QStringLiteral("UPDATE Vorgang SET LSEinfügung = False WHERE Nummer = ? AND LSEinfügung"),
                               jet::dbFailOnError, {nummer});
        // The condition on LSEinfügung makes the count tell whether this call really cleared the
        // flag. A note that is gone, already cleared or listed twice affects no row and is not
        // booked again.
        if (HauptDatenbank.RecordsAffected() > 0) LieferscheinmarkeBuchen(nummer, false);
    }
    transaktion.commit();
}

} // namespace zarfin
