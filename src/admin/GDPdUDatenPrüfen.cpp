/*
 * Looks for document numbers used more than once in Vorgang and Rechnungsbuch and, in a correction
 * pass, gives the later ones a counter. A Durchgang carries one pass: each check queries the
 * duplicate numbers, reads the rows behind them, looks up each row's counterpart in the other
 * table and adds a log line. The checks share the log and the flag that a correction is possible.
 * They run in a fixed order, the two on Vorgang before the two on Rechnungsbuch, so that the later
 * ones see what the earlier ones have already corrected.
 */
#include "admin/GDPdUDatenPrüfen.h"

#include "core/TextHilfen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace zarfin {

namespace {

using jet::sql::quoted;

// What the four duplicate checks differ in.
struct Doppelprüfung {
    int nummer;
    // art and gutschrift name the same kind of document in the two tables and have to agree: "R"
    // goes with "False", "G" with "True". A mixed pair would look for invoices among the credit
    // notes.
    QString art;         // "R" or "G"
    QString gutschrift;  // "False" or "True"
    QString wort;        // in the heading
};

const QString kVorgangsEinleitung =
    QStringLiteral("Es handelt sich um diese Vorgänge, die jeweils auf eine automatische Korrektur geprüft werden:");
const QString kJournalEinleitung = QStringLiteral(
    "Es handelt sich um diese Einträge im Rechnungsbuch, die jeweils auf eine automatische Korrektur geprüft werden:");

QString fehlerText(const std::exception& fehler) {
    return "Fehler " + QString::number(jet::errorNumber(fehler)) + " " + jet::errorDescription(fehler);
}

// A key as SQL number text; Null matches no row.
QString schlüssel(const QVariant& wert) {
    return wert.isNull() ? QStringLiteral("Null") : QString::number(wert.toLongLong());
}

// The state of one pass. It keeps a reference to the database, which must outlive it, and gathers
// log lines and the correction flag until GDPdUDatenPrüfen() collects them.
class Durchgang {
public:
    Durchgang(jet::Database& db, const QString& bedingung, bool korrektur)
        : db_(db), bedingung_(bedingung), korrektur_(korrektur) {}

    void zeile(const QString& text) { zeilen_.append(text); }
    QString protokoll() const { return zeilen_.join(QStringLiteral("\r\n")); }
    bool korrekturMöglich() const { return möglich_; }

    // Starts from Vorgang. A row is corrected only if exactly one journal entry matches it,
    // because both tables must carry the same new number afterwards; with no entry or several the
    // row is only logged.
    void vorgangsDoppelte(const Doppelprüfung& p) {
        zeile(QString());
        zeile(QString::number(p.nummer) + ". Prüfung auf doppelte IdentNr bei verbuchten " + p.wort + "-Vorgängen");
        const QString auswahl = "Vorgangsart = '" + p.art + "' AND Verbucht = True";
        // The period limits which numbers count as duplicates. The rows read for such a number
        // below are not limited, so a row outside the period also takes its place in the count.
        prüfen("SELECT IdentNr FROM Vorgang WHERE " + auswahl + " AND " + bedingung_ +
                      " GROUP BY IdentNr Having Count(*) > 1 ORDER BY IdentNr",
               kVorgangsEinleitung, [&](const QString& nummer) {
                   const auto zeilen = lesen("SELECT Nummer, KundenNr, VorgangsDatum, IdentNr FROM Vorgang WHERE " + auswahl +
                                             " AND IdentNr = " + quoted(nummer) +
                                             " ORDER BY IdentNr, KundenNr, Vorgangsdatum");
                   // The first row in the order of customer and date keeps its number, so the loop
                   // starts at the second. Three rows with 4711 end as 4711, 4711(2) and 4711(3).
                   for (int j = 2; j <= zeilen.size(); ++j) {
                       const QVariantList& v = zeilen[j - 1];
                       // Link, customer and number must all agree. A Vorgang without a Nummer is
                       // compared with Null and so finds no partner.
                       const auto partner = lesen("SELECT LfdNr FROM Rechnungsbuch WHERE Gutschrift = " + p.gutschrift +
                                                  " AND VorgangNr = " + schlüssel(v[0]) + " AND KundenNr = " +
                                                  quoted(WertAlsText(v[1])) + " AND IdentNr = " + quoted(WertAlsText(v[3])));
                       QString ergebnis;
                       if (partner.isEmpty()) ergebnis = QStringLiteral("Keine Korrektur (kein Eintrag im Rechnungsbuch)");
                       else if (partner.size() > 1)
                           ergebnis = QStringLiteral("Keine Korrektur (Eintrag im Rechnungsbuch nicht eindeutig");
                       else {
                           // Set in the check pass as well; it is what tells the caller that a
                           // correction pass would have something to do.
                           möglich_ = true;
                           ergebnis = QStringLiteral("Korrektur möglich");
                           if (korrektur_) {
                               const QString neu = nummer + "(" + QString::number(j) + ")";
                               // The partner is addressed by LfdNr and the transaction by Nummer,
                               // both read before the change, so neither update depends on the old
                               // IdentNr still being there.
                               const QString r1 = journalNeu(neu, partner[0][0]);
                               const QString r2 = vorgangNeu(neu, v[0]);
                               ergebnis = "Korrektur IdentNr zu: " + neu + " Rechnungsbuch: " + r1 + " Vorgang: " + r2;
                           }
                       }
                       zeile(rowLine(nummer, v[1], v[2], ergebnis));
                   }
               });
    }

