#include "reports/GespeicherteVorschau.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/report/Engine.h"
#include "platform/zip/Zip.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/Druckjob.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace zarfin {

namespace {

// A name of its own in the report folder for this run's archive.
QString eigenesArchiv() {
    QTemporaryFile f(ReportOrdner + "HistorieVorschau-XXXXXX.zip");
    f.setAutoRemove(false);
    if (!f.open()) return ReportOrdner + "HistorieVorschau.zip";
    return f.fileName();
}

QString gekürzt(const QString& text, const jet::Recordset& rs, const QString& feld) {
    const long größe = rs.Fields()[feld].Size();
    return größe > 0 ? text.left(größe) : text;
}

} // namespace

void VorschauInHistorieSpeichern() {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const QString archiv = eigenesArchiv();
    const QString name = DateinameVonPfad(p.VorschauDatei);
    QByteArray inhalt;
    const zip::ZipStatus status = zip::createZip(archiv, p.VorschauDatei, name);
    if (!status.ok()) {
        dialogs::message("Fehler beim Komprimieren der Vorschaudatei. Nr: " + QString::number(int(status.code)));
    } else {
        QFile f(archiv);
        if (f.open(QIODevice::ReadOnly)) inhalt = f.readAll();
        QFile::remove(p.VorschauDatei);
    }
    QFile::remove(archiv);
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
    const QString archiv = eigenesArchiv();
    {
        QFile f(archiv);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromBase64(Inhalt.toLatin1())) < 0 || !f.flush()) {
            f.close();
            QFile::remove(archiv);
            dialogs::message("Fehler bei Speichern der Zip-Vorschaudatei.");
            return;
        }
    }
    QTemporaryDir ziel(ReportOrdner + "HistorieVorschau-XXXXXX");
    const zip::ZipStatus status = zip::extractEntry(archiv, Dateiname, ziel.path());
    QFile::remove(archiv);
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
