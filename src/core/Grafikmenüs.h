// The entries of the two picture popups: for a picture stored with the data
// ("Grafikanzeige (intern)") and for a picture referenced by its file path
// ("Grafikanzeige (aus Datei)"). Entries are "text;icon;disabled;ticked".
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

inline const QString GrafikfeldMenüTitel = QStringLiteral("Grafikanzeige (intern)");
inline const QString GrafikdateiMenüTitel = QStringLiteral("Grafikanzeige (aus Datei)");

// The picture positions in the order of the menu entries: stretched, top left, centred, zoomed.
inline constexpr int Bildpositionen[4] = {9, 0, 4, 11};

QStringList GrafikfeldMenüEinträge(bool BildInZwischenablage, bool MitFenster, int Grafikanzeige);
QStringList GrafikdateiMenüEinträge(int Grafikanzeige);

} // namespace zarfin
