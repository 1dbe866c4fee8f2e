/*
 * Runs the menus of picture panels and carries out the chosen entry. Each menu function hands its
 * entry list to PopupAuswahl and switches on the number that comes back, so the case labels must
 * follow the order of the lists, separators included. One function changes an image held by the
 * caller, the other a file path; both write through the reference and leave saving to the caller.
 * The fit position is shared: choosing one sets Grafikanzeige, which also ticks the entry the next
 * time a menu opens.
 */
#include "core/windows/Grafikpopups.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Grafikmenüs.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/system/FileAccess.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>

namespace zarfin {
namespace {

bool bildInZwischenablage() {
    // mimeData() can be null, so it is checked before it is asked for an image.
    const QMimeData* daten = QApplication::clipboard()->mimeData();
    return daten && daten->hasImage();
}

std::optional<QString> grafikdateiWählen() {
    const QString start = DatenbankPfad.isEmpty() ? ProgrammOrdner : DatenbankPfad;
    return dialogs::current().openFile(
        QStringLiteral("Grafikdatei einfügen"), start,
        QStringLiteral("Bilder (*.JPG *.jpg *.JPEG *.jpeg *.GIF *.gif *.BMP *.bmp *.ICO *.ico *.PNG *.png "
                       "*.RLE *.rle *.WMF *.wmf *.EMF *.emf)"));
}

void fokusZurück(QWidget* fenster, input::PicturePanel* bildanzeige) {
    // The window's own focus widget comes first and the panel last, so the panel ends up with the
    // focus when there is one.
    if (fenster && fenster->focusWidget()) fenster->focusWidget()->setFocus();
    if (bildanzeige) bildanzeige->setFocus();
}

// Entries 0..3 of the positions block set the workstation option and the panel.
void positionSetzen(int eintrag, input::PicturePanel* bildanzeige) {
    Grafikanzeige = std::int16_t(Bildpositionen[eintrag]);
    if (bildanzeige) bildanzeige->setPicturePos(Grafikanzeige);
}

} // namespace

int PopupAuswahl(const QString& titel, const QStringList& einträge) {
    if (PopupAuswahlZiel) return PopupAuswahlZiel(titel, einträge);
    QMenu menü;
    menü.addAction(titel)->setEnabled(false);
    menü.addSeparator();
    QList<QAction*> aktionen;
    for (const QString& eintrag : einträge) {
        // value() yields an empty string for a missing field, so "Text" alone is an enabled entry
        // without a tick, while "Text;;1;1" is disabled and ticked.
        const QStringList felder = eintrag.split(u';');
        if (felder[0].isEmpty()) {
            // The separator is stored too, so that it uses up a number: with the entries "A", ""
            // and "B", choosing B returns 3.
            aktionen << menü.addSeparator();
            continue;
        }
        QAction* a = menü.addAction(felder[0]);
        a->setEnabled(felder.value(2) != u"1");
        a->setCheckable(felder.value(3) == u"1");
        a->setChecked(felder.value(3) == u"1");
        aktionen << a;
    }
    // A menu closed without a choice gives null and so 0, which falls into the default branch of
    // the callers.
    QAction* gewählt = menü.exec(QCursor::pos());
    return gewählt ? int(aktionen.indexOf(gewählt)) + 1 : 0;
}

void GrafikfensterAnzeigen(const QImage& bild, int position, const QString& hilfetext) {
    if (GrafikfensterZiel) GrafikfensterZiel(bild, position, hilfetext);
}

QImage GrafikLaden(const QString& datei) {
    const QString endung = QFileInfo(datei).suffix().toUpper();
    // Compared in upper case, so "bild.wmf" is caught as well. These formats are turned down
    // before the file is opened.
    if (endung == u"WMF" || endung == u"EMF") {
        dialogs::message(QStringLiteral("Grafiken im Format %1 können nicht angezeigt werden:\n%2").arg(endung, datei),
                         dialogs::Icon::Warning);
        return {};
    }
    // A pipe or device under the chosen name is named, never waited on.
    QFile quelle;
    QString verweigert;
    QImage bild;
    if (system::openToRead(quelle, datei, &verweigert)) {
        QImageReader leser(&quelle, QFileInfo(datei).suffix().toLatin1());
        // The content decides and not the suffix, so a PNG picture saved under a .jpg name still
        // loads.
        leser.setDecideFormatFromContent(true);
        bild = leser.read();
    }
    // Covers both a refused open and unreadable content. The text in `verweigert` takes the place
    // of the path when the open supplied one.
    if (bild.isNull())
        dialogs::message(QStringLiteral("Die Datei kann nicht als Grafik geladen werden:\n%1").arg(verweigert.isEmpty() ? datei : verweigert),
                         dialogs::Icon::Warning);
    return bild;
}

void GrafikfeldMenü(QImage& Bildhalter, input::PicturePanel* Bildanzeige, const QString& Hilfetext,
                    QWidget* Fenster) {
    const int wahl = PopupAuswahl(GrafikfeldMenüTitel,
                                  GrafikfeldMenüEinträge(bildInZwischenablage(), Fenster != nullptr, Grafikanzeige));
    switch (wahl) {
    case 1:
        if (const auto datei = grafikdateiWählen()) {
            // A failed load leaves Bildhalter and the panel as they were. The focus goes back in
            // either case, since the file dialog had taken it.
            if (const QImage bild = GrafikLaden(*datei); !bild.isNull()) {
                Bildhalter = bild;
                if (Bildanzeige) Bildanzeige->setPicture(Bildhalter);
            }
            fokusZurück(Fenster, Bildanzeige);
        }
        break;
    case 2:
        // The clipboard is read again here, because its content may have changed while the menu
        // was open; a null image changes nothing.
        if (const QImage bild = QApplication::clipboard()->image(); !bild.isNull()) {
            Bildhalter = bild;
            if (Bildanzeige) Bildanzeige->setPicture(Bildhalter);
        }
        break;
    case 3:
        Bildhalter = QImage();
        if (Bildanzeige) Bildanzeige->setPicture(QImage());
        break;
    case 5: case 6: case 7: case 8:
        // The positions start at entry 5, so entry 7 gives index 2.
        positionSetzen(wahl - 5, Bildanzeige);
        break;
    case 10:
        // The panel's own fit wins; the shared option stands in only when there is no panel.
        GrafikfensterAnzeigen(Bildhalter, Bildanzeige ? Bildanzeige->picturePos() : Grafikanzeige, Hilfetext);
        break;
    default:
        break;
    }
}

void GrafikdateiMenü(QString& Dateipfad, input::PicturePanel* Bildanzeige, const QString& Hilfetext,
                     QWidget* Fenster) {
    const int wahl = PopupAuswahl(GrafikdateiMenüTitel, GrafikdateiMenüEinträge(Grafikanzeige));
    switch (wahl) {
    case 1:
        if (const auto datei = grafikdateiWählen()) {
            if (const QImage bild = GrafikLaden(*datei); !bild.isNull() && Bildanzeige) Bildanzeige->setPicture(bild);
            Dateipfad = *datei;
            fokusZurück(Fenster, Bildanzeige);
        }
        break;
    case 2:
        if (Bildanzeige) Bildanzeige->setPicture(QImage());
        Dateipfad.clear();
        break;
    case 4: case 5: case 6: case 7:
        // This menu has no clipboard entry, so its positions start one number earlier: entry 6
        // gives index 2.
        positionSetzen(wahl - 4, Bildanzeige);
        break;
    case 9:
        GrafikfensterAnzeigen(Bildanzeige ? Bildanzeige->picture() : QImage(),
                              Bildanzeige ? Bildanzeige->picturePos() : Grafikanzeige, Hilfetext);
        break;
    default:
        break;
    }
}

} // namespace zarfin
