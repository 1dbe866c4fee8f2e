// A text's bytes in a Unicode encoding with its byte order mark, as spreadsheet
// programs save "Unicode text": for tests of the readers of users' files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace zarfin::test {

inline QByteArray MitKennung(const QString& text, QStringConverter::Encoding kodierung) {
    QStringEncoder encoder(kodierung, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

} // namespace zarfin::test
