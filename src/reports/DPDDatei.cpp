/*
 * Appends one semicolon-separated line per printed document to the DPD file. The customer is
 * looked up first, then the address is read and split into country, postcode, town and remaining
 * lines, and the values are checked for characters the file cannot hold. Only then is the line
 * built and appended under a lock. Each failed step shows a message and ends the export without a
 * line in the file. Whether to export, the path and the number of copies come from the global
 * DruckAusgabeParameter.
 */
#include "reports/DPDDatei.h"

#include "core/Anschrift.h"
#include "core/Codepages.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/system/Folder.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileLock.h"
#include "platform/system/SaveFile.h"
#include "platform/system/StoredOutput.h"
#include "reports/DruckAusgabeParameter.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>
#include <unistd.h>

namespace zarfin {

namespace {

// Reads a field without ever passing on a standard exception, so one bad field does not abort the
// export. The callers cannot tell an unreadable field from an empty one.
QString dpdFeld(const jet::Recordset& satz, const QString& name) {
    try {
        return WertAlsText(satz.value(name));
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("DPDDatei"), fehler);
        return {};   // an unreadable field leaves its value empty
    }
}

// Appends under a lock beside the file, which every workstation honours; a
// workstation that holds it longer than the wait keeps the line out, and says so.
bool anfügen(const QString& pfad, const QString& zeile, QString* grund) {
    // A false result may leave grund empty, as here or when opening or writing fails; the caller
    // then shows its message without a reason.
    if (pfad.trimmed().isEmpty()) return false;
    // The customer's fields are told by name before; what else the line holds, by the file.
    if (*grund = AnsiVerlustMeldung(pfad, zeile); !grund->isEmpty()) return false;
    if (*grund = system::storedOutputRefused(DateisystemPfad(pfad), {"csv", "txt"}); !grund->isEmpty()) return false;
    const system::FileLock sperre(pfad + ".lock", pfad, 5000);
    if (!sperre.unshared().isEmpty()) jet::logError(QStringLiteral("DPDDatei"), std::runtime_error(sperre.unshared().toStdString()));
    if (!sperre.held()) {
        *grund = sperre.refused();
        return false;
    }
    // The file may lie in a folder that several users share: a name another user put
    // there is never written through, and a new file is made, never found.
    bool neu = false;
    QString ungeteilt;
    QString name;
    const system::Folder ordner = system::Folder::of(pfad, &name);
    const int handle = ordner.openToAppend(name, &neu, &ungeteilt);
    if (handle < 0) return false;
    if (!ungeteilt.isEmpty()) jet::logError(QStringLiteral("DPDDatei"), std::runtime_error(ungeteilt.toStdString()));
    // Declared after sperre and therefore destroyed before it: the file is closed while the lock
    // is still held.
    QFile datei;
    // With AutoCloseHandle the QFile owns the descriptor once open has succeeded. If open fails,
    // ownership has not passed and the descriptor must be closed by hand.
    if (!datei.open(handle, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return false;
    }
    // Taken under the lock and before writing, this is the length to return to. If a file of 500
    // bytes receives only 30 bytes of a new line, it is cut back to 500.
    const qint64 vorher = datei.size();
    // The line break goes in front of the line, not after it. A new file gets header, break and
    // line, an existing one only break and line, so the last line stays unterminated until the
    // next append.
    const QByteArray daten = TextInCodepage((neu ? DPDKopfzeile : QString()) + "\r\n" + zeile, 1252);
    if (system::writeWhole(datei, daten)) return true;
    // Half a line would spoil the file for the parcel service's import.
    if (neu) ordner.removeIfNames(name, datei.handle());
    else datei.resize(vorher);
    return false;
}

} // namespace

// Returns nothing if country or postcode is missing; an empty town is let through. The remaining
// lines keep their order, including empty ones.
std::optional<DPDOrt> DPDOrtLesen(const std::array<QString, 5>& Zeilen) {
    const Anschrift a = AnschriftAusZeilen(Zeilen);
    DPDOrt ort{AnschriftLand(a), a.PLZ, a.Ort, {}};
    if (ort.Country.isEmpty() || ort.PLZ.isEmpty()) return {};
    for (int n = 1; n <= 5; ++n)
        if (n != a.PlzZeile && n != a.LandZeile) ort.Adressen << Zeilen[std::size_t(n - 1)];
    return ort;
}

void DPDDateiSchreiben(const jet::Recordset& Vorgang) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (!p.DPDAusgabe) return;
    bool gefunden = false;
    try {
        // The customer fields below are read from the shared KundenSatz, so this lookup has to
        // come first. An exception counts as not found.
        gefunden = KundeFinden(dpdFeld(Vorgang, "KundenNr"));
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("DPDDatei"), fehler);
        gefunden = false;
    }
    if (!gefunden) {
        dialogs::message("Fehler beim Ermitteln der Kundendaten! Keine Daten gefunden.", dialogs::Icon::Warning);
        return;
    }
    QString feld = QStringLiteral("Lieferadresse");
    std::array<QString, 5> adresse;
    // Captures feld by reference, so the second call reads the other set of fields once feld has
    // been changed. The messages further down also use feld to name the fields actually read.
    const auto lesen = [&] {
        for (int i = 1; i <= 5; ++i) adresse[std::size_t(i - 1)] = dpdFeld(KundenSatz, feld + QString::number(i));
    };
    lesen();
    // The main address is used only if all five delivery lines are empty. One filled line is
    // enough to keep the delivery address, and the two are never mixed.
    if (QStringList(adresse.begin(), adresse.end()).join(QString()).isEmpty()) {
        feld = QStringLiteral("Adresse");
        lesen();
    }
    const QString identNr = dpdFeld(Vorgang, "IdentNr");
    const QString kunde = dpdFeld(Vorgang, "KundenNr");
    const QString abgewiesen =
        "Die Zeile des Vorgangs " + identNr + " wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad + "\" angefügt: ";
    // The parcel service routes by country and postcode: a guess would send the parcel astray.
    const std::optional<DPDOrt> gelesen = DPDOrtLesen(adresse);
    if (!gelesen) {
        QStringList zeilen;
        for (const QString& z : adresse)
            if (!z.trimmed().isEmpty()) zeilen << z.trimmed();
        dialogs::message(abgewiesen + "Land und Postleitzahl lassen sich aus der Anschrift des Kunden " + kunde +
                             " (Felder " + feld + "1 bis " + feld + "5: „" + zeilen.join(" / ") + "“) nicht lesen.\r\r"
                             "Bitte tragen Sie dort eine Zeile mit Postleitzahl und Ort ein, im Ausland mit dem "
                             "Länderkennzeichen davor (etwa „A-1010 Wien“) oder mit dem Land in der Zeile darunter, und "
                             "drucken Sie den Vorgang erneut.",
                         dialogs::Icon::Warning);
        return;
    }
    // A "?" for a letter the parcel service's code page lacks would misdirect the parcel,
    // and a separator or line break in a value would shift the fields after it.
    QList<std::pair<QString, QString>> werte; // field as the message names it, value
    // The order of these entries matters: 0 to 4 are the address lines, 5 is Telefon1 and 6 is
    // BTX, and the line built below picks the last two by index. Insert new entries after them.
    for (int i = 1; i <= 5; ++i)
        werte.append({"Das Feld " + feld + QString::number(i) + " des Kunden " + kunde, adresse[std::size_t(i - 1)]});
    werte.append({"Das Feld Telefon1 des Kunden " + kunde, dpdFeld(KundenSatz, "Telefon1")});
    werte.append({"Das Feld BTX des Kunden " + kunde, dpdFeld(KundenSatz, "BTX")});
    werte.append({QStringLiteral("Die Ident-Nr des Vorgangs"), identNr});
    const auto trennt = [](QChar c) { return c == u';' || c == u'\r' || c == u'\n'; };
    for (const auto& [name, wert] : werte) {
        // Finds the first unsuitable character of a value. "Huber; Sohn" stops at the semicolon,
        // while "Müller" passes because Windows-1252 has the "ü". The first value with a hit ends
        // the export, so the user is told of one field at a time.
        const auto fremd = std::find_if(wert.begin(), wert.end(), [&](QChar c) {
            return trennt(c) || !system::fitsCodePage(QStringView(&c, 1));
        });
        if (fremd == wert.end()) continue;
        const QString feldText = name + " („" + wert + "“) enthält ";
        if (trennt(*fremd))
            dialogs::message(abgewiesen + feldText +
                                 (*fremd == u';' ? QStringLiteral("„;“, das in der DPD-Datei die Felder trennt.")
                                                 : QStringLiteral("einen Zeilenumbruch, der in der DPD-Datei die "
                                                                  "Zeilen trennt.")) +
                                 "\r\rBitte schreiben Sie dort ein anderes Zeichen (etwa „,“ statt „;“) und drucken "
                                 "Sie den Vorgang erneut.",
                             dialogs::Icon::Warning);
        else
            dialogs::message(abgewiesen + feldText + "„" + *fremd + "“, das es in der DPD-Datei (ANSI, Windows-1252) "
                                 "nicht gibt.\r\rBitte schreiben Sie das Zeichen dort ohne Sonderzeichen (etwa „l“ "
                                 "statt „ł“, „c“ statt „č“) und drucken Sie den Vorgang erneut.",
                             dialogs::Icon::Warning);
        return;
    }
    const DPDOrt& ort = *gelesen;
    QStringList zeile{"NP"};
    // value(i) gives an empty string past the end of the list, so there are four address fields
    // even if only two lines remain. That keeps the country in the sixth place and every line at
    // twelve fields.
    for (int i = 0; i < 4; ++i) zeile << ort.Adressen.value(i);
    zeile << ort.Country << ort.PLZ << ort.Ort << QString::number(p.KopienAnzahl) << identNr << werte[5].second
          << werte[6].second;
    // anfügen has already removed its partial output on a failed write, which is why the message
    // can say that the file is unchanged.
    if (QString grund; !anfügen(p.DPDDateiPfad, zeile.join(';'), &grund))
        dialogs::message("Die DPD-Datei \"" + p.DPDDateiPfad + "\" kann nicht geschrieben werden.\rDie Zeile des Vorgangs " +
                             identNr + " wurde nicht angefügt; die Datei bleibt, wie sie war." +
                             (grund.isEmpty() ? QString() : "\r\r" + grund),
                         dialogs::Icon::Warning);
}

// Stores path and switch under names that end in DPDKontext, so each context keeps its own
// defaults. The switch is written as "-1" for on and "0" for off.
void DPDVorgabenSpeichern() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    EinstellungSchreiben("VorgabeDPDDateiRPT" + p.DPDKontext, p.DPDDateiPfad);
    EinstellungSchreiben("VorgabeDPDFlagRPT" + p.DPDKontext, p.DPDAusgabe ? "-1" : "0");
}

} // namespace zarfin
