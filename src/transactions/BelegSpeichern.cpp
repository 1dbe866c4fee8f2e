/*
 * Loads documents from Vorgang and Vorgangszeilen and saves header, lines and marks together, so
 * that a document is stored whole or not at all. BelegSpeichern refuses lines without a tax rate,
 * then runs `schreiben` either within the drawing of a new IdentNr or within a transaction of its
 * own. The header as loaded stays in `geladen` and is compared with the stored row before writing,
 * so that another workstation's change stops the save. A failed save gives the caller's document
 * back as it was; a successful one renews `geladen` for the next save.
 */
#include "transactions/BelegSpeichern.h"

#include "core/Benutzer.h"
#include "core/DatensatzHilfen.h"
#include "core/NaechsteNummern.h"
#include "core/SystemAbfragen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/VorgangDaten.h"
#include "transactions/Zeilenmitnahme.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeileneingabe.h"

#include <utility>

namespace zarfin {

namespace {

const QString kNummer = QStringLiteral("Nummer");

// Reads the document at the recordset's current row, or nothing at its end. A given `kunde` is
// copied in place of reading the customer from the database.
std::optional<Beleg> belegAus(jet::Recordset& kopf, const KundenFormwerte* kunde = nullptr) {
    if (kopf.Eof()) return std::nullopt;
    Beleg beleg;
    beleg.kopf = DatensatzWerte(kopf);
    beleg.geladen = beleg.kopf;
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(beleg.Nummer()), jet::dbOpenForwardOnly);
    const Zeilenleser leser(zeilen);
    for (; !zeilen.Eof(); zeilen.MoveNext()) beleg.zeilen.push_back(leser.lesen(zeilen));
    beleg.kunde = kunde ? *kunde : KundenFormwerteLesen(KundeLesen(HauptDatenbank, beleg.KundenNr()));
    return beleg;
}

void textSetzen(QVariantMap& kopf, const jet::Recordset& satz, const QString& feld, const QString& wert) {
    // Cut to the column's size: with a size of 20, a name of 25 characters keeps its first 20.
    kopf.insert(feld, wert.left(int(satz.Fields()[feld].Size())));
}

bool wieGeladen(const jet::Recordset& satz, const Beleg& beleg) {
    // Compares the fields that were loaded, not the ones edited since. With nothing loaded the
    // answer is true.
    for (auto it = beleg.geladen.cbegin(); it != beleg.geladen.cend(); ++it)
        if (satz.value(it.key()) != it.value()) return false;
    return true;
}

// The stored row of a changed document is still the one that was loaded.
void unverändertPrüfen(const jet::Recordset& satz, const Beleg& beleg) {
    if (!wieGeladen(satz, beleg)) throw jet::JetError(3197, BelegGeändertText());
}

void kopfSchreiben(Beleg& beleg, const Speicherangaben& a) {
    // Kept in a variable because neu() turns false as soon as the drawn number is put into the
    // header below.
    const bool neu = beleg.neu() || a.ersteSpeicherung;
    if (beleg.neu()) {
        const int nummer = NeueVorgangNummer(HauptDatenbank);
        // The row is created with its number alone, so that new and stored documents share the
        // same edit path below.
        HauptDatenbank.Execute(QStringLiteral("INSERT INTO Vorgang (Nummer) VALUES (?)"), jet::dbFailOnError, {nummer});
        beleg.kopf.insert(kNummer, nummer);
    }
    jet::Recordset satz = BelegKopfSuchen(beleg.Nummer());
    if (satz.NoMatch()) throw jet::JetError(3167, VorgangFehltText());
    // A document from BelegNeu has nothing loaded and skips the comparison.
    if (!beleg.geladen.isEmpty()) unverändertPrüfen(satz, beleg);
    // BelegSpeichern has put a drawn number into the header by now, so Variofeld4 receives that
    // number and not the marker.
    if (neu && a.identNrNachVariofeld4) beleg.kopf.insert(QStringLiteral("Variofeld4"), beleg.IdentNr());
    if (a.eingabenGeändert) {
        if (neu) textSetzen(beleg.kopf, satz, QStringLiteral("Benutzername"), a.benutzer);
        textSetzen(beleg.kopf, satz, QStringLiteral("Geändert_durch"), a.windowsBenutzer);
        beleg.kopf.insert(QStringLiteral("Geändert_am"), a.zeit);
    }
    satz.Edit();
    int i = 0;
    for (const jet::Field& feld : satz.Fields()) {
        const QString name = feld.Name();
        // Read by position, and the counter moves on before a field may be skipped; otherwise the
        // following fields would be compared with the wrong values.
        const QVariant gespeichert = satz.value(i++);
        if (name == kNummer || !beleg.kopf.contains(name)) continue;
        const QVariant wert = beleg.kopf.value(name);
        // A stored document writes only the fields that differ, a new one every field its header
        // holds.
        if (neu || wert != gespeichert) satz.setValue(name, wert);
    }
    satz.Update();
    // The header as the engine stored it (dates to the second, amounts to four
    // decimals), read afresh, so that the next save compares like with like.
    beleg.kopf.insert(DatensatzWerte(satz));
}

void zeilenSchreiben(Beleg& beleg) {
    const qint32 nummer = beleg.Nummer();
    // The lines are replaced as a whole, so removed, moved and changed ones need no matching. The
    // surrounding transaction brings the old ones back if a later step fails.
    HauptDatenbank.Execute(QStringLiteral("DELETE FROM Vorgangszeilen WHERE VorgangNr = ?"), jet::dbFailOnError, {nummer});
    jet::Recordset satz = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
    // The columns once, by the order in which ZeilenWerte gives the fields.
    QList<int> spalten;
    // Relies on ZeilenWerte giving the same fields in the same order for every line, as the values
    // below are matched to these columns by index.
    for (const auto& [name, wert] : ZeilenWerte(Vorgangszeile{})) spalten.append(satz.Fields()[name].OrdinalPosition());
    int letzte = 0;
    for (const Vorgangszeile& z : beleg.zeilen) letzte = std::max(letzte, int(z.ZeilenNr));
    for (Vorgangszeile& z : beleg.zeilen) {
        z.VorgangNr = nummer;
        // Only unnumbered lines get a number, counted on from the highest present: with 1, 4, 0, 0
        // the two calls receive 4 and then 5.
        if (z.ZeilenNr <= 0) z.ZeilenNr = NächsteZeilennummer(letzte++);
        satz.AddNew();
        const auto werte = ZeilenWerte(z);
        for (qsizetype f = 0; f < werte.size(); ++f) satz.setValue(spalten[f], werte[f].second);
        satz.Update();
    }
}

void markenSchreiben(const Beleg& beleg) {
    for (const Belegmarke& m : beleg.marken) {
        const QString feld = jet::sql::name(m.feld);
        // A note billed only now gives back what its posting added to the open amount.
        const bool schein = m.feld.compare(QStringLiteral("LSEinfügung"), Qt::CaseInsensitive) == 0;
        // Asked before the update, because afterwards the field is set and the query would find
        // nothing.
        const bool neuBerechnet =
            schein && !HauptDatenbank
                           .OpenRecordset(QStringLiteral("SELECT Nummer FROM Vorgang WHERE Nummer = %1 AND NOT LSEinfügung")
                                              .arg(m.vorgang),
                                          jet::dbOpenSnapshot)
                           .Eof();
        HauptDatenbank.Execute(QStringLiteral("UPDATE Vorgang SET %1 = True WHERE Nummer = %2%3")
                                   .arg(feld)
                                   .arg(m.vorgang)
                                   .arg(m.nurWennOffen ? " AND NOT " + feld : QString()),
                               jet::dbFailOnError);
        // No row changed means that the transaction is gone or, with nurWennOffen, that its field
        // was already set. Throwing here undoes the header and lines as well.
        if (HauptDatenbank.RecordsAffected() == 0)
            throw jet::JetError(3197, m.nurWennOffen ? QStringLiteral("Der Vorgang wurde inzwischen an einem anderen "
                                                                      "Arbeitsplatz übernommen.")
                                                     : VorgangFehltText());
        if (neuBerechnet) LieferscheinmarkeBuchen(m.vorgang, true);
    }
}

void schreiben(Beleg& beleg, const Speicherangaben& angaben, Belegspeicherung& e) {
    // The stage is noted before each step, so that after an exception `e` names the step that
    // failed. The header comes first because it gives a new document the number its lines carry.
    e.stufe = Speicherstufe::Kopf;
    kopfSchreiben(beleg, angaben);
    e.stufe = Speicherstufe::Zeilen;
    zeilenSchreiben(beleg);
    e.stufe = Speicherstufe::Marken;
    markenSchreiben(beleg);
}

} // namespace

