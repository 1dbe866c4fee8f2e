#include "core/Suchkriterien.h"


namespace zarfin {

QString SqlDatum(const QDate& datum) { return u'#' + datum.toString(QStringLiteral("MM-dd-yyyy")) + u'#'; }

QString SqlNameKlammern(const QString& name) {
    const int punkt = name.indexOf(u'.');
    if (punkt >= 0) return name.left(punkt + 1) + u'[' + name.mid(punkt + 1) + u']';
    if (name.contains(u' ')) return u'[' + name + u']';
    return name;
}

void SuchZustandLeeren(SuchZustand& zustand) {
    zustand.Suchunterart = 0;
    zustand.Suchwert = QString();
    zustand.suchsql.clear();
    zustand.SuchVolltextForm = false;
}

} // namespace zarfin
