// Conversion between Unicode and the two byte code pages of the program's files:
// ANSI 1252 (INI, text and export files) and OEM 850 (Datanorm files).
// Tables come from iconv; bytes 1252 leaves undefined map to the C1 controls of the
// same number, so every byte survives a round trip. Characters a page lacks become "?".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace zarfin::system {

enum class CodePage { Ansi1252, Oem850 };

// The byte order mark (signature) that Windows tools put before UTF-8 text.
inline const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString toUnicode(const QByteArray& bytes, CodePage page = CodePage::Ansi1252);
QByteArray fromUnicode(const QString& text, CodePage page = CodePage::Ansi1252);
// Whether the page has a character for every character of the text; the C1
// controls that stand for bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) are none, as a strict reader refuses those bytes.
bool fitsCodePage(QStringView text, CodePage page = CodePage::Ansi1252);
// A file written in a code page would hold "?" for each character the page
// lacks: the rows that hold such a value, the first of them (from 1) and its
// first such value, for the message that refuses the file.
struct CodePageLoss {
    qint64 rows = 0;
    qint64 firstRow = 0;
    QString firstValue;
    void noteRow(qint64 row, const QStringList& values, CodePage page = CodePage::Ansi1252);
};
// The German message that refuses the file at `path` for such a loss; empty without one.
QString codePageLossMessage(const QString& path, const CodePageLoss& loss);
// Bytes of any single-byte page iconv knows by name ("CP437", "CP852", ...),
// as a foreign file declares it; throws std::runtime_error for a name iconv lacks.
QString toUnicode(const QByteArray& bytes, const char* iconvName);

// OemToCharA: OEM 850 bytes to ANSI 1252 bytes.
QByteArray oemToAnsi(const QByteArray& bytes);

// Separated text files that users bring to the imports come from Windows tools
// in ANSI 1252, from web shops and spreadsheets in UTF-8 and, as a spreadsheet's
// "Unicode text", in UTF-16. A byte order mark names the encoding (UTF-8,
// UTF-16 or UTF-32, either byte order); without one a file is UTF-8 when its
// bytes are valid UTF-8 and not plain ASCII (1252 umlauts are never valid
// UTF-8), else 1252. A file is refused, never read half garbled, when it does not
// hold what its mark claims, holds NUL characters (UTF-16 without a mark, or no
// text at all), holds the replacement character of an earlier lost one, is
// UTF-8 cut off inside its last character, or is UTF-8 with broken or appended
// bytes: any valid UTF-8 sequence of several bytes beside invalid ones, except where
// every such sequence is a pair 1252 text holds (a capital from "Ä" on or "ß" before a
// sign, as "ß“"), which leaves the file 1252.
enum class TextEncoding { Ansi1252, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct TextFileEncoding {
    enum class Fault { None, NotAsMarked, ReplacementCharacter, NulCharacter, CutOff, Broken };
    TextEncoding encoding = TextEncoding::Ansi1252;
    bool marked = false;   // starts with a byte order mark
    Fault fault = Fault::None;
    qint64 faultLine = 0;  // the line of the first fault, from 1
};

// Reads the device from its position to its end.
TextFileEncoding textFileEncoding(QIODevice& file);
// The text of a whole file by that rule, the mark dropped; empty on a fault,
// which `found` (when given) then names.
QString textFileToUnicode(const QByteArray& bytes, TextFileEncoding* found = nullptr);
// The bytes of a file without fault, read as its encoding says, the mark dropped.
QString decodeTextFile(const QByteArray& bytes, TextEncoding encoding);
// "UTF-16 LE mit Byte-Order-Mark", "ANSI (Windows-1252)", ...
QString encodingName(const TextFileEncoding& encoding);
// The German message that refuses the file at `path`; empty without a fault.
QString textFileFault(const QString& path, const TextFileEncoding& encoding);

} // namespace zarfin::system
