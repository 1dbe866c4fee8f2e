/*
 * Builds the questions and carries out the actions of the audit-log viewer, from restoring a
 * master record to exporting one key's data as CSV. Putting back a logged state and adding back a
 * deleted record share one path: read the audit row, open the master recordset, collect the
 * stamped values, hand them to StammsatzSchreiben. The export composes and checks both texts
 * completely before it writes the first file. A caught failure is logged and comes back as a
 * Protokollergebnis with erledigt false and a message, so callers have to look at the result.
 */
#include "admin/Protokollaktionen.h"

#include "core/DateiHilfen.h"
#include "core/SystemAbfragen.h"
#include "database/DatenbankZustand.h"
#include "database/Transaktion.h"
#include "masterdata/Stammkaskaden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/CodePage.h"
#include "platform/tablefile/TableFile.h"

#include <QDateTime>
#include <QFile>
#include <optional>
#include <stdexcept>

namespace zarfin {

namespace {

// LfdNr selects an audit row. gestempelteWerte leaves it out, so a master table with a field of
// that name does not receive the audit row's number.
const QString kLfdNr = QStringLiteral("LfdNr");

// Joins message lines with a lone CR; an empty entry becomes an empty line, so "a", {}, "b" shows
// a blank line between the two texts. The export files do not use this: dsgvoText divides their
// lines with CR LF.
QString zeilen(const QStringList& z) { return z.join(u'\r'); }

// Reads one audit row by its number as a snapshot. A row that no longer exists throws "no current
// record" here, so the callers' catch blocks report it and the code behind the call can rely on a
// current row.
jet::Recordset protokollzeile(jet::Database& db, const Protokollart& p, qint64 lfdNr) {
    jet::Recordset zeile = db.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE LfdNr = %2").arg(p.Protokolltabelle).arg(lfdNr), jet::dbOpenSnapshot);
    if (zeile.Eof()) throw jet::JetError(jet::kNoCurrentRecord, jet::errorText(jet::kNoCurrentRecord));
    return zeile;
}

// Opens the master record of a key; `art` decides whether it can be edited (dynaset) or only read
// (snapshot). No match is no error here: the recordset is at Eof and each caller decides what that
// means.
jet::Recordset stammsatz(jet::Database& db, const Protokollart& p, const QString& schlüssel, int art) {
    // The three-argument arg() fills all places in one pass, so a key that itself contains "%1" is
    // not expanded again. Chained calls would lose that.
    return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                                .arg(p.Stammtabelle, p.Schlüsselfeld, jet::sql::quoted(schlüssel)),
                            art);
}

// The master fields of an audit row, by name, stamped with now and this user
// (cut to the size of Geändert_durch).
QVariantMap gestempelteWerte(const jet::Recordset& stamm, const jet::Recordset& zeile) {
    QVariantMap werte;
    // The master's fields lead the loop, so columns found only in the audit table, such as
    // Gelöscht_am, cannot reach the master record. Master fields the audit row lacks stay out of
    // the map: an edited record keeps its values there, and a new one gets what AddNew sets up.
    const auto zeilenfelder = zeile.Fields();
    for (const jet::Field& feld : stamm.Fields())
        if (zeilenfelder.Contains(feld.Name()) && feld.Name().compare(kLfdNr, Qt::CaseInsensitive) != 0) werte.insert(feld.Name(), zeile.value(feld.Name()));
    // A name longer than the field could make the write fail, so it is cut: with size 20, a name
    // of 25 characters keeps its first 20. A size of 0 or less is taken as no limit.
    const long größe = stamm.Fields()[QStringLiteral("Geändert_durch")].Size();
    const QString benutzer = WindowsBenutzername();
    // Both stamps go in after the loop on purpose of order: they replace the user and time just
    // copied from the audit row. Inserted earlier, they would be overwritten by the logged ones.
    werte.insert(QStringLiteral("Geändert_durch"), größe > 0 ? benutzer.left(int(größe)) : benutzer);
    werte.insert(QStringLiteral("Geändert_am"), QDateTime::currentDateTime());
    return werte;
}

// The common end of the catch blocks: logs the error under the action's name and turns it into a
// refused result whose message combines the heading with the error. It must be called while the
// caught exception is still alive.
Protokollergebnis fehlgeschlagen(const QString& wo, const QString& überschrift, const std::exception& fehler) {
    jet::logError(wo, fehler);
    return {false, jet::errorMessage(überschrift, fehler)};
}

// Turns one value into its CSV cell by the field's type, not by the type the QVariant happens to
// hold. Only text and memo cells are quoted, and a null text is passed on as an empty string to be
// quoted too. A null Yes/No value gives an empty cell, which keeps it apart from "Nein".
QString dsgvoWert(const jet::Field& feld, const QVariant& wert) {
    using tablefile::FieldKind;
    switch (feld.Type()) {
    case jet::dbText:
    case jet::dbMemo: return tablefile::quotedField(wert.isNull() ? QString() : wert.toString());
    case jet::dbBoolean:
        if (wert.isNull()) return {};
        return wert.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    // Binary contents are not exported; the empty cell stays so that the later values keep their
    // place under the names line.
    case jet::dbBinary:
    case jet::dbLongBinary: return {};
    case jet::dbCurrency: return tablefile::cellText(wert, FieldKind::Currency);
    case jet::dbSingle: return tablefile::cellText(wert, FieldKind::Single);
    case jet::dbDouble: return tablefile::cellText(wert, FieldKind::Double);
    case jet::dbDate: return tablefile::cellText(wert, FieldKind::Date);
    // Types without a case of their own are formatted as whole numbers, so a new field type with
    // decimals or text needs its own case above.
    default: return tablefile::cellText(wert, FieldKind::Long);
    }
}

// The first value of an export that holds characters code page 1252 lacks: its
// field, those characters, and in the change list the change's time.
struct Verlust {
    // An empty geändertAm marks a value of the current record; verlustMeldung chooses its wording
    // by that alone.
    QString feld, wert, zeichen, geändertAm;
};

// Lists each character the code page lacks once, in order of first appearance. "Łódź" gives „Ł“,
// „ź“, because ó and d exist in code page 1252.
QString fehlendeZeichen(const QString& wert) {
    QStringList zeichen;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units. Both are tested and shown together,
        // since half a pair is no character; a high surrogate at the very end counts as one unit.
        const qsizetype länge = wert[i].isHighSurrogate() && i + 1 < wert.size() ? 2 : 1;
        const QString z = wert.mid(i, länge);
        // Skips the second unit of a pair; the loop's own ++i moves past the first.
        i += länge - 1;
        if (system::fitsCodePage(z)) continue;
        // A control character shows as nothing; its number does.
        const QString gezeigt = z[0].isPrint() || länge == 2 ? "„" + z + "“"
                                                              : QStringLiteral("U+%1").arg(z[0].unicode(), 4, 16, QChar(u'0')).toUpper();
        // The comparison uses the shown form, so a zero-width space that occurs three times is
        // listed once as "U+200B".
        if (!zeichen.contains(gezeigt)) zeichen << gezeigt;
    }
    return zeichen.join(QStringLiteral(", "));
}

