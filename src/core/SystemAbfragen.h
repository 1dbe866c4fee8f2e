// Questions to the operating system about the workstation: folders, user and
// computer name, and the Windows version that old callers still look at.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <optional>

namespace zarfin {

// The path of a special folder without a trailing separator; "" when unknown.
// Only 5, the user's documents folder, is asked for.
QString SonderordnerPfad(int kennung);

// The logged-on user's and the computer's name; "" when they cannot be found.
QString WindowsBenutzername();
QString ComputerName();

struct SystemAbfragenZustand {
    // The Windows version as the program counts it (95, 98, 2000, 5.1, 6.0, ...);
    // 0 on other systems.
    float WindowsVersion = 0;
};
inline SystemAbfragenZustand systemAbfragenZustand;

inline float& WindowsVersion = systemAbfragenZustand.WindowsVersion;

inline void SystemAbfragenZustandZurücksetzen() { systemAbfragenZustand = {}; }
inline const bool systemAbfragenZustandAngemeldet = system::registerStateReset(SystemAbfragenZustandZurücksetzen);

struct WindowsVersionsInfo {
    int plattform = 0; // 0 Win32s, 1 Windows 95 family, 2 NT family
    int major = 0;
    int minor = 0;
};

// Sets WindowsVersion from what the system reports; a system that reports no
// Windows version (every system this program runs on now) leaves it as it was.
void WindowsVersionErmitteln(const std::optional<WindowsVersionsInfo>& bericht = std::nullopt);

} // namespace zarfin
