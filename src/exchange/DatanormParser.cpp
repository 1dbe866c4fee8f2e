/*
 * Turns the lines of a Datanorm 4 or 5 file into changes of articles and text blocks. For each
 * file Begin clears the state, Scan handles one line at a time and End shows the statistics. Scan
 * wraps the line in a Zeile, which records refused steps, and passes it on by its record letter.
 * The header settles the version, and so the field positions of later records, and the currency
 * conversion for prices. An A record leaves its text mode for the D records after it, so the order
 * of lines matters.
 */
#include "exchange/DatanormParser.h"

#include "core/DateiHilfen.h"
#include "core/FührendeZahl.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/Fortschritt.h"
#include "database/HauptDatenbank.h"
#include "exchange/LineScanner.h"
#include "exchange/Satzschritte.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/system/CodePage.h"

#include <cmath>

namespace zarfin {

namespace {
constexpr int kSperrgrenzeErreicht = 3052;
const QString kCrLf = QStringLiteral("\r\n");

// Whole numbers as the file's fields are read: the nearest, halves to even.
int ganzeZahl(const QString& text) { return int(std::nearbyint(FührenderZahlwert(text))); }

// Adds the text as a new line below what the field holds; an empty field takes it without a
// leading line break. The record must already be open for editing, since the value is set here but
// saved by the caller.
void anhängen(jet::Recordset& satz, const QString& feld, const QString& text) {
    const QString bisher = satz.value(feld).toString();
    satz.setValue(feld, bisher.isEmpty() ? text : bisher + kCrLf + text);
}

// The text modes in which D records may extend an article's Bezeichnung. The start value -1 is not
// among them, so D records ahead of the first A record change no description.
bool textModusErlaubt(int modus) { return modus == 2 || modus == 3 || modus == 5 || modus == 6; }

// The "$" runs of the working text take the values in order, in place.
QString platzhalterFüllen(QString text, const LineScanner& werte) {
    // With the text "DN $$ x $$$" and the values "20" and "150", the first value replaces the run
    // of two at position 3, the second the run of three at position 8, giving "DN 20 x 150". An
    // empty value uses up no run.
    for (int i = 1; i <= werte.FieldCount(); ++i) {
        const QString wert = werte.Field(i);
        if (wert.isEmpty()) continue;
        const qsizetype start = text.indexOf(u'$');
        if (start < 0) continue;
        qsizetype lauf = 0;
        while (start + lauf < text.size() && text[start + lauf] == u'$') ++lauf;
        // As many characters go in as come out, so the text keeps its length. A value longer than
        // the run is cut to the run, and the text behind it stays where it is.
        const qsizetype n = std::min<qsizetype>(lauf, wert.size());
        text.replace(start, n, wert.left(n));
    }
    return text;
}
} // namespace

// Columns count from 1 and both ends belong to the part: 126 to 128 becomes mid(125, 3). A line
// that ends earlier gives a shorter or empty text.
QString DatanormSpalten(const QString& zeile, int von, int bis) { return zeile.mid(von - 1, bis - von + 1); }

// Two decimals give "###########0.00"; zero or fewer give the whole-number format without a point.
QString DatanormPreisFormat(int dezimalstellen) {
    QString format = QStringLiteral("###########0");
    if (dezimalstellen > 0) format += u'.' + QString(dezimalstellen, u'0');
    return format;
}

// The line in hand: its fields and its steps.
struct DatanormParser::Zeile : Satzschritte {
    explicit Zeile(LineScanner& s) : scanner(s) {}
    LineScanner& scanner;

