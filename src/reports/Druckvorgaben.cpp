/*
 * Joins fields into one comma-separated line and splits it again, quoting so that commas and
 * quotes within a field survive the round trip.
 */
#include "reports/Druckvorgaben.h"

namespace zarfin {

QString DruckvorgabenZeile(const QStringList& felder) {
    QStringList teile;
    for (QString f : felder) {
        // Inner quotes are doubled: a"b becomes "a""b".
        if (f.contains(',') || f.contains('"')) f = '"' + f.replace('"', QLatin1String("\"\"")) + '"';
        teile << f;
    }
    return teile.join(',');
}

QStringList DruckvorgabenFelder(const QString& zeile, int anzahl) {
    QStringList felder{QString()};
    bool inAnführung = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile[i];
        if (inAnführung) {
            if (c != '"') felder.back() += c;
            else if (i + 1 < zeile.size() && zeile[i + 1] == '"') felder.back() += zeile[++i];
            else inAnführung = false;
        } else if (c == '"' && felder.back().isEmpty()) {
            // Only a quote at the start of a field opens quoting; in ab"c it is an ordinary
            // character.
            inAnführung = true;
        } else if (c == ',') {
            felder << QString();
        } else {
            felder.back() += c;
        }
    }
    while (felder.size() < anzahl) felder << QString();
    // Asked for three, "a,b,c,d" loses its d.
    return felder.mid(0, anzahl);
}

} // namespace zarfin
