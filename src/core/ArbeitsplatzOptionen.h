// The workstation options of the section "Window State" of ZARFIN.INI that the
// window and input set-up read.
#pragma once

#include <cstdint>

namespace zarfin {

inline bool KindFensterMaximiert = false;
inline std::int16_t Grafikanzeige = 0;
inline bool PfeiltastenVerlassen = false;
inline bool ModaleFensterPositionenAktiv = false;

} // namespace zarfin
