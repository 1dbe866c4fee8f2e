// A held key acts once where acting twice costs work or data. The window system
// repeats a held key: Esc and the function keys end and cancel edits, close
// windows and dialogs and save, Delete deletes a record or a row, and each repeat
// would act again on whatever has the focus by then, the list that the ended edit
// left, the next window when that one has closed, the next record. In a text a
// held Delete still deletes one character after the other.
#pragma once

namespace zarfin::system {

// Keeps those repeats from the program; once.
void actOnceOnHeldKeys();

} // namespace zarfin::system
