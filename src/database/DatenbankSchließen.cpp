/*
 * Stamps the program's structure version into the settings and then closes `HauptDatenbank`,
 * showing an error if that fails. A flag shared by the functions here can withhold the stamp and
 * is cleared only by a closing that succeeded.
 */
#include "database/DatenbankSchließen.h"

#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/system/SharedState.h"

namespace zarfin {

namespace {
bool stempelZurückhalten = false;
// A test that ends after an incomplete upgrade withholds no stamp from the next.
[[maybe_unused]] const bool stempelZurücksetzenAngemeldet =
    system::registerStateReset([] { stempelZurückhalten = false; });
} // namespace

void VersionsstempelZurückhalten(bool zurückhalten) { stempelZurückhalten = zurückhalten; }

std::int16_t ProgrammStrukturVersion() {
    // The minor version has to stay below 100: 19.100 would give 2000, the same as 20.0.
    return static_cast<std::int16_t>(ZARFIN_VERSION_MAJOR * 100 + ZARFIN_VERSION_MINOR);
}

void DatenbankSchließen() {
    if (!HauptDatenbank.isOpen()) {
        HauptDatenbank = jet::Database();
        return;
    }
    try {
        // The stamp is written before Close(), while the database is still open.
        if (!stempelZurückhalten && Dienste().einstellungSchreiben)
            Dienste().einstellungSchreiben("VersionsInfo", QString::number(ProgrammStrukturVersion()));
        HauptDatenbank.Close();
        HauptDatenbank = jet::Database();
        // Not reached when closing throws, so a repeated attempt still withholds the stamp.
        stempelZurückhalten = false;
    } catch (const jet::JetError& fehler) {
        dialogs::message(jet::errorMessage("Fehler beim Schließen der Hauptdatenbank!", fehler, "\n\n") +
                         "\n\nAbbruch des Programms wird empfohlen!");
    }
}

} // namespace zarfin
