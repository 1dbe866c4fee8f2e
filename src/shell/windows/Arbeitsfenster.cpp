#include "shell/windows/Arbeitsfenster.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/windows/BarView.h"
#include "shell/windows/MDIForm1.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace zarfin {

QWidget* SymbolleistenHülle(QWidget* fenster, QMainWindow*& hülle) {
    // The toolbar docks to a main window; it lives inside the work window.
    hülle = new QMainWindow(fenster);
    hülle->setObjectName("ActiveBar21Fläche");
    hülle->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hülle);
    // Below the content's least size the window scrolls it instead of cutting it off.
    auto* rollbereich = new QScrollArea(hülle);
    rollbereich->setObjectName("Arbeitsfläche");
    rollbereich->setFrameShape(QFrame::NoFrame);
    rollbereich->setWidgetResizable(true);
    // Tab goes from input to input; the scroll area itself is no stop.
    rollbereich->setFocusPolicy(Qt::NoFocus);
    auto* inhalt = new QWidget;
    rollbereich->setWidget(inhalt);
    hülle->setCentralWidget(rollbereich);
    return inhalt;
}

bool ArbeitsfensterZeigen(QWidget* fenster, std::function<void()> aktiviert) {
    MDIForm1* haupt = MDIForm1::Instanz();
    if (!haupt) {
        delete fenster;
        return false;
    }
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* rahmen = haupt->mdiArea()->addSubWindow(fenster);
    haupt->ActiveBar21View->windowMenu(rahmen);
    // A window closing itself (its tool "Schließen", Esc) takes its frame along;
    // queued, so that a frame being deleted is not closed.
    QObject::connect(fenster, &QObject::destroyed, rahmen, &QMdiSubWindow::close, Qt::QueuedConnection);
    QObject::connect(haupt->mdiArea(), &QMdiArea::subWindowActivated, fenster,
                     [rahmen, aktiviert = std::move(aktiviert)](QMdiSubWindow* aktiv) {
                         if (aktiv == rahmen) aktiviert();
                     });
    FensterGeladen(fenster);
    // Also the size and place a maximized window returns to when the user restores it.
    QMdiArea* fläche = haupt->mdiArea();
    rahmen->resize(fläche->viewport()->size() * 0.9);
    // Qt puts a window that finds no free room at the area's far corner, nearly all of it outside:
    // each further one goes a title bar's height down and right of the one before, inside the area.
    const int schritt = std::max(1, rahmen->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, rahmen));
    const QSize spielraum = fläche->viewport()->size() - rahmen->size();
    const int stufen = std::max(0, std::min(spielraum.width(), spielraum.height())) / schritt + 1;
    const int stufe = int(fläche->subWindowList().size() - 1) % stufen;
    rahmen->move(stufe * schritt, stufe * schritt);
    if (KindFensterMaximiert) rahmen->showMaximized();
    else rahmen->show();
    // Where the window put the focus while it loaded (its list, its first input), else on the window.
    QWidget* fokus = fenster->focusWidget();
    (fokus ? fokus : fenster)->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace zarfin
