#include "core/FührendeZahl.h"

namespace zarfin {

int FührendeZahl(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype ende = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    while (ende < t.size() && t[ende].isDigit() && t[ende].unicode() < 128) ++ende;
    bool ok = false;
    const int zahl = t.left(ende).toInt(&ok);
    return ok ? zahl : 0;
}

} // namespace zarfin
