/*
 * Turns the entries of three kinds of search into a SuchZustand whose suchsql is an SQL condition,
 * and checks conditions the user wrote. Range values pass through wertLiteral, which uses the
 * field's type code to choose a number, date or quoted literal; SuchwertAblehnung applies the same
 * tests and words the refusal. Suchwert keeps the raw entry beside the condition, and VonBisWerte
 * turns the text VonBisSuche wrote there back into grid cells.
 */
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

// Depends on the type codes from dbByte to dbDouble lying in one run, with Integer, Long, Currency
// and Single between them; Boolean lies below and Date above.
bool istZahlTyp(int typ) { return typ >= jet::dbByte && typ <= jet::dbDouble; }

// A typed number in the engine's syntax, read by the one rule of typed numbers
// alone: "1.000" is a thousand, "0.125" and "1e3" no number.
std::optional<QString> zahlLiteral(const QString& text) {
    const std::optional<double> wert = input::readNumber(text);
    if (!wert || !std::isfinite(*wert)) return std::nullopt;
    // Fixed notation with a point and the fewest digits that read back to the same double: "2,5"
    // gives 2.5, and a large number gets no exponent.
    return QString::number(*wert, 'f', QLocale::FloatingPointShortest);
}

// A typed value as the literal of a field of type `typ`: a number or a date by
// the rule of its inputs, anything else quoted; none for a number or a date that is none.
std::optional<QString> wertLiteral(const QString& text, int typ) {
    if (istZahlTyp(typ)) return zahlLiteral(text);
    if (typ != jet::dbDate) return jet::sql::quoted(text);
    if (const auto datum = DatumAusEingabe(text)) return jet::sql::dateLiteral(*datum);
    return std::nullopt;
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
            // A computed column has no base table or field to name in a condition, so it is left
            // out.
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
    // The asterisks let the text stand anywhere in the field. They are added after likeLiteral has
    // treated the user's text, so they keep their meaning as wildcards, and quoting comes last to
    // cover the whole pattern.
    const QString muster = QStringLiteral(" LIKE ") + jet::sql::quoted(u'*' + jet::sql::likeLiteral(suchtext) + u'*') + u' ';
    if (alleFelder) {
        QStringList bezüge;
        for (const QString& eintrag : einträge) bezüge << BezugGeklammert(eintrag);
        // Joining the fields with & makes one text for a single LIKE. In Jet SQL & treats Null as
        // empty text, so a Null field does not hide a match in the others.
        ergebnis.suchsql = u'(' + bezüge.join(QStringLiteral(" & ")) + u')' + muster;
    } else {
        ergebnis.suchsql = BezugGeklammert(gewählt) + muster;
    }
    ergebnis.SuchVolltextForm = alleFelder;
    return ergebnis;
}

VonBisErgebnis VonBisSuche(const QList<VonBisZeile>& zeilen) {
    VonBisErgebnis ergebnis{nichtsEingegeben(), -1, true, {}};
    QString suchwert, bedingung;
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        const VonBisZeile& zeile = zeilen[k];
        // Takes the raw texts of each row, blank ones included, so that positions survive: a row
        // from 1 to 5 and an empty row give "1;5@;@".
        suchwert += zeile.Von + u';' + zeile.Bis + u'@';
        for (const auto& [text, vergleich] : {std::pair{zeile.Von, QStringLiteral(" >= ")}, std::pair{zeile.Bis, QStringLiteral(" <= ")}}) {
            if (text.trimmed().isEmpty()) continue;
            const std::optional<QString> wert = wertLiteral(text, zeile.Typ);
            if (!wert) {
                ergebnis.zeile = k;
                ergebnis.von = vergleich == QLatin1String(" >= ");
                // The dereference holds because wertLiteral fails only for number and date types,
                // and SuchwertAblehnung refuses the same texts by the same functions. Change both
                // together.
                ergebnis.fehler = *SuchwertAblehnung(zeile.Beschriftung.isEmpty() ? zeile.Eintrag : zeile.Beschriftung,
                                                     zeile.Typ, text);
                return ergebnis;
            }
            if (!bedingung.isEmpty()) bedingung += QStringLiteral(" AND ");
            bedingung += BezugGeklammert(zeile.Eintrag) + vergleich + *wert;
        }
    }
    ergebnis.zustand.Suchwert = suchwert;
    // With blank bounds throughout, SuchArt stays -1 though Suchwert is already set.
    if (bedingung.isEmpty()) return ergebnis;
    ergebnis.zustand.SuchArt = 1;
    ergebnis.zustand.Suchunterart = 1;
    ergebnis.zustand.suchsql = bedingung;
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
        // For "1;5@;@" and two rows, split yields "1;5", ";" and a last empty piece: row 0 gets 1
        // and 5, row 1 two empty cells. A piece without a semicolon goes to Von whole.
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

std::optional<QString> SuchwertAblehnung(const QString& feld, int typ, const QString& wert) {
    const QString name = QStringLiteral("Das Feld \u201E%1\u201C").arg(feld);
    if (istZahlTyp(typ) && !zahlLiteral(wert)) return input::notANumberMessage(wert, name);
    if (typ == jet::dbDate && !DatumAusEingabe(wert)) return input::notADateMessage(wert, name);
    return std::nullopt;
}

std::optional<QString> SqlKriterium(const QString& eintrag, int typ, const QString& relation, const QString& term) {
    std::optional<QString> wert;
    if (typ == jet::dbBoolean) {
        const std::optional<bool> schalter = TextAlsSchalter(term.trimmed());
        wert = schalter ? (*schalter ? QStringLiteral("True") : QStringLiteral("False")) : jet::sql::quoted(term);
    } else if (istZahlTyp(typ) || typ == jet::dbDate || typ == jet::dbText || typ == jet::dbMemo) {
        // Not as typed: the engine would read "1.000" as 1 and refuse "1,5".
        wert = wertLiteral(term, typ);
    } else {
        // Other types have no rule of their own: what reads as a number goes in as one, the rest
        // quoted, so this branch does not refuse.
        wert = zahlLiteral(term).value_or(jet::sql::quoted(term));
    }
    if (!wert) return std::nullopt;
    return BezugGeklammert(eintrag) + u' ' + relation + u' ' + *wert;
}

QString SqlKriteriumAnfügen(const QString& sqlText, const QString& kriterium, const QString& verknüpfung) {
    if (sqlText.isEmpty()) return kriterium;
    // The added criterion gets its own parentheses, so an operator inside it cannot mix with the
    // joining one: "A" with "Oder" and "B" gives "A OR (B)".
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
    // Runs one step past the end and sees a space there, so that a forbidden word at the very end
    // is still checked.
    for (int i = 0; i <= bedingung.size(); ++i) {
        const QChar z = i < bedingung.size() ? bedingung[i] : QChar(u' ');
        // Inside a literal or bracketed name nothing is tested, so 'drop' and [Update] pass. A
        // doubled quote closes and at once reopens the literal, which keeps 'it''s' covered.
        if (!ende.isNull()) {
            if (z == ende) ende = QChar();
            continue;
        }
        // An underscore belongs to a word but a digit ends it: Update_am is one word and not in
        // the list, while Update2 is read as UPDATE and refused.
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
