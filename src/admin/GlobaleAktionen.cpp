#include "admin/GlobaleAktionen.h"

#include "core/DatensatzHilfen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/Feldbereiche.h"
#include "database/Feldbeschriftungen.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/CellValue.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>


namespace zarfin {

QStringList GlobaleTabellen(const jet::Database& db) {
    QStringList tabellen;
    for (const jet::TableDef& t : db.TableDefs())
        if (!(t.Attributes() & jet::dbSystemObject)) tabellen << t.Name();
    return tabellen;
}

namespace {

QString abfrage(const QString& spalten, const QString& tabelle, const QString& bedingung) {
    QString text = QStringLiteral("SELECT ") + spalten + QStringLiteral(" FROM ") + tabelle;
    if (!bedingung.trimmed().isEmpty()) text += QStringLiteral(" WHERE ") + bedingung;
    return text;
}

} // namespace

QString VoranzeigeAbfrage(const QString& tabelle, const QString& bedingung) {
    return abfrage(QStringLiteral("*"), tabelle, bedingung);
}

namespace {

jet::Recordset voranzeigeSatz(jet::Database& db, const QString& tabelle, const QString& bedingung) {
    jet::Recordset satz = db.OpenRecordset(VoranzeigeAbfrage(tabelle, bedingung), jet::dbOpenDynaset, jet::dbReadOnly);
    DatensätzeZählen(satz);
    return satz;
}

} // namespace

Voranzeigedaten VoranzeigeÖffnen(jet::Database& db, const QString& tabelle, const QString& bedingung) {
    Voranzeigedaten v;
    v.bedingung = bedingung;
    try {
        v.satz = voranzeigeSatz(db, tabelle, bedingung);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Voranzeige ") + tabelle, fehler);
        v.fehler = jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler);
        v.bedingung.clear();
        v.bedingungGilt = false;
        try {
            v.satz = voranzeigeSatz(db, tabelle, {});
        } catch (const std::exception& tabellenfehler) {
            // A table that cannot be read at all previews nothing; the message above told why.
            jet::logError(QStringLiteral("Voranzeige ") + tabelle, tabellenfehler);
            v.satz = {};
        }
    }
    try {
        v.anzahl = v.satz.isOpen() ? v.satz.RecordCount() : 0;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Voranzeige ") + tabelle, fehler);
    }
    return v;
}

QString VoranzeigeTitel(GlobaleArt art, qint64 anzahl) {
    return (art == GlobaleArt::Löschen ? QStringLiteral("Voranzeige der zu löschenden Daten  Anzahl: ")
                                       : QStringLiteral("Voranzeige der zu ändernden Daten  Anzahl: ")) +
           QString::number(anzahl);
}

QString GlobaleFrage(GlobaleArt art, const QString& tabelle, qint64 anzahl) {
    if (art == GlobaleArt::Löschen)
        return QStringLiteral("Löschen von Daten aus der Tabelle: ") + tabelle +
               QStringLiteral("\rAnzahl der zu löschen Datensätze: ") + QString::number(anzahl) +
               QStringLiteral("\r\rMöchten Sie die Löschung jetzt durchführen?");
    return QStringLiteral("Ändern von Daten aus der Tabelle: ") + tabelle +
           QStringLiteral("\rAnzahl der zu ändernden Datensätze: ") + QString::number(anzahl) +
           QStringLiteral("\r\rMöchten Sie die Änderung jetzt durchführen?");
}

QString LöschAnweisung(const QString& tabelle, const QString& bedingung) {
    QString anweisung = QStringLiteral("DELETE * FROM ") + tabelle;
    if (!bedingung.trimmed().isEmpty()) anweisung += QStringLiteral(" WHERE ") + bedingung;
    return anweisung;
}

QString ÄnderungAnweisung(const QString& tabelle, const QString& zuweisungen, const QString& bedingung) {
    QString anweisung = QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET ") + zuweisungen;
    if (!bedingung.trimmed().isEmpty()) anweisung += QStringLiteral(" WHERE ") + bedingung;
    return anweisung;
}

