#include "exchange/Datenexport.h"

#include "core/DateiHilfen.h"
#include "core/TextHilfen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/system/CodePage.h"

#include <QSaveFile>
#include <QStringList>

namespace zarfin {

namespace {
// File errors as the program numbers them.
constexpr int kDateiNichtErstellt = 75, kSchreibfehler = 61;
} // namespace

QString ExportWertQuotiert(const QString& wert) {
    return wert.contains(u'"') ? "'" + wert + "'" : "\"" + wert + "\"";
}

std::optional<ExportFehler> TextExportSchreiben(jet::Recordset& satz, const QString& datei,
                                                const TextExportOptionen& optionen) {
    QSaveFile ziel(DateisystemPfad(datei));
    if (!ziel.open(QIODevice::WriteOnly))
        return ExportFehler{kDateiNichtErstellt, "Datei kann nicht erstellt werden: " + ziel.errorString()};
    const auto zeile = [&ziel](const QString& text) { ziel.write(system::fromUnicode(text + "\r\n")); };
    try {
        const jet::Collection<jet::Field> felder = satz.Fields();
        QList<int> spalten;
        QList<bool> memo;
        for (const jet::Field& feld : felder) {
            if (feld.Type() != jet::dbLongBinary) {
                spalten << feld.OrdinalPosition();
                memo << (feld.Type() == jet::dbMemo);
            }
        }
        if (optionen.Feldnamen) {
            QStringList namen;
            for (int i : spalten) namen << felder[i].Name();
            zeile(namen.join(optionen.Trenner));
        }
        for (; !satz.Eof(); satz.MoveNext()) {
            QStringList werte;
            for (int n = 0; n < spalten.size(); ++n) {
                QString wert = WertAlsText(satz.value(spalten[n]));
                if (memo[n]) wert.replace("\r\n", " ");
                werte << (optionen.Anführungszeichen ? ExportWertQuotiert(wert) : wert);
            }
            zeile(werte.join(optionen.Trenner));
        }
    } catch (const jet::JetError& fehler) {
        ziel.cancelWriting();
        return ExportFehler{fehler.number(), fehler.description()};
    }
    if (!ziel.commit()) return ExportFehler{kSchreibfehler, "Schreibfehler: " + ziel.errorString()};
    return std::nullopt;
}

QString ExportZielpfad(const QString& Text1, const QString& DatenbankPfad) {
    if (Text1.contains(u'\\') || Text1.contains(u'/')) return Text1;
    return OrdnerVonPfad(DatenbankPfad) + Text1;
}

QString ExportSpeicherSchlüssel(const QString& SpeicherText) { return "Export" + SpeicherText; }

QString ExportFehlerText(const ExportFehler& fehler) {
    return jet::errorMessage("Beim Export ist ein Fehler aufgetreten!", fehler.nummer, fehler.beschreibung, "\r\r",
                             "Fehler: ");
}

} // namespace zarfin
