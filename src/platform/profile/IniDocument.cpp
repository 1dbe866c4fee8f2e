/*
 * Holds a settings file as a list of lines, each with its original bytes and line end beside the
 * section or key read from them. Lookups search that list from the top, and edits replace, insert
 * or erase single lines. `save()` writes the stored bytes, so comments, blank lines and spacing
 * that no edit touched survive. `utf8_` applies to all lines at once, which is why `encode()` may
 * have to convert the whole list.
 */
#include "platform/profile/IniDocument.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileAccess.h"
#include "platform/system/SaveFile.h"
#include "platform/system/SharedSaveFile.h"

#include <cerrno>

namespace zarfin::profile {

namespace {

// The profile functions trim blanks and tabs only; a non-breaking space is text.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    // The carriage return counts as blank too, since `load()` moves only the one directly before
    // the line feed into the line end.
    auto blank = [](QChar c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// `a` is a name from `parse()` and already trimmed, so only the caller's `b` needs it.
bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, trimBlanks(b), Qt::CaseInsensitive) == 0;
}

// A value enclosed in matching quotes reads without them.
QString unquoted(const QString& value) {
    // The length check leaves a single quote character alone, which would otherwise match itself.
    // One pair is taken off; inner quotes stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString IniDocument::decode(const QByteArray& bytes) const {
    return utf8_ ? QString::fromUtf8(bytes) : system::toUnicode(bytes);
}

QByteArray IniDocument::encode(const QString& text) {
    if (!utf8_) {
        QByteArray bytes = system::fromUnicode(text);
        // Converting back shows whether a character was lost. The Polish `ł`, for example, does
        // not come back from code page 1252.
        if (system::toUnicode(bytes) == text) return bytes;
        // Code page 1252 would store "?" for such a character: the file becomes UTF-8.
        for (Line& line : lines_)
            line.text = system::toUnicode(line.text).toUtf8();
        // Set only after the loop, when every line is converted. Names and values are Unicode
        // strings already and need no new parse.
        utf8_ = true;
        changed_ = true;
    }
    return text.toUtf8();
}

// Decodes by the current `utf8_`, so that must match `text` when this is called. A line that is
// neither section nor key keeps its default kind but also its bytes.
IniDocument::Line IniDocument::parse(QByteArray text, QByteArray end) const {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    QString content = trimBlanks(decode(line.text));
    if (content.startsWith('[')) {
        // The last bracket counts: `[a]b]` names the section `a]b`, and text after the bracket is
        // ignored.
        qsizetype close = content.lastIndexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimBlanks(content.mid(1, close - 1));
        }
    } else if (!content.startsWith(';')) {
        // The first equals sign divides: `a=b=c` is the key `a` with the value `b=c`. A line that
        // starts with `=` is no key.
        qsizetype equals = content.indexOf('=');
        if (equals > 0) {
            line.name = trimBlanks(content.left(equals));
            line.value = trimBlanks(content.mid(equals + 1));
            if (!line.name.isEmpty()) line.kind = Kind::Key;
        }
    }
    return line;
}

bool IniDocument::load(const QString& path) {
    lines_.clear();
    changed_ = false;
    utf8_ = false;
    QByteArray bytes;
    QString refused;
    if (!system::readWhole(path, kLimit, &bytes, &refused)) {
        // Another user's link, a pipe, a device or a huge file is never read, nor written over.
        if (!refused.isEmpty()) errorlog::record(QStringLiteral("Einstellungsdatei"), 0, refused);
        // A missing file counts as an empty document and succeeds; any other failure returns
        // false. `errno` is looked at only when nothing was logged, so the log call cannot have
        // changed it.
        return refused.isEmpty() && errno == ENOENT;
    }
    // Must be known before the first `parse()`. The mark is skipped here and written again by
    // `save()`, so it never becomes part of the first line.
    utf8_ = bytes.startsWith(system::kByteOrderMark);
    qsizetype start = utf8_ ? system::kByteOrderMark.size() : 0;
    while (start < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            lines_.push_back(parse(bytes.mid(start), {}));
            break;
        }
        // `a=1\r\n` is split into the text `a=1` and the end `\r\n`. Comparing with `start` keeps
        // an empty line from looking at the byte before it.
        qsizetype textEnd = newline > start && bytes[newline - 1] == '\r' ? newline - 1 : newline;
        lines_.push_back(parse(bytes.mid(start, textEnd - start), bytes.mid(textEnd, newline + 1 - textEnd)));
        start = newline + 1;
    }
    return true;
}

