/*
 * Imports fixed-width DATANORM 3 files into the article table. DatanormDateiPrüfen finds the file
 * in a folder and shows its header; Datanorm3Importieren first measures the file for a record
 * count, then reads it line by line within one transaction. Each record yields up to three
 * entries, and each entry changes or adds one article through Satzschritte on the shared recordset
 * ArtikelSatz. A refused article is noted and the import goes on, whereas an exception skips the
 * commit and clears the counts. Datanorm3Meldung turns the result into the closing text.
 */
#include "exchange/Datanorm3Import.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/FührendeZahl.h"
#include "core/TextHilfen.h"
#include "core/Zeilenenden.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "exchange/DatanormParser.h"
#include "exchange/LineScanner.h"
#include "exchange/Satzschritte.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace zarfin {

namespace {
// The 128 characters of kSatztext plus CR LF, the longest line end; this is how much is read to
// see the first record.
constexpr qint64 kSatzlänge = 130;
constexpr qint64 kSatztext = 128;
bool dn3Leer(const QString& text) { return text.trimmed().isEmpty(); }

// The file holds text in the OEM code page, so umlauts come out right only by way of this
// conversion.
QString satzText(const QByteArray& bytes) { return system::toUnicode(system::oemToAnsi(bytes)); }

// An entry's price columns: six digits, then two decimals.
double dn3Preis(const QString& spalten8) { return FührenderZahlwert(spalten8.left(6) + u'.' + spalten8.mid(6, 2)); }

// Blank columns leave the stored value as it is, so a sparse record does not wipe an existing
// article's data.
void schreibenWennNichtLeer(Satzschritte& s, const QString& feld, const QString& wert) {
    if (!dn3Leer(wert)) s.setzen(ArtikelSatz, feld, wert.trimmed());
}

// Writes an A record into the article that is open for editing. Column numbers count from 1 and
// include both ends.
void artikelSchreiben(Satzschritte& s, const QString& satz) {
    schreibenWennNichtLeer(s, "Nummer", DatanormSpalten(satz, 3, 17));
    const QString kurz1 = DatanormSpalten(satz, 20, 59).trimmed(), kurz2 = DatanormSpalten(satz, 60, 99).trimmed();
    // The second line is only added to a first one; if the first is blank, the description stays
    // unchanged even when the second has text.
    if (!kurz1.isEmpty()) s.setzen(ArtikelSatz, "Bezeichnung", kurz2.isEmpty() ? kurz1 : kurz1 + QStringLiteral("\r\n") + kurz2);
    const QString einheit = DatanormSpalten(satz, 101, 101);
    // The code in column 101 stands for a quantity: 1 is 10, 2 is 100 and 3 is 1000. A 0 empties
    // the field, a blank leaves it alone, and any other character is stored as it is.
    if (einheit == u"1")
        s.setzen(ArtikelSatz, "PreisproMenge", 10);
    else if (einheit == u"2")
        s.setzen(ArtikelSatz, "PreisproMenge", 100);
    else if (einheit == u"3")
        s.setzen(ArtikelSatz, "PreisproMenge", 1000);
    else if (einheit == u"0")
        s.setzen(ArtikelSatz, "PreisproMenge", QVariant());
    else if (!dn3Leer(einheit))
        s.setzen(ArtikelSatz, "PreisproMenge", einheit);
    schreibenWennNichtLeer(s, "Mengeneinheit", DatanormSpalten(satz, 102, 105));
    const QString preisSpalten = DatanormSpalten(satz, 106, 113);
    // The columns "00012345" become "000123.45" and so 123.45. The blank test keeps a missing
    // price from overwriting a stored one with 0.
    if (!dn3Leer(preisSpalten)) s.setzen(ArtikelSatz, "Preis", dn3Preis(preisSpalten));
    schreibenWennNichtLeer(s, "Warengruppe", DatanormSpalten(satz, 118, 120));
}
} // namespace

