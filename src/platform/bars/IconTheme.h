// Icons the program names ("Dateiöffnen", "Drucken", ...) that have no file in
// the icon folder come from the freedesktop theme Breeze, which Debian ships as
// a Qt resource file. One table maps our names to the theme's names.
#pragma once

#include <QString>

namespace zarfin::bars {

// The theme's name for one of the program's icon names (case-insensitive),
// empty when the table has none.
QString themeIconName(const QString& iconName);

// Resource path of the theme's icon for the program's icon name at 16 or 32
// pixels (the nearest size the theme has), empty when the table or the theme
// has none. Registers the theme's resource file on first use.
QString themeIconFile(const QString& iconName, int size);

} // namespace zarfin::bars