// The names line, then CR LF and one line per row; `alle` false: the current row only.
QString dsgvoText(jet::Recordset& satz, bool alle, std::optional<Verlust>& verlust) {
    // The field list is taken once, and its order serves both the names line and the cells, so
    // names and values line up by index.
    const auto felder = satz.Fields();
    QStringList namen;
    for (const jet::Field& feld : felder) namen << feld.Name();
    QString text = namen.join(u';');
    // Appends the current row to the text. The CR LF stands before the row, so the text ends
    // without a line break and a recordset without rows gives the names line alone.
    const auto zeile = [&] {
        QStringList werte;
        for (int i = 0; i < felder.Count(); ++i) {
            const QVariant wert = satz.value(i);
            werte << dsgvoWert(felder[i], wert);
            // Only the first loss is kept. DSGVOExportieren passes the same `verlust` to both
            // texts, so a loss in the current record takes precedence over one in the change list.
            // The value itself is tested, not the finished cell.
            if (verlust || wert.isNull() || system::fitsCodePage(wert.toString())) continue;
            verlust = Verlust{felder[i].Name(), wert.toString(), fehlendeZeichen(wert.toString()),
                              alle ? tablefile::cellText(satz.value(QStringLiteral("Geändert_am")),
                                                         tablefile::FieldKind::Date)
                                   : QString()};
        }
        text += QStringLiteral("\r\n") + werte.join(u';');
    };
    // For the current record no row is an accepted case: a key missing from the master table, such
    // as a deleted one, still yields the names line, and its logged rows are exported by the
    // second call.
    if (!alle) {
        if (!satz.Eof()) zeile();
        return text;
    }
    // Runs from the current position to the end, so the recordset must be freshly opened.
    // Afterwards it is at Eof and cannot supply a second text without being moved back.
    for (; !satz.Eof(); satz.MoveNext()) zeile();
    return text;
}

