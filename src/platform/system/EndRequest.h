// Requests from outside to end the program (SIGTERM, SIGHUP, SIGINT: a shutdown,
// a logout, kill, Ctrl+C) reach a handler on the event loop instead of ending
// the process where it stands, so that it can close as the user would and
// nothing half-entered stays behind.
#pragma once

#include <functional>

namespace zarfin::system {

// Installs the signal handlers; an empty handler gives the signals back their
// default. A further request while one is still pending (not yet handled)
// ends the process at once, as without a handler.
void onEndRequest(std::function<void()> handler);
// The pending request has been dealt with; the next one goes to the handler again.
void endRequestHandled();

} // namespace zarfin::system
