/*
 * Passes folder and name questions on to Qt and the system layer, and turns a reported platform,
 * major and minor number into the one float kept in the shared WindowsVersion.
 */
#include "core/SystemAbfragen.h"

#include "platform/system/Machine.h"

#include <QStandardPaths>

namespace zarfin {

QString SonderordnerPfad(int kennung) {
    if (kennung != 5) return {};
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString WindowsBenutzername() { return system::userName(); }

QString ComputerName() { return system::computerName(); }

void WindowsVersionErmitteln(const std::optional<WindowsVersionsInfo>& bericht) {
    if (!bericht) return;
    const auto [plattform, major, minor] = *bericht;
    if (plattform == 0) {
        WindowsVersion = 3.0f;
    } else if (plattform == 1) {
        if (minor == 0) WindowsVersion = 95;
        else if (minor == 10) WindowsVersion = 98;
        else if (minor == 90) WindowsVersion = 98.5f;
    } else if (plattform == 2) {
        // A version without a branch, such as 5.2, leaves the former value in place; 6.1 counts as
        // 6.0 because minor is not looked at there.
        if (major == 3) WindowsVersion = 3.5f;
        else if (major == 4) WindowsVersion = 4.0f;
        else if (major == 5 && minor == 0) WindowsVersion = 2000;
        else if (major == 5 && minor == 1) WindowsVersion = 5.1f;
        else if (major == 6) WindowsVersion = 6.0f;
    }
}

} // namespace zarfin
