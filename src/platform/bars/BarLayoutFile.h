// Layout files of the bar control, in a JSON format of our own: the whole layout
// (bands, tools, library) and the user's changes (captions, tips, visibility and
// order of tools). Loading a damaged or foreign file changes nothing.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zarfin::bars {

class Bar;

// The largest layout file read: a window's bands and tools take kilobytes.
inline constexpr qint64 kBarLayoutFileLimit = qint64(16) << 20;

bool saveLayout(Bar& bar, const QString& path);
bool loadLayout(Bar& bar, const QString& path);

// The changes file applies to bands and tools found by name in the loaded layout.
bool saveChanges(Bar& bar, const QString& path);
bool loadChanges(Bar& bar, const QString& path);

} // namespace zarfin::bars
