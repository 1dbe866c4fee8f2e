/*
 * Builds search criteria and value queries as Jet SQL text and runs the search by typed letters on
 * a recordset. Names pass through SqlNameKlammern or jet::sql::name and values through
 * jet::sql::quoted before they enter the text. Errors of the recordset are logged here and count
 * as "nothing found" or give an empty query.
 */
#include "core/Suchkriterien.h"

#include "core/ArbeitsplatzOptionen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <QRegularExpression>
#include <exception>

namespace zarfin {

namespace {

// "[T].[F] & [T].[G]": the text and memo fields that come from a table.
QString volltextFelder(const jet::Recordset& satz) {
    QStringList felder;
    for (const jet::Field& feld : satz.Fields()) {
        // Calculated columns have no source table and cannot be named as [table].[field], so they
        // are left out.
        if (feld.SourceTable().isEmpty() || (feld.Type() != jet::dbText && feld.Type() != jet::dbMemo)) continue;
        // The source names are used because a condition on the tables does not know the aliases of
        // the result columns.
        felder << jet::sql::name(feld.SourceTable()) + u'.' + jet::sql::name(feld.SourceField());
    }
    // In Jet, & treats Null as empty text, so one empty field does not make the whole joined text
    // Null.
    return felder.join(QStringLiteral(" & "));
}

// FindFirst or FindNext; false when nothing matched or the search failed.
bool finden(jet::Recordset& satz, const QString& kriterium, bool weiter) {
    try {
        if (weiter)
            satz.FindNext(kriterium);
        else
            satz.FindFirst(kriterium);
        return !satz.NoMatch();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Suchkriterien"), fehler);
        return false;
    }
}

} // namespace

QString SqlNameKlammern(const QString& name) {
    static const QRegularExpression schlicht(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    const auto klammern = [](const QString& teil) { return schlicht.match(teil).hasMatch() ? teil : jet::sql::name(teil); };
    // Only the first dot separates table and field, and the part after it is bracketed even when
    // plain: "Kunden.Ort" becomes "Kunden.[Ort]", while "Ort" alone stays as it is.
    const int punkt = name.indexOf(u'.');
    if (punkt >= 0) return klammern(name.left(punkt)) + u'.' + jet::sql::name(name.mid(punkt + 1));
    return klammern(name);
}

void SuchZustandLeeren(SuchZustand& zustand) {
    zustand.Suchunterart = 0;
    zustand.Suchwert = QString();
    zustand.suchsql.clear();
    zustand.SuchVolltextForm = false;
}

QString SuchkriteriumAusEingabe(const QString& eingabe, const jet::Recordset& satz) {
    static const QRegularExpression trenner(QStringLiteral("[ ;|]+"));
    QString felder;
    try {
        felder = volltextFelder(satz);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchkriteriumAusEingabe"), fehler);
    }
    const QString und = QStringLiteral(" AND ");
    const QString oder = QStringLiteral(" OR ");
    QString bedingung;
    QString verknüpfung = und;
    for (const QString& wort : eingabe.split(trenner, Qt::SkipEmptyParts)) {
        const QString groß = wort.toUpper();
        if (groß == QLatin1String("AND") || groß == QLatin1String("UND")) {
            verknüpfung = und;
        } else if (groß == QLatin1String("OR") || groß == QLatin1String("ODER")) {
            verknüpfung = oder;
        } else {
            // Each new word encloses the condition so far in brackets, so the words combine
            // strictly from left to right: "a oder b c" means (a OR b) AND c, not SQL's own
            // precedence. An operator before the first word has no effect, and of several in a row
            // the last one counts.
            if (!bedingung.isEmpty()) bedingung += verknüpfung;
            bedingung = u'(' + bedingung + u'(' + felder + QStringLiteral(") LIKE ") +
                        jet::sql::quoted(u'*' + jet::sql::likeLiteral(wort) + u'*') + QStringLiteral(" )");
            // An operator holds for one word only; words without one between them are joined by
            // AND.
            verknüpfung = und;
        }
    }
    return bedingung;
}

void BuchstabenSuche(QChar zeichen, QString& suchtext, jet::Recordset& satz, const QString& feldname) {
    QByteArray vorher;
    try {
        // An empty recordset has no current record, so there is no bookmark to take.
        if (satz.Bof() && satz.Eof()) return;
        vorher = satz.Bookmark();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("BuchstabenSuche"), fehler);
        return;
    }
    bool gefunden = false;
    if (!ErweiterteBuchstabenSucheAktiv) {
        const QString kriterium = QStringLiteral("LEFT(") + SqlNameKlammern(feldname) + QStringLiteral(",1) = ") + jet::sql::quoted(zeichen);
        const bool nochmal = suchtext == QString(zeichen);
        if (!nochmal) suchtext = zeichen;
        // Typing the same letter again goes on to the next match and, after the last one, starts
        // over at the first; a different letter starts at the first match.
        gefunden = finden(satz, kriterium, nochmal) || (nochmal && finden(satz, kriterium, false));
    } else {
        // Here the letters add up to a prefix: "M" followed by "e" searches for "Me*". The longer
        // text is kept only when it was found.
        const QString neu = suchtext + zeichen;
        gefunden = finden(satz, SqlNameKlammern(feldname) + QStringLiteral(" LIKE ") + jet::sql::quoted(jet::sql::likeLiteral(neu) + u'*'),
                          false);
        if (gefunden) suchtext = neu;
    }
    if (gefunden) return;
    // After a miss the search text starts afresh with the next letter, and the record that was
    // current before the search is restored.
    suchtext.clear();
    try {
        satz.setBookmark(vorher);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("BuchstabenSuche"), fehler);
    }
}

QString FeldwertAbfrage(const jet::Recordset& satz, const QString& datenfeld) {
    try {
        if (!satz.Fields().Contains(datenfeld)) return {}; // an input bound to no field offers no values
        // The table is taken from the recordset's first field, so `datenfeld` has to be a field of
        // that same table.
        const QString tabelle = satz.Fields()[0].SourceTable();
        const int typ = satz.Fields()[datenfeld].Type();
        if (tabelle.isEmpty() || typ == jet::dbBoolean || typ == jet::dbLongBinary) return {};
        const QString feld = SqlNameKlammern(datenfeld);
        // Null fails this comparison too, so empty fields and those holding only spaces are both
        // left out.
        const QString bedingung = QStringLiteral(" FROM ") + SqlNameKlammern(tabelle) + QStringLiteral(" WHERE Trim(") + feld +
                                  QStringLiteral(") <> ''");
        // Jet cuts memo texts to 255 characters under DISTINCT, so memo values are fetched without
        // it; they come unsorted and may repeat.
        if (typ == jet::dbMemo) return QStringLiteral("SELECT ") + feld + bedingung;
        return QStringLiteral("SELECT DISTINCT ") + feld + bedingung + QStringLiteral(" ORDER BY ") + feld;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("FeldwertAbfrage"), fehler);
        return {};
    }
}

} // namespace zarfin
