// Shared state that the start-up fixes for the whole run.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace zarfin {

inline bool OhneMenüLayout = false;           // NOMENU: menu layout neither loaded nor saved
inline bool MenüLayoutNichtSpeichern = false; // NOSPEICHERNMENU: menu layout not saved at exit

inline QDate StartDatum;                     // "today" for the whole run
inline bool StartAbgebrochen = false;        // the user cancelled at the database choice
inline QString ProgrammTitel = "Zarfin 19";  // caption of the main window and of message boxes
inline std::int16_t DruckmodulVersion = 0;   // -1 during the splash, 0 when the engine cannot be asked
inline QString HilfeDatei;                   // "Zarfin.CHM" in the start folder, when present
inline bool ThemaAktiv = false;

// Installation options, off unless the installation switches them on.
inline bool DpdExportFreigabe = false;
inline bool ZeilenSpaltenVorgabeSonder = false;
// Transaction lines keep an empty article number instead of Null while this is on.
inline bool XPDesignPrüfung = false;

} // namespace zarfin