    // The same check from the journal's side. It differs where no counterpart exists: a journal
    // row without a transaction is renumbered on its own, whereas vorgangsDoppelte() leaves a
    // transaction without a journal entry alone.
    void journalDoppelte(const Doppelprüfung& p) {
        zeile(QString());
        zeile(QString::number(p.nummer) + ". Prüfung auf doppelte IdentNr für " + p.wort + " im Rechnungsbuch");
        const QString auswahl = "Gutschrift = " + p.gutschrift;
        // Serves both as the list of duplicate numbers and as the subquery that fetches their
        // rows. The sorting is added only for the list, as it means nothing inside IN.
        const QString doppelte = "SELECT IdentNr FROM Rechnungsbuch WHERE " + auswahl + " AND " + bedingung_ +
                                 " GROUP BY IdentNr Having Count(*) > 1";
        // The journal has no index on the number: the rows of all duplicate numbers are read in one pass.
        std::optional<QHash<QString, QList<QVariantList>>> gruppen;
        prüfen(doppelte + " ORDER BY IdentNr", kJournalEinleitung, [&](const QString& nummer) {
                   // Filled at the first duplicate number, so a journal without duplicates costs
                   // no second query. Running inside prüfen(), a failure here ends the check like
                   // any other.
                   if (!gruppen) {
                       gruppen.emplace();
                       // The engine compares text without regard to case, so one duplicate group
                       // can hold both "re1" and "RE1". Folding the case of the key keeps them in
                       // one list, in the order of LfdNr.
                       for (const QVariantList& z : lesen("SELECT LfdNr, VorgangNr, KundenNr, VorgangsDatum, IdentNr FROM "
                                                          "Rechnungsbuch WHERE " + auswahl + " AND IdentNr IN (" + doppelte +
                                                          ") ORDER BY IdentNr, LfdNr"))
                           (*gruppen)[WertAlsText(z[4]).toCaseFolded()].append(z);
                   }
                   // Folded in the same way as when filling; otherwise a number in another
                   // spelling would find an empty list and its rows would be missing from the log.
                   const QList<QVariantList> zeilen = gruppen->value(nummer.toCaseFolded());
                   for (int j = 2; j <= zeilen.size(); ++j) {
                       const QVariantList& v = zeilen[j - 1];
                       // Compared by the journal row's own VorgangNr, customer and number. A
                       // transaction already renumbered by an earlier check no longer carries this
                       // number and does not match.
                       const auto partner = lesen("SELECT Nummer FROM Vorgang WHERE Vorgangsart = '" + p.art +
                                                  "' AND Verbucht = True AND Nummer = " + schlüssel(v[1]) + " AND KundenNr = " +
                                                  quoted(WertAlsText(v[2])) + " AND IdentNr = " + quoted(WertAlsText(v[4])));
                       QString ergebnis;
                       const QString neu = nummer + "(" + QString::number(j) + ")";
                       if (partner.size() > 1) ergebnis = QStringLiteral("Keine Korrektur (Vorgang nicht eindeutig");
                       else if (partner.isEmpty()) {
                           möglich_ = true;
                           ergebnis = QStringLiteral("Korrektur möglich (nur im Rechnungsbuch, Vorgang nicht gefunden)");
                           if (korrektur_)
                               ergebnis = "Korrektur IdentNr zu: " + neu + " Rechnungsbuch: " + journalNeu(neu, v[0]);
                       } else {
                           möglich_ = true;
                           ergebnis = QStringLiteral("Korrektur möglich");
                           if (korrektur_) {
                               const QString r1 = vorgangNeu(neu, partner[0][0]);
                               const QString r2 = journalNeu(neu, v[0]);
                               ergebnis = "Korrektur IdentNr zu: " + neu + " Vorgang: " + r1 + " Rechnungsbuch: " + r2;
                           }
                       }
                       zeile(rowLine(nummer, v[2], v[3], ergebnis));
                   }
               });
    }

