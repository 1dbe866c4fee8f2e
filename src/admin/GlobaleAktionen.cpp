#include "admin/GlobaleAktionen.h"

#include "core/DatensatzHilfen.h"
#include "core/Einstellungen.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"

#include <QRegularExpression>

namespace zarfin {

QStringList GlobaleTabellen(const jet::Database& db) {
    QStringList tabellen;
    for (const jet::TableDef& t : db.TableDefs())
        if (!(t.Attributes() & jet::dbSystemObject)) tabellen << t.Name();
    return tabellen;
}

QString VoranzeigeAbfrage(const QString& tabelle, const QString& bedingung) {
    QString abfrage = QStringLiteral("SELECT * FROM ") + tabelle;
    if (!bedingung.trimmed().isEmpty()) abfrage += QStringLiteral(" WHERE ") + bedingung;
    return abfrage;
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

std::optional<QString> AktionsabfrageAusführen(jet::Database& db, const QString& tabelle, const QString& bedingung,
                                                const QString& anweisung) {
    try {
        database::Transaktion transaktion;
        // The engine refuses an action statement over a row another workstation
        // holds in an edit; it is asked before anything is written.
        jet::Recordset betroffen = db.OpenRecordset(VoranzeigeAbfrage(tabelle, bedingung), jet::dbOpenDynaset);
        const bool gesperrt = betroffen.AnyLockedByOther();
        betroffen.Close();
        if (gesperrt) throw jet::JetError(jet::kRecordLocked, jet::errorText(jet::kRecordLocked));
        db.Execute(anweisung, jet::dbFailOnError);
        transaktion.commit();
        return std::nullopt;
    } catch (const std::exception& fehler) {
        jet::logError(anweisung, fehler);
        return jet::errorMessage(QStringLiteral("Fehler bei der Durchführung der Aktionsabfrage!"), fehler);
    }
}

QString ZuweisungAnfügen(const QString& zuweisungen, const QString& feld, const QString& wert) {
    QString text = zuweisungen;
    if (!text.isEmpty()) text += QStringLiteral(", \r\n");
    return text + feld + QStringLiteral(" = ") + wert;
}

namespace {

bool zahl(const QString& t) {
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// A value the engine reads as more than plain text.
bool ausdruck(const QString& t, const QStringList& felder) {
    if (t.compare(QStringLiteral("Null"), Qt::CaseInsensitive) == 0) return true;
    if (t.size() >= 2 && t.front() == u'#' && t.back() == u'#') return true;
    if (t.size() >= 2 && (t.front() == u'\'' || t.front() == u'"') && t.back() == t.front()) return true;
    static const QRegularExpression wort(QStringLiteral("[\\p{L}\\p{N}_]+"));
    for (auto treffer = wort.globalMatch(t); treffer.hasNext();)
        if (felder.contains(treffer.next().captured(), Qt::CaseInsensitive)) return true;
    return false;
}

// The list split at the commas between assignments: none inside quotes,
// brackets or parentheses.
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
    return teile;
}

} // namespace

QString Textwert(const QString& wert, const QStringList& felder) {
    const QString t = wert.trimmed();
    return t.isEmpty() || ausdruck(t, felder) ? wert : jet::sql::quoted(t);
}

std::optional<Textzuweisung> TextOhneAnführungszeichen(const QString& zuweisungen, const QStringList& textfelder,
                                                   const QStringList& felder) {
    for (const QString& teil : zuweisungenTeilen(zuweisungen)) {
        const qsizetype gleich = teil.indexOf(u'=');
        if (gleich < 0) continue;
        QString feld = teil.left(gleich).trimmed();
        if (feld.startsWith(u'[') && feld.endsWith(u']')) feld = feld.mid(1, feld.size() - 2);
        const QString wert = teil.mid(gleich + 1).trimmed();
        if (textfelder.contains(feld, Qt::CaseInsensitive) && !wert.isEmpty() && !zahl(wert) && !ausdruck(wert, felder))
            return Textzuweisung{feld, wert};
    }
    return std::nullopt;
}

QString TextOhneAnführungszeichenMeldung(const Textzuweisung& zuweisung) {
    return QStringLiteral("Der Wert für das Textfeld %1 steht nicht in Anführungszeichen: %2\r\r"
                          "Texte werden in Anführungszeichen geschrieben, zum Beispiel:\r%1 = %3")
        .arg(zuweisung.feld, zuweisung.wert, jet::sql::quoted(zuweisung.wert));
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
