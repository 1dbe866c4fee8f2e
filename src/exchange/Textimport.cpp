/*
 * Imports a semicolon-separated text file into a table, one line at a time after the first. Two
 * LineScanner objects share the work: one walks the file and yields whole lines, the other splits
 * the current line into fields. The first line is consumed before ImportDurchführen() starts, so
 * the loop inside it begins with data. Assignments are resolved to column numbers once, then
 * ImportWert() converts the assigned texts by the type of their target field, raising a Jet error
 * where that fails.
 */
#include "exchange/Textimport.h"

#include "core/DateiHilfen.h"
#include "exchange/Importdefinition.h"
#include "exchange/LineScanner.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Errors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/StoredValue.h"
#include "platform/system/FileAccess.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <limits>

namespace zarfin {

namespace {
struct Feldzuweisung {
    QString ziel;
    // 1-based column in the split line; 0 when the source field's name was not found.
    int spalte = 0;
};

// The file's lines whole: the fields are split with quotes by a second scanner.
void zeilenÖffnen(LineScanner& zeilen, const QString& datei) {
    zeilen.setFileName(DateisystemPfad(datei));
    zeilen.setSeparator(QStringLiteral("\r"));
    zeilen.setKodierungErkennen(true);
}

QList<Feldzuweisung> vorbereiten(const QStringList& zeilen, const QStringList& quellfelder) {
    QList<Feldzuweisung> liste;
    for (const QString& zeile : zeilen) {
        const Zuweisung z = ZuweisungLesen(zeile);
        liste.append({z.Zielfeld, QuellfeldPosition(quellfelder, z.Quellfeld)});
    }
    return liste;
}

double zahl(const QString& text) {
    bool ok = false;
    const double wert = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) jet::raise(jet::kTypeConversion);
    return wert;
}

// Rounds before the range check, and a half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes
// 4. For a 16-bit field 32767.4 still fits, while 32767.5 rounds to 32768 and overflows. The check
// must come before the cast, which is undefined for a value qint64 cannot hold.
qint64 ganzzahl(const QString& text, qint64 min, qint64 max) {
    const double wert = std::nearbyint(zahl(text));
    if (wert < double(min) || wert > double(max)) jet::raise(jet::kOverflow);
    return qint64(wert);
}

bool wahrheitswert(const QString& text) {
    const QString t = text.trimmed();
    for (const char* ja : {"Ja", "Wahr", "True"})
        if (t.compare(QLatin1String(ja), Qt::CaseInsensitive) == 0) return true;
    for (const char* nein : {"Nein", "Falsch", "False"})
        if (t.compare(QLatin1String(nein), Qt::CaseInsensitive) == 0) return false;
    // Other texts count as numbers, unrounded: -1 and one half are true, 0 is false, and a word
    // not listed above raises a type conversion error.
    return zahl(t) != 0;
}

QDate datum(const QString& text) {
    // Drops a time after the date: "24.12.2023 10:30" leaves "24.12.2023".
    const QString tag = text.trimmed().section(u' ', 0, 0);
    for (const char* format : {"d.M.yyyy", "d.M.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(tag, QLatin1String(format));
        // Qt reads a two-digit year as 19xx. Years before 1930 move up a century, so 29 gives 2029
        // and 30 stays 1930.
        if (d.isValid() && QLatin1String(format) == QLatin1String("d.M.yy") && d.year() < 1930) d = d.addYears(100);
        if (d.isValid()) return d;
    }
    jet::raise(jet::kTypeConversion);
}

void zuweisen(jet::Recordset& satz, const QList<Feldzuweisung>& zuweisungen, const LineScanner& felder) {
    for (const Feldzuweisung& z : zuweisungen) {
        const jet::Field feld = satz.Fields()[z.ziel];
        const QString text = felder.Field(z.spalte);
        ImportFeldSchreiben(z.ziel, text, [&] {
            // A null QVariant is a value and is written; only nullopt, for a type that takes no
            // import, leaves the field as it is.
            if (const std::optional<QVariant> wert = ImportWert(text, feld.Type(), feld.Size())) {
                jet::checkStorable(*wert, feld.Type());
                satz.setValue(z.ziel, *wert);
            }
        });
    }
}
} // namespace

int QuellfeldPosition(const QStringList& quellfelder, const QString& feldname) {
    // The first match wins when two columns bear the same name.
    for (int i = 0; i < quellfelder.size(); ++i)
        if (quellfelder[i].toUpper() == feldname.toUpper()) return i + 1;
    return 0;
}

std::optional<QVariant> ImportWert(const QString& text, int typ, long größe) {
    const bool leer = text.isEmpty();
    switch (typ) {
    // An empty text has no truth value: that is an error, not false.
    case jet::dbBoolean:
        if (leer) jet::raise(jet::kTypeConversion);
        return QVariant(wahrheitswert(text));
    case jet::dbInteger:
        if (leer) return QVariant();
        return QVariant(int(ganzzahl(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max())));
    case jet::dbLong:
        if (leer) return QVariant();
        return QVariant(int(ganzzahl(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
    case jet::dbCurrency:
        if (leer) return QVariant();
        return QVariant(jet::Currency::fromDouble(zahl(text)).toDouble());
    case jet::dbSingle:
    case jet::dbDouble:
        if (leer) return QVariant();
        return QVariant(zahl(text));
    case jet::dbDate:
        if (leer) return QVariant();
        return QVariant(datum(text));
    // Cut first, trimmed second: with size 5, " abcdef" becomes " abcd" and then "abcd".
    case jet::dbText: return QVariant((größe > 0 ? text.left(größe) : text).trimmed());
    case jet::dbMemo: return QVariant(text);
    default: return std::nullopt;
    }
}

QStringList TextdateiFeldnamen(const QString& datei, QString* Fehler) {
    LineScanner zeilen;
    zeilenÖffnen(zeilen, datei);
    zeilen.setAction(LineScanner::NächsteZeile);
    // Set before the error return, so the caller gets the message along with the empty list.
    if (Fehler) *Fehler = zeilen.Fehlermeldung();
    if (zeilen.ErrorNumber() != 0) return {};
    QStringList namen;
    if (!zeilen.Field(1).isEmpty()) {
        LineScanner felder;
        felder.setSeparator(QStringLiteral(";"));
        felder.setSwitchB(true);
        felder.setLine(zeilen.Line());
        for (int i = 1; i <= felder.FieldCount(); ++i) namen.append(felder.Field(i));
    }
    zeilen.setAction(LineScanner::Anhalten);
    return namen;
}

ImportErgebnis TextdateiImportieren(const TextImportAuftrag& a) {
    // A file that cannot be read is said so; the wizard stays open. A pipe or
    // device under the name is named, never waited on.
    QFile datei;
    if (QString verweigert; !system::openToRead(datei, DateisystemPfad(a.Datei), &verweigert)) {
        ImportErgebnis e;
        e.Meldung = verweigert.isEmpty() ? QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(a.Datei) : verweigert;
        return e;
    }
    // The open only tested that the file can be read; the scanner is given the path and reads it
    // itself.
    datei.close();
    // Line 1 holds the field names; a file refused for its encoding stores nothing.
    LineScanner zeilen;
    zeilenÖffnen(zeilen, a.Datei);
    zeilen.setAction(LineScanner::NächsteZeile);
    if (!zeilen.Fehlermeldung().isEmpty()) {
        ImportErgebnis e;
        e.Meldung = zeilen.Fehlermeldung();
        return e;
    }
    const bool mitVorhanden = !a.ZuweisungenVorhanden.isEmpty();
    return ImportDurchführen(a.Zieltabelle, [&](Importziel& ziel, ImportErgebnis& e) {
        const QList<Feldzuweisung> neu = vorbereiten(a.ZuweisungenNeu, a.Quellfelder);
        const QList<Feldzuweisung> vorhanden = vorbereiten(a.ZuweisungenVorhanden, a.Quellfelder);
        const int suchspalte = QuellfeldPosition(a.Quellfelder, a.Suchfeld);
        if (mitVorhanden) ziel.IndexSetzen(a.Zielindex);

        LineScanner felder;
        felder.setSeparator(QStringLiteral(";"));
        felder.setSwitchB(true);
        for (;;) {
            // The run ends when the line number does not advance by exactly one, which also
            // catches a read that yields no new line without an error number.
            const qint64 vorher = zeilen.LineNumber();
            zeilen.setAction(LineScanner::NächsteZeile);
            if (zeilen.ErrorNumber() != 0 || zeilen.LineNumber() != vorher + 1) break;
            felder.setLine(zeilen.Line());
            // A search value is passed only when there are assignments for existing rows. The
            // callback reads the current line from `felder` and picks its list by whether the row
            // already existed.
            ziel.Übernehmen(a.Suchfeld, mitVorhanden ? std::optional<QVariant>(felder.Field(suchspalte)) : std::nullopt,
                            neu.isEmpty(), [&](jet::Recordset& satz, bool vorhandenerSatz) {
                                zuweisen(satz, vorhandenerSatz ? vorhanden : neu, felder);
                            }, e);
        }
        zeilen.setAction(LineScanner::Anhalten);
    });
}

} // namespace zarfin
