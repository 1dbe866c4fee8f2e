/*
 * Splits a text in one pass, cutting where Zeilenendelänge reports a line end and keeping the rest
 * after the last cut as the final part.
 */
#include "core/Zeilenenden.h"

namespace zarfin {

QStringList TextZeilen(const QString& text) {
    QStringList zeilen;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype ende = Zeilenendelänge(QStringView(text), i)) {
            zeilen << text.mid(anfang, i - anfang);
            // Skips CR LF as a whole: "a\r\nb" gives "a" and "b" with no empty part between.
            i += ende;
            anfang = i;
        } else {
            ++i;
        }
    }
    zeilen << text.mid(anfang);
    return zeilen;
}

} // namespace zarfin