// The message that refuses the export for such a value, with what the user can do.
QString verlustMeldung(const Protokollart& p, const QString& schlüssel, const Verlust& v) {
    // Names the place of the value: the field and key alone for the current record, with the time
    // of the change added for a row of the change list.
    const QString wo = v.geändertAm.isEmpty()
                           ? "Das Feld „" + v.feld + "“ des Datensatzes " + p.Schlüsselfeld + ": " + schlüssel
                           : "Das Feld „" + v.feld + "“ der Änderung vom " + v.geändertAm + " in der Änderungsliste von " +
                                 p.Schlüsselfeld + ": " + schlüssel;
    // The advice depends on the place too. The value of the current record can be changed and the
    // export repeated, while a logged state cannot be edited, so another way of handing it over is
    // named.
    const QString tun = v.geändertAm.isEmpty()
                            ? QStringLiteral("Bitte ändern Sie den Wert im Datensatz (etwa „L“ statt „Ł“) und "
                                             "exportieren Sie erneut.")
                            : QStringLiteral("Ein früherer Stand lässt sich nicht ändern: Bitte geben Sie ihn auf "
                                             "anderem Weg heraus, etwa als Ausdruck der Änderungsliste.");
    return zeilen({QStringLiteral("Die Exportdateien nach DSGVO wurden nicht erzeugt."), {},
                   wo + " enthält Zeichen, die es in ANSI (Windows-1252), dem Zeichensatz der Dateien, nicht gibt (" +
                       v.zeichen + "):",
                   "„" + v.wert + "“", {}, tun});
}

// Files of an earlier export under the same names would pass for this one.
QString früherenExportEntfernen(const DSGVODateien& dateien) {
    // Collects only files that were really removed, so the message does not name a file that is
    // still there. A failed removal goes to the log, a missing file is skipped.
    QStringList entfernt;
    for (const QString& datei : {dateien.aktuell, dateien.änderungen}) {
        QFile f(DateisystemPfad(datei));
        if (!f.exists()) continue;
        if (f.remove()) entfernt << datei;
        else jet::logError(QStringLiteral("DSGVOExportieren"), std::runtime_error((datei + ": " + f.errorString()).toStdString()));
    }
    // With nothing removed the result is empty and the caller's message stays as it is, so it can
    // be appended without a check.
    if (entfernt.isEmpty()) return {};
    // Behind the message it follows, after an empty line.
    return zeilen(QStringList{{}, {}, QStringLiteral("Die Dateien eines früheren Exports unter diesen Namen wurden "
                                                     "entfernt, damit sie nicht als dieser Export weitergegeben werden:")} +
                  entfernt);
}

// Makes a field name or key usable inside a file name. ".." is replaced first and a single dot
// stays: "../12:3" becomes "_/12:3" and then "__12_3".
QString sichererNamensteil(QString teil) {
    teil.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (const QChar zeichen : {u'/', u'\\', u':'}) teil.replace(zeichen, u'_');
    return teil;
}

} // namespace