// Reads the form "folder;1;0". Fewer than two parts count as no setting. The second part is true
// unless it is "0"; the third is true only if it is "1", so a setting without it reads as false.
std::optional<Datanorm3Einstellung> Datanorm3EinstellungLesen() {
    const QString text = EinstellungLesen(kImportDatanorm, QString());
    if (text.isEmpty()) return std::nullopt;
    const QStringList teile = TextZerlegen(text, QStringLiteral(";"));
    if (teile.size() < 2) return std::nullopt;
    return Datanorm3Einstellung{teile[0], teile[1] != u"0", teile.size() > 2 && teile[2] == u"1"};
}

void Datanorm3EinstellungSchreiben(const Datanorm3Einstellung& e) {
    // The order of the parts and the digits must match what Datanorm3EinstellungLesen takes apart.
    EinstellungSchreiben(kImportDatanorm, e.Ordner + (e.Datanorm ? QStringLiteral(";1;") : QStringLiteral(";0;")) +
                                              (e.PreisAlsEK ? u'1' : u'0'));
}

// Columns 3 to 8 hold the date, followed by three text blocks of 40 characters each. It serves
// both the check of the file and the V record during the import.
QString Datanorm3Kopf(const QString& satz) {
    return QStringLiteral("Datum: ") + DatanormSpalten(satz, 3, 8) + u'\r' + DatanormSpalten(satz, 9, 48) + u'\r' +
           DatanormSpalten(satz, 49, 88) + u'\r' + DatanormSpalten(satz, 89, 128);
}

Datanorm3Datei DatanormDateiPrüfen(const QString& ordner, bool datanorm) {
    const QString name = datanorm ? QStringLiteral("DATANORM") : QStringLiteral("DATPREIS");
    Datanorm3Datei d;
    // Comparing the listed names finds the file in any spelling of upper and lower case, but only
    // without an extension. If several names differ just in case, the last in the sorted list is
    // taken.
    for (const QString& datei : QDir(DateisystemPfad(ordner)).entryList(QDir::Files, QDir::Name))
        if (datei.compare(name, Qt::CaseInsensitive) == 0) d.Pfad = PfadMitSchrägstrich(ordner) + datei;
    if (d.Pfad.isEmpty()) {
        d.Label1 = QStringLiteral("Keine Datanorm-Datei vorhanden");
        d.Label2 = QStringLiteral("Diese Datei wurde gesucht, ist jedoch nicht vorhanden: \r\r") +
                   PfadMitSchrägstrich(ordner) + name;
        return d;
    }
    d.Label1 = d.Pfad;
    QFile datei;
    QString verweigert;
    // If opening is refused, the reason takes the header's place in Label2, while Pfad stays set.
    if (system::openToRead(datei, DateisystemPfad(d.Pfad), &verweigert)) d.Label2 = Datanorm3Kopf(satzText(datei.read(kSatzlänge)));
    else d.Label2 = verweigert;
    return d;
}

