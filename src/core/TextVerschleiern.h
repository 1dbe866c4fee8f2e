// The old reversible scrambling of stored user names and passwords: each character's
// code page 1252 code is XORed with the program's key, repeated over the text.
// Passwords are no longer stored this way; old scrambled passwords are only read to
// be replaced by their hash. Display names keep this stored form.
#pragma once

#include <QString>

namespace zarfin {

// Scrambles or unscrambles (the same operation); the result has the input's length.
QString TextVerschleiern(const QString& Text);

} // namespace zarfin