// Only builds the text; the time and user are shown as the caller passes them and are not compared
// with the audit row that ÄnderungZurücksetzen reads later.
QString ZurücksetzenFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname,
                          const QString& geändertAm, const QString& geändertDurch) {
    return zeilen({QStringLiteral("Möchten Sie die folgende Änderung umsetzen?"), {},
                   QStringLiteral("Die Aktion erfolgt für den Datensatz aus der Tabelle: "), {}, p.Stammtabelle,
                   p.Schlüsselfeld + QStringLiteral(": ") + schlüssel, QStringLiteral("Suchname: ") + suchname, {},
                   QStringLiteral("Der aktuelle Datensatz wird ersetzt mit dieser Änderung:"), {},
                   QStringLiteral("vom: ") + geändertAm, QStringLiteral("durch: ") + geändertDurch});
}

// The question announces the refusal for a key in use and the return of the related audit rows as
// changes; both are carried out in LöschungZurücknehmen, so text and code have to change together.
QString ZurücknahmeFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname) {
    return zeilen({QStringLiteral("Möchten Sie die folgende Löschung zurücknehmen?"), {},
                   QStringLiteral("Die Aktion erfolgt für den Datensatz aus der Tabelle: "), {}, p.Stammtabelle,
                   p.Schlüsselfeld + QStringLiteral(": ") + schlüssel, QStringLiteral("Suchname: ") + suchname, {},
                   QStringLiteral("Der gelöschte Datensatz wird als neuer Datensatz hinzugefügt."),
                   QStringLiteral("Falls das o.g. Schlüsselfeld erneut vergeben wurde, kann die"),
                   QStringLiteral("Löschung nicht wiederhergestellt werden. In dem Fall müssten"),
                   QStringLiteral("Sie den bestehenden Datensatz zuerst ändern."), {},
                   QStringLiteral("Der gelöschte Datensatz und eventuell vorhandene protokollierte"),
                   QStringLiteral("Änderungen, die der ursprünglichen Löschung zugeordnet wurden,"),
                   QStringLiteral("werden dem Änderungs-Protokoll neu hinzugefügt.")});
}

QString HerausnahmeFrage(const Protokollart& p, const QString& schlüssel, const QString& suchname) {
    return zeilen({QStringLiteral("Möchten Sie die folgende Löschung aus den Protokolldaten"), QStringLiteral("herausnehmen?"),
                   {}, p.Schlüsselfeld + QStringLiteral(": ") + schlüssel, QStringLiteral("Suchname: ") + suchname, {},
                   QStringLiteral("Die Löschung erfolgt für die eigentliche Löschung und für"),
                   QStringLiteral("eventuell vorhandene dazugehörige protokollierte Änderungen,"),
                   QStringLiteral("so dass die Kundendaten hiermit komplett gelöscht sind und"),
                   QStringLiteral("auch nicht wiederhergestellt werden können, z.B. um einer"),
                   QStringLiteral("Löschpflicht nach DSGVO nachzukommen.")});
}

// Overwrites an existing master record with a logged state. The audit row is read first, and a
// missing audit row or master record throws before anything is edited. The logged state itself is
// only read.
Protokollergebnis ÄnderungZurücksetzen(jet::Database& db, const Protokollart& p, const QString& schlüssel, qint64 lfdNr) {
    try {
        jet::Recordset zeile = protokollzeile(db, p, lfdNr);
        jet::Recordset stamm = stammsatz(db, p, schlüssel, jet::dbOpenDynaset);
        if (stamm.Eof()) throw jet::JetError(jet::kNoCurrentRecord, jet::errorText(jet::kNoCurrentRecord));
        // The old values have to be read before Edit and setValue replace them. StammsatzSchreiben
        // gets a pointer to this local object, so it must live until that call returns.
        const Protokollwerte vorher = ProtokollwerteLesen(stamm);
        const QVariantMap werte = gestempelteWerte(stamm, zeile);
        stamm.Edit();
        for (auto it = werte.cbegin(); it != werte.cend(); ++it) stamm.setValue(it.key(), it.value());
        try {
            StammsatzSchreiben(db, stamm, {p.art, p.Stammtabelle, p.Schlüsselfeld, schlüssel, false, KundenVerknüpft, &vorher});
        } catch (...) {
            // StammsatzSchreiben may have ended the edit already, so only a pending one is
            // cancelled. The rethrow hands the original error to the outer handler, which logs it
            // and builds the message.
            if (stamm.EditMode() != jet::dbEditNone) stamm.CancelUpdate();
            throw;
        }
        return {true, {}};
    } catch (const std::exception& fehler) {
        return fehlgeschlagen(QStringLiteral("ÄnderungZurücksetzen"), QStringLiteral("Fehler beim Zurücksetzen des Datensatzes!"),
                              fehler);
    }
}