    QString feld(int n) const { return scanner.Field(n); }
    // The scanner's action ends the reading of the file, while the flag tells Scan, once the
    // record's method has returned, to note the line for the closing message.
    void anhalten() {
        scanner.setAction(LineScanner::Anhalten);
        angehalten = true;
    }
    bool angehalten = false;
};

DatanormParser::DatanormParser(QString titel) : titel_(std::move(titel)) {}

void DatanormParser::RunBeginnen() { datanorm4_ = false; }

void DatanormParser::Begin() {
    if (Prozent) Prozent(0);
    zähler_ = {};
    bilanz_ = Importbilanz(QStringLiteral("Datanorm"));
    // No A record has been read yet in this file, so no text mode of the previous file may carry
    // over to its D records.
    letztesTextkennzeichen_ = -1;
    // Without this, an insert record for the article that ended the last file would count as its
    // continuation and not bring its text block along.
    letzteEinsetzArtikelNr_.clear();
    angehaltenNachZeile_ = 0;
    // Each file says its own version: a Datanorm 5 file after a Datanorm 4 one
    // must not be read with the Datanorm 4 positions.
    datanorm4_ = false;
}

void DatanormParser::Scan(LineScanner& scanner, Fortschritt& fortschritt) {
    Zeile z(scanner);
    // The file's bytes are in the OEM character set but were read as ANSI. The text goes back to
    // bytes, is mapped and decoded again, so that umlauts come out right. This must happen before
    // the first field is read, as the fields are taken from the line set here.
    scanner.setLine(system::toUnicode(system::oemToAnsi(system::fromUnicode(scanner.Line()))));
    const QString zeile = scanner.Line();
    // A Datanorm 4 header has fixed columns instead of ";" fields. In a header such as "V
    // 150399..." field 1 is more than the letter alone, so the branch for "V" further down does
    // not read it again as Datanorm 5.
    if ((zeile.startsWith(u'V') && scanner.FieldCount() < 2) || zeile.startsWith(QStringLiteral("V ")))
        datanorm4Kopf(z);
    const QString art = z.feld(1);
    if (art == u"A") {
        artikelSatz(z);
    } else if (art == u"D") {
        textGruppe(z, 1);
    } else if (art == u"T") {
        TextbausteinÜbernehmen(z, true);
    } else if (art == u"B") {
        // The B record is read for renaming and deleting only while no Datanorm 4 header has been
        // seen in this file.
        if (!datanorm4_) umbenennungsSatz(z);
    } else if (art == u"P") {
        preisSatz(z);
    } else if (art == u"V") {
        datanorm5Kopf(z);
    } else if (art == u"K") {
        kundenNummer(z);
    } else if (art == u"E") {
        // The letter E depends on the version: a text line in Datanorm 4, the closing record with
        // the supplier's remark in Datanorm 5.
        if (datanorm4_)
            TextbausteinÜbernehmen(z, true);
        else
            endSatz(z);
    }
    const QString satzart = QStringLiteral("Satzart %1: ").arg(art);
    // Refused values are part of all refused steps. Two refused values alone give 2 > 2, so the
    // entry counts as taken, with a note about the missing fields; if saving is refused too, 3 > 2
    // holds and the whole entry counts as refused.
    if (z.Verweigert() > z.VerweigerteWerte()) {
        bilanz_.abgewiesen(scanner.LineNumber(), satzart + z.LetzterFehlertext(), satzart + z.LetzteFehlerart());
    } else if (QStringList{"A", "D", "T", "B", "P"}.contains(art) || (art == u"E" && datanorm4_)) {
        // Headers, the customer number and the Datanorm 5 end record carry no entry and are left
        // out of the count of entries taken.
        bilanz_.übernommen();
        if (z.Verweigert() > 0)
            bilanz_.vermerkt(scanner.LineNumber(), satzart + OhneFeldGespeichert + z.LetzterFehlertext(),
                             satzart + OhneFeldGespeichert + z.LetzteFehlerart());
    }
    if (z.angehalten) angehaltenNachZeile_ = scanner.LineNumber();
    Zeilenende(z.LetzterFehler(), scanner, fortschritt);
}

// Runs after every line, whatever its record letter. Reaching the lock limit ends the file at
// once, because the locks of one transaction add up until it is committed and further changes
// would meet the same limit. MaxLocksErhöhen stays set for the caller to see.
void DatanormParser::Zeilenende(int letzterFehler, LineScanner& scanner, Fortschritt& fortschritt) {
    if (letzterFehler == kSperrgrenzeErreicht) {
        dialogs::message(QStringLiteral(
            "Die Größengrenze für MaxLocksPerFile ist erreicht! Es muss daher leider\r"
            "der Importvorgang abgebrochen werden.\r\rWir empfehlen folgende Vorgehensweise:\r\r"
            "1. Zuerst brechen Sie weitere Importvorgänge ab\r"
            "2. Dann rufen Sie die Funktion Datei / Reparatur / Komprimieren/Reparieren auf\r"
            "3. Danach sollte der Datanorm-Import wiederholt werden, allerdings bei größeren\r"
            "    Datenmengen immer nur für eine einzelne Importdatei\r"
            "4. Nach dem Import sollte die Reparatur-Funktion (Punkt 2) erneut aufgerufen werden\r"
            "5. Für die Verarbeitung von größeren Datenmengen wären die Punkte 3. und 4.\r"
            "    für jede Importdatei zu wiederholen."));
        scanner.setAction(LineScanner::Anhalten);
        angehaltenNachZeile_ = scanner.LineNumber();
        MaxLocksErhöhen = true;
        return;
    }
    if (Prozent) Prozent(scanner.Percent());
    if (scanner.LineNumber() % 100 == 0) fortschritt.melden();
}

// The figures are those gathered since the last Begin. They are only read here, so they stay
// available until the next file starts.
void DatanormParser::End(const QString& dateiname) const {
    if (Prozent) Prozent(0);
    const QString text = QStringLiteral("Statusanzeige %1\r\rDateiname: %2\r\rNeue Artikel: %3\rGeänderte Artikel: %4\r"
                                        "Gelöschte Artikel: %5\rGeänderte Artikelpreise: %6\rNeue Textbausteine: %7\r"
                                        "Geänderte Textbausteine: %8\rGelöschte Textbausteine: %9")
                             .arg(titel_, DateinameVonPfad(dateiname))
                             .arg(zähler_.NeueArtikel)
                             .arg(zähler_.GeänderteArtikel)
                             .arg(zähler_.GelöschteArtikel)
                             .arg(zähler_.GeänderteArtikelpreise)
                             .arg(zähler_.NeueTextbausteine)
                             .arg(zähler_.GeänderteTextbausteine)
                             .arg(zähler_.GelöschteTextbausteine);
    // Zero means that neither a record nor the lock limit stopped the file; the sentence about
    // unread lines is then left out.
    const QString abbruch =
        angehaltenNachZeile_ > 0
            ? QStringLiteral("Der Import wurde nach Zeile %1 abgebrochen, die Zeilen danach wurden nicht gelesen.\r\r")
                  .arg(angehaltenNachZeile_)
            : QString();
    dialogs::message(text + QStringLiteral("\r\r") + abbruch + bilanz_.Meldung(QStringLiteral("Zeile")),
                     dialogs::Icon::Information);
}

// Prices stand in the file in hundredths: "12345" is 123.45. From euro to DM with two decimals
// this becomes 123.45 / 1 * 1.95583 = 241.447..., rounded to 241.45. The amount is rounded before
// the conversion as well, so the conversion starts from the price in the chosen number of
// decimals.
jet::Currency DatanormParser::Preisumrechnung(const QString& feld) const {
    // The Currency type holds four decimals, so more places could not be kept.
    const int stellen = std::clamp(PreisDezimalstellen, 0, 4);
    jet::Currency betrag = jet::Currency::fromDouble(FührenderZahlwert(feld) / 100).roundHalfUp(stellen);
    if (umrechnen_) betrag = jet::Currency::fromDouble(betrag.toDouble() / divisor_ * faktor_).roundHalfUp(stellen);
    return betrag;
}

// Shows the header summary and asks to begin; Yes decides the currency, No stops the file.
void DatanormParser::kopfBestätigen(Zeile& z, const QString& zusammenfassung, const QString& währung) {
    // The summary goes to the window before the question opens, so it can be read there as well.
    if (Vorlaufinfo) Vorlaufinfo(zusammenfassung);
    const bool beginnen =
        dialogs::current().messageBox(QStringLiteral("Soll jetzt mit der Datenübernahme begonnen werden?\r\r") +
                                          zusammenfassung,
                                      titel_, dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::Yes) == dialogs::Answer::Yes;
    // The currency is settled only after Yes. That step can still stop the file, when no rate is
    // known and the user declines to go on.
    if (beginnen)
        WährungsumrechnungFestlegen(z, währung);
    else
        z.anhalten();
}

void DatanormParser::datanorm4Kopf(Zeile& z) {
    // Set before anything else, since every later record of the file picks its field positions by
    // this flag.
    datanorm4_ = true;
    const QString zeile = z.scanner.Line();
    const QString währung = DatanormSpalten(zeile, 126, 128);
    // The date is cut from columns 3 to 8 as day, month and year of two digits each: "150399"
    // shows as 15.03.99. The currency sits in the last three of the 128 columns.
    const QStringList teile = {
        QStringLiteral("Dateiname: ") + DateinameVonPfad(z.scanner.FileName()),
        QStringLiteral("Datanorm-Format: ") + DatanormSpalten(zeile, 124, 125),
        QStringLiteral("Datum: ") + DatanormSpalten(zeile, 3, 4) + u'.' + DatanormSpalten(zeile, 5, 6) + u'.' + DatanormSpalten(zeile, 7, 8),
        QStringLiteral("Währung: ") + währung,
        QString(),
        QStringLiteral("Inhalt: "),
        DatanormSpalten(zeile, 9, 48),
        DatanormSpalten(zeile, 49, 88),
        DatanormSpalten(zeile, 89, 123)};
    kopfBestätigen(z, teile.join(kCrLf), währung);
}

void DatanormParser::datanorm5Kopf(Zeile& z) {
    umrechnen_ = false;
    const QString kennzeichen = z.feld(3);
    // Only files marked A, P or T go on. The other marks are named for the message, and the file
    // stops before the user is asked to begin.
    if (kennzeichen != u"A" && kennzeichen != u"P" && kennzeichen != u"T") {
        QString name;
        if (kennzeichen == u"S")
            name = QStringLiteral("Warengruppen");
        else if (kennzeichen == u"R")
            name = QStringLiteral("Rabattgruppen");
        else if (kennzeichen == u"J")
            name = QStringLiteral("Stücklisten");
        else if (kennzeichen == u"O")
            name = QStringLiteral("Stücklisten ÖNORM");
        else
            name = QStringLiteral("Unbekannt: ") + kennzeichen;
        dialogs::message(QStringLiteral("Der Dateninhalt wird von Zarfin leider nicht unterstützt!\r"
                                        "Ein Import ist daher nicht möglich.\r\rDatenkennzeichen: ") +
                             name,
                         dialogs::Icon::Critical, titel_);
        z.anhalten();
        return;
    }
    const QString währung = z.feld(5);
    const QString datum = z.feld(4);
    // The date in field 4 runs year, month, day, so it is put together from the back: "19990315"
    // shows as 15.03.1999.
    const QStringList teile = {
        QStringLiteral("Dateiname: ") + DateinameVonPfad(z.scanner.FileName()),
        QStringLiteral("Datanorm-Format: ") + z.feld(2),
        QStringLiteral("Datenkennzeichen: ") + kennzeichen,
        QStringLiteral("Datum: ") + datum.mid(6, 2) + u'.' + datum.mid(4, 2) + u'.' + datum.left(4),
        QStringLiteral("Währung: ") + währung,
        QString(),
        QStringLiteral("Inhalt: "),
        z.feld(6),
        QStringLiteral("(C) ") + z.feld(7),
        QStringLiteral("Datenersteller: ") + z.feld(8),
        z.feld(9),
        z.feld(10),
        z.feld(11),
        z.feld(12),
        z.feld(13) + u' ' + z.feld(14) + u' ' + z.feld(15)};
    kopfBestätigen(z, teile.join(kCrLf), währung);
}

// Sets the pair that Preisumrechnung applies as amount / divisor_ * faktor_. The main currency is
// accepted in several spellings and in any letter case, while the file's code must be exactly
// "DEM" or "EUR" for the fixed rate.
void DatanormParser::WährungsumrechnungFestlegen(Zeile& z, const QString& währung) {
    const QString haupt = AktuelleHauptwährung.toUpper();
    const bool hauptDm = haupt == u"DM" || haupt == u"DEM";
    const bool hauptEuro = haupt == u"EUR" || haupt == u"EURO";
    if ((währung == u"DEM" && hauptDm) || (währung == u"EUR" && hauptEuro)) {
        umrechnen_ = false;
        return;
    }
    if (währung == u"EUR" && hauptDm) {
        umrechnen_ = true;
        divisor_ = 1;
        faktor_ = 1.95583;
        return;
    }
    // The reverse of the case above: 123.45 DEM become 123.45 / 1.95583 = 63.12 euro.
    if (währung == u"DEM" && hauptEuro) {
        umrechnen_ = true;
        divisor_ = 1.95583;
        faktor_ = 1;
        return;
    }
    // Any other pair needs a stored rate, and an empty currency code also ends up here. The value
    // stays unset when there is no row or when the look-up fails.
    std::optional<std::pair<double, double>> kurs;
    z.schritt("Wechselkurs", [&] {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Einheit, Währung, Kurs FROM Wechselkurse WHERE Hauptwährung = ") +
                jet::sql::quoted(AktuelleHauptwährung) + QStringLiteral(" AND Währung = ") + jet::sql::quoted(währung),
            jet::dbOpenDynaset, jet::dbReadOnly);
        if (!satz.Eof()) kurs.emplace(NzWert(satz.value("Kurs")).toDouble(), NzWert(satz.value("Einheit")).toDouble());
        satz.Close();
    });
    if (kurs) {
        // Kurs divides and Einheit multiplies: with Kurs 7.5 and Einheit 1 a price of 150.00
        // becomes 20.00. A zero in either counts as 1, which keeps the later division from meeting
        // 0 and the prices from all turning into 0.
        divisor_ = kurs->first == 0 ? 1 : kurs->first;
        faktor_ = kurs->second == 0 ? 1 : kurs->second;
        umrechnen_ = true;
        return;
    }
    // A failed look-up asks like a missing rate: the user decides, nothing is guessed.
    const bool weiter =
        dialogs::current().messageBox(
            QStringLiteral("Achtung! Es konnte kein Wechselkurs für die Währung %1 ermittelt werden!\r\r"
                           "Es ist zu empfehlen, über die Funktion Datei/Währungsangaben diesen zuerst anzulegen.\r"
                           "Falls Sie jetzt nicht abbrechen, werden Preisangaben nicht umgerechnet.\r\r"
                           "Möchten Sie die Bearbeitung fortsetzen?")
                .arg(währung),
            titel_, dialogs::Buttons::YesNo, dialogs::Icon::Question, dialogs::Answer::No) == dialogs::Answer::Yes;
    // Going on takes the prices over as they stand in the file. No is the preset answer of the
    // question.
    if (weiter)
        umrechnen_ = false;
    else
        z.anhalten();
}

