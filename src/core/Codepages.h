// Texts to and from the byte code pages of files and old data: -1 and 1252 are
// the ANSI page, 850 the OEM page, 65001 UTF-8. Other pages give no bytes or text.
#pragma once

#include <QByteArray>
#include <QString>

namespace zarfin {

QByteArray TextInCodepage(const QString& text, int codepage);
// Decoding stops at the first zero byte.
QString TextAusCodepage(const QByteArray& bytes, int codepage);
// UTF-8 data that was read as ANSI characters, decoded properly.
QString Utf8Umwandeln(const QString& text);

} // namespace zarfin
