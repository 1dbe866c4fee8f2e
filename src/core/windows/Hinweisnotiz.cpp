#include "core/windows/Hinweisnotiz.h"

namespace zarfin {

QString Hinweisnotiz(const QString& text) {
    QString zeilen = text;
    zeilen.replace(u'\r', u'\n');
    return QStringLiteral("<b>Hinweis:</b><br>") + zeilen.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

} // namespace zarfin
