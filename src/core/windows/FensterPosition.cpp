/*
 * Translates between widget geometry in pixels and INI entries in twips, and keeps the list of
 * loaded windows that the activation helpers walk. FensterPosition takes the section name from the
 * window itself but reads and sets geometry on whatever rahmen() returns, which may be its
 * sub-window frame. A restore first enters the window in the list, then applies the stored entries
 * or falls back to a centred default. GeladeneFenster drops destroyed windows, and the activation
 * helpers work on its result. They treat index 0 as the main window, so HauptfensterGeladen has to
 * put it there.
 */
#include "core/windows/FensterPosition.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/profile/Profile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace zarfin {
namespace {

// A QPointer turns null when its widget is destroyed, but the entry stays in this list until the
// reset. Positions here are therefore not window numbers; take those from GeladeneFenster().
QList<QPointer<QWidget>>& geladen() {
    static QList<QPointer<QWidget>> liste;
    return liste;
}

// A work window is placed through its sub-window frame inside the main window.
QWidget* rahmen(QWidget* fenster) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(fenster->parentWidget())) return sub;
    return fenster;
}

QString iniDatei() { return LokalerOrdner + QStringLiteral("ZARFIN.INI"); }

QString lesen(const QString& abschnitt, const QString& schlüssel) {
    return profile::readString(iniDatei(), abschnitt, schlüssel, QString());
}

void schreiben(const QString& abschnitt, const QString& schlüssel, const QString& wert) {
    profile::writeString(iniDatei(), abschnitt, schlüssel, wert);
}

// 1440 twips make an inch, so at 96 logical DPI one pixel is 15 twips.
double twipsProPixelX(const QWidget* w) { return 1440.0 / w->logicalDpiX(); }
double twipsProPixelY(const QWidget* w) { return 1440.0 / w->logicalDpiY(); }

// With nachTitel the caption at the moment of the call names the section, so it has to be the same
// when restoring as it was when saving.
QString abschnitt(const QWidget* fenster, bool nachTitel) {
    return nachTitel ? fenster->windowTitle() : fenster->objectName();
}

