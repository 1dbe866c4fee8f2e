// Text sections: "@" a character or a blank, "&" a character or nothing, filled
// from the right ("!" fills from the left); "<" and ">" turn the text to lower
// and upper case. Characters beyond the places stay with the outermost place.
#include "platform/format/Pattern.h"

#include <algorithm>

namespace zarfin::format {

QString textSection(const QString& text, const Section& section) {
    QString value = text;
    bool fromLeft = false;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const Piece& p = section[i];
        if (p.literal) continue;
        if (p.text == u"<")
            value = value.toLower();
        else if (p.text == u">")
            value = value.toUpper();
        else if (p.text == u"!")
            fromLeft = true;
        else if (p.text == u"@" || p.text == u"&")
            places.push_back(i);
    }
    if (places.empty()) {
        QString out;
        for (const Piece& p : section)
            if (p.literal || !QStringView(u"<>!").contains(p.text[0])) out += p.text;
        return out + value;
    }
    // What each place shows: one character, or with the outermost place the rest.
    std::vector<QString> shown(places.size());
    const qsizetype count = qsizetype(places.size());
    for (qsizetype k = 0; k < count; ++k) {
        QString& here = shown[std::size_t(k)];
        if (fromLeft) {
            here = k == count - 1 ? value.mid(k) : value.mid(k, 1);
        } else {
            const qsizetype at = value.size() - count + k;
            here = k == 0 ? value.left(std::max<qsizetype>(0, at + 1))
                          : (at >= 0 ? value.mid(at, 1) : QString());
        }
    }
    QString out;
    std::size_t k = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const Piece& p = section[i];
        if (k < places.size() && places[k] == i) {
            out += shown[k].isEmpty() && p.text == u"@" ? QStringLiteral(" ") : shown[k];
            ++k;
        } else if (p.literal || !QStringView(u"<>!").contains(p.text[0])) {
            out += p.text;
        }
    }
    return out;
}

} // namespace zarfin::format
