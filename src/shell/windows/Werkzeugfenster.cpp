#include "shell/windows/Werkzeugfenster.h"

#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/windows/F6Kopie.h"
#include "shell/windows/GrfAnz.h"

#include <QApplication>

namespace zarfin {

void WerkzeugfensterEinrichten() {
    FeldwertListeSetzen([](jet::Recordset& werte, const QFont& schrift) {
        F6Kopie fenster(QApplication::activeWindow());
        fenster.SucheperClipboard(true);
        fenster.Data1(werte);
        fenster.TDBGrid1->setFont(schrift);
        fenster.exec();
    });
    GrafikfensterZiel = [](const QImage& bild, int position, const QString& hilfetext) {
        GrfAnz fenster(QApplication::activeWindow());
        fenster.VideoSoftElastic1->setPicture(bild);
        fenster.VideoSoftElastic1->setPicturePos(position);
        fenster.ActiveBar21.band("msb")->tool("Hilfstext")->caption = hilfetext;
        fenster.ActiveBar21.refreshBand("msb");
        fenster.exec();
    };
}

} // namespace zarfin