// An unknown number does not throw; the caller has to ask NoMatch() before reading the row.
jet::Recordset BelegKopfSuchen(qint32 nummer) {
    // Sought on the table's key: a query naming the number would be prepared afresh for every document.
    jet::Recordset satz = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgang"), jet::dbOpenTable);
    satz.setIndex(QStringLiteral("PrimaryKey"));
    satz.Seek(QStringLiteral("="), {nummer});
    return satz;
}

std::optional<Beleg> BelegLaden(qint32 nummer) {
    jet::Recordset kopf = BelegKopfSuchen(nummer);
    if (kopf.NoMatch()) return std::nullopt;
    return belegAus(kopf);
}

std::optional<QString> GespeicherteZeileOhneSteuersatz(qint32 nummer) {
    const std::optional<Beleg> beleg = BelegLaden(nummer);
    // Nothing is returned both for a document that is not stored and for one whose lines all have
    // a rate.
    if (!beleg) return std::nullopt;
    const std::optional<QString> zeile = ZeileOhneSteuersatz(beleg->zeilen);
    if (!zeile) return std::nullopt;
    return QStringLiteral("Vorgang %1: ").arg(beleg->IdentNr()) + *zeile;
}

bool BelegNeuLesen(Beleg& beleg, jet::Recordset& kopf) {
    // The customer values are carried over and not read again, so this suits a document whose
    // customer is still the same. Marks and totals are dropped with the old value; at the end of
    // the recordset `beleg` stays untouched.
    std::optional<Beleg> gelesen = belegAus(kopf, &beleg.kunde);
    if (!gelesen) return false;
    beleg = std::move(*gelesen);
    return true;
}

