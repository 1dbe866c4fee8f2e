// The web update from the menu and from the start-up prompt.
#pragma once

namespace zarfin {

// Runs the update component and, when it has downloaded an update, starts the
// updater and closes the main window; the program then ends.
void WebUpdateStarten();

// The start-up prompt; with the user's Yes the web update runs. True when it
// closed the main window, so that the start-up goes no further.
bool WebUpdateBeimStart();

} // namespace zarfin