// The area a window without a stored placement is centred in: a work window's
// area in the main window, or for a window of its own the screen place of its
// owner or the main window.
QRect bezugsfläche(const QWidget* r) {
    // A widget that is no window is positioned relative to its parent, hence rect(), which starts
    // at 0,0. The other branches return global coordinates, as a top-level window needs them.
    if (!r->isWindow() && r->parentWidget()) return r->parentWidget()->rect();
    if (r->parentWidget()) return r->parentWidget()->window()->frameGeometry();
    if (Hauptfenster && Hauptfenster != r) return Hauptfenster->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void vorgabePlatzierung(QWidget* r, std::int16_t modal) {
    const QRect bezug = bezugsfläche(r);
    QSize grösse = r->size();
    if (modal > 0) {
        const QRect haupt = Hauptfenster ? Hauptfenster->frameGeometry() : bezug;
        // Modal is a percentage of both sides: with a main window of 1200 x 800 and Modal 50 the
        // size becomes 600 x 400, placed 300 and 200 pixels inside the main window's frame when
        // that is also the reference area.
        grösse = QSize(haupt.width() * modal / 100, haupt.height() * modal / 100);
    }
    // A window cannot shrink below its minimum: centre the size it will have.
    grösse = grösse.expandedTo(r->minimumSize()).expandedTo(r->minimumSizeHint());
    r->setGeometry(bezug.left() + (bezug.width() - grösse.width()) / 2,
                   bezug.top() + (bezug.height() - grösse.height()) / 2, grösse.width(), grösse.height());
}

void speichern(QWidget* r, const QString& name) {
    const Qt::WindowStates zustand = r->windowState();
    if (zustand & Qt::WindowMinimized) {
        // The geometry of a minimised window is not worth keeping. With State empty, the next
        // restore takes the default placement.
        schreiben(name, QStringLiteral("Position"), QString());
        schreiben(name, QStringLiteral("State"), QString());
    } else if (zustand & Qt::WindowMaximized) {
        // Position is left alone, so the rectangle of an earlier normal save survives as the size
        // to return to.
        schreiben(name, QStringLiteral("State"), QStringLiteral("2"));
    } else {
        const QRect g = r->geometry();
        const double tx = twipsProPixelX(r), ty = twipsProPixelY(r);
        const QStringList teile{QString::number(qRound(g.x() * tx)), QString::number(qRound(g.y() * ty)),
                                QString::number(qRound(g.width() * tx)), QString::number(qRound(g.height() * ty))};
        // At 96 DPI a window at 100,50 sized 400 x 300 is stored as "1500;750;6000;4500".
        schreiben(name, QStringLiteral("Position"), teile.join(u';'));
        schreiben(name, QStringLiteral("State"), QStringLiteral("0"));
    }
}

void wiederherstellen(QWidget* r, const QString& name, std::int16_t modal) {
    QString zustandText = lesen(name, QStringLiteral("State"));
    // With the option off, a modal window behaves as if nothing were stored and gets its
    // percentage size again.
    if (modal > 0 && !ModaleFensterPositionenAktiv) zustandText.clear();
    if (zustandText.isEmpty()) {
        vorgabePlatzierung(r, modal);
        return;
    }
    bool zahl = false;
    // Text that is no number counts as 0, a normal window; 5 or -1 becomes 1.
    const int gelesen = zustandText.trimmed().toInt(&zahl);
    // A number outside 0..2 restores minimised, as the stored state did.
    const int zustand = !zahl ? 0 : (gelesen >= 0 && gelesen <= 2 ? gelesen : 1);

    const QString position = lesen(name, QStringLiteral("Position"));
    if (!position.isEmpty()) {
        const QStringList teile = TextZerlegen(position, QStringLiteral(";"));
        double werte[4];
        bool vollständig = teile.size() >= 4;
        // Stops at the first part that cannot be read. The geometry is applied only when all four
        // numbers are there; otherwise the window keeps its current one and only the state is
        // restored.
        for (int i = 0; vollständig && i < 4; ++i) {
            bool ok = false;
            // The user's number format is tried first, then plain notation with a decimal point.
            werte[i] = QLocale().toDouble(teile[i], &ok);
            if (!ok) werte[i] = teile[i].toDouble(&ok);
            vollständig = ok;
        }
        if (vollständig) {
            const double tx = twipsProPixelX(r), ty = twipsProPixelY(r);
            r->setGeometry(qRound(werte[0] / tx), qRound(werte[1] / ty), qRound(werte[2] / tx),
                           qRound(werte[3] / ty));
        }
    }
    // Comes after the geometry, so that the stored rectangle is the one a maximised window goes
    // back to.
    r->setWindowState(zustand == 2 ? Qt::WindowMaximized : zustand == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
}

} // namespace

void FensterPosition(QWidget* fenster, bool Speichern, bool NachTitel, std::int16_t Modal) {
    if (!fenster) return;
    const QString name = abschnitt(fenster, NachTitel);
    QWidget* r = rahmen(fenster);
    if (Speichern) {
        speichern(r, name);
    } else {
        FensterGeladen(fenster);
        wiederherstellen(r, name, Modal);
    }
}

void FensterZustandZurücksetzen() {
    fensterZustand = {};
    geladen().clear();
}

QList<QWidget*> GeladeneFenster() {
    QList<QWidget*> liste;
    for (const QPointer<QWidget>& p : std::as_const(geladen()))
        if (p) liste << p.data();
    return liste;
}

void FensterGeladen(QWidget* fenster) {
    // A window that restores its placement again keeps its first place in the load order.
    if (fenster && !geladen().contains(fenster)) geladen() << fenster;
}

void HauptfensterGeladen(QWidget* fenster) {
    if (!fenster) return;
    // FensterPosition may have recorded the main window already; removing it first prevents a
    // second entry.
    geladen().removeAll(fenster);
    geladen().prepend(fenster);
}

void NächstesFensterAktivieren(QWidget* fenster) {
    const QList<QWidget*> liste = GeladeneFenster();
    if (liste.size() <= 1) return;
    const int gefunden = liste.indexOf(fenster);
    // With main, A, B and C loaded, A (1) leads to 2 and C (3) wraps to 1. The main window (0) and
    // an unlisted window (-1) lead to 1 as well.
    const int nächstes = gefunden >= 1 && gefunden < liste.size() - 1 ? gefunden + 1 : 1;
    QWidget* ziel = liste[nächstes];
    // A hidden target ends the move; the search does not go on to the next window.
    if (!ziel->isVisible()) return;
    rahmen(ziel)->activateWindow();
    ziel->activateWindow();
    ziel->setFocus(Qt::OtherFocusReason);
}

bool FensterNachVorne(const QString& name, const QString& titelteil) {
    const QList<QWidget*> liste = GeladeneFenster();
    // Starts at 1 to leave out the main window, even if its name matches.
    for (int i = 1; i < liste.size(); ++i) {
        QWidget* w = liste[i];
        if (w->objectName() != name) continue;
        if (!titelteil.isEmpty() && !w->windowTitle().contains(titelteil, Qt::CaseInsensitive)) continue;
        QWidget* r = rahmen(w);
        if (r->windowState() & Qt::WindowMinimized)
            r->setWindowState(KindFensterMaximiert ? Qt::WindowMaximized : Qt::WindowNoState);
        if (!r->isVisible()) r->show();
        r->raise();
        r->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        // Takes back one level of override cursor; without one set, the call does nothing.
        QApplication::restoreOverrideCursor();
        return true;
    }
    return false;
}

void PopupPositionErmitteln(QWidget* fenster, const QWidget* feld, int& X, int& Y, bool Versetzt) {
    if (!fenster || !feld) return;
    // mapTo requires `fenster` to be an ancestor of `feld`. When either is null, X and Y keep the
    // caller's values.
    QPoint punkt = feld->mapTo(fenster, QPoint(0, 0));
    if (!Versetzt) punkt.ry() += feld->height();
    punkt = fenster->mapToGlobal(punkt);
    const double tx = twipsProPixelX(fenster), ty = twipsProPixelY(fenster);
    double x = punkt.x() * tx, y = punkt.y() * ty;
    if (Versetzt) {
        const QRect rahmenfläche = rahmen(fenster)->frameGeometry();
        // Dividing by 2.5 moves the point by 40 percent of the frame: 1000 pixels at 96 DPI are
        // 15000 twips, which gives a shift of 6000.
        x += rahmenfläche.width() * tx / 2.5;
        y += rahmenfläche.height() * ty / 2.5;
    }
    X = int(std::lround(x));
    Y = int(std::lround(y));
}

void FensterRahmenVeränderbar(QWidget* fenster, bool Veränderbar) {
    if (!fenster) return;
    QWidget* r = rahmen(fenster);
    if (Veränderbar) {
        r->setMinimumSize(0, 0);
        r->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Sets minimum and maximum to the current size, so a later resize has no effect until the
        // limits are lifted above.
        r->setFixedSize(r->size());
    }
}

} // namespace zarfin
