#include "core/windows/Hinweisnotiz.h"

namespace zarfin {

QString Hinweisnotiz(const QString& text, const QString& titel) {
    QString zeilen = text;
    zeilen.replace(u'\r', u'\n');
    // A tab indents, as the notes of the storage folders use it.
    return QStringLiteral("<b>") + titel.toHtmlEscaped() + QStringLiteral("</b><br>") +
           zeilen.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")).replace(u'\t', QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
}

} // namespace zarfin
