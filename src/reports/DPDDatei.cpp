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
#include "platform/system/FileLock.h"
#include "platform/system/SaveFile.h"
#include "platform/system/StoredOutput.h"
#include "reports/DruckAusgabeParameter.h"

#include <QFile>
#include <stdexcept>
#include <unistd.h>

namespace zarfin {

namespace {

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
    if (pfad.trimmed().isEmpty()) return false;
    // A "?" for a letter the parcel service's code page lacks would misdirect the parcel.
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
    QFile datei;
    if (!datei.open(handle, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return false;
    }
    const qint64 vorher = datei.size();
    const QByteArray daten = TextInCodepage((neu ? DPDKopfzeile : QString()) + "\r\n" + zeile, 1252);
    if (system::writeWhole(datei, daten)) return true;
    // Half a line would spoil the file for the parcel service's import.
    if (neu) ordner.removeIfNames(name, datei.handle());
    else datei.resize(vorher);
    return false;
}

} // namespace

std::optional<DPDOrt> DPDOrtZerlegen(const QString& Zeile5) {
    const std::optional<Postleitzahlzeile> z = PostleitzahlzeileLesen(Zeile5);
    if (!z || (!z->Präfix.isEmpty() && z->Land.isEmpty())) return {};
    return DPDOrt{z->Präfix.isEmpty() ? QStringLiteral("DE") : z->Land, z->PLZ, z->Ort};
}

void DPDDateiSchreiben(const jet::Recordset& Vorgang) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    if (!p.DPDAusgabe) return;
    bool gefunden = false;
    try {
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
    QStringList adresse;
    for (int i = 1; i <= 5; ++i) adresse << dpdFeld(KundenSatz, feld + QString::number(i));
    if (adresse.join(QString()).isEmpty()) {
        feld = QStringLiteral("Adresse");
        adresse.clear();
        for (int i = 1; i <= 5; ++i) adresse << dpdFeld(KundenSatz, feld + QString::number(i));
    }
    const QString identNr = dpdFeld(Vorgang, "IdentNr");
    // The parcel service routes by country and postcode: a guess would send the parcel astray.
    const std::optional<DPDOrt> gelesen = DPDOrtZerlegen(adresse[4]);
    if (!gelesen) {
        dialogs::message("Die Zeile des Vorgangs " + identNr + " wurde nicht an die DPD-Datei \"" + p.DPDDateiPfad +
                             "\" angefügt: Land und Postleitzahl lassen sich aus dem Feld " + feld + "5 des Kunden " +
                             dpdFeld(Vorgang, "KundenNr") + " („" + adresse[4] + "“) nicht lesen.\r\r"
                             "Bitte tragen Sie dort Postleitzahl und Ort ein, im Ausland mit dem Länderkennzeichen "
                             "davor (etwa „A-1010 Wien“), und drucken Sie den Vorgang erneut.",
                         dialogs::Icon::Warning);
        return;
    }
    const DPDOrt& ort = *gelesen;
    const QString zeile = QStringList{"NP",     adresse[0], adresse[1], adresse[2], adresse[3], ort.Country, ort.PLZ, ort.Ort,
                                      QString::number(p.KopienAnzahl), identNr, dpdFeld(KundenSatz, "Telefon1"),
                                      dpdFeld(KundenSatz, "BTX")}
                              .join(';');
    if (QString grund; !anfügen(p.DPDDateiPfad, zeile, &grund))
        dialogs::message("Die DPD-Datei \"" + p.DPDDateiPfad + "\" kann nicht geschrieben werden.\rDie Zeile des Vorgangs " +
                             identNr + " wurde nicht angefügt; die Datei bleibt, wie sie war." +
                             (grund.isEmpty() ? QString() : "\r\r" + grund),
                         dialogs::Icon::Warning);
}

void DPDVorgabenSpeichern() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    EinstellungSchreiben("VorgabeDPDDateiRPT" + p.DPDKontext, p.DPDDateiPfad);
    EinstellungSchreiben("VorgabeDPDFlagRPT" + p.DPDKontext, p.DPDAusgabe ? "-1" : "0");
}

} // namespace zarfin
