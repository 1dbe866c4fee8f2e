/*
 * Works on the rows of a Jet recordset: sums columns, turns the current row into a map or a text,
 * completes the row count and moves a row up or down. DatensatzText fills templates through
 * vorlageFüllen, which gets each value from feldText. All public functions but DatensatzWerte
 * catch Jet errors, log them and return an empty or negative result where they have one.
 */
#include "core/DatensatzHilfen.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QDateTime>
#include <QVector>

namespace zarfin {

namespace {

bool summierbar(int typ) { return typ == jet::dbCurrency || typ == jet::dbSingle || typ == jet::dbDouble; }

// The locale-independent form of a number: a blank in front of a value that is
// not negative, "." as decimal point.
QString zahlOhneLocale(double zahl) {
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives " 0.3", and -2.5 stays "-2.5" without a
    // blank.
    const QString text = QString::number(zahl, 'g', 15);
    return zahl < 0 ? text : u' ' + text;
}

QString feldText(const jet::Recordset& satz, const QString& name) {
    // A placeholder naming no field of the row is replaced by nothing instead of raising an error.
    if (!satz.Fields().Contains(name)) return {};
    const jet::Field feld = satz.Fields()[name];
    const QVariant wert = satz.value(name);
    const int typ = feld.Type();
    if (typ == jet::dbText || typ == jet::dbMemo) return WertAlsText(wert);
    // Relies on the DAO numbering, where the number types lie between dbBoolean and dbDate; binary
    // types give no text.
    if (typ < jet::dbBoolean || typ > jet::dbDate) return {};
    // Tested before the single types, so a null date or boolean also reads as " 0".
    if (wert.isNull()) return zahlOhneLocale(0);
    if (typ == jet::dbBoolean) return wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (typ == jet::dbDate) {
        const QDateTime zeit = wert.toDateTime();
        // Midnight counts as no time of day, and the date then stands alone.
        return zeit.time() == QTime(0, 0) ? zeit.date().toString(Qt::ISODate)
                                          : zeit.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return zahlOhneLocale(wert.toDouble());
}

// Replaces the placeholder at `anfang` and its later occurrences; characters that
// came from values are marked and never read as placeholder text again.
QString vorlageFüllen(const QString& vorlage, const jet::Recordset& satz) {
    QString text = vorlage;
    // Runs parallel to `text`, one flag per character, so every replacement must change both
    // alike. With Ort holding "{PLZ}", the template "{Ort}-{ort}" becomes "{PLZ}-{PLZ}" in one
    // round; all braces are then marked, the next search finds none, and the inserted "{PLZ}"
    // stays literal.
    QVector<bool> eingesetzt(text.size(), false);
    auto suche = [&](QChar zeichen, qsizetype ab) {
        for (qsizetype i = ab; i < text.size(); ++i)
            if (text.at(i) == zeichen && !eingesetzt[i]) return i;
        return qsizetype(-1);
    };
    qsizetype position = 0;
    for (;;) {
        const qsizetype auf = suche(u'{', position);
        if (auf < 0) break;
        const qsizetype zu = suche(u'}', auf + 1);
        // An opening brace without a closing one ends the filling; the rest of the template stays
        // as written.
        if (zu < 0) break;
        const QString platzhalter = text.mid(auf, zu - auf + 1);
        const QString wert = feldText(satz, platzhalter.mid(1, platzhalter.size() - 2).trimmed());
        for (qsizetype i = auf; i >= 0 && i + platzhalter.size() <= text.size();) {
            const bool frei = std::none_of(eingesetzt.begin() + i, eingesetzt.begin() + i + platzhalter.size(),
                                           [](bool b) { return b; });
            if (frei && QStringView(text).mid(i, platzhalter.size()).compare(platzhalter, Qt::CaseInsensitive) == 0) {
                text.replace(i, platzhalter.size(), wert);
                eingesetzt.remove(i, platzhalter.size());
                eingesetzt.insert(i, wert.size(), true);
                i += wert.size();
            } else {
                ++i;
            }
        }
        // Continues behind the value just inserted; an empty value leaves the position where the
        // placeholder began.
        position = auf + wert.size();
    }
    return text;
}

} // namespace

// An empty `summieren` accepts every currency, single and double field. An error gives nullopt
// rather than partial sums, while a recordset with no such field gives an empty list.
std::optional<QList<Spaltensumme>> SpaltenSummen(const jet::Recordset& satz,
                                                 const std::function<bool(const QString&)>& summieren) {
    QList<Spaltensumme> summen;
    try {
        QList<int> spalten;
        for (const jet::Field& feld : satz.Fields()) {
            if (!summierbar(feld.Type()) || (summieren && !summieren(feld.Name()))) continue;
            // The ordinal position is used as the index into Fields() below, so the two must
            // agree. `spalten`, `summen`, `geld` and `währung` share one order, which the scan
            // relies on.
            spalten << feld.OrdinalPosition();
            summen << Spaltensumme{feld.Name(), 0};
        }
        // Money is added as Currency and converted once at the end, because doubles gather
        // rounding errors row by row: ten times 0.1 gives 0.9999999999999999. Null adds nothing to
        // a floating-point sum.
        QList<jet::Currency> geld(summen.size());
        QList<bool> währung;
        for (int spalte : spalten) währung << (satz.Fields()[spalte].Type() == jet::dbCurrency);
        // One pass over the list's rows instead of a walk through a clone that reads each row apart.
        satz.ScanColumns(spalten, [&](const QVariantList& werte) {
            for (qsizetype i = 0; i < werte.size(); ++i) {
                if (währung[i])
                    geld[i] += jet::Currency::fromVariant(werte[i]);
                else
                    summen[i].summe += werte[i].isNull() ? 0.0 : werte[i].toDouble();
            }
        });
        for (qsizetype i = 0; i < spalten.size(); ++i)
            if (währung[i]) summen[i].summe = geld[i].toDouble();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("SpaltenSummen"), fehler);
        return std::nullopt;
    }
    return summen;
}

// Reads by position in step with the fields; if two fields had the same name, the later value
// would replace the earlier. Jet errors pass through to the caller.
QVariantMap DatensatzWerte(const jet::Recordset& satz) {
    QVariantMap werte;
    int i = 0;
    for (const jet::Field& feld : satz.Fields()) werte.insert(feld.Name(), satz.value(i++));
    return werte;
}

// Without a template, the fields other than long binary ones follow one another, each ending in a
// line break. With one, "<crlf>" is replaced after the filling, so it also takes effect inside
// inserted values. An error gives an empty text.
QString DatensatzText(const QString& vorlage, const jet::Recordset& satz) {
    try {
        if (!vorlage.isEmpty())
            return TextErsetztLiefern(vorlageFüllen(vorlage, satz), QStringLiteral("<crlf>"), QStringLiteral("\r\n"));
        QString text;
        for (const jet::Field& feld : satz.Fields())
            if (feld.Type() != jet::dbLongBinary) text += WertAlsText(satz.value(feld.Name())) + QStringLiteral("\r\n");
        return text;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatensatzText"), fehler);
        return {};
    }
}

// In DAO, RecordCount may cover only the rows visited so far; going to the last row completes it.
// An empty recordset is skipped, since there is no row to move to. The previous position is lost:
// the first row is current afterwards.
void DatensätzeZählen(jet::Recordset& satz) {
    try {
        if (satz.RecordCount() > 0) {
            satz.MoveLast();
            satz.MoveFirst();
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatensätzeZählen"), fehler);
    }
}

// The rows stay where they are and swap their contents, while each keeps its own number in
// `schlüsselfeld`. This needs `satz` sorted by that field, so that the neighbouring row is the
// neighbouring number. The work is done on a clone, which leaves the current row of `satz` in
// place.
bool ZeileVerschieben(jet::Recordset& satz, const QByteArray& lesezeichen, bool nachOben, const QString& schlüsselfeld) {
    jet::Recordset kopie;
    try {
        const qint64 anzahl = satz.RecordCount();
        if (anzahl <= 1) return false;
        kopie = satz.Clone();
        kopie.setBookmark(lesezeichen);
        const QString nummer = OhneRandLeerzeichen(WertAlsText(kopie.value(schlüsselfeld)));
        if (nummer.isEmpty()) return false;
        const double p = nummer.toDouble();
        // Assumes numbers running from 1 to the row count: of five rows, number 5 cannot go down
        // and number 1 cannot go up. The count must be complete, or later rows would be refused.
        if (nachOben ? p <= 1 : p >= anzahl) return false;

        const jet::Collection<jet::Field> felder = kopie.Fields();
        auto werteLesen = [&] {
            QVariantList werte;
            for (int i = 0; i < felder.Count(); ++i) werte << kopie.value(i);
            return werte;
        };
        // A field that refuses its value (a counter) keeps its own; the others are written.
        auto werteSchreiben = [&](const QVariantList& werte) {
            kopie.Edit();
            for (int i = 0; i < felder.Count(); ++i) {
                if (felder[i].Name().compare(schlüsselfeld, Qt::CaseInsensitive) == 0) continue;
                if (felder[i].Attributes() & jet::dbAutoIncrField) continue;
                try {
                    kopie.setValue(i, werte[i]);
                } catch (const jet::JetError& fehler) {
                    jet::logError(QStringLiteral("ZeileVerschieben"), fehler);
                }
            }
            kopie.Update();
        };
        // The row's own values are read before the clone moves on, as werteLesen reads whatever
        // row is current.
        const QVariantList a = werteLesen();
        nachOben ? kopie.MovePrevious() : kopie.MoveNext();
        // Catches the edge when the numbers do not start at 1: with rows 2 and 3, moving 2 up
        // passes the test above but finds no row before it.
        if (kopie.Bof() || kopie.Eof()) return false;
        const QVariantList b = werteLesen();

        database::Transaktion transaktion;
        try {
            // The clone still stands on the neighbour, so that row receives `a` first; the
            // bookmark then leads back to the original row for `b`. The commit comes after both,
            // since one write alone would leave `a` twice and lose `b`.
            werteSchreiben(a);
            kopie.setBookmark(lesezeichen);
            werteSchreiben(b);
            transaktion.commit();
        } catch (const jet::JetError&) {
            // An edit still open is dropped before the error goes on to the outer handler, which
            // logs it and returns false.
            if (kopie.EditMode() != jet::dbEditNone) kopie.CancelUpdate();
            throw;
        }
        kopie.Close();
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZeileVerschieben"), fehler);
        return false;
    }
}

} // namespace zarfin
