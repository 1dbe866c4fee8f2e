// The main window: the MDI area for the work windows, the menu and toolbar control
// ActiveBar21 (menus, main toolbar, status band) and ActiveBar22 (the shared popup).
#pragma once

#include "platform/bars/Bar.h"

#include <QMainWindow>
#include <QStringList>

class QMdiArea;

namespace zarfin {

namespace bars {
class BarView;
}

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);

    // The status text; setting an empty text shows "Bereit".
    void Hilfe(const QString& text);
    QString Hilfe();

    // Shows the entries ("text;icon;disabled;checked") as a popup and returns the
    // clicked entry's number + 1, or VorgabeAuswahl + 1 when nothing was clicked.
    // XWert below 1 opens it at the mouse pointer; positions are in twips.
    int PopupAuswahl(const QStringList& MenuTexte, bool mitIconCheck, QWidget* AufrufForm,
                     const QString& PopupTitel, long XWert, long YWert, int VorgabeAuswahl);

    void ToolbarGrundeinstellung(bool NurIconAnzeige);

    QMdiArea* mdiArea() const { return mdiArea_; }
    bars::Bar ActiveBar21;
    bars::Bar ActiveBar22;
    bars::BarView* ActiveBar21View;
    bars::BarView* ActiveBar22View;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void ActiveBar21_ToolClick(const bars::Tool& Tool);
    void ActiveBar22_ToolClick(const bars::Tool& Tool);
    int geladeneFenster() const;

    QMdiArea* mdiArea_;
    int mPopupAuswahl = -1;
};

// The only main window of the run, or null.
MDIForm1* Hauptfenster();

// The close-all guard: checks the right (-1 none), asks to close all work windows and
// closes them; false when the caller must stop.
bool AlleFensterSchließenPrüfen(long Recht);

} // namespace zarfin
