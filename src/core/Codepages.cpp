/*
 * Converts between Unicode text and the bytes of a few numbered code pages; both directions must
 * know the same numbers.
 */
#include "core/Codepages.h"

#include "platform/system/CodePage.h"

namespace zarfin {

QByteArray TextInCodepage(const QString& text, int codepage) {
    switch (codepage) {
    case -1:
    case 1252: return system::fromUnicode(text, system::CodePage::Ansi1252);
    case 850: return system::fromUnicode(text, system::CodePage::Oem850);
    case 65001: return text.toUtf8();
    default: return {};
    }
}

QString TextAusCodepage(const QByteArray& bytes, int codepage) {
    const qsizetype ende = bytes.indexOf('\0');
    const QByteArray vorNull = ende < 0 ? bytes : bytes.left(ende);
    switch (codepage) {
    case -1:
    case 1252: return system::toUnicode(vorNull, system::CodePage::Ansi1252);
    case 850: return system::toUnicode(vorNull, system::CodePage::Oem850);
    case 65001: return QString::fromUtf8(vorNull);
    default: return {};
    }
}

// Encoding as 1252 recovers the original bytes, which are then read as UTF-8: "Ã¤" becomes the
// bytes C3 A4 and from them "ä".
QString Utf8Umwandeln(const QString& text) { return QString::fromUtf8(TextInCodepage(text, 1252)); }

} // namespace zarfin