void DatanormParser::kundenNummer(Zeile& z) {
    const QString prompt = QStringLiteral("Die Datanorm-Diskette enthält eine abzufragende Kunden-Nr.\rIhre Anschrift:\r") +
                           z.feld(9) + u'\r' + z.feld(10) + u'\r' + z.feld(11) + u'\r' + z.feld(12) + u'\r' +
                           z.feld(13) + u' ' + z.feld(14) + u' ' + z.feld(15) +
                           QStringLiteral("\r\rBitte geben Sie Ihre Kunden-Nr zur Identifikation ein:");
    // Cancelling counts as an empty entry. The entry is then compared with field 2 character by
    // character, so letter case and blanks matter.
    const QString eingabe = dialogs::input(prompt, QStringLiteral("Eingabe Kunden-Nr")).value_or(QString());
    if (eingabe != z.feld(2)) {
        dialogs::message(QStringLiteral("Sie haben die falsche oder keine Kunden-Nr eingegeben!\r"
                                        "Ein Import ist daher nicht möglich."));
        z.anhalten();
    }
}

// Speaks up only when the supplier left a remark in field 3. Reading is not stopped here.
void DatanormParser::endSatz(Zeile& z) {
    const QString bemerkung = z.feld(3);
    if (bemerkung.isEmpty()) return;
    dialogs::message(QStringLiteral("Die Datei %1 wurde vollständig bearbeitet.\rBemerkung des Datenerstellers:\r\r%2")
                         .arg(DateinameVonPfad(z.scanner.FileName()), bemerkung));
}

