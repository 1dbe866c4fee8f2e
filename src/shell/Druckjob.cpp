/*
 * Holds the program's one report engine and drives its one job. The engine can be exchanged, but
 * modul() is never empty, so callers use it without a null test. Opening stores the job handle and
 * closing sets it back to 0; both talk to the engine installed at that moment, so it should stay
 * the same between them.
 */
#include "shell/Druckjob.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "shell/Programmstart.h"

#include <utility>

namespace zarfin {

namespace {
class KeinDruckmodul final : public Druckmodul {
public:
    long jobÖffnen() override { return 0; }
    void optionSetzen(long, int, long) override {}
    void druckerVorgabenOrdner(long, const QString&) override {}
    int version() override { return 0; }
    QString herstellerZeile() override { return {}; }
    void jobSchließen(long) override {}
};

// A local static is built on the first call, so it also works while other files' globals are still
// being initialised.
std::unique_ptr<Druckmodul>& modul() {
    static std::unique_ptr<Druckmodul> m = std::make_unique<KeinDruckmodul>();
    return m;
}

long wahr(bool b) { return b ? -1 : 0; }
} // namespace

std::unique_ptr<Druckmodul> DruckmodulEinsetzen(std::unique_ptr<Druckmodul> neu) {
    // Null installs the engine "none". The old engine passes to the caller, and is destroyed at
    // once if the result is ignored.
    return std::exchange(modul(), neu ? std::move(neu) : std::make_unique<KeinDruckmodul>());
}

void DruckjobZustandZurücksetzen() {
    druckjobZustand = {};
    DruckmodulEinsetzen(nullptr);
}

Druckmodul& AktuellesDruckmodul() {
    return *modul();
}

void DruckjobÖffnen() {
    Druckmodul& m = AktuellesDruckmodul();
    LLJobHandle = m.jobÖffnen();
    const std::pair<int, long> optionen[] = {
        {70, 1252}, {10, -1}, {19, -1}, {21, -1}, {9, -1}, {44, 1025},
        {79, wahr(ZeilenAbstandGenauer)}, {107, wahr(SummenZeilenSofortBerechnen)},
        {31, wahr(VorschaumitKomprimierung)}, {135, wahr(VorschauSofortAnzeigeform == 1)},
        {102, -1}, {100, -1}, {99, 2}};
    // Runs even when jobÖffnen gave 0 or less, so an engine must accept such a handle in these
    // calls.
    for (const auto& [option, wert] : optionen) m.optionSetzen(LLJobHandle, option, wert);
    m.druckerVorgabenOrdner(LLJobHandle, DruckerOrdner);
    DruckmodulVersion = std::int16_t(m.version());
}

void DruckjobSchließen() {
    AktuellesDruckmodul().jobSchließen(LLJobHandle);
    LLJobHandle = 0;
}

} // namespace zarfin
