#include "reports/GespeicherteVorschau.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "platform/report/Engine.h"
#include "platform/zip/Zip.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Druckjob.h"

#include <QFile>
#include <QTemporaryDir>

namespace zarfin {

namespace {

// The archive, and the preview unpacked from it, live only while they are read: in a
// folder of this process's own, where no other user of the report folder can put a
// name of theirs. Empty where no such folder can be made.
QString eigenesArchiv(const QTemporaryDir& ordner) {
    if (!ordner.isValid()) {
        errorlog::record(QStringLiteral("HistorieVorschau"), 0, ordner.errorString());
        return {};
    }
    return ordner.filePath(QStringLiteral("HistorieVorschau.zip"));
}

QString gekürzt(const QString& text, const jet::Recordset& rs, const QString& feld) {
    const long größe = rs.Fields()[feld].Size();
    return größe > 0 ? text.left(größe) : text;
}

} // namespace

void VorschauInHistorieSpeichern() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const QTemporaryDir ordner;
    const QString archiv = eigenesArchiv(ordner);
    const QString name = DateinameVonPfad(p.VorschauDatei);
    QByteArray inhalt;
    const zip::ZipStatus status =
        archiv.isEmpty() ? zip::ZipStatus{zip::ZipCode::WriteFailed, ordner.errorString()}
                         : zip::createZip(archiv, p.VorschauDatei, name);
    if (!status.ok()) {
        dialogs::message("Fehler beim Komprimieren der Vorschaudatei. Nr: " + QString::number(int(status.code)));
    } else {
        QFile f(archiv);
        if (f.open(QIODevice::ReadOnly)) inhalt = f.readAll();
        QFile::remove(p.VorschauDatei);
    }
    try {
        jet::Recordset rs = HauptDatenbank.OpenRecordset("Kontakte", jet::dbOpenTable);
        rs.AddNew();
        rs.setValue("Kategorie", gekürzt(p.KontaktKategorie, rs, "Kategorie"));
        rs.setValue("Verfasser", gekürzt(p.KontaktVerfasser, rs, "Verfasser"));
        // The note is cut like the other two, so that a long one does not lose the whole row.
        rs.setValue("Kurzhinweis", gekürzt(p.KontaktKurzhinweis, rs, "Kurzhinweis"));
        if (ReportDatum.isValid()) rs.setValue("Datum", QDateTime(ReportDatum, QTime(0, 0)));
        // The archive's bytes, kept as text that gives back the same bytes.
        rs.setValue("VorschauLLDateiinhalt", inhalt.isEmpty() ? QString() : QString::fromLatin1(inhalt.toBase64()));
        rs.setValue("VorschauLLDateiname", name);
        rs.setValue("KundenNr", p.KontaktKundenNr);
        rs.Update();
        rs.Close();
    } catch (const std::exception& fehler) {
        // Fields that cannot be set stay empty; a row that cannot be added is lost with its preview.
        jet::logError(QStringLiteral("VorschauInHistorieSpeichern"), fehler);
    }
}

void HistorieVorschauAnzeigen(const QString& Inhalt, const QString& Dateiname, QWidget* Fenster) {
    if (Inhalt.isEmpty()) return;
    const QTemporaryDir ziel;
    const QString archiv = eigenesArchiv(ziel);
    {
        QFile f(archiv);
        if (archiv.isEmpty() || !f.open(QIODevice::WriteOnly) ||
            f.write(QByteArray::fromBase64(Inhalt.toLatin1())) < 0 || !f.flush()) {
            dialogs::message("Fehler bei Speichern der Zip-Vorschaudatei.");
            return;
        }
    }
    const zip::ZipStatus status = zip::extractEntry(archiv, Dateiname, ziel.path());
    if (!status.ok()) {
        dialogs::message("Fehler bei Entpacken der Vorschaudatei. Nr: " + QString::number(int(status.code)));
        return;
    }
    const QString datei = ziel.filePath(Dateiname);
    if (!QFile::exists(datei)) {
        dialogs::message("Die gespeicherte Vorschaudatei\r\r" + archiv + "\r" + Dateiname +
                         "\rfür diese Historie ist leider nicht mehr vorhanden!");
        return;
    }
    report::LlSetOption(LLJobHandle, 135, 0);
    report::LlPreviewDisplayA(LLJobHandle, datei, {}, Fenster);
    report::LlSetOption(LLJobHandle, 135, VorschauSofortAnzeigeform == 1 ? -1 : 0);
}

} // namespace zarfin