void DatanormParser::artikelSatz(Zeile& z) {
    const bool dn4 = datanorm4_;
    const QString kennzeichen = z.feld(2);
    const QString nummer = z.feld(3);
    // In Datanorm 4 only the first character of field 4 is the text mode; Datanorm 5 has a field
    // of its own for it.
    const QString modus = dn4 ? z.feld(4).left(1) : z.feld(23);
    const QString kurztext1 = dn4 ? z.feld(5) : z.feld(4);
    const QString kurztext2 = (dn4 ? z.feld(6) : z.feld(5)).trimmed();
    const QString preisart = z.feld(7);
    double preiseinheit = FührenderZahlwert(z.feld(8));
    // Datanorm 4 gives the price unit as a code: 0, 1, 2 and 3 stand for 1, 10, 100 and 1000
    // pieces. A price of "12500" with code 2 is thus 125.00 per 100. The chain of else branches
    // keeps a translated 1 from being translated again to 10.
    if (dn4) {
        if (preiseinheit == 0)
            preiseinheit = 1;
        else if (preiseinheit == 1)
            preiseinheit = 10;
        else if (preiseinheit == 2)
            preiseinheit = 100;
        else if (preiseinheit == 3)
            preiseinheit = 1000;
    }
    const QString mengeneinheit = dn4 ? z.feld(9) : z.feld(6);
    const QString preis = dn4 ? z.feld(10) : z.feld(9);
    const QString warengruppe = z.feld(12);
    const QString langtextNr = dn4 ? z.feld(13) : z.feld(24);
    // The condition reads as (Kurztext1AlsSuchname || dn4): Datanorm 4 takes the first short text
    // in any case, Datanorm 5 its field 13 unless the option is set.
    const QString suchname = Kurztext1AlsSuchname || dn4 ? kurztext1 : z.feld(13);

    const bool gefunden = z.suchen(ArtikelSatz, nummer);
    bool offen = false;
    // "N" for an article that exists rewrites it in place: deleting it would
    // lose its stock, revenue and every field the record does not carry.
    if (kennzeichen == u"N") {
        ++zähler_.NeueArtikel;
        offen = z.öffnen(ArtikelSatz, gefunden);
    } else if (kennzeichen == u"A") {
        // An article missing under this number is added instead of edited, but the counter follows
        // the record's mark and counts it as changed.
        ++zähler_.GeänderteArtikel;
        offen = z.öffnen(ArtikelSatz, gefunden);
    }
    if (offen) {
        z.setzen(ArtikelSatz, "Nummer", nummer);
        z.setzen(ArtikelSatz, "Suchname", suchname);
        z.setzen(ArtikelSatz, "Mengeneinheit", mengeneinheit);
        // Datanorm 5 gives the unit as a plain number; a zero leaves the stored unit alone instead
        // of making the price one per zero pieces.
        if (preiseinheit > 0) z.setzen(ArtikelSatz, "PreisproMenge", preiseinheit);
        z.setzen(ArtikelSatz, "Warengruppe", warengruppe);
        if (!dn4 && z.feld(29) == u"3") z.setzen(ArtikelSatz, "UStSchlüssel", 2);
        // Type 1 goes to the sales price, type 2 to the purchase price; with any other type both
        // keep their values.
        if (preisart == u"1") z.setzen(ArtikelSatz, "Preis", Preisumrechnung(preis).toDouble());
        if (preisart == u"2") z.setzen(ArtikelSatz, "EK", Preisumrechnung(preis).toDouble());
    }
    // Stored before the early return, because the D records that follow go by this record's mode
    // even when the article itself was not opened.
    letztesTextkennzeichen_ = ganzeZahl(modus);
    if (!offen) return;

    // Looks the long text up only in the modes that use it. A missing block gives no value, which
    // is not the same as an empty text, so the caller skips its step.
    const auto langtext = [&]() -> std::optional<QString> {
        if (!z.suchen(TextbausteineSatz, langtextNr)) return std::nullopt;
        return TextbausteineSatz.value("Text").toString();
    };
    // The mode picks the parts: 0 and 5 take both short texts, 4 and 6 add the long text below
    // them, 1 takes the long text with the second short text, 2 the first short text alone, 3 the
    // long text alone. Mode 4 with all parts filled gives three parts on separate lines. Other
    // modes leave the field as it is.
    z.wertSchritt("Bezeichnung", [&] {
        const int m = letztesTextkennzeichen_;
        if (m == 0 || m == 4 || m == 5 || m == 6) {
            if (!kurztext1.isEmpty()) ArtikelSatz.setValue("Bezeichnung", kurztext1);
            if (!kurztext2.isEmpty()) anhängen(ArtikelSatz, "Bezeichnung", kurztext2);
            if (m == 4 || m == 6) {
                if (const auto text = langtext()) anhängen(ArtikelSatz, "Bezeichnung", *text);
            }
        } else if (m == 1) {
            if (const auto text = langtext()) ArtikelSatz.setValue("Bezeichnung", *text);
            if (!kurztext2.isEmpty()) anhängen(ArtikelSatz, "Bezeichnung", kurztext2);
        } else if (m == 2) {
            ArtikelSatz.setValue("Bezeichnung", kurztext1);
        } else if (m == 3) {
            if (const auto text = langtext()) ArtikelSatz.setValue("Bezeichnung", *text);
        }
    });
    z.speichern(ArtikelSatz);
}

