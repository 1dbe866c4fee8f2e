// Pictures of the general settings dialog (company logo, watermarks) are stored
// in their picture fields as PNG files.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace zarfin {

// The picture as the bytes of a PNG file; empty for no picture.
inline QByteArray BildAlsPng(const QImage& bild) {
    if (bild.isNull()) return {};
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

} // namespace zarfin