std::optional<Beleg> BelegLaden(const QString& vorgangsart, const QString& identNr) {
    jet::Recordset kopf = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Vorgang WHERE Vorgangsart = %1 AND IdentNr = %2")
            .arg(jet::sql::quoted(vorgangsart), jet::sql::quoted(identNr)),
        jet::dbOpenForwardOnly);
    return belegAus(kopf);
}

bool BelegWieGeladen(const Beleg& beleg) {
    const jet::Recordset satz = BelegKopfSuchen(beleg.Nummer());
    // A deleted row counts as changed.
    return !satz.NoMatch() && wieGeladen(satz, beleg);
}

QString VorgangFehltText() { return QStringLiteral("Der Vorgang ist nicht mehr vorhanden."); }

QString BelegGeändertText() {
    return QStringLiteral("Der Vorgang wurde inzwischen an einem anderen Arbeitsplatz geändert. Bitte laden Sie ihn neu.");
}

Speicherangaben AktuelleSpeicherangaben() {
    // The clock is read here, and this time becomes Geändert_am, so the values are best fetched
    // just before saving.
    return {AngemeldeterBenutzer.Name, WindowsBenutzername(), QDateTime::currentDateTime(), true, IdentNrNachVariofeld4};
}

QString SpeicherfehlerMeldung(const QString& kopf, const Belegspeicherung& e) {
    if (e.ergebnis == Speicherergebnis::KeineNummer)
        return jet::errorMessage(kopf, 0, QStringLiteral("Die nächste Vorgangsnummer ist an einem anderen "
                                                         "Arbeitsplatz gesperrt."));
    if (e.ergebnis == Speicherergebnis::OhneSteuersatz) return kopf + QStringLiteral("\r\r") + e.fehlertext;
    return jet::errorMessage(kopf, e.fehlerNr, e.fehlertext);
}