namespace {

struct Begrenzung {
    QString feld;
    Feldbereich bereich;
    qint64 außerhalb = 0; // rows holding a value outside it
};

QString außerhalbBedingung(const Begrenzung& b) {
    const QString feld = jet::sql::name(b.feld);
    return QStringLiteral("(%1 < %2 OR %1 > %3)")
        .arg(feld, QString::number(b.bereich.min, 'g', 17), QString::number(b.bereich.max, 'g', 17));
}

// The table's fields whose meaning limits them (a VAT key to the five rates), each
// with how many of the rows the condition selects lie outside now. Only those rows
// change, so the rest of the table is never read.
QList<Begrenzung> begrenzungenZählen(jet::Database& db, const QString& tabelle, const QString& bedingung) {
    QList<Begrenzung> begrenzungen;
    for (const Feld& f : Tabellenfelder(db, tabelle))
        if (FeldBegrenzt(f.name)) begrenzungen.append({f.name, FeldbereichVon(f.name, f.typ)});
    for (Begrenzung& b : begrenzungen) {
        QString wo = außerhalbBedingung(b);
        if (!bedingung.trimmed().isEmpty()) wo = QStringLiteral("(") + bedingung + QStringLiteral(") AND ") + wo;
        jet::Recordset rs = db.OpenRecordset(abfrage(QStringLiteral("Count(*)"), jet::sql::name(tabelle), wo), jet::dbOpenSnapshot);
        b.außerhalb = rs.value(0).toLongLong();
    }
    return begrenzungen;
}

// The assignments of an UPDATE that ÄnderungAnweisung made, "feld = ausdruck" each, by field name.
QList<std::pair<QString, QString>> zuweisungenVon(const QString& tabelle, const QString& bedingung,
                                                  const QString& anweisung) {
    const QString anfang = ÄnderungAnweisung(tabelle, QString(), QString());
    const QString ende = bedingung.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung;
    if (!anweisung.startsWith(anfang) || !anweisung.endsWith(ende)) return {};
    const QString liste = anweisung.mid(anfang.size(), anweisung.size() - anfang.size() - ende.size());
    static const QRegularExpression feld(QStringLiteral("(?:^|,)\\s*\\[?([^\\[\\]=,<>!\\s]+)\\]?\\s*=(?!=)"));
    QList<std::pair<QString, QString>> zuweisungen;
    QRegularExpressionMatchIterator it = feld.globalMatch(liste);
    QRegularExpressionMatch vorige;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (vorige.hasMatch())
            zuweisungen.append({vorige.captured(1), liste.mid(vorige.capturedEnd(), m.capturedStart() - vorige.capturedEnd())});
        vorige = m;
    }
    if (vorige.hasMatch()) zuweisungen.append({vorige.captured(1), liste.mid(vorige.capturedEnd())});
    return zuweisungen;
}

