// The tool tips of the record navigators' buttons, by the code of the button
// under the mouse; the navigator's mouse-move handler sets them.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

// Datensätze: the record count to show, negative for none. Feldname: the field
// shown in the caption area. No value: leave the tool tip as it is.
std::optional<QString> NavigatorTipp(int code, long Datensätze, const QString& Feldname);

} // namespace zarfin
