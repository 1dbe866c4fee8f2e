// The popups of picture panels: insert a picture from a file or the clipboard,
// delete it, choose how it is fitted, show it in the picture window.
#pragma once

#include "platform/system/SharedState.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zarfin {
namespace input {
class PicturePanel;
}

// The main window's popup choice (title, entries "text;icon;disabled;ticked",
// an empty text is a separator): the chosen entry counted from 1, 0 for none.
// The shell connects its own; without one a plain menu opens at the mouse.
using PopupAuswahlFunktion = std::function<int(const QString& titel, const QStringList& einträge)>;
int PopupAuswahl(const QString& titel, const QStringList& einträge);

// The picture window ("Grafikanzeige"), shown modally; the shell connects it,
// and nothing is shown while none is connected.
using GrafikfensterFunktion = std::function<void(const QImage& bild, int position, const QString& hilfetext)>;

struct GrafikpopupsZustand {
    PopupAuswahlFunktion PopupAuswahlZiel;
    GrafikfensterFunktion GrafikfensterZiel;
};
inline GrafikpopupsZustand grafikpopupsZustand;

inline PopupAuswahlFunktion& PopupAuswahlZiel = grafikpopupsZustand.PopupAuswahlZiel;
inline GrafikfensterFunktion& GrafikfensterZiel = grafikpopupsZustand.GrafikfensterZiel;

inline void GrafikpopupsZustandZurücksetzen() { grafikpopupsZustand = {}; }
inline const bool grafikpopupsZustandAngemeldet = system::registerStateReset(GrafikpopupsZustandZurücksetzen);

void GrafikfensterAnzeigen(const QImage& bild, int position, const QString& hilfetext);

// A picture file as an image; a null image and a German message when the file
// cannot be shown (WMF and EMF among them).
QImage GrafikLaden(const QString& datei);

// Bildhalter: the stored picture, which the caller saves with its record.
void GrafikfeldMenü(QImage& Bildhalter, input::PicturePanel* Bildanzeige, const QString& Hilfetext,
                    QWidget* Fenster);
// Dateipfad: the picture's path in, the new path out; the caller stores it.
void GrafikdateiMenü(QString& Dateipfad, input::PicturePanel* Bildanzeige, const QString& Hilfetext,
                     QWidget* Fenster);

} // namespace zarfin