// What the user reads when a change would give two rows the same value of a unique
// index (3022): the field the assignments set there, the first value it would hold
// twice and whose it is, and what to do. The value is read by the statement's own
// expression; where it cannot be, the field alone is named.
QString doppelterWertMeldung(jet::Database& db, const QString& tabelle, const QString& bedingung, const QString& anweisung) {
    const QList<std::pair<QString, QString>> zuweisungen = zuweisungenVon(tabelle, bedingung, anweisung);
    QString feld, ausdruck;
    bool einzeln = false;
    try {
        for (const jet::Index& index : db.TableDefs()[tabelle].Indexes()) {
            if (!index.Unique() && !index.Primary()) continue;
            for (const jet::Field& f : index.Fields())
                for (const auto& [name, wert] : zuweisungen)
                    if (feld.isEmpty() && jet::sameObjectName(name, f.Name())) {
                        feld = f.Name();
                        ausdruck = wert.trimmed();
                        einzeln = index.Fields().Count() == 1;
                    }
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Globales Ändern ") + tabelle, fehler);
    }
    const QString kopf = QStringLiteral("Fehler bei der Durchführung der Aktionsabfrage!\r\r");
    const QString tun = QStringLiteral(" Es wurde nichts geändert.\r\rBitte wählen Sie mit der Bedingung nur Datensätze, "
                                       "die danach verschiedene Werte haben, oder weisen Sie einen Wert zu, den kein "
                                       "anderer Datensatz hat.");
    if (feld.isEmpty())
        return kopf + QStringLiteral("Die Änderung gäbe mehreren Datensätzen der Tabelle %1 denselben Wert in einem Feld, "
                                     "das keinen Wert zweimal haben darf.").arg(tabelle) + tun;
    const QString das = QStringLiteral("Das Feld %1 der Tabelle %2 darf keinen Wert zweimal haben")
                            .arg(Feldbeschriftung(tabelle, feld), tabelle);
    const QString wo = bedingung.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung;
    const QString nicht = bedingung.trimmed().isEmpty() ? QStringLiteral("False") : QStringLiteral("NOT (%1)").arg(bedingung);
    const QString t = jet::sql::name(tabelle), f = jet::sql::name(feld);
    if (einzeln) try {
        jet::Recordset doppelt = db.OpenRecordset(
            QStringLiteral("SELECT %1, Count(*) FROM %2%3 GROUP BY %1 HAVING Count(*) > 1 AND (%1) Is Not Null")
                .arg(ausdruck, t, wo),
            jet::dbOpenSnapshot);
        if (!doppelt.Eof())
            return kopf + das + QStringLiteral(": den Wert „%1“ erhielten %2 der gewählten Datensätze.")
                              .arg(WertAlsText(doppelt.value(0)), doppelt.value(1).toString()) + tun;
        jet::Recordset vergeben = db.OpenRecordset(
            QStringLiteral("SELECT TOP 1 %1 FROM %2 WHERE %3 AND %1 IN (SELECT %4 FROM %2%5)").arg(f, t, nicht, ausdruck, wo),
            jet::dbOpenSnapshot);
        if (!vergeben.Eof())
            return kopf + das + QStringLiteral(": den Wert „%1“, den die Änderung einem gewählten Datensatz gäbe, hat "
                                               "schon der Datensatz mit %2 „%1“.")
                              .arg(WertAlsText(vergeben.value(0)), Feldbeschriftung(tabelle, feld)) + tun;
    } catch (const jet::JetError& fehler) {
        // The expression read alone: the field is named without the value.
        jet::logIgnored(QStringLiteral("Globales Ändern ") + tabelle, fehler);
    }
    return kopf + das + QStringLiteral(": die Änderung gäbe ihn mehreren Datensätzen.") + tun;
}

// The same count over the rows `betroffen` held before the statement, as they stand
// after it: the condition may no longer select them.
QList<Begrenzung> nachherZählen(const jet::Recordset& betroffen, QList<Begrenzung> begrenzungen) {
    for (Begrenzung& b : begrenzungen) b.außerhalb = betroffen.CountWhere(außerhalbBedingung(b));
    return begrenzungen;
}

// A statement that put a limited field out of its limits in more rows than before.
struct Bereichsverstoß : std::runtime_error {
    explicit Bereichsverstoß(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}
};

} // namespace

std::optional<QString> AktionsabfrageAusführen(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                                const QString& anweisung) {
    try {
        database::Transaktion transaktion;
        // The engine refuses an action statement over a row another workstation
        // holds in an edit; it is asked before anything is written.
        jet::Recordset betroffen = db.OpenRecordset(VoranzeigeAbfrage(tabelle, bedingung), jet::dbOpenDynaset);
        if (betroffen.AnyLockedByOther()) throw jet::JetError(jet::kRecordLocked, jet::errorText(jet::kRecordLocked));
        // A delete leaves no value behind; a change is checked on the rows it changed.
        const bool löschen = anweisung.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
        const QList<Begrenzung> vorher = löschen ? QList<Begrenzung>{} : begrenzungenZählen(db, tabelle, bedingung);
        db.Execute(anweisung, jet::dbFailOnError);
        // The assignments are the user's SQL, but no row may leave it holding a key without a rate.
        const QList<Begrenzung> nachher = nachherZählen(betroffen, vorher);
        betroffen.Close();
        for (qsizetype i = 0; i < nachher.size(); ++i)
            if (nachher[i].außerhalb > vorher[i].außerhalb)
                throw Bereichsverstoß(QStringLiteral("Das Feld %1 erhielte einen Wert außerhalb des Bereichs %2. Es "
                                                     "wurde nichts geändert.")
                                          .arg(Feldbeschriftung(tabelle, nachher[i].feld), nachher[i].bereich.text()));
        transaktion.commit();
        return std::nullopt;
    } catch (const Bereichsverstoß& grenze) {
        jet::logIgnored(anweisung, grenze);
        return QStringLiteral("Fehler bei der Durchführung der Aktionsabfrage!\r\r") + QString::fromStdString(grenze.what());
    } catch (const std::exception& fehler) {
        jet::logError(anweisung, fehler);
        if (const auto* jet = dynamic_cast<const jet::JetError*>(&fehler); jet && jet->number() == jet::kDuplicateKey)
            return doppelterWertMeldung(db, tabelle, bedingung, anweisung);
        return jet::errorMessage(QStringLiteral("Fehler bei der Durchführung der Aktionsabfrage!"), fehler);
    }
}