// Adds a deleted record back under the key found in the audit row, so the caller passes only the
// row's number. Adding the record and resetting the audit rows belong together and are committed
// as one.
Protokollergebnis LöschungZurücknehmen(jet::Database& db, const Protokollart& p, qint64 lfdNr) {
    try {
        jet::Recordset zeile = protokollzeile(db, p, lfdNr);
        const QString schlüssel = zeile.value(p.Schlüsselfeld).toString();
        // Opened before the test for the key, so that test and the insert fall into the same
        // transaction. Declared before `stamm`, it also outlives that recordset on each way out.
        database::Transaktion transaktion;
        jet::Recordset stamm = stammsatz(db, p, schlüssel, jet::dbOpenDynaset);
        // An existing record is not overwritten: the function returns a message without reaching
        // commit(), and nothing has been written by then.
        if (!stamm.Eof())
            return {false, zeilen({QStringLiteral("Der gelöschte Datensatz kann nicht zurückgenommen werden,"),
                                   QStringLiteral("da das Schlüsselfeld ") + p.Schlüsselfeld + QStringLiteral(" mit dem Inhalt: ") +
                                       schlüssel + QStringLiteral(" schon vorhanden ist.")})};
        // The recordset has no row here, but its field list is enough for gestempelteWerte, which
        // reads the values from the audit row.
        const QVariantMap werte = gestempelteWerte(stamm, zeile);
        stamm.AddNew();
        for (auto it = werte.cbegin(); it != werte.cend(); ++it) stamm.setValue(it.key(), it.value());
        try {
            // A new record has no earlier state, so the key is left empty, the flag is true and
            // the pointer to the old values is null, unlike the call in ÄnderungZurücksetzen.
            StammsatzSchreiben(db, stamm, {p.art, p.Stammtabelle, p.Schlüsselfeld, {}, true, KundenVerknüpft, nullptr});
        } catch (...) {
            if (stamm.EditMode() != jet::dbEditNone) stamm.CancelUpdate();
            throw;
        }
        // Clears the deletion time in all audit rows of the key, not just in the chosen one, so
        // they leave the list of deletions and remain in the change list.
        db.Execute(QStringLiteral("UPDATE %1 SET Gelöscht_am = Null WHERE %2 = %3")
                       .arg(p.Protokolltabelle, p.Schlüsselfeld, jet::sql::quoted(schlüssel)),
                   jet::dbFailOnError);
        // Has to stay the last step: an error in the insert or in the UPDATE leaves the function
        // before it.
        transaktion.commit();
        return {true, {}};
    } catch (const std::exception& fehler) {
        return fehlgeschlagen(QStringLiteral("LöschungZurücknehmen"),
                              QStringLiteral("Fehler beim Hinzufügen des gelöschten Datensatzes!"), fehler);
    }
}

Protokollergebnis LöschungHerausnehmen(jet::Database& db, const Protokollart& p, const QString& schlüssel) {
    try {
        // Rows without a deletion time do not match ISDATE and stay. If the key was deleted more
        // than once, the rows of all those deletions go together. dbFailOnError turns a failing
        // statement into an exception; without a matching row the result is still true.
        db.Execute(QStringLiteral("DELETE * FROM %1 WHERE ISDATE(Gelöscht_am) AND %2 = %3")
                       .arg(p.Protokolltabelle, p.Schlüsselfeld, jet::sql::quoted(schlüssel)),
                   jet::dbFailOnError);
        return {true, {}};
    } catch (const std::exception& fehler) {
        return fehlgeschlagen(QStringLiteral("LöschungHerausnehmen"), QStringLiteral("Fehler beim Löschen der Protokolldaten!"),
                              fehler);
    }
}

