/*
 * Hands out one shared reporter, built on first use, that ignores every report.
 */
#include "database/Fortschritt.h"

namespace zarfin {

Fortschritt& OhneFortschritt() {
    struct Ohne : Fortschritt {
        void melden(const QString&) override {}
    };
    static Ohne ohne;
    return ohne;
}

} // namespace zarfin
