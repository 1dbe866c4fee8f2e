// The short date format of the workstation must show four-digit years. The
// format lives in the platform's settings; this system keeps none, so the
// program's source reads nothing and the check passes, while tests inject one.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

struct Kurzdatumsformat {
    std::function<QString()> lesen;                    // the picture, "" when unknown
    std::function<bool(const QString& bild)> schreiben; // false when it could not be written
};

Kurzdatumsformat KeinKurzdatumsformat();

// Asks to widen a two-digit year; on Yes every "yy" becomes "yyyy" and is written back.
void KurzdatumPrüfen(const Kurzdatumsformat& format);

} // namespace zarfin