    // Only reports: it changes nothing and does not touch the correction flag, since unposted
    // documents are for the user to decide. It has its own error handling because it does not go
    // through prüfen().
    void nichtVerbuchte() {
        zeile(QString());
        zeile(QStringLiteral("5. Prüfung auf nicht verbuchte Vorgänge (Rechnung oder Gutschrift)"));
        try {
            const auto zeilen =
                lesen("SELECT IdentNr, KundenNr, VorgangsDatum, GesamtNetto FROM Vorgang WHERE " + bedingung_ +
                      " AND Verbucht = False AND (Vorgangsart = 'G' OR Vorgangsart = 'R') AND (Not ISNULL(Gesamtnetto) "
                      "OR GesamtNetto <> 0) ORDER BY IdentNr");
            zeile("Gefundene nicht verbuchte Vorgänge: " + QString::number(zeilen.size()));
            if (zeilen.isEmpty()) return;
            zeile(QStringLiteral("Es handelt sich um diese Vorgänge, die Sie in der Vorgangsmaske prüfen sollten:"));
            for (const QVariantList& v : zeilen)
                zeile("IdentNr: " + WertAlsText(v[0]) + "  KundenNr: " + WertAlsText(v[1]) + "  vom: " + WertAlsText(v[2]) +
                      "  Betrag netto: " + WertAlsText(v[3]));
        } catch (const std::exception& fehler) {
            abgebrochen(fehler);
        }
    }

private:
    // The frame of the four duplicate checks: count, introduction, then the callback once per
    // number. An exception from the callback also lands here, so it ends this check while the
    // following ones still run.
    template <class ProNummer>
    void prüfen(const QString& doppelteSql, const QString& einleitung, ProNummer proNummer) {
        try {
            // The list is complete before the first callback, so corrections made there cannot
            // change which numbers are visited.
            const auto nummern = lesen(doppelteSql);
            zeile("Gefundene doppelte Nummern: " + QString::number(nummern.size()));
            if (nummern.isEmpty()) return;
            zeile(einleitung);
            for (const QVariantList& n : nummern) proNummer(WertAlsText(n[0]));
        } catch (const std::exception& fehler) {
            abgebrochen(fehler);
        }
    }

    // A query that cannot run ends its check: nothing is done with rows read before.
    void abgebrochen(const std::exception& fehler) {
        jet::logError(QStringLiteral("GDPdUDatenPrüfen"), fehler);
        zeile("Die Prüfung wurde abgebrochen, eine Abfrage war nicht ausführbar: " + fehlerText(fehler));
    }

    // The rows in the statement's order.
    QList<QVariantList> lesen(const QString& sql) {
        // All rows are copied and the recordset is closed before returning. Callers can therefore
        // update the same tables while walking the result. They address the values by position, so
        // the order of the SELECT list matters to them.
        jet::Recordset satz = db_.OpenRecordset(sql, jet::dbOpenSnapshot);
        const int spalten = satz.Fields().Count();
        QList<QVariantList> zeilen;
        for (; !satz.Eof(); satz.MoveNext()) {
            QVariantList werte;
            for (int i = 0; i < spalten; ++i) werte.append(satz.value(i));
            zeilen.append(werte);
        }
        satz.Close();
        return zeilen;
    }

