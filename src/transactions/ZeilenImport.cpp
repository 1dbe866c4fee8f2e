/*
 * Reads article lines from a separated text file, previews them against the stored articles and
 * writes such files again. The preview filters the file's rows and repacks the chosen ones as
 * text, Rückzeilen, in a fixed field order; ImportZeilenLesen later splits that text and reads the
 * quantities. Both directions share the same splitting and quoting functions, so what one writes
 * the other can read. The column assignment is kept per file in the settings.
 */
#include "transactions/ZeilenImport.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "core/Zeilenenden.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/tablefile/TableFile.h"
#include "platform/system/StoredOutput.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace zarfin {

namespace {

const QString kSchlüssel = QStringLiteral("VorgArtikelImportSpalten_");
// The prefix takes 25 characters, which leaves 230 for the name; longer names are cut.
constexpr int kSchlüsselLänge = 255;

// Gives every row as many fields as there are columns, so that a row can be shown under the
// headings: short rows get empty fields, surplus fields are dropped.
QStringList angepasst(QStringList felder, qsizetype anzahl) {
    if (felder.size() > anzahl) felder.resize(anzahl);
    while (felder.size() < anzahl) felder << QString();
    return felder;
}

// Both an unassigned column (-1) and a row that is too short read as empty text.
QString feld(const QStringList& zeile, int spalte) { return spalte < 0 ? QString() : zeile.value(spalte); }

// "1.234.567": a first group of one to three digits, then groups of three.
bool tausenderGruppen(QStringView ganz, QChar zeichen) {
    const QList<QStringView> gruppen = ganz.split(zeichen);
    // A leading zero rules out thousands, so "0.125" can only be a decimal number.
    if (gruppen[0].isEmpty() || gruppen[0].size() > 3 || gruppen[0].startsWith(u'0')) return false;
    for (qsizetype i = 1; i < gruppen.size(); ++i)
        if (gruppen[i].size() != 3) return false;
    return true;
}

const QString kKeineZahl = QStringLiteral("ist keine Zahl");

// The digits, points and commas a quantity begins with, at least one digit among them.
ImportMenge zifferntextLesen(QString t) {
    const qsizetype punkte = t.count(u'.'), kommas = t.count(u',');
    if (punkte > 0 && kommas > 0) {
        // The later mark is the decimal one, once; the other groups the thousands before it.
        const QChar dezimal = t.lastIndexOf(u'.') > t.lastIndexOf(u',') ? u'.' : u',';
        const QChar gruppe = dezimal == u'.' ? u',' : u'.';
        // "1.234,56" has its comma last, so the point groups and the result is 1234.56. "1,234.5"
        // reads the other way round as 1234.5. A second decimal mark or a wrong group, as in
        // "12.34,5", is refused.
        if (t.count(dezimal) > 1 || !tausenderGruppen(QStringView(t).left(t.indexOf(dezimal)), gruppe))
            return {0, kKeineZahl};
        t.remove(gruppe).replace(dezimal, u'.');
    } else if (punkte + kommas > 1) {
        // Several marks of one kind can only be thousands: "1.234.567" is 1234567, "1.2.3" is no
        // number.
        if (!tausenderGruppen(t, kommas > 0 ? u',' : u'.')) return {0, kKeineZahl};
        t.remove(u',').remove(u'.');
    } else if (punkte == 1 && tausenderGruppen(t, u'.')) {
        return {0, QStringLiteral("ist nicht eindeutig: Tausenderpunkt oder Dezimalpunkt?")};
    } else {
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double wert = t.toDouble(&ok);
    return ok ? ImportMenge{wert, {}} : ImportMenge{0, kKeineZahl};
}

// A quantity as the German workstation writes it: shortest form, "," as decimal point.
QString mengeText(const QVariant& wert) {
    if (wert.isNull() || !wert.isValid()) return {};
    // Fifteen digits hide the rounding of binary fractions, so a stored 0.1 + 0.2 comes out as
    // "0,3". The comma also matters on reading back, where "1.234" with a point would be refused
    // as ambiguous.
    QString text = QString::number(wert.toDouble(), 'g', 15);
    return text.replace(u'.', u',');
}

// A row as the export and the handed rows write it.
QString zeilenText(QStringList felder, const QString& Trenner) {
    // Each field is quoted before joining; afterwards a separator inside a value could no longer
    // be told from one between fields.
    for (QString& f : felder) f = ZeilenImportFeldText(f, Trenner);
    return felder.join(Trenner);
}

} // namespace

ZeilenImportDatei ZeilenImportDateiLesen(const QString& Pfad, const QString& Trenner, bool Überschrift) {
    ZeilenImportDatei datei;
    if (Pfad.isEmpty() || Trenner.isEmpty()) return datei;
    const QList<tablefile::Record> sätze = ZeilenImportSätze(ImportdateiLesen(Pfad, &datei.Fehler), Trenner);
    // With a heading at least two records are needed, as a heading alone brings no lines. `leer`
    // then keeps its initial value.
    if (!datei.Fehler.isEmpty() || sätze.size() < (Überschrift ? 2 : 1)) return datei;
    datei.leer = false;
    QList<QStringList> felder;
    for (const tablefile::Record& satz : sätze) {
        felder << satz.fields;
        // Keeps the record's own line number, because a quoted field may hold line ends and the
        // position in the list would then be wrong.
        datei.Zeilennummern << satz.line;
    }
    if (Überschrift) {
        datei.Spalten = felder.takeFirst();
        // Taken off together with the heading, so that number k still belongs to row k.
        datei.Zeilennummern.removeFirst();
    } else {
        // Without a heading the widest row decides the number of columns, so no row loses fields:
        // rows of 3 and 5 fields give "Spalte 1" to "Spalte 5".
        qsizetype breite = 0;
        for (const QStringList& zeile : felder) breite = std::max(breite, zeile.size());
        for (qsizetype i = 1; i <= breite; ++i) datei.Spalten << QStringLiteral("Spalte %1").arg(i);
    }
    for (const QStringList& zeile : felder) datei.Zeilen << angepasst(zeile, datei.Spalten.size());
    return datei;
}

bool ZeilenImportÜberschriftVermutet(const QString& ersteZeile, const QString& Trenner) {
    if (Trenner.isEmpty()) return true;
    static const QRegularExpression zahl(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    // One purely numeric field is enough to make the line data: "4711;Schraube;3" is no heading,
    // "ArtikelNr;Menge" is. An article number like "A-100" doesn't count as a number.
    for (const QString& feld : ZeilenImportFelder(ersteZeile, Trenner))
        if (zahl.match(feld).hasMatch()) return false;
    return true;
}

QStringList ZeilenImportDateianfang(const QString& Pfad, int Anzahl) {
    if (Pfad.isEmpty()) return {};
    QStringList zeilen = TextZeilen(ImportdateiLesen(Pfad));
    if (zeilen.size() > Anzahl) zeilen.resize(Anzahl);
    // A file ending in a line break would otherwise show an empty last line.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty()) zeilen.removeLast();
    return zeilen;
}

int ImportSpalteSuchen(const QStringList& Spalten, const QString& Name) {
    // Without this test an unassigned target would match a column whose heading is empty.
    if (Name.isEmpty()) return -1;
    // Runs from the end, so of several columns with the same name the last one is taken.
    for (qsizetype i = Spalten.size() - 1; i >= 0; --i)
        if (Spalten[i].compare(Name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString ZeilenImportZuordnungSchlüssel(const QString& Pfad) {
    return (kSchlüssel + DateinameVonPfad(Pfad)).left(kSchlüsselLänge);
}

std::array<QString, ImportZielAnzahl> ZeilenImportZuordnungLesen(const QString& Pfad) {
    std::array<QString, ImportZielAnzahl> namen;
    const QString wert = EinstellungLesen(ZeilenImportZuordnungSchlüssel(Pfad));
    if (wert.isEmpty()) return namen;
    // The position in the text is the target's enum value, so reordering the targets would misread
    // stored assignments. A text with fewer parts leaves the remaining names empty.
    const QStringList teile = wert.split(u';');
    for (int i = 0; i < ImportZielAnzahl; ++i) namen[std::size_t(i)] = teile.value(i);
    return namen;
}

bool ZeilenImportZuordnungSpeichern(const QString& Pfad, const std::array<QString, ImportZielAnzahl>& Namen) {
    return EinstellungSchreiben(ZeilenImportZuordnungSchlüssel(Pfad), QStringList(Namen.begin(), Namen.end()).join(u';'));
}

ZeilenImportSpaltenlisten ZeilenImportSpaltenLaden(const QString& Pfad, const QString& Trenner, bool Überschrift) {
    ZeilenImportSpaltenlisten listen;
    if (Pfad.isEmpty() || !QFileInfo(DateisystemPfad(Pfad)).isFile()) return listen;
    const ZeilenImportDatei datei = ZeilenImportDateiLesen(Pfad, Trenner, Überschrift);
    if (datei.brauchbar()) listen.Spalten = datei.Spalten;
    const std::array<QString, ImportZielAnzahl> namen = ZeilenImportZuordnungLesen(Pfad);
    // The search gives -1 for not found, so adding 1 makes 0 stand for no choice and 1 for the
    // first column. If the file can't be used, the column list is empty and every choice becomes
    // 0.
    for (std::size_t i = 0; i < namen.size(); ++i) listen.Auswahl[i] = ImportSpalteSuchen(listen.Spalten, namen[i]) + 1;
    return listen;
}

// Any entry other than "1", an empty one included, means the semicolon.
QString ZeilenImportTrenner(const QString& Eintrag) {
    return Eintrag.trimmed() == u"1" ? QStringLiteral(",") : QStringLiteral(";");
}

// Checks the file first, then the columns, then the rows. Info is the text for the display;
// Meldung is also set where a file or a chosen column is missing, but not where a column simply
// hasn't been assigned yet.
ZeilenImportVorschau ZeilenImportVorschauAufbauen(const ZeilenImportWahl& Wahl) {
    ZeilenImportVorschau v;
    if (Wahl.Datei.isEmpty()) {
        v.Meldung = v.Info = QStringLiteral("Die Datei für den Artikelimport wurde noch nicht ausgewählt!");
        return v;
    }
    if (!QFileInfo(DateisystemPfad(Wahl.Datei)).isFile()) {
        v.Meldung = v.Info = QStringLiteral("Die Datei für den Artikelimport ist nicht vorhanden!");
        return v;
    }
    const ZeilenImportDatei datei = ZeilenImportDateiLesen(Wahl.Datei, Wahl.Trenner, Wahl.Überschrift);
    if (!datei.Fehler.isEmpty()) {
        v.Meldung = v.Info = datei.Fehler;
        return v;
    }
    if (!datei.brauchbar()) return v;
    v.Spalten = datei.Spalten;
    std::array<int, ImportZielAnzahl> spalte{};
    for (int i = 0; i < ImportZielAnzahl; ++i)
        spalte[std::size_t(i)] = ImportSpalteSuchen(datei.Spalten, Wahl.Spalten[std::size_t(i)]);
    // The customer check counts only once a column has been chosen for it; otherwise the rows of
    // all customers pass.
    const bool kundenSelektion = Wahl.KundenSelektion && !Wahl.Spalten[ZielKundenNr].isEmpty();

    QString fehler;
    if (spalte[ZielArtikelNr] < 0) {
        if (!Wahl.Spalten[ZielArtikelNr].isEmpty())
            fehler = v.Meldung = QStringLiteral("Die Spalte für die Artikel-Nummer wurde nicht gefunden!");
        else
            fehler = QStringLiteral("Die Spalte für die Artikel-Nummer wurde noch nicht zugewiesen!");
    }
    if (spalte[ZielLiefermenge] < 0) {
        if (!fehler.isEmpty()) fehler += u'\r';
        if (!Wahl.Spalten[ZielLiefermenge].isEmpty()) {
            fehler += QStringLiteral("Die Spalte für die Liefermenge wurde nicht gefunden!");
            v.Meldung = fehler;
        } else {
            fehler += QStringLiteral("Die Spalte für die Liefermenge wurde noch nicht zugewiesen!");
        }
    }
    if (kundenSelektion && spalte[ZielKundenNr] < 0)
        fehler = v.Meldung = QStringLiteral("Die Spalte für die Prüfung auf die KundenNr wurde nicht gefunden!");
    // A prefix filter whose column isn't in the file is left out, as it would otherwise reject
    // every row.
    const bool artikelTest = !Wahl.ArtikelBeginn.isEmpty() && spalte[ZielArtikelNr] >= 0;
    const bool orderTest = !Wahl.OrderBeginn.isEmpty() && spalte[ZielOrderNr] >= 0;

    // The article column alone is enough to list rows, so a preview appears even while the
    // quantity column is still open; the error return below then keeps the import from being
    // enabled.
    if (spalte[ZielArtikelNr] >= 0) {
        for (qsizetype k = 0; k < datei.Zeilen.size(); ++k) {
            const QStringList& zeile = datei.Zeilen[k];
            const QString artikel = feld(zeile, spalte[ZielArtikelNr]);
            if (artikel.isEmpty()) {
                // A wholly blank row is passed over without being counted; only one with other
                // content is reported.
                if (!zeile.join(QString()).isEmpty()) ++v.ohneArtikelNr;
                continue;
            }
            if ((kundenSelektion && feld(zeile, spalte[ZielKundenNr]).compare(Wahl.KundenNr, Qt::CaseInsensitive) != 0) ||
                (artikelTest && !artikel.startsWith(Wahl.ArtikelBeginn, Qt::CaseInsensitive)) ||
                (orderTest && !feld(zeile, spalte[ZielOrderNr]).startsWith(Wahl.OrderBeginn, Qt::CaseInsensitive))) {
                ++v.nichtAusgewählt;
                continue;
            }
            // Dateizeilen, Zeilennummern, Artikel and the records in Rückzeilen grow together, one
            // entry per chosen row, so the same index fits all of them.
            v.Dateizeilen << zeile;
            v.Zeilennummern << datei.Zeilennummern[k];
            // ImportZeilenLesen reads these fields by position: article, order, delivered and
            // ordered quantity. The last is added only when its column exists, and reads as empty
            // there when absent.
            QStringList rückfelder{artikel, feld(zeile, spalte[ZielOrderNr]), feld(zeile, spalte[ZielLiefermenge])};
            if (spalte[ZielBestellmenge] >= 0) rückfelder << feld(zeile, spalte[ZielBestellmenge]);
            v.Rückzeilen += zeilenText(rückfelder, Wahl.Trenner) + QStringLiteral("\r\n");
            ArtikelVorschau a;
            try {
                // Seek moves the shared article recordset, so its current row is a different one
                // after the preview.
                ArtikelSatz.Seek("=", {artikel});
                if (!ArtikelSatz.NoMatch()) {
                    a = {artikel, WertAlsText(ArtikelSatz.value("Suchname")), ArtikelSatz.value("Preis"),
                         ArtikelSatz.value("Bestand")};
                }
            } catch (const std::exception& fehlerArtikel) {
                // Looked up as missing; the row is handed over all the same.
                jet::logError(QStringLiteral("ZeilenImportVorschau"), fehlerArtikel);
            }
            // The number stays empty both when the article isn't found and when the look-up threw,
            // so both count as missing.
            if (a.Nummer.isEmpty()) {
                a.Nummer = QStringLiteral("<Artikel fehlt>");
                ++v.fehlend;
            } else {
                ++v.gefunden;
            }
            v.Artikel << a;
        }
    }
    // Returns before ImportMöglich is set, so rows may be listed although the import stays
    // unavailable.
    if (!fehler.isEmpty()) {
        v.Info = fehler;
        return v;
    }
    // With 10 chosen rows of which 8 are stored, this gives 10, 8 and then 2 missing. Rows
    // filtered out or without an article number aren't in the 10.
    v.Info = "Anzahl Artikel in Importdatei: " + QString::number(v.Dateizeilen.size()) +
             "\rdavon sind gespeicherte Artikel: " + QString::number(v.gefunden);
    if (v.fehlend > 0) v.Info += "\rfehlende Artikel: " + QString::number(v.fehlend);
    if (Wahl.Überschrift) v.Info += QStringLiteral("\rZeile 1 als Spaltenüberschriften übergangen");
    if (v.ohneArtikelNr > 0) v.Info += QStringLiteral("\rübergangen ohne Artikel-Nr.: %1").arg(v.ohneArtikelNr);
    if (v.nichtAusgewählt > 0) v.Info += QStringLiteral("\rnicht in der Selektion: %1").arg(v.nichtAusgewählt);
    // Missing articles only change the colour; the import is possible as soon as one row was
    // chosen.
    v.InfoFarbe = v.fehlend > 0 ? ZeilenImportVorschau::Farbe::Rot : ZeilenImportVorschau::Farbe::Grün;
    v.ImportMöglich = !v.Dateizeilen.isEmpty();
    return v;
}

QStringList ZeilenImportFelder(const QString& Zeile, const QString& Trenner) {
    if (Trenner.isEmpty()) return {Zeile};
    return tablefile::splitFields(Zeile, Trenner, tablefile::Separator::WholeText,
                                  tablefile::Quotes::OpenStandsAsWritten);
}

QList<tablefile::Record> ZeilenImportSätze(const QString& Text, const QString& Trenner) {
    return tablefile::splitRecords(Text, Trenner, tablefile::Separator::WholeText, tablefile::Quotes::OpenStandsAsWritten);
}

QString ZeilenImportFeldText(const QString& Wert, const QString& Trenner) {
    // A quote after blanks would open a quoted field on reading, and a line end would end the row.
    const bool anführung = QStringView(Wert).trimmed().startsWith(u'"');
    // A quote in the middle, as in 3" Rohr, needs no quoting, because only one at the start of a
    // field opens it.
    if (!Wert.contains(Trenner) && !anführung && !Wert.contains(u'\r') && !Wert.contains(u'\n')) return Wert;
    return tablefile::quotedField(Wert);
}

QList<ImportZeile> ImportZeilenLesen(const QString& Rückzeilen, const QString& Trenner,
                                     const QList<qint64>& Dateizeilen) {
    QList<ImportZeile> zeilen;
    if (Trenner.isEmpty()) return zeilen;
    const QList<tablefile::Record> teile = ZeilenImportSätze(Rückzeilen, Trenner);
    for (qsizetype k = 0; k < teile.size(); ++k) {
        const QStringList& felder = teile[k].fields;
        // Skipped records still use up their index k, so the line numbers of those that follow
        // stay right.
        if (felder.value(0).isEmpty()) continue;
        // Without a handed line number the position counts instead, starting at 1.
        ImportZeile zeile{felder.value(0), felder.value(1), 0, {}, Dateizeilen.value(k, k + 1), {}};
        const ImportMenge liefermenge = ImportMengeLesen(felder.value(2));
        // An unreadable quantity keeps the row with the value 0 and an entry in Mengenfehler; the
        // caller must look at that text before using the quantity.
        zeile.Liefermenge = liefermenge.Wert;
        QStringList fehler;
        if (!liefermenge.Fehler.isEmpty())
            fehler << QStringLiteral("Liefermenge „%1“ %2").arg(felder.value(2), liefermenge.Fehler);
        // An empty field is no error and leaves Bestellmenge as it was initialised, so "not given"
        // differs from a typed 0.
        if (!felder.value(3).isEmpty()) {
            const ImportMenge bestellmenge = ImportMengeLesen(felder.value(3));
            zeile.Bestellmenge = bestellmenge.Wert;
            if (!bestellmenge.Fehler.isEmpty())
                fehler << QStringLiteral("Bestellmenge „%1“ %2").arg(felder.value(3), bestellmenge.Fehler);
        }
        zeile.Mengenfehler = fehler.join(QStringLiteral(", "));
        zeilen << zeile;
    }
    return zeilen;
}

ImportMenge ImportMengeLesen(const QString& Text) {
    // A sign before the number or a minus after it (as bookkeeping programs write
    // returns: "2,000-"), blanks only as thousands groups ("1 000,5"), dashes for
    // the decimals ("5,-" is 5; a third dash or a minus apart from the separator
    // is no minus), then at most a unit, apart by a blank (a non-breaking one too)
    // or touching the number.
    static const QRegularExpression menge(
        QStringLiteral("^\\s*([+-]?)\\s*([.,]*\\d[\\d.,]*(?:[ \\t]\\d{3}(?!\\d)[\\d.,]*)*)"
                       "(?:(?<=[.,])[-\\x{2013}\\x{2014}]{1,2}(?![\\d\\-\\x{2013}\\x{2014}]))?([eE][+-]?\\d+)?((?<=\\d)\\s*-)?"
                       "[\\s\\x{A0}\\x{202F}]*(.*?)\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    // Accepts one word with an optional superscript and point, such as "Stk." or "m²", and the
    // spellings "m2" or "cm3". "5 Stk 3" leaves "Stk 3" and is refused.
    static const QRegularExpression einheit(QStringLiteral("^(?:\\p{L}+[²³]?\\.?|[kcdm]?m[23]\\.?)$"));
    if (Text.trimmed().isEmpty()) return {};
    const QRegularExpressionMatch treffer = menge.match(Text);
    // A sign in front and a minus behind contradict each other, so "-5-" and "+5-" are refused.
    if (!treffer.hasMatch() || (!treffer.captured(1).isEmpty() && treffer.hasCaptured(4))) return {0, kKeineZahl};
    // Blanks between thousands go first, so "1 000,5" reaches the digit reader as "1000,5".
    ImportMenge m = zifferntextLesen(treffer.captured(2).remove(u' ').remove(u'\t'));
    if (!m.Fehler.isEmpty()) return m;
    const QString rest = treffer.captured(5);
    // A dash left over is a minus or decimals set apart from the number: which one, no reader can say.
    if (rest.startsWith(u'-') || rest.startsWith(QChar(0x2013)) || rest.startsWith(QChar(0x2014))) return {0, kKeineZahl};
    if (!rest.isEmpty() && !einheit.match(rest).hasMatch()) return {0, QStringLiteral("hat nach der Zahl mehr als eine Einheit")};
    // "2,000-" gives 2 from the digits and -2 here.
    if (treffer.captured(1) == u"-" || treffer.hasCaptured(4)) m.Wert = -m.Wert;
    // The exponent is applied separately because the digit reader knows only digits and marks:
    // "1,5e3" is 1.5 * 1000 = 1500. The export may itself write very large or small quantities
    // this way.
    if (treffer.hasCaptured(3)) m.Wert *= std::pow(10.0, treffer.captured(3).mid(1).toInt());
    // A huge exponent such as "1e999" makes the power infinite, and that must not become a
    // quantity.
    if (!std::isfinite(m.Wert)) return {0, kKeineZahl};
    return m;
}

QString ZeilenExportText(const jet::Recordset& Zeilen, const QString& KundenNr, const QString& Trenner) {
    // The headings stand in the same order as the fields of each row below; both must be changed
    // together.
    QStringList zeilen{QStringList{"ArtikelNr", "OrderNr", "KundenNr", "Liefermenge", "Bestellmenge"}.join(Trenner)};
    // Walks a clone, so the current row of the caller's recordset doesn't move.
    jet::Recordset satz = Zeilen.Clone();
    if (satz.RecordCount() > 0) {
        for (satz.MoveFirst(); !satz.Eof(); satz.MoveNext()) {
            // Only article lines are exported; texts, totals, surcharges and deductions have no
            // article to import.
            if (WertAlsText(satz.value("Zeilenart")) != u"A") continue;
            zeilen << zeilenText({WertAlsText(satz.value("ArtikelNr")), WertAlsText(satz.value("OrderNr")), KundenNr,
                                  mengeText(satz.value("Liefermenge")), mengeText(satz.value("Bestellmenge"))},
                                 Trenner);
        }
    }
    return zeilen.join(QStringLiteral("\r\n"));
}

// "Liste" and "Liste.txt" become "Liste.csv" and "Liste.txt.csv"; a name already ending in ".csv",
// in any letter case, stays.
QString ZeilenExportDateiname(const QString& Pfad) {
    return Pfad.right(4).toUpper() == QLatin1String(".CSV") ? Pfad : Pfad + QStringLiteral(".csv");
}

Ergebnis ZeilenExportSpeichern(const QString& Pfad, const QString& Text) {
    // An article number that would come back with "?" for its letters is no export.
    if (const QString verlust = AnsiVerlustMeldung(Pfad, Text); !verlust.isEmpty())
        return Ergebnis::fehlgeschlagen(verlust);
    // The stored name is a company setting, which a colleague may have set.
    if (const QString grund = system::storedOutputRefused(DateisystemPfad(Pfad), {"csv"}); !grund.isEmpty())
        return Ergebnis::fehlgeschlagen(QStringLiteral("Die Exportdatei wird nicht geschrieben."), grund);
    // Asked only after both checks have passed, so nobody confirms replacing a file that would be
    // refused anyway. A "no" is reported as cancelled, not as a failure.
    if (!DateiErsetzenErlaubt(Pfad)) return Ergebnis::abgebrochen();
    if (DateiSchreiben(DateisystemPfad(Pfad), Text)) return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen(QStringLiteral("Die Exportdatei konnte nicht gespeichert werden."), Pfad);
}

} // namespace zarfin
