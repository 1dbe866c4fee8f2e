#include "admin/GlobaleAktionen.h"

#include "core/DatensatzHilfen.h"
#include "core/Einstellungen.h"
#include "database/Transaktion.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"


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

// Whether the engine reads the value as an expression over the table's rows.
bool ausdruck(jet::Database& db, const QString& tabelle, const QString& t) {
    try {
        db.OpenRecordset(QStringLiteral("SELECT (") + t + QStringLiteral(") FROM ") + tabelle + QStringLiteral(" WHERE 1 = 0"),
                         jet::dbOpenSnapshot);
        return true;
    } catch (const jet::JetError& fehler) {
        // Not an expression: the value is a text.
        jet::logIgnored(QStringLiteral("Globales Ändern, Wert ") + t, fehler);
        return false;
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
// brackets or parentheses. Joined with "," the parts give the list again.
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

Wertart TextfeldWert(jet::Database& db, const QString& tabelle, const QString& wert, const QStringList& felder) {
    const QString t = wert.trimmed();
    if (t.isEmpty()) return Wertart::Ausdruck;
    if (felder.contains(t, Qt::CaseInsensitive)) return Wertart::Feldname;
    return zahl(t) || !ausdruck(db, tabelle, t) ? Wertart::Text : Wertart::Ausdruck;
}

QString Textwert(jet::Database& db, const QString& tabelle, const QString& wert, const QStringList& felder) {
    return TextfeldWert(db, tabelle, wert, felder) == Wertart::Text ? jet::sql::quoted(wert.trimmed()) : wert;
}

std::optional<Textzuweisung> TextOhneAnführungszeichen(jet::Database& db, const QString& tabelle,
                                                   const QString& zuweisungen, const QStringList& textfelder,
                                                   const QStringList& felder) {
    for (const QString& teil : zuweisungenTeilen(zuweisungen)) {
        const Zuweisung z = zuweisung(teil);
        if (z.wertAb < 0 || !textfelder.contains(z.feld, Qt::CaseInsensitive) || zahl(z.wert)) continue;
        if (TextfeldWert(db, tabelle, z.wert, felder) == Wertart::Text) return Textzuweisung{z.feld, z.wert};
    }
    return std::nullopt;
}

QString FeldOderTextFrage(const QString& feldname) {
    return QStringLiteral("Feld %1 oder Text \"%1\"?\r\r"
                          "Ja: der Inhalt des Feldes %1 wird übernommen.\r"
                          "Nein: der Text \"%1\" wird eingetragen.")
        .arg(feldname);
}

std::optional<QString> FeldnamenKlären(jet::Database& db, const QString& tabelle, const QString& zuweisungen,
                                       const QStringList& textfelder, const QStringList& felder) {
    QStringList teile = zuweisungenTeilen(zuweisungen);
    for (QString& teil : teile) {
        const Zuweisung z = zuweisung(teil);
        if (z.wertAb < 0 || !textfelder.contains(z.feld, Qt::CaseInsensitive) ||
            TextfeldWert(db, tabelle, z.wert, felder) != Wertart::Feldname)
            continue;
        const dialogs::Answer antwort = dialogs::askYesNoCancel(FeldOderTextFrage(z.wert), dialogs::Answer::Cancel);
        if (antwort == dialogs::Answer::Cancel) return std::nullopt;
        const QString wert = antwort == dialogs::Answer::Yes ? u'[' + z.wert + u']' : jet::sql::quoted(z.wert);
        teil.replace(z.wertAb, z.wert.size(), wert);
    }
    return teile.join(u',');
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
