// A held key acts once. The window system repeats a held key, and Esc and the
// function keys end and cancel edits, close windows and dialogs and save: each
// repeat would act again on whatever has the focus by then, the list that the
// ended edit left, the next window when that one has closed.
#pragma once

namespace zarfin::system {

// Keeps every repeat of Esc and of the function keys from the program; once.
void actOnceOnHeldKeys();

} // namespace zarfin::system