void DatanormParser::umbenennungsSatz(Zeile& z) {
    const QString kennzeichen = z.feld(2);
    const bool gefunden = z.suchen(ArtikelSatz, z.feld(3));
    if (kennzeichen == u"A") {
        if (z.öffnen(ArtikelSatz, gefunden)) {
            z.setzen(ArtikelSatz, "Nummer", z.feld(4));
            z.speichern(ArtikelSatz);
        }
        ++zähler_.GeänderteArtikel;
    } else if (kennzeichen == u"L" && gefunden) {
        // The deletion is counted only when the database carried it out.
        if (z.schritt("Löschen", [] { ArtikelSatz.Delete(); })) ++zähler_.GelöschteArtikel;
    }
}

void DatanormParser::TextbausteinÜbernehmen(Zeile& z, bool ausTextSatz) {
    const bool dn4 = datanorm4_;
    const QString kennzeichen = z.feld(2);
    const QString nummer = z.feld(3);
    // The line number decides between starting a block and continuing it. It stands in field 5 of
    // a text record, but in field 4 when a D record's text is stored as a block.
    const int zeilenNr = ganzeZahl(ausTextSatz ? z.feld(5) : z.feld(4));
    QString text = dn4 ? z.feld(7) : z.feld(6);
    // A Datanorm 4 line carries a second piece of text, in field 10 of a text record or field 11
    // of a D record. It becomes the next line of the same block.
    const QString zusatz = dn4 ? z.feld(ausTextSatz ? 10 : 11) : QString();
    if (!zusatz.isEmpty()) text += kCrLf + zusatz;

    const bool gefunden = z.suchen(TextbausteineSatz, nummer);
    if (kennzeichen == u"N" || kennzeichen == u"A") {
        if (zeilenNr > 1) {
            // A following line counts as a new block only if no line before it created one, so a
            // block of five lines is counted once.
            if (!gefunden) ++zähler_.NeueTextbausteine;
            if (!z.öffnen(TextbausteineSatz, gefunden)) return;
            z.setzen(TextbausteineSatz, "Nummer", nummer);
            z.setzen(TextbausteineSatz, "Textart", QStringLiteral("T"));
            z.wertSchritt("Text", [&] { anhängen(TextbausteineSatz, "Text", text); });
        } else {
            // The old block goes first, so none of its lines survive in the new text. That is why
            // the record is then opened as a new one even if the number was found.
            if (gefunden) z.schritt("Löschen", [] { TextbausteineSatz.Delete(); });
            if (kennzeichen == u"N")
                ++zähler_.NeueTextbausteine;
            else
                ++zähler_.GeänderteTextbausteine;
            if (!z.öffnen(TextbausteineSatz, false)) return;
            z.setzen(TextbausteineSatz, "Nummer", nummer);
            z.setzen(TextbausteineSatz, "Textart", QStringLiteral("T"));
            z.setzen(TextbausteineSatz, "Text", text);
        }
        z.speichern(TextbausteineSatz);
    } else if (kennzeichen == u"L" && gefunden) {
        if (z.schritt("Löschen", [] { TextbausteineSatz.Delete(); })) ++zähler_.GelöschteTextbausteine;
    }
}

