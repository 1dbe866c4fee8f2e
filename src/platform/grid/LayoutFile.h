// Named layouts in one shared file (our own JSON format). Several workstations
// write it: every change takes the file's lock, reads the file again, merges the
// one layout and replaces the file whole, so no workstation's layout is lost.
// Names compare without regard to case.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <optional>

namespace zarfin::grid {

inline const QString kLayoutFileName = QStringLiteral("ZarfinTabellenLayout.GRD");

QStringList layoutNames(const QString& file);
bool layoutExists(const QString& file, const QString& name);
// No value when the file is missing or unreadable or holds no such layout.
std::optional<ColumnSet> loadLayout(const QString& file, const QString& name);
// Adds or replaces the layout. False when the file cannot be locked or written,
// or holds something else than layouts (then it stays as it is).
bool addLayout(const QString& file, const QString& name, const ColumnSet& layout);
// False when nothing was removed.
bool removeLayout(const QString& file, const QString& name);

// The layout as the file stores it; exposed for tests and copies.
QByteArray layoutToJson(const ColumnSet& layout);
std::optional<ColumnSet> layoutFromJson(const QByteArray& json);

} // namespace zarfin::grid
