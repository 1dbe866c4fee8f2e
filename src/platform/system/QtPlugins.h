// Qt loads plugins (image formats, platform themes, input methods, ...) also from
// the program's folder, and takes its paths from a qt.conf there. Where that folder
// is shared, a library another user put there would run as this user.
#pragma once

namespace zarfin::system {

// Before the application object: Qt's own plugin folder becomes the only one. The
// program embeds a qt.conf of its own, which Qt reads in place of one beside it.
void pluginsOfQtOnly();

} // namespace zarfin::system
