#include "platform/system/CodePage.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarfin::system {

namespace {

struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
    // False for a byte the page leaves undefined (1252: 0x81, 0x8D, 0x8F, 0x90, 0x9D).
    std::array<bool, 256> defined{};
};

// Decodes each byte once through iconv; a byte iconv rejects keeps its own number.
Table buildTable(const char* iconvName) {
    iconv_t cd = iconv_open("UTF-16LE", iconvName);
    if (cd == iconv_t(-1)) throw std::runtime_error(std::string("iconv lacks the code page ") + iconvName);
    Table table;
    for (int byte = 0; byte < 256; ++byte) {
        char in = char(byte);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        char16_t unit = char16_t(byte);
        const bool defined = done != size_t(-1) && sizeof out - outLeft == 2;
        if (defined) unit = char16_t(out[0] | (out[1] << 8));
        table.toUnicode[byte] = unit;
        table.defined[byte] = defined;
        if (!table.fromUnicode.contains(unit)) table.fromUnicode.insert(unit, char(byte));
    }
    iconv_close(cd);
    return table;
}

const Table& table(CodePage page) {
    static const Table ansi = buildTable("CP1252");
    static const Table oem = buildTable("CP850");
    return page == CodePage::Ansi1252 ? ansi : oem;
}

const Table& table(const char* iconvName) {
    static QMutex lock;
    static std::map<std::string, Table> tables;
    const QMutexLocker locked(&lock);
    auto found = tables.find(iconvName);
    if (found == tables.end()) found = tables.emplace(iconvName, buildTable(iconvName)).first;
    return found->second;
}

QString decode(const QByteArray& bytes, const Table& t) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes)
        *out++ = QChar(t.toUnicode[static_cast<unsigned char>(c)]);
    return text;
}

// The decoder holds back a sequence cut off by the end without an error: look
// for a lead byte among the last three whose sequence runs past the end.
bool endsInsideSequence(QByteArrayView bytes) {
    qsizetype back = 1;
    for (qsizetype i = bytes.size() - 1; i >= 0 && back <= 3; --i, ++back) {
        const uchar c = uchar(bytes[i]);
        if ((c & 0xC0) == 0x80) continue;
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back;
    }
    return false;
}

// The first surrogate of the text that has no partner, or -1. A high one at the
// end may meet its low one in the next piece: `highAtEnd` carries it over.
qsizetype loneSurrogate(QStringView text, bool& highAtEnd) {
    bool waiting = highAtEnd; // a high surrogate before waits for its low one
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool low = text[i].isLowSurrogate();
        if (waiting != low) return waiting ? std::max<qsizetype>(i - 1, 0) : i;
        waiting = !waiting && text[i].isHighSurrogate();
    }
    highAtEnd = waiting;
    return -1;
}

struct Mark {
    std::string_view bytes;
    TextEncoding encoding;
};
// UTF-32 LE first: its mark begins with UTF-16 LE's.
constexpr Mark kMarks[] = {
    {std::string_view("\xFF\xFE\x00\x00", 4), TextEncoding::Utf32LE},
    {std::string_view("\x00\x00\xFE\xFF", 4), TextEncoding::Utf32BE},
    {"\xEF\xBB\xBF", TextEncoding::Utf8},
    {"\xFF\xFE", TextEncoding::Utf16LE},
    {"\xFE\xFF", TextEncoding::Utf16BE},
};

std::optional<TextEncoding> markedEncoding(QByteArrayView start) {
    for (const Mark& m : kMarks)
        if (start.startsWith(QByteArrayView(m.bytes.data(), qsizetype(m.bytes.size())))) return m.encoding;
    return std::nullopt;
}

QStringConverter::Encoding qtEncoding(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE: return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE: return QStringConverter::Utf32BE;
    default: return QStringConverter::Utf8;
    }
}

// The bytes one character takes at least, for a file cut off in its last one.
qint64 unitSize(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return 2;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: return 4;
    default: return 1;
    }
}

// Counts lines as the line scanner ends them: CR LF, LF or a lone CR.
class LineCount {
public:
    void add(QStringView text) {
        for (const QChar c : text) {
            if (c == u'\n') {
                if (!afterCr_) ++line_;
            } else if (c == u'\r') {
                ++line_;
            }
            afterCr_ = c == u'\r';
        }
    }
    // Whole blocks of a large file: counted, not walked.
    void add(QByteArrayView bytes) {
        if (bytes.isEmpty()) return;
        line_ += bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n") - (afterCr_ && bytes.front() == '\n');
        afterCr_ = bytes.back() == '\r';
    }
    qint64 line() const { return line_; }

private:
    qint64 line_ = 1;
    bool afterCr_ = false;
};

} // namespace

QString toUnicode(const QByteArray& bytes, CodePage page) { return decode(bytes, table(page)); }

QString toUnicode(const QByteArray& bytes, const char* iconvName) { return decode(bytes, table(iconvName)); }

