/*
 * Keeps the watermark assignments as rows of Einstellungen whose key itself carries data: prefix,
 * report file and copy number, parted by colons. The key made when an assignment is added is the
 * handle for what follows: remark and picture go to the row it names, and the display columns are
 * cut out of it again. A row therefore has to exist before its fields can be filled. The two
 * switches go another way, through a variable and company settings.
 */
#include "admin/Wasserzeichen.h"

#include "admin/OptAllgSeiten.h"
#include "core/Einstellungen.h"
#include "core/Nachschlagen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

#include <QFileInfo>

namespace zarfin {

namespace {

// These 20 characters must match the literal and the length in the query of WasserzeichenLesen, or
// new rows would not be found again.
const QString kPräfix = QStringLiteral("WasserzeichenGrafik:");
const QString kFehlt = QStringLiteral(" (fehlt)");
const QString kKopienAnhandZuweisungen = QStringLiteral("KopienWasserzeichenanhandZuweisung");
const QString kEinzeldruck = QStringLiteral("KopienWasserzeichenDruckEinzelmodus");

// Counts from 1: of "WasserzeichenGrafik:Rechnung.rpt:Kopie2" part 2 is "Rechnung.rpt" and part 3
// is "Kopie2". A part the key does not have comes back empty.
QString teil(const QString& einstellung, int nummer) {
    const QStringList teile = einstellung.split(u':');
    return nummer <= teile.size() ? teile[nummer - 1] : QString();
}

jet::Recordset zeile(const QString& einstellung) {
    return HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Einstellungen WHERE Einstellung = ") + jet::sql::quoted(einstellung),
        jet::dbOpenDynaset);
}

bool feldSchreiben(const QString& einstellung, const QString& feld, const QVariant& wert) {
    try {
        jet::Recordset satz = zeile(einstellung);
        // A missing row is not added: the caller gets false, with no log entry.
        if (satz.Eof()) return false;
        satz.Edit();
        satz.setValue(feld, wert);
        satz.Update();
        satz.Close();
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Wasserzeichen ") + feld, fehler);
        return false;
    }
}

} // namespace

QString WasserzeichenReportdatei(const QString& einstellung) {
    const QString name = teil(einstellung, 2);
    const bool vorhanden = !name.isEmpty() && QFileInfo(ReportOrdner + name).isFile();
    return vorhanden ? name : name + kFehlt;
}

QString WasserzeichenKopie(const QString& einstellung) {
    const QString kopie = teil(einstellung, 3);
    // Reading the last character is enough because WasserzeichenZuweisungAnlegen stops at nine
    // copies: "Kopie7" gives "7".
    return !kopie.isEmpty() && kopie.back().isDigit() ? QString(kopie.back()) : QStringLiteral("0");
}

QString WasserzeichenReportOhneFehlt(const QString& angezeigt) {
    return angezeigt.endsWith(kFehlt) ? angezeigt.chopped(kFehlt.size()) : angezeigt;
}

QList<WasserzeichenZeile> WasserzeichenLesen() {
    QList<WasserzeichenZeile> zeilen;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Einstellungen WHERE Left$(Einstellung, 20) = 'WasserzeichenGrafik:' ORDER BY Einstellung"),
            jet::dbOpenSnapshot);
        for (; !satz.Eof(); satz.MoveNext())
            zeilen << WasserzeichenZeile{satz.value(QStringLiteral("Einstellung")).toString(),
                                         satz.value(QStringLiteral("Wert")).toString(),
                                         satz.value(QStringLiteral("Grafik")).toByteArray()};
        satz.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("WasserzeichenLesen"), fehler);
        // Rows read before the error are dropped too, so the caller does not take a partial list
        // for the whole.
        zeilen.clear();
    }
    return zeilen;
}

QString WasserzeichenZuweisungAnlegen(const QString& reportdatei) {
    const int anzahl = WasserzeichenZuweisungen(0, reportdatei);
    if (anzahl >= WasserzeichenHöchstens) {
        dialogs::message(QStringLiteral("Für den gewählten Report %1\r\nsind schon 9 Zuweisungen vorhanden.\r\n\r\n"
                                        "Mehr Zuweisungen sind leider pro Report nicht möglich.")
                             .arg(reportdatei));
        return {};
    }
    // With three copies present the new key ends in ":Kopie4". This is unique only while the
    // numbers have no gaps: with just copies 1 and 3 left, the count of 2 would lead to 3 again.
    const QString einstellung = kPräfix + reportdatei + QStringLiteral(":Kopie") + QString::number(anzahl + 1);
    return EinstellungSchreiben(einstellung, QString()) ? einstellung : QString();
}

bool WasserzeichenBemerkungSpeichern(const QString& einstellung, const QString& bemerkung) {
    return feldSchreiben(einstellung, QStringLiteral("Wert"), bemerkung);
}

bool WasserzeichenGrafikSpeichern(const QString& einstellung, const QByteArray& grafik) {
    // An empty picture is stored as Null instead of as a value of zero length.
    return feldSchreiben(einstellung, QStringLiteral("Grafik"), grafik.isEmpty() ? QVariant() : QVariant(grafik));
}

bool WasserzeichenZuweisungenLöschenFragen(const QString& reportdatei) {
    const int anzahl = WasserzeichenZuweisungen(0, reportdatei);
    if (!dialogs::askYesNo(QStringLiteral("Möchten Sie für den aktuellen Report die vorhandenen Zuweisungen löschen?\r\n\r\n"
                                          "Report: %1\r\nVorhandene Zuweisungen: %2")
                               .arg(reportdatei)
                               .arg(anzahl),
                           false))
        return false;
    WasserzeichenZuweisungen(1, reportdatei);
    return true;
}

WasserzeichenSchalter WasserzeichenSchalterLaden() {
    WasserzeichenSchalter w;
    // The first switch comes from the variable in use, the second from the stored setting, where a
    // text that is not a number counts as off.
    w.kopienAnhandZuweisungen = KopienWasserzeichenZuweisungAktiv;
    w.einzeldruckVorgabe = EinstellungLesen(kEinzeldruck, QStringLiteral("0")).toInt() != 0;
    return w;
}

void WasserzeichenSchalterSpeichern(const WasserzeichenSchalter& w, Speicherschritt schritt) {
    // Calls for another save step change neither the variable nor the settings.
    if (schritt != Speicherschritt::ERechnung) return;
    KopienWasserzeichenZuweisungAktiv = w.kopienAnhandZuweisungen;
    EinstellungSchreiben(kKopienAnhandZuweisungen, SchalterText(w.kopienAnhandZuweisungen));
    EinstellungSchreiben(kEinzeldruck, SchalterText(w.einzeldruckVorgabe));
}

} // namespace zarfin
