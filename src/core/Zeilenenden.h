// How text files end their lines: CR LF, LF or a lone CR, all alike, whatever
// wrote them (a shop's export, a Linux tool, an old Mac program). Every reader
// of a text file by lines goes by this.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

// The length of the line end that begins at `i` of the text (2 for CR LF, 1
// for LF or a lone CR), 0 when none begins there.
template <class Text> qsizetype Zeilenendelänge(const Text& text, qsizetype i) {
    if (i >= text.size() || (text[i] != u'\r' && text[i] != u'\n')) return 0;
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// The text split at every line end, the ends dropped; a text that ends in one
// gives an empty last part, "" one empty part.
QStringList TextZeilen(const QString& text);

} // namespace zarfin