// One text group of a D record; a Datanorm 4 line goes on with its group 2.
void DatanormParser::textGruppe(Zeile& z, int gruppe) {
    const bool dn4 = datanorm4_;
    const QString kennzeichen = z.feld(2);
    const QString artikelNr = z.feld(3);
    // A Datanorm 4 line holds two groups, in fields 5 to 7 and 9 to 11, each as kind, block number
    // and text. Datanorm 5 has one, with the text in field 6 and the block number in field 7.
    const QString art = dn4 ? z.feld(gruppe == 1 ? 5 : 9) : z.feld(5);
    const QString bausteinNr = dn4 ? z.feld(gruppe == 1 ? 6 : 10) : z.feld(7);
    const QString text = dn4 ? z.feld(gruppe == 1 ? 7 : 11) : z.feld(6);
    const bool modusErlaubt = textModusErlaubt(letztesTextkennzeichen_);
    // Only group 1 of a Datanorm 4 line leads on, so the call of itself ends after group 2.
    const auto weiter = [&] {
        if (dn4 && gruppe == 1) textGruppe(z, 2);
    };

    if (art == u"F") {
        // Called for group 1 only: the block it stores already takes in the text of group 2 as its
        // second line, and a further call would bring that text in again.
        if (gruppe == 1 && !DimTextSpeichern) TextbausteinÜbernehmen(z, false);
        if (kennzeichen == u"L" || text.isEmpty()) return;
        if (z.suchen(ArtikelSatz, artikelNr) && z.öffnen(ArtikelSatz, true)) {
            if (modusErlaubt) z.wertSchritt("Bezeichnung", [&] { anhängen(ArtikelSatz, "Bezeichnung", text); });
            z.speichern(ArtikelSatz);
        }
        weiter();
    } else if (art == u"T" || art == u"E") {
        if (kennzeichen == u"L") return;
        QString baustein;
        // The block's text is copied before the article is opened. If it is missing or empty, the
        // article stays untouched and only the next group is tried.
        if (z.suchen(TextbausteineSatz, bausteinNr)) baustein = TextbausteineSatz.value("Text").toString();
        if (!baustein.isEmpty() && z.suchen(ArtikelSatz, artikelNr) && z.öffnen(ArtikelSatz, true)) {
            if (art == u"T" && modusErlaubt) {
                z.wertSchritt("Bezeichnung", [&] { anhängen(ArtikelSatz, "Bezeichnung", baustein); });
            } else if (art == u"E" && modusErlaubt) {
                z.wertSchritt("Einsetzen", [&] {
                    QString arbeitstext = ArtikelSatz.value("Bezeichnung").toString();
                    // A second record for the same article fills the runs the first left open.
                    if (artikelNr != letzteEinsetzArtikelNr_) {
                        if (!arbeitstext.isEmpty()) arbeitstext += kCrLf;
                        arbeitstext += baustein;
                    }
                    // A second scanner merely splits the values, which stand in the record's text
                    // with "$" between them, such as "20$150".
                    LineScanner werte;
                    werte.setSeparator(QStringLiteral("$"));
                    werte.setLine(text);
                    // Remembered so that the next record for this article goes on filling. With
                    // the block "DN $$ x $$$", a first record "20" leaves "DN 20 x $$$", and a
                    // second record "150" completes it without adding the block again.
                    letzteEinsetzArtikelNr_ = artikelNr;
                    ArtikelSatz.setValue("Bezeichnung", platzhalterFüllen(arbeitstext, werte));
                });
            }
            z.speichern(ArtikelSatz);
        }
        weiter();
    }
}