QString ZuweisungAnfügen(const QString& zuweisungen, const QString& feld, const QString& wert) {
    QString text = zuweisungen;
    if (!text.isEmpty()) text += QStringLiteral(", \r\n");
    return text + feld + QStringLiteral(" = ") + wert;
}

QList<Feld> Tabellenfelder(jet::Database& db, const QString& tabelle) {
    QList<Feld> felder;
    try {
        for (const jet::Field& feld : db.TableDefs()[tabelle].Fields()) felder.append({feld.Name(), feld.Type()});
    } catch (const jet::JetError& fehler) {
        // The preview tells the user what is wrong with the table.
        jet::logError(QStringLiteral("Globales Ändern ") + tabelle, fehler);
    }
    return felder;
}

namespace {

bool textfeld(const Feld& feld) { return feld.typ == jet::dbText || feld.typ == jet::dbMemo; }

bool zahlfeld(const Feld& feld) {
    switch (feld.typ) {
    case jet::dbByte:
    case jet::dbInteger:
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble:
        return true;
    default: return false;
    }
}

bool wertfeld(const Feld& feld) {
    return zahlfeld(feld) || feld.typ == jet::dbDate || feld.typ == jet::dbBoolean;
}

const Feld* feldNamens(const QList<Feld>& felder, const QString& name) {
    for (const Feld& feld : felder)
        if (feld.name.compare(name, Qt::CaseInsensitive) == 0) return &feld;
    return nullptr;
}

// A number as the engine's syntax writes it: ASCII digits, a point as the
// decimal separator, an exponent ("−5" with the minus sign U+2212 is none,
// though the runtime's conversion reads it).
bool sqlZahl(const QString& t) {
    static const QRegularExpression zahl(QStringLiteral("^[-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?$"));
    return zahl.match(t).hasMatch() && std::isfinite(t.toDouble());
}

// One number in any notation, not a sum of several ("12.5", "1e3", "0x10"):
// none but the one rule of typed numbers reads it.
bool zahlwort(const QString& t) {
    static const QRegularExpression wort(QStringLiteral("^[-+\\x{2212}]?\\s*[0-9.,][0-9A-Za-z.,]*$"));
    return sqlZahl(t) || wort.match(t).hasMatch();
}

// Whether a value uses what makes it an expression for a text field: a field
// of the row, a function, a quoted text, a #date#, a [field] or Null. Bare
// numbers and operators alone are a text as typed (030-123456, 1/2).
bool ausdrucksMerkmal(const QString& t, const QList<Feld>& felder) {
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == u'\'' || c == u'"' || c == u'#' || c == u'[') {
            if (t.indexOf(c == u'[' ? QChar(u']') : c, i + 1) > i) return true;
            ++i;
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype ende = i;
            while (ende < t.size() && (t[ende].isLetterOrNumber() || t[ende] == u'_')) ++ende;
            const QString wort = t.mid(i, ende - i);
            qsizetype danach = ende;
            while (danach < t.size() && t[danach].isSpace()) ++danach;
            // A word that starts with a digit is a number ("1e5").
            if (!c.isDigit() && ((danach < t.size() && t[danach] == u'(') ||
                                 wort.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0 || feldNamens(felder, wort)))
                return true;
            i = ende;
        } else {
            ++i;
        }
    }
    return false;
}

