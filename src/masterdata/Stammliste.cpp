/*
 * Builds the SQL of a filterable master list, opens it and finds records in it by key.
 * StammlistenSQL joins the search conditions to a base query; StammlisteÖffnen runs the result and
 * turns to the plain base query in key order when that fails; PositionSuchen then moves the opened
 * recordset with a condition from PositionsBedingung. The remaining functions build conditions for
 * text blocks and the input help, word the filter hint, and read or write the list panel's
 * settings, whose stored text is turned into numbers leniently.
 */
#include "masterdata/Stammliste.h"

#include "core/DatensatzHilfen.h"
#include "core/Einstellungen.h"
#include "core/Suchkriterien.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "ui/GridSortierung.h"

#include <QRegularExpression>

namespace zarfin {

QString StammlistenSQL(const QString& BasisSQL, const StammlistenBedingungen& b, const grid::ColumnSet& spalten,
                       const QString& SortierFeld, const QString& SortierRichtung) {
    // With suchsql "A=1 OR B=2", a blank FilterText and Volltext "C=3" this becomes " WHERE (A=1
    // OR B=2) AND (C=3)"; the first part kept brings the WHERE, whichever it is.
    QString wo;
    for (const QString* teil : {&b.suchsql, &b.FilterText, &b.Volltext}) {
        if (teil->trimmed().isEmpty()) continue;
        wo += (wo.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + *teil + u')';
    }
    return SortierteAbfrage(BasisSQL + wo, spalten, SortierFeld, SortierRichtung);
}

jet::Recordset StammlisteÖffnen(jet::Database& db, const QString& sql, const QString& BasisSQL,
                                const QString& Schlüsselfeld, bool* ersatz) {
    if (ersatz) *ersatz = false;
    try {
        jet::Recordset satz = db.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbSeeChanges, SperrModus);
        // Counting stands inside the try, so an error met only while the rows are read also leads
        // to the fallback.
        DatensätzeZählen(satz);
        return satz;
    } catch (const std::exception& fehler) {
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
    }
    if (ersatz) *ersatz = true;
    try {
        return db.OpenRecordset(BasisSQL + " ORDER BY " + SqlNameKlammern(Schlüsselfeld) + " ASC", jet::dbOpenDynaset,
                                jet::dbSeeChanges, SperrModus);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("StammlisteÖffnen"), fehler);
        // Both queries failed: the caller gets a recordset that was never opened, with ersatz
        // already true, and must test isOpen() as PositionSuchen does.
        return {};
    }
}

std::optional<QString> PositionsBedingung(const QString& Schlüsselfeld, int feldTyp, const QString& text) {
    const QString feld = SqlNameKlammern(Schlüsselfeld);
    if (feldTyp == jet::dbText || feldTyp == jet::dbMemo) return feld + " = " + jet::sql::quoted(text);
    const std::optional<double> zahl = input::readNumber(text);
    if (!zahl) return std::nullopt;
    // Seventeen significant digits carry a double through text unchanged, and QString::number
    // writes a decimal point whatever the locale: 4711 stays 4711, 2.5 stays 2.5.
    return feld + " = " + QString::number(*zahl, 'g', 17);
}

bool PositionSuchen(jet::Recordset& satz, const QString& Schlüsselfeld, const QString& text) {
    try {
        // An empty recordset has no current record to bookmark.
        if (!satz.isOpen() || (satz.Bof() && satz.Eof())) return false;
        const std::optional<QString> bedingung =
            PositionsBedingung(Schlüsselfeld, satz.Fields()[Schlüsselfeld].Type(), text);
        if (!bedingung) return false;
        // FindFirst without a match leaves no dependable current record, so the place is noted
        // first and restored below.
        const QByteArray vorher = satz.Bookmark();
        satz.FindFirst(*bedingung);
        if (!satz.NoMatch()) return true;
        satz.setBookmark(vorher);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("PositionSuchen"), fehler);
    }
    return false;
}

QString TextbausteinBedingung(int combo) {
    const QString art = combo == 1 ? "A" : combo == 2 ? "V" : combo == 5 ? "W" : "";
    return art.isEmpty() ? QString() : "Textart = " + jet::sql::quoted(art);
}

QString TextbausteinListeSQL(int combo) {
    return "SELECT Text FROM Textbausteine WHERE " + TextbausteinBedingung(combo) + " ORDER BY Nummer";
}

jet::Recordset TextbausteineÖffnen(jet::Database& db, const QString& bedingung) {
    return db.OpenRecordset(TextbausteinBasisSQL + " WHERE " + bedingung, jet::dbOpenDynaset, jet::dbReadOnly);
}

QString EingabehilfeKriterium(const QString& feld, const QString& anfang) {
    // likeLiteral works on the typed text alone; the star is added afterwards so that it stays a
    // wildcard. The input Mei gives the pattern Mei*, an empty input gives *.
    return SqlNameKlammern(feld) + " LIKE " + jet::sql::quoted(jet::sql::likeLiteral(anfang) + u'*');
}

namespace {
// The leading number of a setting's text ("12.5abc" -> 12.5); 0 without one.
float führendeZahl(const QString& text) {
    static const QRegularExpression zahl(QStringLiteral("^\\s*[-+]?\\d*(\\.\\d+)?"));
    return zahl.match(text).captured(0).trimmed().toFloat();
}
} // namespace

SuchlistenEinstellungen SuchlistenEinstellungenLesen(int art) {
    const QString code = QString::number(art);
    SuchlistenEinstellungen e;
    e.Anzeige = int(führendeZahl(EinstellungLesen("MaskeSuchlisteAnzeige" + code, "0")));
    e.Breite = führendeZahl(EinstellungLesen("MaskeSuchlisteBreite" + code, "0"));
    // Any number but 0 means on; a setting never stored is read as -1 and so also on.
    e.MitVolltextsuche = führendeZahl(EinstellungLesen("MaskeSuchlisteMitVolltextsuche" + code, "-1")) != 0;
    return e;
}

void SuchlistenEinstellungenSchreiben(int art, const SuchlistenEinstellungen& e) {
    const QString code = QString::number(art);
    EinstellungSchreiben("MaskeSuchlisteAnzeige" + code, QString::number(e.Anzeige));
    EinstellungSchreiben("MaskeSuchlisteBreite" + code, QString::number(double(e.Breite)));
    EinstellungSchreiben("MaskeSuchlisteMitVolltextsuche" + code, e.MitVolltextsuche ? "-1" : "0");
}

float SuchlistenBreiteWirksam(float breite) {
    // Both limits still count as valid: 5 and 70 stay, while 4.9, 70.5 and the 0 of a setting
    // never stored give 30.
    return breite < 5 || breite > 70 ? 30.0f : breite;
}

QString StammlistenFilterHinweis(const StammlistenBedingungen& bedingungen) {
    QStringList teile;
    if (!bedingungen.suchsql.trimmed().isEmpty()) teile << QStringLiteral("Datensuche: ") + bedingungen.suchsql.trimmed();
    if (!bedingungen.FilterText.trimmed().isEmpty())
        teile << QStringLiteral("Filterzeile: ") + bedingungen.FilterText.trimmed();
    if (teile.isEmpty()) return {};
    return QStringLiteral("Liste gefiltert \u2013 ") + teile.join(QStringLiteral("; ")) +
           QStringLiteral(". Die Volltextsuche (F8) sucht nur in dieser Auswahl; F3 ändert die Datensuche.");
}

} // namespace zarfin
