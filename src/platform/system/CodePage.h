// Conversion between Unicode and the two byte code pages of the program's files:
// ANSI 1252 (INI, text and export files) and OEM 850 (Datanorm files).
// Tables come from iconv; bytes 1252 leaves undefined map to the C1 controls of the
// same number, so every byte survives a round trip. Characters a page lacks become "?".
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zarfin::system {

enum class CodePage { Ansi1252, Oem850 };

// The byte order mark (signature) that Windows tools put before UTF-8 text.
inline const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString toUnicode(const QByteArray& bytes, CodePage page = CodePage::Ansi1252);
QByteArray fromUnicode(const QString& text, CodePage page = CodePage::Ansi1252);
// Bytes of any single-byte page iconv knows by name ("CP437", "CP852", ...),
// as a foreign file declares it; throws std::runtime_error for a name iconv lacks.
QString toUnicode(const QByteArray& bytes, const char* iconvName);

// OemToCharA: OEM 850 bytes to ANSI 1252 bytes.
QByteArray oemToAnsi(const QByteArray& bytes);

// Separated text files that users bring to the imports come from Windows tools
// in ANSI 1252 and from web shops and spreadsheets in UTF-8. A file is UTF-8
// when it starts with the byte order mark, or when its bytes are valid UTF-8
// and not plain ASCII (1252 umlauts are never valid UTF-8). Reads the device
// from its position to its end.
bool isUtf8Text(QIODevice& file);
// UTF-8 bytes of such a file without the byte order mark.
QString fromUtf8Text(const QByteArray& bytes);
// The whole file's bytes by that rule.
QString textFileToUnicode(const QByteArray& bytes);

} // namespace zarfin::system
