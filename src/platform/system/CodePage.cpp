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
#include <stdexcept>
#include <string>

namespace zarfin::system {

namespace {

struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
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
        if (done != size_t(-1) && sizeof out - outLeft == 2) unit = char16_t(out[0] | (out[1] << 8));
        table.toUnicode[byte] = unit;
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

} // namespace

QString toUnicode(const QByteArray& bytes, CodePage page) { return decode(bytes, table(page)); }

QString toUnicode(const QByteArray& bytes, const char* iconvName) { return decode(bytes, table(iconvName)); }

QByteArray fromUnicode(const QString& text, CodePage page) {
    const Table& t = table(page);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        auto found = t.fromUnicode.constFind(char16_t(c.unicode()));
        bytes.append(found == t.fromUnicode.constEnd() || c.isSurrogate() ? '?' : *found);
    }
    return bytes;
}

QByteArray oemToAnsi(const QByteArray& bytes) {
    return fromUnicode(toUnicode(bytes, CodePage::Oem850), CodePage::Ansi1252);
}

bool isUtf8Text(QIODevice& file) {
    constexpr qint64 kBlock = 1 << 16;
    QStringDecoder decoder(QStringDecoder::Utf8);
    bool nonAscii = false;
    QByteArray tail;
    for (bool first = true;; first = false) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty()) break;
        if (first && block.startsWith(kByteOrderMark)) return true;
        nonAscii =
            nonAscii || std::any_of(block.begin(), block.end(), [](char c) { return uchar(c) >= 0x80; });
        // Decoding is what finds invalid sequences; the text itself is not kept.
        const QString decoded = decoder(block);
        if (decoder.hasError()) return false;
        tail = (tail + block.right(3)).right(3);
    }
    return nonAscii && !endsInsideSequence(tail);
}

QString fromUtf8Text(const QByteArray& bytes) {
    return QString::fromUtf8(
        QByteArrayView(bytes).sliced(bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0));
}

QString textFileToUnicode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return isUtf8Text(buffer) ? fromUtf8Text(bytes) : toUnicode(bytes);
}

} // namespace zarfin::system
