// Named layouts in one shared file (our own JSON format). Several workstations
// write it: every change takes the file's lock, reads the file again, merges the
// one layout and replaces the file whole, so no workstation's layout is lost.
// Names compare without regard to case.
#pragma once

#include "platform/grid/ColumnSet.h"

#include <optional>

namespace zarfin::grid {

inline const QString kLayoutFileName = QStringLiteral("ZarfinTabellenLayout.GRD");
// The largest layout file read: every grid's layouts of all workstations take megabytes.
inline constexpr qint64 kLayoutFileLimit = qint64(64) << 20;

QStringList layoutNames(const QString& file);
bool layoutExists(const QString& file, const QString& name);
// No value when the file is missing or unreadable or holds no such layout.
std::optional<ColumnSet> loadLayout(const QString& file, const QString& name);
// How long a change waits for another workstation's lock on the file, in milliseconds.
inline constexpr int kLayoutLockWait = 2000;
// Adds or replaces the layout. False when the file cannot be locked, read or
// written, or holds something else than layouts (then it stays as it is); *why
// then says why in German. False without a reason for an empty name or file.
bool addLayout(const QString& file, const QString& name, const ColumnSet& layout, QString* why = nullptr);
// False when nothing was removed (*why empty) or the file cannot be changed.
bool removeLayout(const QString& file, const QString& name, QString* why = nullptr);

// The layout as the file stores it; exposed for tests and copies.
QByteArray layoutToJson(const ColumnSet& layout);
std::optional<ColumnSet> layoutFromJson(const QByteArray& json);

} // namespace zarfin::grid
