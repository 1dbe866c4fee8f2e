#include "core/TextVerschleiern.h"

#include <QByteArray>

#include <iconv.h>

namespace zarfin {

namespace {

const char Schlüsseltext[] = "ZarfinKennung19";

// One character through iconv; false when the code page has no such character.
bool umwandeln(const char* nach, const char* von, QByteArray ein, QByteArray& aus) {
    iconv_t cd = iconv_open(nach, von);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char puffer[8];
    char* ip = ein.data();
    char* op = puffer;
    size_t il = size_t(ein.size()), ol = sizeof puffer;
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && il == 0;
    iconv_close(cd);
    if (ok) aus = QByteArray(puffer, int(sizeof puffer - ol));
    return ok;
}

// Code page 1252 code of a character. The five codes the page leaves undefined come
// back as the control characters U+0081.. of the same number, so they round-trip.
unsigned char ansiCode(QChar c) {
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) return uchar(c.unicode());
    QByteArray aus;
    if (umwandeln("WINDOWS-1252", "UTF-8", QString(c).toUtf8(), aus) && aus.size() == 1) return uchar(aus[0]);
    return c.unicode() < 0xA0 ? uchar(c.unicode()) : uchar('?');
}

QChar ansiZeichen(unsigned char code) {
    if (code < 0x80 || code >= 0xA0) return QChar(code);
    QByteArray aus;
    if (umwandeln("UTF-8", "WINDOWS-1252", QByteArray(1, char(code)), aus)) {
        const QString s = QString::fromUtf8(aus);
        if (s.size() == 1) return s[0];
    }
    return QChar(code);
}

} // namespace

QString TextVerschleiern(const QString& Text) {
    const int schlüsselLänge = int(sizeof Schlüsseltext) - 1;
    QString aus;
    aus.reserve(Text.size());
    for (int i = 0; i < Text.size(); ++i)
        aus += ansiZeichen(ansiCode(Text[i]) ^ uchar(Schlüsseltext[i % schlüsselLänge]));
    return aus;
}

} // namespace zarfin
