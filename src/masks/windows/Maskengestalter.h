// The mask designer on the input area: position frames over the element
// controls (moved and sized by mouse and arrow keys, their places in twips of
// their page), leaving the designer with or without saving, the designer menu
// and its element, property and tab page commands. The host window lends its
// popup menu and is told when the designer goes on or off and after each rebuild.
#pragma once

#include "masks/Maske.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>

namespace zarfin {

class Maskenbereich;
namespace pages {
class ElasticPanel;
}

// A position frame: a locked one-line text box whose rectangle is kept in
// twips of its page panel.
class Positionsrahmen : public QLineEdit {
    Q_OBJECT
public:
    Positionsrahmen(pages::ElasticPanel* seite, const QRect& lageTwips);

    QRect lage() const { return lage_; }
    void setLage(const QRect& twips);
    pages::ElasticPanel* seite() const { return seite_; }

signals:
    // Status help on entering the frame.
    void Hilfe(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<pages::ElasticPanel> seite_;
    QRect lage_;
    QPoint ziehStart_;
    QRect ziehLage_;
    bool größeZiehen_ = false;
    bool zieht_ = false;
};

class Maskengestalter : public QObject {
    Q_OBJECT
public:
    explicit Maskengestalter(Maskenbereich& bereich, QWidget* fenster);
    ~Maskengestalter() override;

    bool GestaltenModus = false;
    bool KarteiPositionierModus = false;
    // The window's popup service: entries "Text;Icon;1 when disabled;..."; returns
    // the chosen entry counted from 1, 0 when none.
    std::function<int(const QStringList& einträge, bool mitIcons)> Popup;

    // Switching on: GestaltenModus set, then GestaltenUmschalten.
    void Einschalten();
    // Follows GestaltenModus: frames up, or the mask saved and the frames down.
    // False when the mask could not be written (the designer then stays on).
    bool GestaltenUmschalten();
    void ElementPositionenÜbernehmen();
    void GestaltungsrahmenEntladen();
    // Leaves the designer with saving; false (designer still on) when the write failed.
    bool GestaltenBeenden();
    // Leaves the designer without saving and loads the stored mask again.
    void MaskeNeuLaden();
    // Loads the stored mask (file or built-in) and builds its controls anew.
    void MaskeNeuLadenUndAufbauen();
    int KarteiseiteAuswählen(const QString& Titel);

    // The designer menu at a right click on page SeitenNr.
    void Designermenü(int SeitenNr);
    void ElementeBearbeiten();
    void NeuesElementHinzufügen(int SeitenNr);
    void EigenschaftenBearbeiten();
    void NeueKarteiseite();
    void KarteiseiteLöschen();
    void KarteiseitenTauschen();
    void KarteiPositionieren();
    bool MaskeSpeichern();
    bool MaskeSpeichernUnter();

    // Frame e over element e; the tab strip's frame follows the last element.
    Positionsrahmen* MaskenPosElement(int index) const;
    int Rahmenanzahl() const { return int(rahmen_.size()) - 1; }

signals:
    // The designer went on or off: the window switches its record list and toolbar.
    void GestaltenUmgeschaltet(bool an);
    // The controls were made anew: the window connects its input events again.
    void MaskeNeuAufgebaut();
    void Hilfe(const QString& text);

private:
    void rahmenAufbauen();
    Positionsrahmen* rahmenLaden(pages::ElasticPanel* seite, const QRect& lageTwips, const QString& text);
    void neuAufbauen(const std::function<void()>& änderung);
    TabStreifenLage tabStreifenLage() const;

    Maskenbereich& bereich_;
    QWidget* fenster_;
    QList<QPointer<Positionsrahmen>> rahmen_{nullptr};
};

} // namespace zarfin
