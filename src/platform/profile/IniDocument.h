// An INI file in memory as the Windows profile functions see it: sections in
// brackets, "key=value" lines, ";" comments, names matched without regard to case.
// Lines the caller does not change keep their bytes and line ends, so an unchanged
// document saves back byte for byte. On disk: code page 1252, new lines end in CRLF;
// a file that must hold characters 1252 lacks is UTF-8 with a signature (BOM).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarfin::profile {

struct Entry {
    QString key;
    QString value;
};

class IniDocument {
public:
    // The largest file read: settings of a workstation take kilobytes.
    static constexpr qint64 kLimit = qint64(4) << 20;
    // A missing file gives an empty document; false when the file exists but cannot be
    // read, or holds more than kLimit bytes.
    bool load(const QString& path);
    // Writes through a temporary file renamed over the old one.
    bool save(const QString& path) const;
    bool changed() const { return changed_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    QStringList sectionNames() const;
    QList<Entry> entries(const QString& section) const;

    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray text;
        QByteArray end;
        Kind kind = Kind::Other;
        QString name;
        QString value;
    };
    Line parse(QByteArray text, QByteArray end) const;
    QString decode(const QByteArray& bytes) const;
    // Switches the whole document to UTF-8 when the text does not fit code page 1252.
    QByteArray encode(const QString& text);
    // Index of the section's header line, or -1.
    int findSection(const QString& section) const;
    // One past the section's last line.
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;
    void insert(int at, const QString& text);

    std::vector<Line> lines_;
    bool changed_ = false;
    bool utf8_ = false;
};

} // namespace zarfin::profile
