/*
 * Turns rows into lines of delimited text and writes them to a file that is put in place only
 * after the last row. Both export functions gather the column names first and then pass a row
 * producer to one common writer, which opens the target, calls the producer with a line callback,
 * checks for characters the code page lacks, and commits. Failures from the engine, from the code
 * page check and from the file all come back as an ExportFehler, while an empty optional means
 * success. The remaining functions supply the quoting, the target path, the settings key and the
 * error text around an export.
 */
#include "exchange/Datenexport.h"

#include "core/DateiHilfen.h"
#include "core/TextHilfen.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/system/CodePage.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <QStringList>

namespace zarfin {

// The value itself is not changed, no quote inside it is doubled: 5" Rohr becomes '5" Rohr', and
// Rohr becomes "Rohr".
QString ExportWertQuotiert(const QString& wert) {
    return wert.contains(u'"') ? "'" + wert + "'" : "\"" + wert + "\"";
}

namespace {

// Writes the name line (unless it is null) and the rows that `zeilen` hands to
// its callback; the file replaces the old one only when all of it was written.
std::optional<ExportFehler> textDateiSchreiben(const QString& datei, const std::optional<QStringList>& namen, const QString& trenner,
                                               const std::function<void(const std::function<void(const QStringList&)>&)>& zeilen) {
    system::SharedSaveFile ziel(DateisystemPfad(datei));
    if (!ziel.open(QIODevice::WriteOnly))
        return ExportFehler{ExportFehler::DateiNichtErstellt, "Datei kann nicht erstellt werden: " + ziel.errorString()};
    system::CodePageLoss verlust;
    qint64 nummer = 0;
    // The row is checked for loss before it is converted. The count starts at 1 and includes the
    // name line, so with field names on, the first data row is number 2.
    const auto zeile = [&](const QStringList& felder) {
        verlust.noteRow(++nummer, felder);
        system::writeWhole(ziel, system::fromUnicode(felder.join(trenner) + "\r\n"));
    };
    // The rows are read while the file is being written, so an engine error can arise halfway. The
    // unfinished output is then dropped, and the engine's number and text are returned.
    try {
        if (namen) zeile(*namen);
        zeilen(zeile);
    } catch (const jet::JetError& fehler) {
        ziel.cancelWriting();
        return ExportFehler{fehler.number(), fehler.description()};
    }
    // A value that would arrive with "?" for its letters is refused, the older file kept.
    if (verlust.rows > 0) {
        ziel.cancelWriting();
        return ExportFehler{jet::kGenericError, system::codePageLossMessage(datei, verlust)};
    }
    // The last step, reached only when all rows were produced without loss. Committing any earlier
    // would replace the older file before the checks above had their say.
    if (!system::commitComplete(ziel))
        return ExportFehler{ExportFehler::Schreibfehler, "Schreibfehler: " + ziel.errorString()};
    return std::nullopt;
}

} // namespace

std::optional<ExportFehler> TextExportSchreiben(jet::Recordset& satz, const QString& datei,
                                                const TextExportOptionen& optionen) {
    // Three parallel lists, one entry per exported field; the row loop below uses the same index n
    // for position and memo flag.
    QList<int> spalten;
    QList<bool> memo;
    QStringList namen;
    try {
        for (const jet::Field& feld : satz.Fields()) {
            // Skipped before any of the lists grows, which keeps them aligned: a text, an OLE and
            // a memo field at positions 0, 1 and 2 give spalten 0, 2 and memo false, true.
            if (feld.Type() == jet::dbLongBinary) continue;
            spalten << feld.OrdinalPosition();
            memo << (feld.Type() == jet::dbMemo);
            namen << feld.Name();
        }
    } catch (const jet::JetError& fehler) {
        // The target has not been opened at this point, so an older file is untouched.
        return ExportFehler{fehler.number(), fehler.description()};
    }
    return textDateiSchreiben(datei, optionen.Feldnamen ? std::optional(namen) : std::nullopt, optionen.Trenner,
                              [&](const auto& zeile) {
                                  // There is no move to the first row: the caller's position
                                  // decides where the export starts, and the recordset is left at
                                  // its end.
                                  for (; !satz.Eof(); satz.MoveNext()) {
                                      QStringList werte;
                                      for (int n = 0; n < spalten.size(); ++n) {
                                          QString wert = WertAlsText(satz.value(spalten[n]));
                                          if (memo[n]) wert.replace("\r\n", " ");
                                          werte << (optionen.Anführungszeichen ? ExportWertQuotiert(wert) : wert);
                                      }
                                      zeile(werte);
                                  }
                              });
}

std::optional<ExportFehler> TextExportSchreiben(const grid::DatenArray& daten, const grid::ColumnSet& spalten, const QString& datei,
                                                const TextExportOptionen& optionen) {
    QStringList namen;
    for (int i : spalten.displayOrder()) namen << QString(spalten.columns[i].caption).replace("\r\n", " ");
    // Dimension 2 of the array counts columns and dimension 1 rows. Both upper bounds are
    // inclusive, hence the <= in the loops.
    const int letzte = int(daten.UpperBound(2));
    return textDateiSchreiben(datei, optionen.Feldnamen ? std::optional(namen) : std::nullopt, optionen.Trenner,
                              [&](const auto& zeile) {
                                  for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) {
                                      QStringList werte;
                                      for (int c = 0; c <= letzte; ++c) {
                                          QVariant wert = daten.Value(r, c);
                                          // A percentage column holds shares: 0.125 is written as 12,5.
                                          if (c < spalten.columns.size() && spalten.columns[c].numberFormat.contains(u'%') && !wert.isNull())
                                              wert = wert.toDouble() * 100;
                                          QString text = WertAlsText(wert);
                                          if (optionen.Anführungszeichen) text = ExportWertQuotiert(text);
                                          if (daten.ColumnType(c) == grid::DatenArray::Text) text.replace("\r\n", " ");
                                          werte << text;
                                      }
                                      zeile(werte);
                                  }
                              });
}

// Either kind of slash marks a path that is taken unchanged. Otherwise folder and name are joined
// with nothing between them, so the folder has to bring its closing separator.
QString ExportZielpfad(const QString& Text1, const QString& DatenbankPfad) {
    if (Text1.contains(u'\\') || Text1.contains(u'/')) return Text1;
    return OrdnerVonPfad(DatenbankPfad) + Text1;
}

// Each context gets a key of its own: "Artikel" gives "ExportArtikel".
QString ExportSpeicherSchlüssel(const QString& SpeicherText) { return "Export" + SpeicherText; }

// Engine errors and the file errors 75 and 61 share the same number and text fields, so one box
// text serves both.
QString ExportFehlerText(const ExportFehler& fehler) {
    return jet::errorMessage("Beim Export ist ein Fehler aufgetreten!", fehler.nummer, fehler.beschreibung, "\r\r",
                             "Fehler: ");
}

} // namespace zarfin
