// The Windows profile functions on INI files: each call reads the file anew and
// each write goes to disk at once; there is no cache. Missing files and sections
// read as missing keys; a write creates the file and the section it needs.
#pragma once

#include "platform/profile/IniDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin::profile {

// The callers' buffer holds 1024 characters with the end mark.
inline constexpr int MaxValueLength = 1023;

// The key's value; the empty text when the key is there without a value, the
// default when the key, section or file is missing. Cut to MaxValueLength.
QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& defaultValue = {});

// Writes one key; false when the file cannot be read or written, or when the
// names cannot be written as INI lines (empty, line breaks, "=" or a leading ";" or "[" in a
// key, "]" in a section). Line breaks in the value become blanks.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value);

// What writing a null value or a null key does on Windows.
bool deleteKey(const QString& file, const QString& section, const QString& key);
bool deleteSection(const QString& file, const QString& section);

QStringList sectionNames(const QString& file);
// The keys of a section in file order, each with its value (not cut).
QList<Entry> readSection(const QString& file, const QString& section);

} // namespace zarfin::profile