// Both names differ only in the middle part. Key field "OPKontoNr" and key "10/5" give
// "KundenExportDSGVO_Aktuell_OPKontoNr_10_5.csv" in the folder. Keys such as "10/5" and "10:5"
// lead to the same name.
DSGVODateien DSGVODateinamen(const QString& ordner, const QString& schlüsselfeld, const QString& schlüssel) {
    const QString teil = sichererNamensteil(schlüsselfeld) + u'_' + sichererNamensteil(schlüssel) + QStringLiteral(".csv");
    const QString basis = PfadMitSchrägstrich(ordner);
    return {basis + QStringLiteral("KundenExportDSGVO_Aktuell_") + teil, basis + QStringLiteral("KundenExportDSGVO_Änderungen_") + teil};
}

Protokollergebnis DSGVOExportieren(jet::Database& db, const Protokollart& p, const QString& schlüssel,
                                   const QString& suchname, const QString& ordner) {
    const DSGVODateien dateien = DSGVODateinamen(ordner, p.Schlüsselfeld, schlüssel);
    // Declared outside the try block because the message about the folder is composed after it.
    bool geschrieben = false;
    try {
        jet::Recordset aktuell = stammsatz(db, p, schlüssel, jet::dbOpenSnapshot);
        jet::Recordset änderungen = db.OpenRecordset(ÄnderungslisteAbfrage(p, schlüssel), jet::dbOpenSnapshot);
        std::optional<Verlust> verlust;
        // The current record is composed first, so a loss found there is the one reported. Both
        // texts are complete in memory before the decision to write.
        const QString aktuellText = dsgvoText(aktuell, false, verlust);
        const QString änderungenText = dsgvoText(änderungen, true, verlust);
        // Characters the files' code page lacks would be handed out as "?": neither file is written.
        if (verlust) return {false, verlustMeldung(p, schlüssel, *verlust) + früherenExportEntfernen(dateien)};
        // Both files or the message about the folder: an old file left in place is no export.
        geschrieben = DateiSchreiben(dateien.aktuell, aktuellText) && DateiSchreiben(dateien.änderungen, änderungenText);
    } catch (const jet::JetError& fehler) {
        // Only the message is taken over, to append the note on removed files. This handler covers
        // Jet errors alone; other exceptions pass on to the caller, unlike in the actions above.
        const Protokollergebnis e =
            fehlgeschlagen(QStringLiteral("DSGVOExportieren"), QStringLiteral("Fehler beim Lesen der Daten!"), fehler);
        return {false, e.meldung + früherenExportEntfernen(dateien)};
    }
    // Reached with false when either file failed. The second is not attempted after a failed
    // first, and if only the second fails, the first one just written is removed as well, so no
    // half export remains under these names unless its removal fails.
    if (!geschrieben)
        return {false, zeilen({QStringLiteral("Der Export konnte leider nicht erzeugt werden."),
                               QStringLiteral("Prüfen Sie bitte Zugriffsrechte und Speicherplatz"),
                               QStringLiteral("im Explorer für den Ordner"), {}, PfadMitSchrägstrich(ordner)}) +
                           früherenExportEntfernen(dateien)};
    return {true, zeilen({QStringLiteral("Die Exportdateien nach DSGVO wurden für den Kundendatensatz"), {},
                          p.Schlüsselfeld + QStringLiteral(": ") + schlüssel, QStringLiteral("Suchname: ") + suchname, {},
                          QStringLiteral("erzeugt und können weitergegeben werden. Kopieren Sie dazu"),
                          QStringLiteral("die folgende Dateien:"), {}, dateien.aktuell, dateien.änderungen, {},
                          QStringLiteral("Die Dateien sind mit der Endung CSV versehen, in der ersten Zeile"),
                          QStringLiteral("befinden sich die Datenfeldnamen und in der Folgezeile die"),
                          QStringLiteral("gespeicherten Daten getrennt per Semikolon. Textfelder werden"),
                          QStringLiteral("dabei in Anführungszeichen gesetzt.")})};
}

} // namespace zarfin
