/*
 * Builds the text of the about window from the program version, the report engine's state and the
 * Qt version in use.
 */
#include "shell/Infotext.h"

#include "database/DatenbankSchließen.h"
#include "shell/Druckjob.h"

namespace zarfin {

QString Infotext(int druckmodulVersion) {
    const int version = ProgrammStrukturVersion();
    // The program prints with its own report engine, which names itself.
    QString druckmodul = "Report-/Druckmodul: ";
    // The number only picks the wording: -1 and 0 have fixed texts, any other value shows the
    // installed engine's own line.
    if (druckmodulVersion == -1) druckmodul += "noch nicht festgestellt.";
    else if (druckmodulVersion == 0)
        druckmodul += "nicht feststellbar, Druckausgaben nicht möglich.\nBitte die Installation prüfen/wiederholen.";
    else druckmodul += AktuellesDruckmodul().herstellerZeile();
    // The last two digits are the release, without a leading zero: 1205 gives "Version: 12
    // Release: 5".
    return "Zarfin Version: " + QString::number(version / 100) + "  Release: " + QString::number(version % 100) +
           "\nZarfin-Entwicklung 1994-2026\n"
           "Musterstraße 1, 12345 Musterstadt, Telefon 01234 56789-0\n"
           "Fax 01234 56789-9, E-Mail info@zarfin.example\n" +
           druckmodul + "\nOberfläche: Qt " + QString::fromLatin1(qVersion());
}

} // namespace zarfin