// Whether the engine reads the value as an expression over the table's rows.
bool ausdruck(jet::Database& db, const QString& tabelle, const QString& t) {
    try {
        db.OpenRecordset(QStringLiteral("SELECT (") + t + QStringLiteral(") FROM ") + tabelle + QStringLiteral(" WHERE 1 = 0"),
                         jet::dbOpenSnapshot);
        return true;
    } catch (const jet::JetError& fehler) {
        // Not an expression: the value is read as typed.
        jet::logIgnored(QStringLiteral("Globales Ändern, Wert ") + t, fehler);
        return false;
    }
}

// The text of a value that is one quoted text and nothing else ('Versand').
std::optional<QString> textkonstante(const QString& t) {
    if (t.size() < 2 || (t.front() != u'\'' && t.front() != u'"') || t.back() != t.front()) return std::nullopt;
    const QString doppelt(2, t.front());
    QString innen = t.mid(1, t.size() - 2);
    if (QString(innen).remove(doppelt).contains(t.front())) return std::nullopt;
    return innen.replace(doppelt, QString(t.front()));
}

// A German number, date or Ja/Nein as the grid reads it, in the engine's syntax.
std::optional<QString> literal(const QString& t, int typ) {
    const std::optional<QVariant> v = grid::cellValue(t, typ);
    if (!v || v->isNull()) return std::nullopt;
    switch (v->typeId()) {
    case QMetaType::Bool: return v->toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return jet::sql::dateLiteral(v->toDateTime());
    case QMetaType::LongLong: return QString::number(v->toLongLong());
    default: return QString::number(v->toDouble(), 'f', QLocale::FloatingPointShortest);
    }
}

// One assignment of a written list: the field and the value as written.
struct Zuweisung {
    QString feld, wert;
    qsizetype wertAb = -1; // where the value starts in its part; -1 without "="
};

Zuweisung zuweisung(const QString& teil) {
    const qsizetype gleich = teil.indexOf(u'=');
    if (gleich < 0) return {};
    QString feld = teil.left(gleich).trimmed();
    if (feld.startsWith(u'[') && feld.endsWith(u']')) feld = feld.mid(1, feld.size() - 2);
    const QString wert = teil.mid(gleich + 1).trimmed();
    return {feld, wert, wert.isEmpty() ? gleich + 1 : teil.indexOf(wert, gleich + 1)};
}

// The list split at the commas between assignments: none inside quotes,
// brackets or parentheses, nor a comma between digits that starts no
// assignment (SktoProzent1 = 2,5): that is the German decimal comma, and the
// value is read as a German number. Joined with "," the parts give the list again.
QStringList zuweisungenTeilen(const QString& zuweisungen) {
    QStringList teile;
    QString teil;
    QChar anführung;
    int tiefe = 0;
    for (const QChar c : zuweisungen) {
        if (!anführung.isNull()) {
            if (c == anführung) anführung = QChar();
        } else if (c == u'\'' || c == u'"') {
            anführung = c;
        } else if (c == u'(' || c == u'[') {
            ++tiefe;
        } else if ((c == u')' || c == u']') && tiefe > 0) {
            --tiefe;
        } else if (c == u',' && tiefe == 0) {
            teile << teil;
            teil.clear();
            continue;
        }
        teil += c;
    }
    teile << teil;
    for (qsizetype k = teile.size() - 1; k > 0; --k) {
        const QString& davor = teile[k - 1];
        const QString& danach = teile[k];
        if (!davor.isEmpty() && davor.back().isDigit() && !danach.isEmpty() && danach.front().isDigit() &&
            !danach.contains(u'=')) {
            teile[k - 1] += u',' + danach;
            teile.removeAt(k);
        }
    }
    return teile;
}

} // namespace