    // Catches its own errors and returns them as text for the row's log line. A failed update thus
    // does not reach prüfen(), and the next row is still handled.
    QString speichern(const QString& sql, const QString& neu, const QVariant& schlüsselWert) {
        try {
            // Number and key are bound as parameters in the order of the question marks, so quotes
            // in a number need no escaping here. dbFailOnError makes a refused update raise an
            // error instead of passing unnoticed.
            db_.Execute(sql, jet::dbFailOnError, {neu, schlüsselWert});
            return QStringLiteral("OK");
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("GDPdUDatenPrüfen"), fehler);
            return fehlerText(fehler);
        }
    }
    QString journalNeu(const QString& neu, const QVariant& lfdNr) {
        return speichern(QStringLiteral("UPDATE Rechnungsbuch SET IdentNr = ? WHERE LfdNr = ?"), neu, lfdNr);
    }
    QString vorgangNeu(const QString& neu, const QVariant& nummer) {
        return speichern(QStringLiteral("UPDATE Vorgang SET IdentNr = ? WHERE Nummer = ?"), neu, nummer);
    }

    static QString rowLine(const QString& nummer, const QVariant& kunde, const QVariant& datum, const QString& ergebnis) {
        return "IdentNr: " + nummer + "  KundenNr: " + WertAlsText(kunde) + "  vom: " + WertAlsText(datum) + "  " + ergebnis;
    }

    jet::Database& db_;
    QString bedingung_;
    bool korrektur_;
    QStringList zeilen_;
    bool möglich_ = false;
};

} // namespace

// Runs the checks in the order of their numbers in the log. In a correction pass, pairs renumbered
// by checks 1 and 2 agree in both tables and no longer turn up as duplicates in 3 and 4.
GDPdUPrüfung GDPdUDatenPrüfen(jet::Database& db, const GDPdUZeitraum& zeitraum, const QString& vonText,
                              const QString& bisText, bool korrekturmodus, const QString& datenbankPfad) {
    Durchgang d(db, zeitraum.Bedingung(), korrekturmodus);
    d.zeile((korrekturmodus ? QStringLiteral("Korrekturen") : QStringLiteral("Prüfungen")) +
            " GDPdU-Daten in der Datenbank: " + datenbankPfad);
    d.zeile("Zeitraum: " + vonText + " - " + bisText);
    d.vorgangsDoppelte({1, "R", "False", "Rechnungs"});
    d.vorgangsDoppelte({2, "G", "True", "Gutschrifts"});
    d.zeile(QString());
    d.zeile(QStringLiteral("Die folgenden beiden Prüfungen 3. und 4. sind möglicherweise redundant und erfolgen"));
    d.zeile(QStringLiteral("nur aus Sicherheitsgründen, da Speicherfehler auch in umgekehrter Richtung vorliegen könnten."));
    d.journalDoppelte({3, "R", "False", "Rechnungen"});
    d.journalDoppelte({4, "G", "True", "Gutschriften"});
    // Left out when correcting, as there is nothing in this check that a correction could change.
    if (!korrekturmodus) d.nichtVerbuchte();
    return {d.protokoll(), d.korrekturMöglich()};
}

QString GDPdUProtokolldatei(const QString& datenbankPfad, bool korrekturmodus) {
    const QString ende = "_GDPdU_" + (korrekturmodus ? QStringLiteral("Korrektur") : QStringLiteral("Prüf")) + "Log.TXT";
    // Without ".MDB" there is nothing to replace, so the ending is appended; the log then still
    // gets a name different from the company file's.
    if (!datenbankPfad.contains(QStringLiteral(".MDB"), Qt::CaseInsensitive)) return datenbankPfad + ende;
    return TextErsetztLiefern(datenbankPfad, ".MDB", ende);
}

} // namespace zarfin
