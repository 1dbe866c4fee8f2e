// Conversion between Unicode and the two byte code pages of the program's files:
// ANSI 1252 (INI, text and export files) and OEM 850 (Datanorm files).
// Tables come from iconv; bytes 1252 leaves undefined map to the C1 controls of the
// same number, so every byte survives a round trip. Characters a page lacks become "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace zarfin::system {

enum class CodePage { Ansi1252, Oem850 };

QString toUnicode(const QByteArray& bytes, CodePage page = CodePage::Ansi1252);
QByteArray fromUnicode(const QString& text, CodePage page = CodePage::Ansi1252);
// Bytes of any single-byte page iconv knows by name ("CP437", "CP852", ...),
// as a foreign file declares it; throws std::runtime_error for a name iconv lacks.
QString toUnicode(const QByteArray& bytes, const char* iconvName);

// OemToCharA: OEM 850 bytes to ANSI 1252 bytes.
QByteArray oemToAnsi(const QByteArray& bytes);

} // namespace zarfin::system
