// The user and workstation names the program records with its changes.
#pragma once

#include <QString>

namespace zarfin::system {

// Login name of the user running the program; empty when it cannot be found.
QString userName();

// Name of this computer as a Windows workstation shows it: the host name without
// its domain, in capitals, at most 15 characters; empty when it cannot be found.
QString computerName();

} // namespace zarfin::system