QByteArray fromUnicode(const QString& text, CodePage page) {
    const Table& t = table(page);
    // One byte per character at most: a pair of surrogates gives one "?".
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const auto found = t.fromUnicode.constFind(char16_t(c.unicode()));
        *out++ = found == t.fromUnicode.constEnd() || c.isSurrogate() ? '?' : *found;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

bool fitsCodePage(QStringView text, CodePage page) {
    const Table& t = table(page);
    // Both pages hold ASCII as it is: most characters need no lookup.
    return std::all_of(text.begin(), text.end(), [&](QChar c) {
        if (c.unicode() < 0x80) return true;
        if (c.isSurrogate()) return false;
        const auto found = t.fromUnicode.constFind(char16_t(c.unicode()));
        return found != t.fromUnicode.constEnd() && t.defined[uchar(*found)];
    });
}

void CodePageLoss::noteRow(qint64 row, const QStringList& values, CodePage page) {
    const auto lost = std::find_if(values.begin(), values.end(), [page](const QString& v) { return !fitsCodePage(v, page); });
    if (lost == values.end()) return;
    if (rows++ == 0) {
        firstRow = row;
        firstValue = *lost;
    }
}

QString codePageLossMessage(const QString& path, const CodePageLoss& loss) {
    if (loss.rows == 0) return {};
    const QString zeilen = loss.rows == 1 ? QStringLiteral("1 Zeile enthält")
                                          : QString::number(loss.rows) + QStringLiteral(" Zeilen enthalten");
    return "Die Datei " + path + " wurde nicht geschrieben: " + zeilen +
           " Zeichen, die es in ANSI (Windows-1252) nicht gibt und die als „?“ verloren gingen, zuerst Zeile " +
           QString::number(loss.firstRow) + ": „" + loss.firstValue + "“.";
}

QByteArray oemToAnsi(const QByteArray& bytes) {
    return fromUnicode(toUnicode(bytes, CodePage::Oem850), CodePage::Ansi1252);
}

namespace {

// A character UTF-8 writes as two bytes that read in 1252 as a capital letter from "Ä"
// on or "ß" and a sign defined there ("ß“" is DF 93). The leads C2 and C3 ("Â", "Ã")
// before a sign are what UTF-8 makes of Latin-1 ("ü" is C3 BC), not 1252 text.
bool ansiPair(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100 || u >= 0x800) return false;
    const uchar second = uchar(0x80 | (u & 0x3F));
    return table(CodePage::Ansi1252).defined[second];
}

} // namespace

TextFileEncoding textFileEncoding(QIODevice& file) {
    constexpr qint64 kBlock = 1 << 16;
    TextFileEncoding found;
    QByteArray block = file.read(kBlock);
    const std::optional<TextEncoding> mark = markedEncoding(block);
    found.marked = mark.has_value();
    if (mark) found.encoding = *mark;
    const bool utf16 = mark == TextEncoding::Utf16LE || mark == TextEncoding::Utf16BE;
    QStringDecoder decoder(qtEncoding(mark.value_or(TextEncoding::Utf8)));
    LineCount lines;
    bool nonAscii = false, utf8 = true, decodedNonAscii = false, highAtEnd = false, latin = false;
    qint64 size = 0, multiByte = 0, foreignMultiByte = 0;
    std::optional<qint64> replacementLine;
    QByteArray tail;
    const auto fault = [&](TextFileEncoding::Fault f, qint64 line) {
        found.fault = f;
        found.faultLine = line;
        return found;
    };
    for (; !block.isEmpty(); block = file.read(kBlock)) {
        size += block.size();
        if (mark) {
            const QString text = decoder(block);
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            const qsizetype nul = text.indexOf(QChar::Null);
            const qsizetype lone = loneSurrogate(text, highAtEnd);
            qsizetype first = -1;
            for (const qsizetype at : {bad, nul, lone})
                if (at >= 0 && (first < 0 || at < first)) first = at;
            if (first >= 0) {
                lines.add(QStringView(text).left(first));
                return fault(decoder.hasError() || first == lone ? TextFileEncoding::Fault::NotAsMarked
                             : first == nul                       ? TextFileEncoding::Fault::NulCharacter
                                                                  : TextFileEncoding::Fault::ReplacementCharacter,
                             lines.line());
            }
            latin = latin || std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
            lines.add(QStringView(text));
        } else {
            if (const qsizetype nul = block.indexOf('\0'); nul >= 0) {
                lines.add(QByteArrayView(block).first(nul));
                return fault(TextFileEncoding::Fault::NulCharacter, lines.line());
            }
            nonAscii = nonAscii || std::any_of(block.begin(), block.end(), [](char c) { return uchar(c) >= 0x80; });
            // Decoding is what finds invalid sequences, each of which it replaces by U+FFFD.
            const QString text = decoder(block);
            utf8 = utf8 && !decoder.hasError();
            for (const QChar c : text)
                if (c != QChar::ReplacementCharacter && c.unicode() >= 0x80 && !c.isLowSurrogate()) {
                    ++multiByte;
                    if (!ansiPair(c)) ++foreignMultiByte;
                }
            decodedNonAscii = decodedNonAscii || multiByte > 0;
            if (const qsizetype bad = text.indexOf(QChar::ReplacementCharacter); bad >= 0 && !replacementLine) {
                LineCount before = lines;
                before.add(QStringView(text).left(bad));
                replacementLine = before.line();
            }
            lines.add(QByteArrayView(block));
        }
        tail = (tail + block.right(3)).right(3);
    }
    if (mark) {
        const bool cutOff = *mark == TextEncoding::Utf8 ? endsInsideSequence(tail) : size % unitSize(*mark) != 0;
        if (cutOff || highAtEnd) return fault(TextFileEncoding::Fault::NotAsMarked, lines.line());
        // Text in UTF-16 holds its line ends, blanks and separators as characters below
        // U+0100; behind a mark that lies, bytes of another code page pair up to CJK.
        if (utf16 && size > 2 && !latin) return fault(TextFileEncoding::Fault::NotAsMarked, 1);
        return found;
    }
    if (utf8 && nonAscii && endsInsideSequence(tail) && decodedNonAscii) {
        // Valid UTF-8 up to a character the end cuts off: never 1252 ("GrÃ¼ÃŸe").
        found.encoding = TextEncoding::Utf8;
        return fault(TextFileEncoding::Fault::CutOff, lines.line());
    }
    if (utf8 && nonAscii && !endsInsideSequence(tail)) {
        found.encoding = TextEncoding::Utf8;
        if (replacementLine) return fault(TextFileEncoding::Fault::ReplacementCharacter, *replacementLine);
    }
    // Valid UTF-8 characters of several bytes beside invalid sequences: UTF-8 with
    // broken or appended bytes ("€" of UTF-8 read as 1252 is "â‚¬"), unless each of them
    // is a pair 1252 text holds ("ß“", "Ø" before a no-break space).
    if (!utf8 && foreignMultiByte > 0) {
        found.encoding = TextEncoding::Utf8;
        return fault(TextFileEncoding::Fault::Broken, *replacementLine);
    }
    return found;
}

