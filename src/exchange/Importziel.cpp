/*
 * Takes source records into a target table, all within one transaction. ImportDurchführen opens
 * the transaction and the table and hands them to `lauf`, which calls Übernehmen once for each
 * record; the `schreiben` given there fills the row, field by field through ImportFeldSchreiben. A
 * value the field refuses or a duplicate key costs one record and is counted; other exceptions
 * leave `lauf` and undo the whole run. All records share one recordset, so a row begun with Edit
 * or AddNew has to end in Update or CancelUpdate before the next.
 */
#include "exchange/Importziel.h"

#include "database/Feldbeschriftungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "exchange/Importquelle.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"

#include <QLocale>

namespace zarfin {

namespace {
// A value of one record its field cannot take; caught by Übernehmen.
struct Feldwertfehler {
    // Not derived from std::exception, so the handler in ImportDurchführen does not catch it:
    // ImportFeldSchreiben may only be called from within the `schreiben` passed to Übernehmen.
    QString feld, wert, fehlertext;
};

// The engine errors that lie in the value itself. Any other number is treated as a failure of the
// run, not of the record.
bool wertFehler(int nummer) {
    return nummer == jet::kTypeConversion || nummer == jet::kOverflow || nummer == jet::kNumericOverflow ||
           nummer == jet::kFieldTooSmall;
}
} // namespace

void ImportFeldSchreiben(const QString& feld, const QString& quellwert, const std::function<void()>& schreiben) {
    try {
        schreiben();
    } catch (const jet::JetError& fehler) {
        if (!wertFehler(fehler.number())) throw;
        // Logged with the record by the result's Importbilanz.
        throw Feldwertfehler{feld, quellwert, fehler.description()};
    }
}

QString ImportErgebnisMeldung(const ImportErgebnis& e) {
    // The count of new records is told even when it is 0, the others only above 0: 5 new, 0
    // changed and 2 duplicates give the first line and the paragraph on duplicates.
    QString text = QStringLiteral("Neue Datensätze importiert: %1").arg(e.Neu);
    if (e.Geändert > 0) text += QStringLiteral("\rVorhandene Datensätze geändert: %1").arg(e.Geändert);
    if (e.Doppelt > 0)
        text += QStringLiteral("\r\r%1 doppelte Datensätze wurden nicht importiert\r"
                               "da ein Datenfeld als eindeutiger Index definiert ist\r"
                               "und die Speicherung daher verhindert wurde.")
                    .arg(e.Doppelt);
    if (e.Ungültig == 1)
        text +=
            QStringLiteral("\r\r1 Datensatz wurde nicht importiert, da ein Wert nicht in sein Feld passt.");
    else if (e.Ungültig > 1)
        text += QStringLiteral("\r\r%1 Datensätze wurden nicht importiert, da ein Wert nicht in sein Feld passt.")
                    .arg(e.Ungültig);
    if (const QString gründe = e.Bilanz.Begründungen(); !gründe.isEmpty()) text += QStringLiteral("\r\r") + gründe;
    return text;
}

Importziel::Importziel(const QString& tabelle) : tabelle_(tabelle) {
    // An attached table has no index of this file to seek on: its rows are found by criterion.
    const jet::Collection<jet::TableDef> tabellen = HauptDatenbank.TableDefs();
    dynaset_ = tabellen.Contains(tabelle) && (tabellen[tabelle].Attributes() & jet::dbAttachedTable) != 0;
    satz_ = HauptDatenbank.OpenRecordset(tabelle, dynaset_ ? jet::dbOpenDynaset : jet::dbOpenTable);
    const jet::Collection<jet::Field> felder = satz_.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const jet::Field f = felder[i];
        // Keeps the field's position and its limits, worked out once here so that they need not be
        // looked up for each record.
        if (FeldBegrenzt(f.Name())) begrenzt_.append({i, FeldbereichVon(f.Name(), f.Type())});
    }
}

QVariantList Importziel::begrenzteWerte() const {
    QVariantList werte;
    // Same order as `begrenzt_`, so that index i means the same field in the values before and
    // after writing.
    for (const auto& [feld, bereich] : begrenzt_) werte.append(satz_.value(feld));
    return werte;
}

void Importziel::IndexSetzen(const QString& index) {
    // On a table recordset this has to come before the first search, since Seek works on the
    // current index.
    if (!dynaset_) satz_.setIndex(index);
}

bool Importziel::finden(const QString& suchfeld, const QVariant& wert) {
    try {
        if (dynaset_)
            satz_.FindFirst(jet::sql::name(suchfeld) + QStringLiteral(" = ") + jet::sql::quoted(wert.toString()));
        else
            satz_.Seek("=", {wert});
        return !satz_.NoMatch();
    } catch (const jet::JetError& fehler) {
        jet::logIgnored(QStringLiteral("AllgImp.Suchen"), fehler);
        return false;
    }
}

