/*
 * Builds the entry lists of the two picture popups. Both builders put their own commands first and
 * then take the four display positions from one shared helper, which ticks the position now in
 * use. Nothing is kept between calls, so a popup needs a fresh list whenever the picture's state
 * changes.
 */
#include "core/Grafikmenüs.h"

namespace zarfin {
namespace {

QStringList positionsEinträge(int grafikanzeige) {
    QStringList e{QStringLiteral("&gestreckt anzeigen"), QStringLiteral("&oben links anzeigen"),
                  QStringLiteral("&zentriert anzeigen"), QStringLiteral("gez&oomt anzeigen")};
    // `e` must keep the order of Bildpositionen, since the index links the two. The value 4 sits
    // at index 2 and gives "&zentriert anzeigen;;;1", with icon and disabled left blank; a value
    // outside the table ticks nothing.
    for (int i = 0; i < 4; ++i)
        if (Bildpositionen[i] == grafikanzeige) e[i] += QStringLiteral(";;;1");
    return e;
}

} // namespace

QStringList GrafikfeldMenüEinträge(bool BildInZwischenablage, bool MitFenster, int Grafikanzeige) {
    QStringList e{QStringLiteral("Grafik aus &Datei einfügen;Dateiöffnen"),
                  QStringLiteral("Grafik aus Zwischenablage &einfügen") + (BildInZwischenablage ? QString() : QStringLiteral(";;1")),
                  QStringLiteral("Grafik &löschen;Löschen"), QString()};
    e << positionsEinträge(Grafikanzeige) << QString();
    if (MitFenster) e << QStringLiteral("Grafikfenster &anzeigen");
    return e;
}

QStringList GrafikdateiMenüEinträge(int Grafikanzeige) {
    QStringList e{QStringLiteral("Grafik aus &Datei einfügen;Dateiöffnen"), QStringLiteral("Grafik &löschen;Löschen"),
                  QString()};
    e << positionsEinträge(Grafikanzeige) << QString() << QStringLiteral("Grafikfenster &anzeigen");
    return e;
}

} // namespace zarfin
