/*
 * Turns a separated text file into a preview array and, in a second step, that array into rows of
 * the table Artikelzugang. The reading checks the options, settles the column names and then takes
 * line after line, looking each number up in the shared recordset ArtikelSatz, whose position it
 * moves. It writes nothing to the database. Lines left out are collected in an Importbilanz, which
 * can be handed to ZugangImportieren so that the closing message covers both steps.
 */
#include "exchange/ArtikelzugangImport.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datenexport.h"
#include "exchange/LineScanner.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QFileInfo>
#include <QLocale>

namespace zarfin {

namespace {
// This also limits the choice: without a names line, a stored item of 100 counts as no choice.
constexpr int kSpaltenOhneNamen = 99;

// Field k of the line for list item k; nothing for item 0 or an item the file does not offer.
QString feldDerSpalte(const LineScanner& scanner, int item) { return item > 0 ? scanner.Field(item) : QString(); }
} // namespace

// The bounds 0 and -1 mean no rows yet. Article and serial numbers are text columns, and only the
// quantity is numeric.
grid::DatenArray ZugangVorschauLeer() {
    grid::DatenArray daten(0, -1, 0, 3);
    for (int c = 0; c < 3; ++c) daten.setColumnType(c, grid::DatenArray::Text);
    daten.setColumnType(3, grid::DatenArray::Zahl);
    return daten;
}

// Each early return leaves its reason in Status. Spalten is already set when only a column choice
// is missing, so the caller can offer the columns and read again.
ZugangLeseErgebnis ZugangsdateiLesen(const ZugangLeseOptionen& o) {
    ZugangLeseErgebnis e;
    e.Vorschaudaten = ZugangVorschauLeer();
    // Without a folder, the file lies beside the company database (the export's rule).
    const QString datei = ExportZielpfad(o.Importdatei, DatenbankPfad);
    // What stands there but is no file (a pipe) the scanner refuses by name.
    if (o.Importdatei.isEmpty() || (!DateiVorhanden(datei) && !QFileInfo::exists(DateisystemPfad(datei)))) {
        e.Status = QStringLiteral("Datei ist nicht vorhanden");
        return e;
    }
    // Item 0 is the placeholder of the list, so the valid items are 1 to 3.
    if (o.Trennzeichen <= 0 || o.Trennzeichen >= kZugangTrenner.size()) {
        e.Status = QStringLiteral("Das Feldtrennzeichen fehlt noch");
        return e;
    }
    LineScanner scanner;
    scanner.setFileName(DateisystemPfad(datei));
    scanner.setSeparator(kZugangTrenner[o.Trennzeichen]);
    scanner.setSwitchB(true);
    scanner.setKodierungErkennen(true);
    // A file refused for its encoding shows no line at all.
    const auto abgewiesen = [&] {
        if (scanner.Fehlermeldung().isEmpty()) return false;
        // A refusal can also show up after lines were accepted, so the whole result is replaced,
        // column names and line count included.
        e = ZugangLeseErgebnis{};
        e.Vorschaudaten = ZugangVorschauLeer();
        e.Status = QStringLiteral("Die Datei kann so nicht gelesen werden");
        e.Fehlermeldung = scanner.Fehlermeldung();
        return true;
    };
    QStringList spalten;
    if (o.mitFeldnamen) {
        scanner.setAction(LineScanner::NächsteZeile);
        if (abgewiesen()) return e;
        for (int i = 1; i <= scanner.FieldCount(); ++i) spalten << scanner.Field(i);
    } else {
        for (int i = 1; i <= kSpaltenOhneNamen; ++i) spalten << QStringLiteral("Spalte %1").arg(i);
    }
    e.Spalten = spalten;
    // A stored item the file no longer offers counts as no choice.
    const auto gewählt = [&spalten](int item) { return item > 0 && item <= spalten.size() ? item : 0; };
    const int artikel = gewählt(o.ArtikelSpalte), menge = gewählt(o.MengenSpalte), serie = gewählt(o.SerienSpalte);
    if (artikel == 0 || menge == 0) {
        // If both choices are missing, the article number is named first.
        e.Status = QStringLiteral("Das %1 fehlt noch").arg(artikel == 0 ? kZugangArtikelNr : kZugangVeränderung);
        scanner.setAction(LineScanner::Anhalten);
        return e;
    }
    const QLocale locale;
    // This is 1 after a names line and 0 otherwise, so a file that ends here still reports the
    // right count.
    e.GeleseneZeilen = scanner.LineNumber();
    // Every line counts as read, also one that is left out.
    for (;;) {
        const qint64 vorher = scanner.LineNumber();
        scanner.setAction(LineScanner::NächsteZeile);
        // The end shows in the line number: a step that does not raise it by exactly one has
        // delivered no new line. Whether it was the plain end or a refusal is settled after the
        // loop.
        if (scanner.ErrorNumber() != 0 || scanner.LineNumber() != vorher + 1) break;
        e.GeleseneZeilen = scanner.LineNumber();
        const QString nummer = feldDerSpalte(scanner, artikel);
        // The record found here also supplies the Suchname below, so ArtikelSatz must not be moved
        // in between.
        ArtikelSatz.Seek("=", {nummer});
        if (ArtikelSatz.NoMatch()) {
            e.Übergangen.abgewiesen(e.GeleseneZeilen,
                                    QStringLiteral("Artikel „%1“ ist nicht gespeichert").arg(nummer),
                                    QStringLiteral("Artikel nicht gespeichert"));
            continue;
        }
        // Not a number under the regional rules counts as 0: the line is left out.
        bool zahl = false;
        const QString mengeText = feldDerSpalte(scanner, menge).trimmed();
        const float veränderung = locale.toFloat(mengeText, &zahl);
        // A negative change is accepted. Under German settings "2,5" is read as 2.5.
        if (!zahl || veränderung == 0) {
            e.Übergangen.abgewiesen(e.GeleseneZeilen, QStringLiteral("Artikel %1: die Veränderung „%2“ ist keine Zahl außer 0")
                                                          .arg(nummer, mengeText),
                                   QStringLiteral("Veränderung keine Zahl außer 0"));
            continue;
        }
        // In an empty preview the upper bound is -1, so the first row gets index 0.
        const qint64 r = e.Vorschaudaten.UpperBound(1) + 1;
        e.Vorschaudaten.InsertRows(r);
        e.Vorschaudaten.setValue(r, 0, nummer);
        e.Vorschaudaten.setValue(r, 1, ArtikelSatz.value("Suchname").toString());
        e.Vorschaudaten.setValue(r, 2, feldDerSpalte(scanner, serie));
        e.Vorschaudaten.setValue(r, 3, veränderung);
    }
    scanner.setAction(LineScanner::Anhalten);
    // Checked again because an error can also end the loop in the middle of the file.
    if (abgewiesen()) return e;
    e.Status = QStringLiteral("Einlesen der Daten beendet");
    return e;
}

QString ZugangVorschauTitel(const ZugangLeseErgebnis& e) {
    // The second number includes the names line: with a names line and three data lines, one of
    // them left out, the title says 2 of 4.
    return QStringLiteral("Aktuell eingelesene Datenzeilen (%1 von %2)").arg(e.Vorschaudaten.Count(1)).arg(e.GeleseneZeilen);
}

// Starts from the tally of the reading and adds to it, so earlier refusals stay in the message.
ZugangImportErgebnis ZugangImportieren(const grid::DatenArray& daten, const Importbilanz& gelesen) {
    ZugangImportErgebnis e;
    e.Bilanz = gelesen;
    jet::Recordset tabelle = HauptDatenbank.OpenRecordset(QStringLiteral("Artikelzugang"), jet::dbOpenTable);
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) {
        ++e.Zeilen;
        // The try block is inside the loop, so a database error costs only its own row. Exceptions
        // of other types leave the function.
        try {
            tabelle.AddNew();
            tabelle.setValue(QStringLiteral("Nummer"), daten.Value(r, 0));
            tabelle.setValue(QStringLiteral("SerienNr"), daten.Value(r, 2));
            tabelle.setValue(QStringLiteral("Veränderung"), daten.Value(r, 3));
            // Unposted, so that the list shows it under "Noch nicht verbucht" and posting takes it.
            tabelle.setValue(QStringLiteral("Verbucht"), false);
            tabelle.Update();
            ++e.OhneFehler;
            e.Bilanz.übernommen();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("ImpArtZugang.Importieren"), fehler);
            // Drops the half-filled row, so that the next AddNew does not start with an edit still
            // open.
            if (tabelle.EditMode() != jet::dbEditNone) tabelle.CancelUpdate();
            // This is the position in the preview counted from 1, not the line of the file: index
            // 4 is reported as 5.
            e.Bilanz.abgewiesen(r - daten.LowerBound(1) + 1, QStringLiteral("Vorschauzeile mit Artikel %1: %2")
                                                                  .arg(daten.Value(r, 0).toString(), fehler.description()),
                                fehler.description());
        }
    }
    tabelle.Close();
    return e;
}

QString ZugangImportMeldung(const ZugangImportErgebnis& e) {
    // The first count is of rows tried, the second of rows stored. The line breaks are single CR
    // characters.
    return QStringLiteral("Importierte Datenzeile:  %1\rDavon ohne Fehler: %2\r\r").arg(e.Zeilen).arg(e.OhneFehler) +
           e.Bilanz.Meldung(QStringLiteral("Zeile"));
}

} // namespace zarfin
