// The one report-engine job of the run: opened when the main window loads,
// closed after the database when it unloads. The engine is behind a narrow
// interface; until one is installed, the program's engine is "none", which
// opens no job and reports version 0 ("Druckausgaben nicht möglich").
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <memory>

namespace zarfin {

class Druckmodul {
public:
    virtual ~Druckmodul() = default;
    // A job handle, or a value of 0 or below when no job could be opened.
    virtual long jobÖffnen() = 0;
    virtual void optionSetzen(long job, int option, long wert) = 0;
    virtual void druckerVorgabenOrdner(long job, const QString& ordner) = 0;
    // The engine's major version; 0 when it cannot be asked.
    virtual int version() = 0;
    // The engine maker's line of the about window.
    virtual QString herstellerZeile() = 0;
    virtual void jobSchließen(long job) = 0;
};

struct DruckjobZustand {
    long LLJobHandle = 0;
};
inline DruckjobZustand druckjobZustand;

inline long& LLJobHandle = druckjobZustand.LLJobHandle;

// No job, and the engine "none" installed again.
void DruckjobZustandZurücksetzen();
inline const bool druckjobZustandAngemeldet = system::registerStateReset(DruckjobZustandZurücksetzen);

// Installs the engine; returns the one it replaced.
std::unique_ptr<Druckmodul> DruckmodulEinsetzen(std::unique_ptr<Druckmodul> modul);
Druckmodul& AktuellesDruckmodul();

// Opens the job with the fixed options and the workstation's report options,
// hands it the printer-settings folder and sets DruckmodulVersion.
void DruckjobÖffnen();
void DruckjobSchließen();

} // namespace zarfin
