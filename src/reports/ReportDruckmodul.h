// Our report engine as the program's print module: the job of the run, its
// options and version, and the default projects copied into the report folder.
#pragma once

#include "shell/Druckjob.h"

namespace zarfin {

class ReportDruckmodul final : public Druckmodul {
public:
    // Opening the job copies the default projects of `vorlagen` into the report folder.
    explicit ReportDruckmodul(QString vorlagen) : vorlagen_(std::move(vorlagen)) {}
    long jobÖffnen() override;
    void optionSetzen(long job, int option, long wert) override;
    void druckerVorgabenOrdner(long job, const QString& ordner) override;
    int version() override;
    QString herstellerZeile() override;
    void jobSchließen(long job) override;

private:
    QString vorlagen_;
};

// Copies each project of `vorlagen` that the report folder lacks into it.
// Returns the names copied.
QStringList StandardreportsKopieren(const QString& vorlagen, const QString& reportOrdner);

} // namespace zarfin
