// What each of the 76 right numbers guards, as the users-and-rights dialog lists them.
#pragma once

#include <QString>

namespace zarfin {

// The text of right Nr (0..75); "" outside.
QString BenutzerrechtText(int Nr);

} // namespace zarfin
