#include "core/Ausdruck.h"

#include <cmath>
#include <muParser.h>

namespace zarfin {

std::optional<double> AusdruckBerechnen(const QString& ausdruck) {
    QString text = ausdruck.trimmed();
    if (text.isEmpty()) return std::nullopt;
    text.replace(u',', u'.');
    try {
        mu::Parser parser;
        parser.SetArgSep(';');
        parser.SetExpr(text.toStdString());
        const double wert = parser.Eval();
        if (!std::isfinite(wert)) return std::nullopt;
        return wert;
    } catch (const mu::Parser::exception_type&) {
        // A formula still being typed or mistyped has no value: callers keep what stands.
        return std::nullopt;
    }
}

} // namespace zarfin
