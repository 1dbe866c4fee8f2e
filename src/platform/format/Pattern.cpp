/*
 * Takes format texts apart and tells which kind a section is. splitSections marks each piece as
 * literal or as a format character, and the two section tests look only at the latter, so quoted
 * letters never make a date or text section.
 */
#include "platform/format/Pattern.h"

namespace zarfin::format {

std::vector<Section> splitSections(const QString& format) {
    std::vector<Section> sections(1);
    // Neighbouring literals are joined into one piece.
    auto literal = [&](const QString& text) {
        Section& s = sections.back();
        if (!s.empty() && s.back().literal)
            s.back().text += text;
        else
            s.push_back({text, true});
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the format. A ";" inside quotes is skipped over
            // here and so does not split.
            const qsizetype stop = close < 0 ? format.size() : close;
            literal(format.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < format.size()) literal(format.mid(++i, 1));
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back().push_back({QString(c), false});
        }
    }
    return sections;
}

bool german(const QLocale& locale) {
    return locale.language() == QLocale::German;
}

bool isTextSection(const Section& section) {
    for (const Piece& p : section)
        if (!p.literal && QStringView(u"@&<>!").contains(p.text[0])) return true;
    return false;
}

bool isDateSection(const Section& section) {
    int ts = 0;
    for (const Piece& p : section) {
        if (p.literal) {
            ts = 0;
            continue;
        }
        const QChar c = p.text[0].toLower();
        if (QStringView(u"dmyqwhnsc").contains(c)) return true;
        // A single "t" does not make a date section; five in a row, unbroken by a literal, do.
        ts = c == u't' ? ts + 1 : 0;
        if (ts == 5) return true;
    }
    return false;
}

} // namespace zarfin::format
