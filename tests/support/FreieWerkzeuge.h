// For widget tests of a window's toolbar: the tools a user can click there.
#pragma once

#include "platform/bars/Band.h"

#include <QStringList>

namespace zarfin::test {

// The names of the band's enabled and visible tools in their order, separators left out.
inline QStringList FreieWerkzeuge(const bars::Band& band) {
    QStringList namen;
    for (const bars::Tool& t : band.tools)
        if (t.enabled && t.visible && t.kind != bars::ToolKind::Separator) namen << t.name;
    return namen;
}

} // namespace zarfin::test
