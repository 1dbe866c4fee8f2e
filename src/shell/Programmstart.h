// Shared state that the start-up fixes for the whole run.
#pragma once

#include "platform/system/SharedState.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace zarfin {

struct StartZustand {
    bool OhneMenüLayout = false;           // NOMENU: menu layout neither loaded nor saved
    bool MenüLayoutNichtSpeichern = false; // NOSPEICHERNMENU: menu layout not saved at exit

    QDate StartDatum;                     // "today" for the whole run
    bool StartAbgebrochen = false;        // the user cancelled at the database choice
    QString ProgrammTitel = "Zarfin 19";  // caption of the main window and of message boxes
    std::int16_t DruckmodulVersion = 0;   // -1 during the splash, 0 when the engine cannot be asked
    QString HilfeDatei;                   // "Zarfin.CHM" in the start folder, when present
    bool ThemaAktiv = false;

    // Installation options, off unless the installation switches them on.
    bool DpdExportFreigabe = false;
    // The transaction window's combined kind filter for invoices and credit notes, its kind filter
    // remembered, and new transactions of the filtered kind.
    bool ErweiterteVorgangsartAuswahl = false;
    // ZeilenSpaltenVorgabeSonder lives with the grid presets (ui/GridGrundeinstellung.h).
    // Transaction lines keep an empty article number instead of Null while this is on.
    bool XPDesignPrüfung = false;
};
inline StartZustand startZustand;

inline bool& OhneMenüLayout = startZustand.OhneMenüLayout;
inline bool& MenüLayoutNichtSpeichern = startZustand.MenüLayoutNichtSpeichern;
inline QDate& StartDatum = startZustand.StartDatum;
inline bool& StartAbgebrochen = startZustand.StartAbgebrochen;
inline QString& ProgrammTitel = startZustand.ProgrammTitel;
inline std::int16_t& DruckmodulVersion = startZustand.DruckmodulVersion;
inline QString& HilfeDatei = startZustand.HilfeDatei;
inline bool& ThemaAktiv = startZustand.ThemaAktiv;
inline bool& DpdExportFreigabe = startZustand.DpdExportFreigabe;
inline bool& ErweiterteVorgangsartAuswahl = startZustand.ErweiterteVorgangsartAuswahl;
inline bool& XPDesignPrüfung = startZustand.XPDesignPrüfung;

inline void StartZustandZurücksetzen() { startZustand = {}; }
inline const bool startZustandAngemeldet = system::registerStateReset(StartZustandZurücksetzen);

} // namespace zarfin