Feldwert WertFürFeld(jet::Database& db, const QString& tabelle, const Feld& feld, const QString& wert,
                     const QList<Feld>& felder) {
    const QString t = wert.trimmed();
    if (t.isEmpty()) return {Wertart::Ausdruck, wert};
    if (feldNamens(felder, t)) return {Wertart::Feldname, wert};
    if (textfeld(feld))
        return ausdrucksMerkmal(t, felder) && ausdruck(db, tabelle, t) ? Feldwert{Wertart::Ausdruck, wert}
                                                                      : Feldwert{Wertart::Klartext, jet::sql::quoted(t)};
    if (!wertfeld(feld)) return {Wertart::Ausdruck, wert};
    const std::optional<QString> text = textkonstante(t);
    const QString zahl = text.value_or(t);
    const std::optional<QString> deutsch = literal(zahl, feld.typ);
    // A number the engine reads as the grid does stays as written ("2026", '12');
    // where they differ ("1.000": 1 or 1000), the German reading holds.
    if (zahlfeld(feld) && deutsch && sqlZahl(zahl) && deutsch->toDouble() == zahl.toDouble())
        return {Wertart::Ausdruck, wert};
    if (deutsch) return {Wertart::Klartext, *deutsch};
    // Another quoted text is none; neither is a number only the engine reads
    // ("12.5", "0.125", "1e3"), nor a bare number or sum for a date or Yes/No field ("2026").
    if (text || (zahlfeld(feld) && zahlwort(zahl)) || (!zahlfeld(feld) && !ausdrucksMerkmal(t, felder)))
        return {Wertart::Unlesbar, {}};
    return ausdruck(db, tabelle, t) ? Feldwert{Wertart::Ausdruck, wert} : Feldwert{Wertart::Unlesbar, {}};
}

std::optional<Wertfehler> ErsterWertfehler(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                           const QList<Feld>& felder) {
    for (const QString& teil : zuweisungenTeilen(zuweisungen)) {
        const Zuweisung z = zuweisung(teil);
        const Feld* feld = z.wertAb < 0 ? nullptr : feldNamens(felder, z.feld);
        if (!feld) continue;
        const Feldwert gelesen = WertFürFeld(db, tabelle, *feld, z.wert, felder);
        // What the engine reads as written stays: True for a Yes/No field, a
        // number that a text field stores as written, and a number field's
        // number in the statement's own syntax, which no German reading
        // contradicts ("1234.56", as adding a typed "1.234,56" writes it).
        const bool wieGeschrieben =
            gelesen.anweisung == z.wert ||
            (textfeld(*feld) && sqlZahl(z.wert) &&
             QString::number(z.wert.toDouble(), 'f', QLocale::FloatingPointShortest) == z.wert) ||
            (zahlfeld(*feld) && gelesen.art == Wertart::Unlesbar && sqlZahl(z.wert));
        if ((gelesen.art == Wertart::Klartext || gelesen.art == Wertart::Unlesbar) && !wieGeschrieben)
            return Wertfehler{*feld, z.wert, gelesen};
    }
    return std::nullopt;
}

namespace {

// What a number, date or Yes/No field takes, as the messages name it.
QString erwartet(const Feld& feld) {
    return feld.typ == jet::dbDate      ? QStringLiteral("ein Datum")
           : feld.typ == jet::dbBoolean ? QStringLiteral("Ja oder Nein")
                                        : QStringLiteral("eine Zahl");
}

} // namespace

QString WertfehlerMeldung(const Wertfehler& fehler) {
    if (fehler.gelesen.art == Wertart::Unlesbar)
        return QStringLiteral("Der Wert für das Feld %1 ist weder %2 noch ein Ausdruck: %3")
            .arg(fehler.feld.name, erwartet(fehler.feld), fehler.wert);
    if (textfeld(fehler.feld))
        return QStringLiteral("Der Wert für das Textfeld %1 steht nicht in Anführungszeichen: %2\r\r"
                              "Texte werden in Anführungszeichen geschrieben, zum Beispiel:\r%1 = %3")
            .arg(fehler.feld.name, fehler.wert, fehler.gelesen.anweisung);
    return QStringLiteral("Der Wert für das Feld %1 steht nicht in der Schreibweise der Datenbank: %2\r\r"
                          "Zahlen werden mit Punkt, Daten zwischen # als Monat-Tag-Jahr geschrieben, zum Beispiel:\r%1 = %3")
        .arg(fehler.feld.name, fehler.wert, fehler.gelesen.anweisung);
}

