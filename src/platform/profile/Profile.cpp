/*
 * Answers the profile calls, with an IniDocument that lives just as long as the call. Readers load
 * and query it, and a failed load gives the default or an empty list. Writers hand a lambda to
 * update(), which loads the document, applies the lambda and saves the result.
 */
#include "platform/profile/Profile.h"

#include <QFileInfo>

namespace zarfin::profile {

namespace {

// Blank names fail, and so do line breaks, which would split the entry over two lines of the file.
bool writableName(const QString& name, QStringView forbidden) {
    if (name.trimmed().isEmpty()) return false;
    for (QChar c : name)
        if (c == '\r' || c == '\n' || forbidden.contains(c)) return false;
    return true;
}

// Loads, changes and saves the document; an unchanged document is not written.
template <typename Change> bool update(const QString& file, Change change) {
    if (QFileInfo(file).isDir()) return false;
    IniDocument document;
    if (!document.load(file)) return false;
    change(document);
    // True also when the change left the document as it was.
    return !document.changed() || document.save(file);
}

} // namespace

QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& defaultValue) {
    IniDocument document;
    std::optional<QString> value;
    if (document.load(file)) value = document.value(section, key);
    // The cut covers the default too: one of 2000 characters comes back with 1023.
    return value.value_or(defaultValue).left(MaxValueLength);
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    // A key starting with ";" or "[" would read back as a comment or a section.
    if (!writableName(section, u"]") || !writableName(key, u"=") || key.trimmed().startsWith(';') ||
        key.trimmed().startsWith('['))
        return false;
    return update(file, [&](IniDocument& d) { d.setValue(section, key, value); });
}

bool deleteKey(const QString& file, const QString& section, const QString& key) {
    return update(file, [&](IniDocument& d) { d.removeKey(section, key); });
}

bool deleteSection(const QString& file, const QString& section) {
    return update(file, [&](IniDocument& d) { d.removeSection(section); });
}

QStringList sectionNames(const QString& file) {
    IniDocument document;
    return document.load(file) ? document.sectionNames() : QStringList{};
}

QList<Entry> readSection(const QString& file, const QString& section) {
    IniDocument document;
    return document.load(file) ? document.entries(section) : QList<Entry>{};
}

} // namespace zarfin::profile