// Being const, this leaves `changed_` as it is.
bool IniDocument::save(const QString& path) const {
    system::SharedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // `load()` knows UTF-8 by this mark alone; without it the bytes would be read by the code page
    // next time.
    if (utf8_) system::writeWhole(file, system::kByteOrderMark);
    for (const Line& line : lines_) {
        system::writeWhole(file, line.text);
        system::writeWhole(file, line.end);
    }
    return system::commitComplete(file);
}

// The first match wins. A second section of the same name is listed by `sectionNames()`, but its
// keys are not found.
int IniDocument::findSection(const QString& section) const {
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    return -1;
}

// One past the section's last line, so a header with nothing below it gives `header + 1`.
int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < int(lines_.size()) && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

// Needs a valid header; callers test for -1 first. Of several equal keys the first one counts.
int IniDocument::findKey(int header, const QString& key) const {
    for (int i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) return i;
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    int header = findSection(section);
    if (header < 0) return std::nullopt;
    int line = findKey(header, key);
    if (line < 0) return std::nullopt;
    // A key with nothing after `=` gives an empty string, which differs from the `nullopt` of a
    // missing key.
    return unquoted(lines_[line].value);
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section) names << line.name;
    return names;
}

QList<Entry> IniDocument::entries(const QString& section) const {
    QList<Entry> result;
    int header = findSection(section);
    if (header < 0) return result;
    for (int i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Key) result.append({lines_[i].name, unquoted(lines_[i].value)});
    return result;
}

void IniDocument::insert(int at, const QString& text) {
    // A last line without its line end gets one before anything follows it.
    if (at > 0 && lines_[at - 1].end.isEmpty()) lines_[at - 1].end = "\r\n";
    // Before `parse()`, because encoding may switch the document to UTF-8 and the new line must be
    // decoded the same way.
    QByteArray bytes = encode(text);
    lines_.insert(lines_.begin() + at, parse(std::move(bytes), "\r\n"));
    changed_ = true;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    // A line break in a value would start a new line of the file.
    QString oneLine = QString(value).replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    int header = findSection(section);
    if (header < 0) {
        insert(int(lines_.size()), '[' + trimBlanks(section) + ']');
        insert(int(lines_.size()), trimBlanks(key) + '=' + oneLine);
        return;
    }
    int found = findKey(header, key);
    if (found >= 0) {
        // Compares the raw value, quotes included: setting `x` over a stored `"x"` rewrites the
        // line. An equal value leaves `changed_` alone.
        if (lines_[found].value == oneLine) return;
        const QByteArray end = lines_[found].end;
        // The file's spelling of the name is kept: setting `PFAD` to `b` turns `Pfad = a` into
        // `Pfad=b`, with the old line end.
        const QString name = lines_[found].name;
        QByteArray bytes = encode(name + '=' + oneLine);
        lines_[found] = parse(std::move(bytes), end);
        changed_ = true;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    int at = sectionEnd(header);
    // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, `at` goes
    // from 4 to 3. It stops right below the header if all lines are blank.
    while (at > header + 1 && trimBlanks(decode(lines_[at - 1].text)).isEmpty())
        --at;
    insert(at, trimBlanks(key) + '=' + oneLine);
}

void IniDocument::removeKey(const QString& section, const QString& key) {
    int header = findSection(section);
    if (header < 0) return;
    int found = findKey(header, key);
    if (found < 0) return;
    // Only the first match goes; a second key of the same name in the section is found from then
    // on.
    lines_.erase(lines_.begin() + found);
    changed_ = true;
}

void IniDocument::removeSection(const QString& section) {
    int header = findSection(section);
    if (header < 0) return;
    // Takes everything up to the next header, including comments and blank lines.
    lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
    changed_ = true;
}

} // namespace zarfin::profile