QString FeldOderTextFrage(const QString& feldname) {
    return QStringLiteral("Feld %1 oder Text \"%1\"?\r\r"
                          "Ja: der Inhalt des Feldes %1 wird übernommen.\r"
                          "Nein: der Text \"%1\" wird eingetragen.")
        .arg(feldname);
}

std::optional<QString> FeldnamenKlären(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                       const QList<Feld>& felder) {
    QStringList teile = zuweisungenTeilen(zuweisungen);
    for (QString& teil : teile) {
        const Zuweisung z = zuweisung(teil);
        const Feld* feld = z.wertAb < 0 ? nullptr : feldNamens(felder, z.feld);
        if (!feld || WertFürFeld(db, tabelle, *feld, z.wert, felder).art != Wertart::Feldname) continue;
        const dialogs::Answer antwort = dialogs::askYesNoCancel(FeldOderTextFrage(z.wert), dialogs::Answer::Cancel);
        if (antwort == dialogs::Answer::Cancel) return std::nullopt;
        const QString wert = antwort == dialogs::Answer::Yes ? u'[' + z.wert + u']' : jet::sql::quoted(z.wert);
        teil.replace(z.wertAb, z.wert.size(), wert);
    }
    return teile.join(u',');
}

namespace {

// The field a value names alone, bare or in brackets.
const Feld* feldVerweis(const QString& wert, const QList<Feld>& felder) {
    const QString t = wert.trimmed();
    return feldNamens(felder, t.startsWith(u'[') && t.endsWith(u']') ? t.mid(1, t.size() - 2) : t);
}

// The value a field of type `typ` takes for a stored value, read as the grid
// reads a typed one; a date is no number, and a number no date.
std::optional<QVariant> gelesen(int typ, const QVariant& wert) {
    if (typ == jet::dbDate && wert.typeId() != QMetaType::QString && wert.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    if (typ != jet::dbDate && wert.typeId() == QMetaType::QDateTime) return std::nullopt;
    return grid::cellValue(wert, typ);
}

// Whether the engine's conversion gave the value the grid's reading gives.
bool gleichGelesen(const QVariant& umgewandelt, const QVariant& wert, int typ) {
    if (umgewandelt.isNull()) return false;
    if (typ == jet::dbDate) return umgewandelt.toDateTime() == wert.toDateTime();
    if (typ == jet::dbBoolean) return umgewandelt.toBool() == wert.toBool();
    const double a = umgewandelt.toDouble(), b = wert.toDouble();
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// The engine's conversion to the field's type.
QString umwandlung(int typ) {
    switch (typ) {
    case jet::dbByte:
    case jet::dbInteger:
        return QStringLiteral("CInt");
    case jet::dbLong:
        return QStringLiteral("CLng");
    case jet::dbCurrency:
        return QStringLiteral("CCur");
    case jet::dbSingle:
        return QStringLiteral("CSng");
    case jet::dbDate:
        return QStringLiteral("CDate");
    case jet::dbBoolean:
        return QStringLiteral("CBool");
    default:
        return QStringLiteral("CDbl");
    }
}

// What the user is told about the first value of `quelle` in the rows the
// condition selects that `ziel` does not take as the grid reads it, or that the
// statement's conversion would store otherwise or not at all ("2.5" is a date
// to the grid, none to the engine); none when every value goes over as read.
std::optional<QString> übernahmeFehler(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                       const Feld& quelle, const Feld& ziel, const QString& konvertiert) {
    const QString bezug = u'[' + quelle.name + u']';
    const auto passtNicht = [&](const QVariant& wert) {
        return QStringLiteral("Der Inhalt des Feldes %1 passt nicht in das Feld %2, das %3 erwartet: %4")
            .arg(quelle.name, ziel.name, erwartet(ziel), grid::editText(wert, quelle.typ));
    };
    const QString paare = abfrage(QStringLiteral("DISTINCT ") + bezug + QStringLiteral(", ") + konvertiert, tabelle, bedingung);
    QString gesamt;
    try {
        for (jet::Recordset satz = db.OpenRecordset(paare, jet::dbOpenSnapshot); !satz.Eof(); satz.MoveNext()) {
            const QVariant wert = satz.value(0);
            if (wert.isNull()) continue;
            const std::optional<QVariant> wie = gelesen(ziel.typ, wert);
            if (!wie || !gleichGelesen(satz.value(1), *wie, ziel.typ)) return passtNicht(wert);
        }
        return std::nullopt;
    } catch (const jet::JetError& fehler) {
        // The engine cannot convert some value: each is tried on its own to name it.
        jet::logIgnored(paare, fehler);
        gesamt = jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler);
    }
    const QString werte = abfrage(QStringLiteral("DISTINCT ") + bezug, tabelle, bedingung);
    const QString eingegrenzt = bedingung.trimmed().isEmpty() ? QString() : u'(' + bedingung + QStringLiteral(") AND ");
    try {
        for (jet::Recordset satz = db.OpenRecordset(werte, jet::dbOpenSnapshot); !satz.Eof(); satz.MoveNext()) {
            const QVariant wert = satz.value(0);
            if (wert.isNull()) continue;
            if (!gelesen(ziel.typ, wert)) return passtNicht(wert);
            const QString einzeln =
                abfrage(konvertiert, tabelle, eingegrenzt + bezug + QStringLiteral(" = ") + jet::sql::quoted(wert.toString()));
            try {
                jet::Recordset umgewandelt = db.OpenRecordset(einzeln, jet::dbOpenSnapshot);
                if (!umgewandelt.Eof() && !gleichGelesen(umgewandelt.value(0), *gelesen(ziel.typ, wert), ziel.typ))
                    return passtNicht(wert);
            } catch (const jet::JetError& fehler) {
                jet::logIgnored(einzeln, fehler);
                return passtNicht(wert);
            }
        }
    } catch (const jet::JetError& fehler) {
        // Unchecked values could be stored as 0: nothing runs.
        jet::logError(werte, fehler);
        return jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler);
    }
    return gesamt;
}

} // namespace

