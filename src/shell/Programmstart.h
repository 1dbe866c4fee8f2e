// Shared state set by the start-up from the command line.
#pragma once

namespace zarfin {

inline bool OhneMenüLayout = false;           // NOMENU: menu layout neither loaded nor saved
inline bool MenüLayoutNichtSpeichern = false; // NOSPEICHERNMENU: menu layout not saved at exit

} // namespace zarfin
