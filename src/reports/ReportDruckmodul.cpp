/*
 * Carries the program's print module calls over to the report engine; the job number that
 * jobÖffnen returns is what the option, printer folder and closing calls pass on. Opening a job
 * first fills the report folder through StandardreportsKopieren, so missing default projects are
 * copied before the engine's job starts.
 */
#include "reports/ReportDruckmodul.h"

#include "core/Ordner.h"
#include "platform/log/ErrorLog.h"
#include "platform/report/Engine.h"
#include "platform/system/NewFile.h"

#include <QDir>
#include <QFile>

namespace zarfin {

long ReportDruckmodul::jobÖffnen() {
    StandardreportsKopieren(vorlagen_, ReportOrdner);
    return report::LlJobOpen(1);
}
void ReportDruckmodul::optionSetzen(long job, int option, long wert) { report::LlSetOption(job, option, wert); }
void ReportDruckmodul::druckerVorgabenOrdner(long job, const QString& ordner) {
    report::LlSetPrinterDefaultsDirA(job, ordner);
}
int ReportDruckmodul::version() { return report::LlGetVersion(1); }
QString ReportDruckmodul::herstellerZeile() { return report::engineName(); }
void ReportDruckmodul::jobSchließen(long job) { report::LlJobClose(job); }

QStringList StandardreportsKopieren(const QString& vorlagen, const QString& reportOrdner) {
    QStringList kopiert;
    const QDir ziel(reportOrdner);
    for (const QFileInfo& datei : QDir(vorlagen).entryInfoList(QDir::Files)) {
        // Names compare without regard to case, as the report folder's files do.
        bool vorhanden = false;
        for (const QString& da : ziel.entryList(QDir::Files))
            vorhanden = vorhanden || da.compare(datei.fileName(), Qt::CaseInsensitive) == 0;
        // A project already in the folder is kept as it is, so changes made to it survive the next
        // opening of a job: a "Rechnung.lst" there stops "RECHNUNG.LST" from being copied.
        if (vorhanden) continue;
        // A report folder that its group shares: every member may change the report.
        QString grund;
        // A failed copy is logged and the loop goes on, so one unreadable project does not keep
        // the others out.
        if (const int fehler = system::copyFile(datei.filePath(), ziel.filePath(datei.fileName()), {}, &grund); fehler == 0)
            kopiert << datei.fileName();
        else
            errorlog::record(QStringLiteral("StandardreportsKopieren"), fehler,
                             grund.isEmpty() ? ziel.filePath(datei.fileName()) + ": " + qt_error_string(fehler) : grund);
    }
    return kopiert;
}

} // namespace zarfin
