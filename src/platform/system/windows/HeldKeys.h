// A held key acts once where acting twice costs work or data. The window system
// repeats a held key: Esc and the function keys end and cancel edits, close
// windows and dialogs and save, Delete deletes a record or a row, and each repeat
// would act again on whatever has the focus by then, the list that the ended edit
// left, the next window when that one has closed, the next record. In a text a
// held Delete still deletes one character after the other.
// The window system repeats a key as a release and a press at one moment; Qt marks
// the pair only when the press has come by the time it looks at the release.
#pragma once

class QKeyEvent;

namespace zarfin::system {

// Keeps those repeats from the program; once.
void actOnceOnHeldKeys();
// Whether a key's press repeats a held key, marked by Qt or not.
bool keyRepeats(const QKeyEvent& key);

} // namespace zarfin::system