QString decodeTextFile(const QByteArray& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Ansi1252) return toUnicode(bytes);
    // The decoder drops the byte order mark.
    QStringDecoder decoder(qtEncoding(encoding));
    return decoder(bytes);
}

QString textFileToUnicode(const QByteArray& bytes, TextFileEncoding* found) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const TextFileEncoding encoding = textFileEncoding(buffer);
    if (found) *found = encoding;
    return encoding.fault == TextFileEncoding::Fault::None ? decodeTextFile(bytes, encoding.encoding) : QString();
}

QString encodingName(const TextFileEncoding& encoding) {
    QString name;
    switch (encoding.encoding) {
    case TextEncoding::Ansi1252: return QStringLiteral("ANSI (Windows-1252)");
    case TextEncoding::Utf8: name = QStringLiteral("UTF-8"); break;
    case TextEncoding::Utf16LE: name = QStringLiteral("UTF-16 LE"); break;
    case TextEncoding::Utf16BE: name = QStringLiteral("UTF-16 BE"); break;
    case TextEncoding::Utf32LE: name = QStringLiteral("UTF-32 LE"); break;
    case TextEncoding::Utf32BE: name = QStringLiteral("UTF-32 BE"); break;
    }
    return encoding.marked ? name + QStringLiteral(" mit Byte-Order-Mark") : name;
}

QString textFileFault(const QString& path, const TextFileEncoding& encoding) {
    const QString line = QString::number(encoding.faultLine);
    const QString again = QStringLiteral("\r\rBitte die Datei als UTF-8 oder ANSI (Windows-1252) neu speichern.");
    switch (encoding.fault) {
    case TextFileEncoding::Fault::None: return {};
    case TextFileEncoding::Fault::NotAsMarked:
        return "Die Datei " + path + " ist als " + encodingName(encoding) + " gekennzeichnet, ihr Inhalt ist ab Zeile " +
               line + " aber kein gültiges " + encodingName({encoding.encoding}) + "." + again;
    case TextFileEncoding::Fault::ReplacementCharacter:
        return "Die Datei " + path + " (" + encodingName(encoding) + ") enthält in Zeile " + line +
               " das Ersatzzeichen „�“: ein Zeichen ging beim Speichern schon verloren." + again;
    case TextFileEncoding::Fault::CutOff:
        return "Die Datei " + path + " (" + encodingName(encoding) + ") endet in Zeile " + line +
               " mitten in einem Zeichen: sie wurde nicht vollständig gespeichert oder übertragen." + again;
    case TextFileEncoding::Fault::Broken:
        return "Die Datei " + path + " (" + encodingName(encoding) + ") enthält in Zeile " + line +
               " Bytes, die kein gültiges UTF-8 sind: sie wurde beschädigt oder mit einer anderen Kodierung ergänzt." +
               again;
    case TextFileEncoding::Fault::NulCharacter:
        return "Die Datei " + path + " (" + encodingName(encoding) + ") enthält in Zeile " + line +
               " Null-Zeichen: sie ist keine Textdatei oder in UTF-16 ohne Byte-Order-Mark gespeichert." + again;
    }
    return {};
}

} // namespace zarfin::system