// The file opened here only serves to measure the records; the scanner opens the path itself for
// the actual reading.
Datanorm3Ergebnis Datanorm3Importieren(const QString& pfad, bool preisAlsEK, const Datanorm3Anzeige& anzeige,
                                       Fortschritt& fortschritt) {
    Datanorm3Ergebnis e;
    QFile datei;
    QString verweigert;
    if (pfad.isEmpty() || !system::openToRead(datei, DateisystemPfad(pfad), &verweigert)) {
        e.Fehlermeldung = verweigert;
        return e;
    }
    // A record is 128 characters and its line end: CR LF, or a single LF or CR.
    const qint64 ende = Zeilenendelänge(QByteArrayView(datei.read(kSatzlänge)), kSatztext);
    // If no line end is found after 128 characters, two are assumed. With a single LF a record is
    // 129 bytes long.
    const qint64 satzlänge = kSatztext + (ende > 0 ? ende : 2);
    // A final end-of-file byte is no record; a last record without its line end is one.
    qint64 länge = datei.size();
    if (länge > 0 && datei.seek(länge - 1) && datei.read(1) == "\x1a") --länge;
    // Rounds up, so that a last record without its line end counts. Ten records of 130 bytes
    // without the final CR LF make 1298 bytes: (1298 + 129) / 130 = 10, where plain division would
    // give 9.
    e.Datensätze = (länge + satzlänge - 1) / satzlänge;
    // This count serves the display, the progress and the cancel message; the loop itself ends
    // with the lines of the file.
    const qint64 anzahl = e.Datensätze;
    if (anzeige.Status)
        anzeige.Status(QStringLiteral("Status: %1 Datensätze inklusive vorhandener Kennsätze").arg(anzahl));
    fortschritt.melden(QStringLiteral("Bitte warten! Datanorm-Daten werden importiert..."));
    try {
        database::Transaktion transaktion;
        Satzschritte s;
        bool weiter = true;
        qint64 satzNr = 0;
        // Read by lines: a record ends where its line ends, whichever end the file uses.
        LineScanner zeilen;
        zeilen.setFileName(DateisystemPfad(pfad));
        while (weiter) {
            zeilen.setAction(LineScanner::NächsteZeile);
            // A step that does not raise the line number by one has delivered no new line, so the
            // file is at its end.
            if (zeilen.ErrorNumber() != 0 || zeilen.LineNumber() != satzNr + 1) break;
            ++satzNr;
            // Takes the scanner's text back to bytes, so that they can be decoded as OEM text.
            const QString satz = satzText(system::fromUnicode(zeilen.Line()));
            // An empty line gets a null character, which matches no kind: it counts as a record
            // but yields no entry.
            const QChar art = satz.isEmpty() ? QChar() : satz[0];
            QStringList einträge;
            if (art == u'V') {
                if (anzeige.Label2) anzeige.Label2(Datanorm3Kopf(satz));
            } else if (art == u'K') {
                const std::optional<QString> eingabe = dialogs::input(
                    QStringLiteral("Die Datanorm-Diskette enthält eine abzufragende Kunden-Nr.\r\r"
                                   "Bitte geben Sie die Kunden-Nr ein (max. 10 Stellen, führende Nullen bitte mit angeben)"),
                    QStringLiteral("Eingabe Kunden-Nr"));
                // A cancelled input counts as empty. The numbers are compared as text, so leading
                // zeros matter.
                if (eingabe.value_or(QString()) != DatanormSpalten(satz, 3, 12).trimmed()) {
                    dialogs::message(QStringLiteral("Sie haben die falsche oder keine Kunden-Nr eingegeben!\r"
                                                    "Ein Import ist daher nicht möglich."));
                    // Leaves the reading loop but still reaches the commit below.
                    break;
                }
                if (anzeige.Label1) anzeige.Label1(QStringLiteral("Kunden-Nr: ") + DatanormSpalten(satz, 3, 12));
            } else if (art == u'A' || art == u'B') {
                einträge << satz;
            } else if (art == u'P') {
                // A P record holds up to three articles in blocks of 24 characters. Each block is
                // put behind the first two characters of the record, so number and price stand in
                // columns 3 to 17 and 19 to 26 of every entry. The second price, for example,
                // moves from columns 58 to 65 to columns 19 to 26.
                const QString kopf = satz.left(2);
                einträge << kopf + DatanormSpalten(satz, 3, 26);
                // The third block is looked at only if the second is filled.
                if (!dn3Leer(DatanormSpalten(satz, 42, 65))) {
                    einträge << kopf + DatanormSpalten(satz, 42, 65);
                    if (!dn3Leer(DatanormSpalten(satz, 81, 104))) einträge << kopf + DatanormSpalten(satz, 81, 104);
                }
            }
            for (const QString& eintrag : einträge) {
                // Numbers are stored trimmed, so the key is looked up trimmed.
                const QString nummer = DatanormSpalten(eintrag, 3, 17).trimmed();
                // The result decides between changing and adding an article, and later which of
                // the two counters goes up.
                const bool gefunden = s.suchen(ArtikelSatz, nummer);
                // Kept for comparison after saving: a higher count then means that this article
                // was stored, but without some field.
                const qint64 verweigertVorher = s.Verweigert();
                bool gespeichert = false;
                if (s.öffnen(ArtikelSatz, gefunden)) {
                    if (art == u'A') {
                        artikelSchreiben(s, eintrag);
                    } else if (art == u'B') {
                        schreibenWennNichtLeer(s, "Nummer", DatanormSpalten(eintrag, 3, 17));
                        schreibenWennNichtLeer(s, "Suchname", DatanormSpalten(eintrag, 18, 32));
                    } else {
                        // Only P entries get here, since A, B and P are the only kinds that fill
                        // the list.
                        s.setzen(ArtikelSatz, "Nummer", nummer);
                        const QString preisSpalten = DatanormSpalten(eintrag, 19, 26);
                        // The choice of EK or Preis applies to P records only; an A record's price
                        // goes to Preis either way.
                        if (!dn3Leer(preisSpalten)) s.setzen(ArtikelSatz, preisAlsEK ? "EK" : "Preis", dn3Preis(preisSpalten));
                    }
                    gespeichert = s.speichern(ArtikelSatz);
                }
                const QString artikel = QStringLiteral("Artikel %1: ").arg(nummer);
                if (!gespeichert) {
                    e.Bilanz.abgewiesen(satzNr, artikel + s.LetzterFehlertext(), s.LetzteFehlerart());
                } else {
                    ++(gefunden ? e.Geänderte : e.Neue);
                    e.Bilanz.übernommen();
                    if (s.Verweigert() > verweigertVorher)
                        e.Bilanz.vermerkt(satzNr, artikel + OhneFeldGespeichert + s.LetzterFehlertext(),
                                          OhneFeldGespeichert + s.LetzteFehlerart());
                }
                // Counts entries, stored or refused, not records: a P record with three articles
                // adds 3.
                ++e.Verarbeitet;
                if (anzeige.Verarbeitet) anzeige.Verarbeitet(e.Verarbeitet);
            }
            // By the records read, which every kind of record moves alike; the end-of-file byte is none.
            fortschritt.anteil(std::min(satzNr, anzahl), anzahl);
            if (e.Verarbeitet % 200 == 0) fortschritt.melden();
            // Asked only after all entries of a record are done, so a P record is never cut in
            // half.
            if (fortschritt.abbruchGewünscht()) {
                weiter = false;
                // A cancel at the last record is no abort, as nothing is left to read. The value 0
                // means the import was not cut short.
                if (satzNr < anzahl) e.AbgebrochenNachSatz = satzNr;
            }
        }
        // A cancel and a wrong customer number come here too, so the articles stored up to that
        // point are kept.
        transaktion.commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ImpDatanorm3.Importieren"), fehler);
        e.Fehlermeldung = jet::errorMessage(QStringLiteral("Die Datanorm-Daten konnten nicht gespeichert werden!"), fehler);
        // The commit was not completed, so the counts and notes gathered so far must not be
        // reported as stored.
        e.Neue = e.Geänderte = 0;
        e.Bilanz = Importbilanz(QStringLiteral("Datanorm3"));
    }
    return e;
}

QString Datanorm3Zählung(const Datanorm3Ergebnis& e) {
    return QStringLiteral("Neue Artikel: %1   Geänderte Artikel: %2").arg(e.Neue).arg(e.Geänderte);
}

QString Datanorm3Meldung(const Datanorm3Ergebnis& e) {
    // An error text takes precedence over any count. Otherwise a cancel after record 40 of 100
    // reports 60 as not read, followed by the tally of what was stored.
    if (!e.Fehlermeldung.isEmpty()) return e.Fehlermeldung;
    if (e.AbgebrochenNachSatz > 0)
        return QStringLiteral("Datanorm 3-Import abgebrochen nach Satz %1 von %2 (%3 nicht gelesen).\r"
                              "Bis dahin gespeichert: ")
                   .arg(e.AbgebrochenNachSatz)
                   .arg(e.Datensätze)
                   .arg(e.Datensätze - e.AbgebrochenNachSatz) +
               e.Bilanz.Meldung();
    return QStringLiteral("Datanorm 3-Import: ") + e.Bilanz.Meldung();
}

} // namespace zarfin