void SpeicherfehlerSetzen(Belegspeicherung& e, const std::exception& fehler) {
    const auto* jet = dynamic_cast<const jet::JetError*>(&fehler);
    e.ergebnis = Speicherergebnis::Fehlgeschlagen;
    // An exception that is not a JetError gets number 0 and its what() text. The stage is left as
    // it was, naming the step that failed.
    e.fehlerNr = jet ? jet->number() : 0;
    e.fehlertext = jet ? jet->description() : QString::fromUtf8(fehler.what());
}

Belegspeicherung BelegSpeichern(Beleg& beleg, const Speicherangaben& angaben) {
    Belegspeicherung e;
    // Checked before a number is drawn or anything is written, so there is nothing to undo.
    if (const std::optional<QString> ohneSatz = ZeileOhneSteuersatz(beleg.zeilen)) {
        e.ergebnis = Speicherergebnis::OhneSteuersatz;
        e.stufe = Speicherstufe::Zeilen;
        e.fehlertext = *ohneSatz;
        return e;
    }
    const Beleg vorher = beleg;
    try {
        const QString marke = beleg.IdentNr();
        const bool automatisch = marke == IdentNrAutomatisch;
        if (automatisch || marke == IdentNrAutomatischA) {
            bool erster = true;
            // The document is written inside the callback, so that the drawn number and the
            // document that uses it stand or fall together.
            const QString nummer = NächsteIdentNr(beleg.Vorgangsart(), automatisch, [&](const QString& gezogen) {
                // A draw repeated after a refused commit starts again from the
                // value as given: the first attempt's number and lines were rolled back.
                if (!std::exchange(erster, false)) beleg = vorher;
                beleg.kopf.insert(QStringLiteral("IdentNr"), gezogen);
                schreiben(beleg, angaben, e);
            });
            if (nummer.isEmpty()) {
                beleg = vorher;
                e.ergebnis = Speicherergebnis::KeineNummer;
                return e;
            }
        } else {
            database::Transaktion transaktion;
            // A number is looked up only when it could newly collide: on a first save, or when
            // number or kind differ from what was loaded. Changing only the kind is enough, as
            // numbers are checked per kind. An empty number is not checked.
            const bool geändert = beleg.neu() || angaben.ersteSpeicherung ||
                                  beleg.geladen.value(QStringLiteral("IdentNr")).toString() != marke ||
                                  beleg.geladen.value(QStringLiteral("Vorgangsart")).toString() != beleg.Vorgangsart();
            if (!marke.isEmpty() && geändert && IdentNrVergeben(beleg.Nummer(), beleg.Vorgangsart(), marke)) {
                e.ergebnis = Speicherergebnis::NummerVergeben;
                return e;
            }
            schreiben(beleg, angaben, e);
            transaktion.commit();
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("BelegSpeichern"), fehler);
        // Brings back Nummer 0 and the IdentNr marker of a new document, so that the next attempt
        // draws and inserts afresh.
        beleg = vorher;
        SpeicherfehlerSetzen(e, fehler);
        return e;
    }
    beleg.geladen = beleg.kopf;
    // The marks are set by now. Kept, one with nurWennOffen would find its field already set and
    // make the next save fail.
    beleg.marken.clear();
    e.ergebnis = Speicherergebnis::Gespeichert;
    return e;
}

} // namespace zarfin