void Importziel::Übernehmen(const QString& suchfeld, const std::optional<QVariant>& suchwert, bool nurVorhandene,
                            const std::function<void(jet::Recordset&, bool)>& schreiben, ImportErgebnis& e) {
    // Counted before any return, so that a refusal names the record's place in the source: the
    // third record stays number 3 even if the first two were refused.
    const qint64 satz = ++gelesen_;
    // A search value the source could not read finds no row and must not make one.
    if (const std::optional<QString> unlesbar = suchwert ? UnlesbarerText(*suchwert) : std::nullopt) {
        ++e.Ungültig;
        const QString text = jet::errorText(jet::kTypeConversion);
        e.Bilanz.abgewiesen(satz, Importbilanz::Feldgrund(suchfeld, *unlesbar, text),
                            Importbilanz::Feldart(suchfeld, text));
        return;
    }
    const bool vorhanden = suchwert && finden(suchfeld, *suchwert);
    // Returns before Edit or AddNew, so there is no row to cancel. The record is entered in the
    // Bilanz only; neither Ungültig nor Doppelt rises.
    if (suchwert && !vorhanden && nurVorhandene) {
        e.Bilanz.abgewiesen(satz,
                            QStringLiteral("kein vorhandener Datensatz mit %1 = „%2“").arg(suchfeld, suchwert->toString()),
                            QStringLiteral("kein vorhandener Datensatz mit dem Suchwert"));
        return;
    }
    if (vorhanden)
        satz_.Edit();
    else
        satz_.AddNew();
    // Has to be read before `schreiben` overwrites the row; a new row has no earlier values to
    // compare with.
    const QVariantList vorher = vorhanden ? begrenzteWerte() : QVariantList();
    try {
        schreiben(satz_, vorhanden);
        // Read back from the row, so the check sees the value as the field took it, not as the
        // source gave it.
        const QVariantList nachher = begrenzteWerte();
        for (qsizetype i = 0; i < begrenzt_.size(); ++i) {
            const auto& [feld, bereich] = begrenzt_[i];
            const QVariant& wert = nachher[i];
            // If the limits end at 5, an existing row that holds 9 may be given 9 again, but 8
            // refuses the record; in a new row 9 is refused as well. Null passes.
            if (wert.isNull() || bereich.enthält(wert.toDouble()) || (vorhanden && wert == vorher[i])) continue;
            throw Feldwertfehler{satz_.Fields()[feld].Name(), QLocale().toString(wert.toDouble(), 'g', 15),
                                 QStringLiteral("liegt nicht im Bereich ") + bereich.text()};
        }
    } catch (const Feldwertfehler& fehler) {
        // Discards the half-filled row, including fields already written without error.
        satz_.CancelUpdate();
        ++e.Ungültig;
        // Named as the wizard listed the field.
        const QString feld = Feldbeschriftung(tabelle_, fehler.feld);
        e.Bilanz.abgewiesen(satz, Importbilanz::Feldgrund(feld, fehler.wert, fehler.fehlertext),
                            Importbilanz::Feldart(feld, fehler.fehlertext));
        return;
    }
    try {
        satz_.Update();
    } catch (const jet::JetError& fehler) {
        // Only a duplicate key spares the run; every other error of Update goes on to
        // ImportDurchführen.
        if (fehler.number() != jet::kDuplicateKey) throw;
        satz_.CancelUpdate();
        ++e.Doppelt;
        e.Bilanz.abgewiesen(satz, QStringLiteral("doppelter Wert in einem eindeutigen Index"));
        return;
    }
    // Reached only after Update succeeded, so Neu and Geändert count stored rows.
    ++(vorhanden ? e.Geändert : e.Neu);
    e.Bilanz.übernommen();
}

ImportErgebnis ImportDurchführen(const QString& zieltabelle,
                                 const std::function<void(Importziel&, ImportErgebnis&)>& lauf) {
    ImportErgebnis e;
    try {
        // Declared before `ziel`, so on an exception the recordset is destroyed first and the
        // transaction after it. On success the recordset is likewise closed before the commit.
        database::Transaktion transaktion;
        Importziel ziel(zieltabelle);
        lauf(ziel, e);
        ziel.satz_.Close();
        transaktion.commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("AllgImp.Import"), fehler);
        // A fresh result, because the counts gathered in `e` belong to rows that were rolled back.
        ImportErgebnis fehlgeschlagen;
        fehlgeschlagen.Meldung = jet::errorMessage(QStringLiteral("Beim Import ist ein Fehler aufgetreten!"), fehler);
        return fehlgeschlagen;
    }
    e.Erledigt = true;
    e.Meldung = ImportErgebnisMeldung(e);
    return e;
}

} // namespace zarfin