void DatanormParser::preisSatz(Zeile& z) {
    const bool dn4 = datanorm4_;
    // A Datanorm 4 line prices up to three articles, nine fields apart: the numbers stand in
    // fields 3, 12 and 21, each followed by price type and price. Datanorm 5 has one article per
    // line.
    for (int k = 1; k <= (dn4 ? 3 : 1); ++k) {
        const int basis = 9 * (k - 1);
        const QString nummer = dn4 ? z.feld(3 + basis) : z.feld(2);
        // An empty number in the second or third place ends the line; a number that is merely
        // unknown skips to the next place. A price record never adds an article.
        if (k > 1 && nummer.isEmpty()) return;
        const QString preisart = dn4 ? z.feld(4 + basis) : z.feld(3);
        const QString preis = dn4 ? z.feld(5 + basis) : z.feld(5);
        if (!z.suchen(ArtikelSatz, nummer)) continue;
        const bool verkauf = preisart == u"1" || preisart == u"4";
        if (!verkauf && preisart != u"2") {
            // Opened and saved without a change: not counted.
            continue;
        }
        ++zähler_.GeänderteArtikelpreise;
        if (!z.öffnen(ArtikelSatz, true)) continue;
        z.setzen(ArtikelSatz, verkauf ? "Preis" : "EK", Preisumrechnung(preis).toDouble());
        // A price unit of 0 would make every price of the article per zero pieces.
        const double einheit = FührenderZahlwert(z.feld(4));
        // Datanorm 5 only: in a Datanorm 4 line field 4 is the first article's price type, and
        // taking it as a unit would set a wrong PreisproMenge.
        if (!dn4 && einheit > 0) z.setzen(ArtikelSatz, "PreisproMenge", einheit);
        z.speichern(ArtikelSatz);
    }
}

} // namespace zarfin
