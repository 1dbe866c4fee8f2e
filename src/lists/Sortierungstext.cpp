/*
 * Turns an SQL order list into a readable line. The list is split at its commas, a trailing
 * direction word is cut off and translated, and the remaining field name is replaced by its column
 * heading.
 */
#include "lists/Sortierungstext.h"

#include <QStringList>

namespace zarfin {

namespace {

// A two-line heading on one line: "Mahn-" over "stufe" is one word, "Kunden-" over
// "Mahnstufe" keeps its hyphen, "Gesamt" over "netto" are two words.
QString EineZeile(QString titel) {
    // Each pass removes one line break, so the search from the start comes to an end.
    for (qsizetype i = titel.indexOf(QLatin1String("\r\n")); i >= 0; i = titel.indexOf(QLatin1String("\r\n"))) {
        const bool bindestrich = i > 0 && titel[i - 1] == '-';
        const bool getrennt = bindestrich && i + 2 < titel.size() && titel[i + 2].isLower();
        if (getrennt) titel.remove(i - 1, 3);
        else titel.replace(i, 2, bindestrich ? QString() : QStringLiteral(" "));
    }
    return titel.simplified();
}

} // namespace

QString SortierungLesbar(const QString& liste, const std::function<QString(const QString& feld)>& überschrift) {
    QStringList teile;
    for (const QString& roh : liste.split(',')) {
        QString feld = roh.trimmed();
        if (feld.isEmpty()) continue;
        QString richtung;
        // The last word is cut off when it is a direction; otherwise the field stays whole and
        // gets no direction text.
        if (const qsizetype blank = feld.lastIndexOf(' '); blank > 0) {
            const QString wort = feld.mid(blank + 1).toUpper();
            if (wort == u"ASC" || wort == u"DESC") {
                richtung = wort == u"ASC" ? QStringLiteral(" aufsteigend") : QStringLiteral(" absteigend");
                feld = feld.left(blank).trimmed();
            }
        }
        // The heading is looked up by the name without brackets.
        feld.remove('[').remove(']');
        QString name = EineZeile(überschrift(feld));
        // Without a dot lastIndexOf gives -1, so the name is kept from position 0.
        if (name.isEmpty()) name = feld.mid(feld.lastIndexOf('.') + 1);
        teile << name + richtung;
    }
    return teile.join(QStringLiteral(", "));
}

} // namespace zarfin
