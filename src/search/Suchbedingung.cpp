#include "search/Suchbedingung.h"

#include "database/Feldbeschriftungen.h"
#include "core/TextHilfen.h"
#include "platform/input/DateText.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <QLocale>
#include <cmath>
#include <exception>

namespace zarfin {

namespace {

bool istZahlTyp(int typ) { return typ >= jet::dbByte && typ <= jet::dbDouble; }

// A typed number in the engine's syntax: the German reading where there is one
// ("1.000" is a thousand, "1,5" one and a half), else the text as written where
// only the engine reads a number in it ("0.125", "12.5"); none for any other.
std::optional<QString> zahlLiteral(const QString& text) {
    if (const std::optional<double> wert = input::readNumber(text))
        return QString::number(*wert, 'f', QLocale::FloatingPointShortest);
    bool ok = false;
    const double wert = text.toDouble(&ok);
    if (ok && std::isfinite(wert)) return text;
    return std::nullopt;
}

// A range value: numbers in the engine's syntax, dates as date literals;
// anything else, and a number or date that is none, as a quoted text.
QString vonBisWert(const QString& text, int typ) {
    if (istZahlTyp(typ)) {
        if (const std::optional<QString> zahl = zahlLiteral(text)) return *zahl;
    } else if (typ == jet::dbDate) {
        if (const auto datum = DatumAusEingabe(text)) return jet::sql::dateLiteral(*datum);
    }
    return jet::sql::quoted(text);
}

SuchZustand nichtsEingegeben() {
    SuchZustand ergebnis;
    ergebnis.SuchArt = -1;
    ergebnis.Suchunterart = -1;
    ergebnis.Suchwert = QString();
    return ergebnis;
}

} // namespace

QList<SuchFeld> SuchFelder(const jet::Recordset& satz) {
    QList<SuchFeld> felder;
    try {
        for (const jet::Field& feld : satz.Fields()) {
            if (feld.SourceTable().isEmpty() || feld.SourceField().isEmpty()) continue;
            felder.append({feld.SourceTable() + u'.' + feld.SourceField(), feld.Type(),
                           Feldbeschriftung(feld.SourceTable(), feld.SourceField())});
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchFelder"), fehler);
    }
    return felder;
}

QString BezugGeklammert(const QString& eintrag) {
    const int punkt = eintrag.indexOf(u'.');
    if (punkt < 0) return jet::sql::name(eintrag);
    return eintrag.left(punkt + 1) + jet::sql::name(eintrag.mid(punkt + 1));
}

SuchZustand VolltextSuche(const QString& suchtext, const QStringList& einträge, const QString& gewählt, bool alleFelder) {
    if (suchtext.isEmpty() || einträge.isEmpty() || (!alleFelder && gewählt.isEmpty())) return nichtsEingegeben();
    SuchZustand ergebnis;
    ergebnis.SuchArt = 0;
    ergebnis.Suchunterart = 1;
    ergebnis.Suchwert = suchtext;
    const QString muster = QStringLiteral(" LIKE ") + jet::sql::quoted(u'*' + jet::sql::likeLiteral(suchtext) + u'*') + u' ';
    if (alleFelder) {
        QStringList bezüge;
        for (const QString& eintrag : einträge) bezüge << BezugGeklammert(eintrag);
        ergebnis.suchsql = u'(' + bezüge.join(QStringLiteral(" & ")) + u')' + muster;
    } else {
        ergebnis.suchsql = BezugGeklammert(gewählt) + muster;
    }
    ergebnis.SuchVolltextForm = alleFelder;
    return ergebnis;
}

SuchZustand VonBisSuche(const QList<VonBisZeile>& zeilen) {
    QString suchwert, bedingung;
    for (const VonBisZeile& zeile : zeilen) {
        suchwert += zeile.Von + u';' + zeile.Bis + u'@';
        for (const auto& [text, vergleich] : {std::pair{zeile.Von, QStringLiteral(" >= ")}, std::pair{zeile.Bis, QStringLiteral(" <= ")}}) {
            if (text.trimmed().isEmpty()) continue;
            if (!bedingung.isEmpty()) bedingung += QStringLiteral(" AND ");
            bedingung += BezugGeklammert(zeile.Eintrag) + vergleich + vonBisWert(text, zeile.Typ);
        }
    }
    SuchZustand ergebnis = nichtsEingegeben();
    ergebnis.Suchwert = suchwert;
    if (bedingung.isEmpty()) return ergebnis;
    ergebnis.SuchArt = 1;
    ergebnis.Suchunterart = 1;
    ergebnis.suchsql = bedingung;
    return ergebnis;
}

SuchZustand SqlSuche(const QString& sqlText) {
    if (sqlText.isEmpty()) return nichtsEingegeben();
    SuchZustand ergebnis;
    ergebnis.SuchArt = 2;
    ergebnis.Suchunterart = 2;
    ergebnis.Suchwert = sqlText;
    ergebnis.suchsql = sqlText;
    return ergebnis;
}

QList<QPair<QString, QString>> VonBisWerte(const QString& suchwert, int zeilen) {
    const QStringList stücke = suchwert.split(u'@');
    QList<QPair<QString, QString>> werte;
    for (int k = 0; k < zeilen; ++k) {
        const QString stück = k < stücke.size() ? stücke[k] : QString();
        const int trenner = stück.indexOf(u';');
        if (stück.isEmpty() || trenner < 0) {
            werte.append({stück, QString()});
        } else {
            werte.append({stück.left(trenner), stück.mid(trenner + 1)});
        }
    }
    return werte;
}

std::optional<QDate> DatumAusEingabe(const QString& text) {
    bool gültig = true;
    const std::optional<QDate> datum = input::parseDate(text.trimmed(), QDate::currentDate(), &gültig);
    if (!gültig || !datum || !datum->isValid()) return std::nullopt;
    return datum;
}

QString SqlKriterium(const QString& eintrag, int typ, const QString& relation, const QString& term) {
    QString wert;
    if (typ == jet::dbDate) {
        const auto datum = DatumAusEingabe(term);
        wert = datum ? jet::sql::dateLiteral(*datum) : jet::sql::quoted(term);
    } else if (typ == jet::dbText || typ == jet::dbMemo) {
        wert = jet::sql::quoted(term);
    } else if (typ == jet::dbBoolean) {
        const std::optional<bool> schalter = TextAlsSchalter(term.trimmed());
        wert = schalter ? (*schalter ? QStringLiteral("True") : QStringLiteral("False")) : jet::sql::quoted(term);
    } else if (typ >= jet::dbInteger && typ <= jet::dbDouble) {
        // Not as typed: the engine would read "1.000" as 1 and refuse "1,5".
        wert = zahlLiteral(term).value_or(QStringLiteral("0"));
    } else {
        wert = zahlLiteral(term).value_or(jet::sql::quoted(term));
    }
    return BezugGeklammert(eintrag) + u' ' + relation + u' ' + wert;
}

QString SqlKriteriumAnfügen(const QString& sqlText, const QString& kriterium, const QString& verknüpfung) {
    if (sqlText.isEmpty()) return kriterium;
    if (verknüpfung == QLatin1String("Und")) return sqlText + QStringLiteral(" AND (") + kriterium + u')';
    if (verknüpfung == QLatin1String("Oder")) return sqlText + QStringLiteral(" OR (") + kriterium + u')';
    if (verknüpfung == QLatin1String("Nicht")) return sqlText + QStringLiteral(" AND (NOT ") + kriterium + u')';
    return kriterium;
}

std::optional<QString> BenutzerBedingungPrüfen(const QString& bedingung) {
    static const QStringList verboten = {"INSERT", "UPDATE", "DELETE", "DROP",   "ALTER",  "CREATE",  "INTO",    "ATTACH",
                                         "DETACH", "PRAGMA", "VACUUM", "REINDEX", "GRANT", "REVOKE", "EXECUTE", "EXEC",
                                         "BEGIN",  "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    const auto meldung = [](const QString& grund) {
        return QStringLiteral("Die Suchabfrage ist keine reine Suchbedingung und wird nicht ausgeführt.\r\r") + grund +
               QStringLiteral("\r\rBitte korrigieren Sie die Eingabe!");
    };
    QChar ende;  // the closing character of the literal or name being read
    QString wort;
    for (int i = 0; i <= bedingung.size(); ++i) {
        const QChar z = i < bedingung.size() ? bedingung[i] : QChar(u' ');
        if (!ende.isNull()) {
            if (z == ende) ende = QChar();
            continue;
        }
        if (z.isLetter() || z == u'_') {
            wort += z;
            continue;
        }
        if (!wort.isEmpty() && verboten.contains(wort.toUpper()))
            return meldung(QStringLiteral("Befehle, die Daten ändern, sind hier nicht erlaubt: ") + wort.toUpper());
        wort.clear();
        if (z == u';') return meldung(QStringLiteral("Mehrere Befehle (\";\") sind hier nicht erlaubt."));
        if (z == u'\'' || z == u'"') ende = z;
        else if (z == u'[') ende = u']';
    }
    return std::nullopt;
}

} // namespace zarfin