Feldübernahme FeldinhalteÜbernehmen(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                    const QString& zuweisungen, const QList<Feld>& felder) {
    QStringList teile = zuweisungenTeilen(zuweisungen);
    for (QString& teil : teile) {
        const Zuweisung z = zuweisung(teil);
        const Feld* ziel = z.wertAb < 0 ? nullptr : feldNamens(felder, z.feld);
        const Feld* quelle = feldVerweis(z.wert, felder);
        if (!ziel || !quelle || quelle->typ == ziel->typ || !wertfeld(*ziel)) continue;
        const QString konvertiert = umwandlung(ziel->typ) + QStringLiteral("([") + quelle->name + QStringLiteral("])");
        if (const std::optional<QString> fehler = übernahmeFehler(db, tabelle, bedingung, *quelle, *ziel, konvertiert))
            return {zuweisungen, *fehler};
        teil.replace(z.wertAb, z.wert.size(), konvertiert);
    }
    return {teile.join(u','), {}};
}

QList<GespeicherteAnweisung> GespeicherteAnweisungenLesen(jet::Database& db) {
    QList<GespeicherteAnweisung> liste;
    try {
        jet::Recordset satz =
            db.OpenRecordset(QStringLiteral("SELECT * FROM Einstellungen WHERE Einstellung LIKE 'GlobalesÄndern-*'"),
                             jet::dbOpenSnapshot);
        for (; !satz.Eof(); satz.MoveNext())
            liste.append({satz.value(QStringLiteral("Einstellung")).toString().mid(kGespeicherteAnweisungPräfix.size()),
                          satz.value(QStringLiteral("Memowert")).toString()});
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("GespeicherteAnweisungenLesen"), fehler);
    }
    return liste;
}

bool AnweisungSpeichern(const QString& name, const QString& anweisung) {
    return EinstellungSchreiben(kGespeicherteAnweisungPräfix + name, anweisung, true);
}

} // namespace zarfin
