/*
 * Fills the global hooks through which other areas open popups, the field value list and the
 * picture viewer, so that those areas need not include these window classes. Each lambda looks up
 * the main or active window when it is called, not when it is registered.
 */
#include "shell/windows/Werkzeugfenster.h"

#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "shell/windows/F6Kopie.h"
#include "shell/windows/GrfAnz.h"
#include "shell/windows/MDIForm1.h"
#include "ui/windows/GridLayout.h"

#include <QApplication>

namespace zarfin {

void WerkzeugfensterEinrichten() {
    // Popups of the other areas open as the main window's own: with icons and ticks, at the mouse, nothing preselected.
    const auto hauptPopup = [](const QStringList& einträge, const QString& titel) {
        MDIForm1* haupt = MDIForm1::Instanz();
        // Without a main window no popup is shown and the answer is 0.
        return haupt ? haupt->PopupAuswahl(einträge, true, nullptr, titel, 0, 0, -1) : 0;
    };
    // This hook gets the title first, so a wrapper swaps the arguments; the grid hook below has
    // the order of hauptPopup and takes it directly.
    PopupAuswahlZiel = [hauptPopup](const QString& titel, const QStringList& einträge) {
        return hauptPopup(einträge, titel);
    };
    GridPopupAuswahlZiel = hauptPopup;
    FeldwertListeSetzen([](jet::Recordset& werte, const QFont& schrift) {
        // The window lives on the stack and runs modally, so it is gone before the caller's
        // recordset reference ends.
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
