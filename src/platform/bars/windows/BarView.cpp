#include "platform/bars/windows/BarView.h"

#include "platform/bars/Bar.h"
#include "platform/bars/windows/BarCustomizeDialog.h"
#include "platform/system/AfterKey.h"
#include "platform/system/windows/ClickSequence.h"
#include "platform/system/windows/HeldKeys.h"
#include "platform/system/GermanLocale.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QStatusTipEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace zarfin::bars {

namespace {

constexpr int maxMenuDepth = 8;

Qt::ToolButtonStyle buttonStyle(const Tool& t) {
    if (t.style == StyleIcon || t.captionPosition == CaptionNone || t.picture.isEmpty())
        return t.picture.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
    return t.captionPosition == CaptionAbove || t.captionPosition == CaptionBelow
               ? Qt::ToolButtonTextUnderIcon
               : Qt::ToolButtonTextBesideIcon;
}

Qt::ToolBarArea area(int dockingArea) {
    switch (dockingArea) {
    case DockBottom:
        return Qt::BottomToolBarArea;
    case DockLeft:
        return Qt::LeftToolBarArea;
    case DockRight:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// The icon of a tool picture and whether it is larger than 16 pixels. The
// program's own icons (resources, which never change) are read once: parsing
// their SVG again for every tool of every window made opening a window slow.
struct ToolIcon {
    QIcon icon;
    bool large = false;
};

ToolIcon toolIcon(const QString& picture) {
    auto read = [&picture] {
        QIcon icon(picture);
        return ToolIcon{icon, icon.actualSize(QSize(64, 64)).width() > 16};
    };
    if (!picture.startsWith(u':')) return read();
    static QHash<QString, ToolIcon> known;
    auto it = known.find(picture);
    if (it == known.end()) it = known.insert(picture, read());
    return *it;
}

QList<QKeySequence> keys(const Tool& t) {
    QList<QKeySequence> result;
    for (const QString& s : t.shortcuts)
        result << QKeySequence(Bar::portableShortcut(s));
    return result;
}

// Status panels show names ("Müller & Söhne.MDB") as they are: no access keys.
QString panelText(const QString& text) {
    return QString(text).replace('&', QLatin1String("&&"));
}

QString plainTip(const Tool& t) {
    return t.toolTip.isEmpty() ? QString(t.caption).remove('&') : t.toolTip;
}

} // namespace

BarView::BarView(Bar& bar, QMainWindow& window) : QObject(&window), bar_(bar), window_(window) {
    connect(&bar_, &Bar::layoutChanged, this, &BarView::rebuild);
    connect(&bar_, &Bar::bandChanged, this, &BarView::updateStatus);
    connect(&bar_, &Bar::customizeRequested, this, &BarView::customize);
    connect(&bar_, &Bar::windowCommand, this, &BarView::windowCommand);
    // The help pointer shows that the next click asks for a tool's help.
    connect(&bar_, &Bar::whatsThisModeChanged, this, [this](bool on) {
        if (on) window_.setCursor(Qt::WhatsThisCursor);
        else window_.unsetCursor();
    });
    window_.installEventFilter(this);
}

// A tool's description goes into the first status panel instead of the status
// bar's own message, which would be drawn over the panels.
bool BarView::eventFilter(QObject* watched, QEvent* event) {
    // Inside another window a tool's key may also be that window's (its menu's Alt+D for "&Datei"):
    // Qt then runs neither. The focus is in this window, so the key is claimed for its tool before
    // shortcuts are looked up, and runs the tool when it arrives.
    // The key press that follows is kept from the focus widget, as a shortcut's is.
    if (event->type() == QEvent::KeyPress && geklaut_) {
        const bool dieselbe = static_cast<QKeyEvent*>(event)->keyCombination() == *geklaut_;
        geklaut_.reset();
        QCoreApplication::instance()->removeEventFilter(this);
        if (dieselbe) return true;
    }
    if (watched == &window_ && event->type() == QEvent::ShortcutOverride) {
        auto* taste = static_cast<QKeyEvent*>(event);
        const QKeySequence key(taste->keyCombination());
        const auto tool = toolKeys_.constFind(key);
        if (tool == toolKeys_.cend()) return false;
        // A hidden or disabled tool does nothing, and its key is not taken from the focus
        // widget either: F3 searches in a grid cell while "Suchen" is hidden during an edit.
        Band* band = bar_.band(tool->band);
        const Tool* t = band ? band->toolAt(tool->position) : nullptr;
        const bool acts = t && t->enabled && t->visible;
        tool->action->setEnabled(acts);
        if (!acts) return false;
        // A held key runs its tool once: "Löschen" by Alt+L held would delete record after record.
        // Its repeats are taken from the window's own shortcut too.
        const bool wiederholt = system::keyRepeats(*taste);
        if (window_.isWindow() && !wiederholt) return false;
        taste->accept();
        geklaut_ = taste->keyCombination();
        QCoreApplication::instance()->installEventFilter(this);
        if (!wiederholt) runTool(tool->band, tool->position);
        return true;
    }
    if (watched != &window_ || event->type() != QEvent::StatusTip || !statusBar_) return false;
    for (Band* band : bar_.bands()) {
        if (band->kind != BandKind::Status || band->tools.empty()) continue;
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (auto* panel = statusBar_->findChild<QToolButton*>(band->tools.front().name))
            panel->setText(panelText(tip.isEmpty() ? band->tools.front().caption : tip));
        return true;
    }
    return false;
}

// Menu and toolbar entries only show their keys: menus are filled when they open,
// so the keys themselves live on the window (installShortcuts).
QAction* BarView::makeAction(const QString& bandName, int position, const Tool& t, QObject* parent) {
    const QList<QKeySequence> shortcuts = keys(t);
    QString text = t.caption;
    if (!shortcuts.isEmpty()) text += '\t' + shortcuts.first().toString(QKeySequence::NativeText);
    auto* action = new QAction(text, parent);
    action->setObjectName(t.name);
    if (!t.picture.isEmpty()) action->setIcon(toolIcon(t.picture).icon);
    action->setToolTip(plainTip(t));
    action->setStatusTip(t.description);
    action->setEnabled(t.enabled);
    action->setVisible(t.visible);
    action->setCheckable(t.checked);
    action->setChecked(t.checked);
    connect(action, &QAction::triggered, this, [this, bandName, position] { runTool(bandName, position); });
    return action;
}

void BarView::fillMenu(QMenu* menu, const QString& bandName, int depth) {
    Band* band = bar_.band(bandName);
    if (!band) return;
    for (int i = 0; i < band->count(); ++i) {
        const Tool& t = band->tools[size_t(i)];
        if (!t.visible || t.kind == ToolKind::Control) continue;
        if (t.kind == ToolKind::Separator) {
            // A separator with a caption is a title line.
            if (t.caption.isEmpty())
                menu->addSeparator();
            else
                menu->addSection(t.caption);
        } else if (t.kind == ToolKind::WindowList) {
            auto* area = qobject_cast<QMdiArea*>(window_.centralWidget());
            if (!area) continue;
            int n = 0;
            for (QMdiSubWindow* sub : area->subWindowList()) {
                QAction* a = menu->addAction(QString("&%1 %2").arg(++n).arg(sub->windowTitle()));
                a->setCheckable(true);
                a->setChecked(sub == area->activeSubWindow());
                connect(a, &QAction::triggered, sub, [area, sub] { area->setActiveSubWindow(sub); });
            }
        } else if (!t.subBand.isEmpty() && depth < maxMenuDepth) {
            QMenu* sub = buildMenu(t.subBand, menu, depth + 1);
            sub->setTitle(t.caption);
            if (!t.picture.isEmpty()) sub->setIcon(toolIcon(t.picture).icon);
            sub->setEnabled(t.enabled);
            menu->addMenu(sub);
        } else {
            menu->addAction(makeAction(bandName, i, t, menu));
        }
    }
}

QMenu* BarView::buildMenu(const QString& bandName, QWidget* parent, int depth) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(bandName);
    menu->setToolTipsVisible(true);
    // Popup bands are filled each time they open, so windows may adapt them first.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, bandName, depth] {
        menu->clear();
        bar_.openBand(bandName);
        fillMenu(menu, bandName, depth);
    });
    connect(menu, &QMenu::aboutToHide, this, [this, bandName] { bar_.closeBand(bandName); });
    return menu;
}

void BarView::hostWidget(const QString& toolName, QWidget* widget) {
    hosted_.insert(toolName, widget);
    rebuild();
}

void BarView::rebuild() {
    QFont font = window_.font();
    if (!bar_.fontFamily.isEmpty()) font.setFamily(bar_.fontFamily);
    if (bar_.fontPointSize > 0) font.setPointSizeF(bar_.fontPointSize);

    // Hosted widgets leave their toolbar before it goes, or they would go with it.
    for (const QPointer<QWidget>& w : std::as_const(hosted_))
        if (w) {
            w->hide();
            w->setParent(&window_);
        }
    for (const QPointer<QToolBar>& tb : toolBars_)
        if (tb) {
            window_.removeToolBar(tb);
            tb->deleteLater();
        }
    toolBars_.clear();
    QMenuBar* menuBar = nullptr;

    for (Band* band : bar_.bands()) {
        const QString name = band->name;
        if (band->kind == BandKind::MenuBar) {
            menuBar = new QMenuBar(&window_);
            menuBar->setObjectName(name);
            menuBar->setFont(font);
            menuBar->setVisible(band->visible);
            for (int i = 0; i < band->count(); ++i) {
                const Tool& t = band->tools[size_t(i)];
                if (!t.visible || t.kind == ToolKind::Separator) continue;
                if (!t.subBand.isEmpty()) {
                    QMenu* menu = buildMenu(t.subBand, menuBar, 1);
                    menu->setTitle(t.caption);
                    menu->setEnabled(t.enabled);
                    menuBar->addMenu(menu);
                } else {
                    menuBar->addAction(makeAction(name, i, t, menuBar));
                }
            }
            menuBar->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(menuBar, &QWidget::customContextMenuRequested, this,
                    [this, menuBar, name](QPoint p) { systemPopup(name, menuBar->mapToGlobal(p)); });
        } else if (band->kind == BandKind::Toolbar) {
            auto* tb = new QToolBar(band->caption, &window_);
            tb->setObjectName(name);
            tb->setFont(font);
            tb->setMovable(true);
            bool small = true;
            for (int i = 0; i < band->count(); ++i) {
                const Tool& t = band->tools[size_t(i)];
                if (t.kind == ToolKind::Separator) {
                    if (t.visible) tb->addSeparator();
                    continue;
                }
                if (t.kind == ToolKind::Control) {
                    // A holder per toolbar: the toolbar's action deletes what it holds.
                    if (QWidget* w = hosted_.value(t.name)) {
                        auto* halter = new QWidget(tb);
                        auto* reihe = new QHBoxLayout(halter);
                        reihe->setContentsMargins(0, 0, 0, 0);
                        w->setParent(halter);
                        w->setFont(font);
                        reihe->addWidget(w);
                        w->show();
                        tb->addWidget(halter)->setVisible(t.visible);
                    }
                    continue;
                }
                QAction* action = makeAction(name, i, t, tb);
                // A button shows its caption; its keys are in the tip.
                action->setIconText(t.caption);
                // A button needs something to show: without icon and caption, its description.
                if (t.picture.isEmpty() && t.caption.isEmpty())
                    action->setText(t.description.isEmpty() ? t.name : t.description);
                tb->addAction(action);
                if (auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(action))) {
                    // A window's tools change with its mode: a double click is one click.
                    system::oneClickPerSequence(button);
                    // The window holds the tool's keys; a mnemonic that is one of them would
                    // make the key ambiguous, and Qt then runs neither.
                    if (keys(t).contains(QKeySequence::mnemonic(t.caption))) button->setShortcut(QKeySequence());
                    button->setToolButtonStyle(buttonStyle(t));
                    if (t.captionPosition == CaptionLeft) button->setLayoutDirection(Qt::RightToLeft);
                }
                if (!t.picture.isEmpty() && toolIcon(t.picture).large)
                    small = false;
            }
            tb->setIconSize(small ? QSize(16, 16) : QSize(32, 32));
            tb->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(tb, &QWidget::customContextMenuRequested, this,
                    [this, tb, name](QPoint p) { systemPopup(name, tb->mapToGlobal(p)); });
            window_.addToolBar(area(band->dockingArea), tb);
            tb->setVisible(band->visible);
            toolBars_ << tb;
        } else if (band->kind == BandKind::Status) {
            statusBar_ = new QStatusBar(&window_);
            statusBar_->setObjectName(name);
            statusBar_->setFont(font);
            for (int i = 0; i < band->count(); ++i) {
                const Tool& t = band->tools[size_t(i)];
                auto* panel = new QToolButton(statusBar_);
                panel->setObjectName(t.name);
                panel->setAutoRaise(true);
                panel->setToolButtonStyle(Qt::ToolButtonTextOnly);
                connect(panel, &QToolButton::clicked, this, [this, name, i] { runTool(name, i); });
                // The first panel takes the free width, the status text. Long texts (a database's
                // path) must not widen the window: they are cut and shown whole as the tooltip.
                if (i == 0) {
                    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                    statusBar_->addWidget(panel, 1);
                } else {
                    panel->setMaximumWidth(320);
                    statusBar_->addPermanentWidget(panel);
                }
            }
            window_.setStatusBar(statusBar_);
            statusBar_->setVisible(band->visible);
            updateStatus(name);
        }
    }
    window_.setMenuBar(menuBar ? menuBar : new QMenuBar(&window_));
    installShortcuts();
}

void BarView::installShortcuts() {
    for (const ToolKey& k : std::as_const(toolKeys_)) delete k.action;
    toolKeys_.clear();
    for (Band* band : bar_.bands()) {
        // The system menu's keys are the main window's own (close, next window).
        if (band->kind == BandKind::Status || band->name == WindowMenu) continue;
        const QString name = band->name;
        for (int i = 0; i < band->count(); ++i) {
            const Tool& t = band->tools[size_t(i)];
            if (t.kind == ToolKind::Separator || t.kind == ToolKind::Control) continue;
            for (const QKeySequence& key : keys(t)) {
                // The first tool of a key wins, as the bands are ordered.
                if (key.isEmpty() || toolKeys_.contains(key)) continue;
                auto* action = new QAction(&window_);
                action->setShortcut(key);
                action->setShortcutContext(window_.isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
                connect(action, &QAction::triggered, this, [this, name, i] { runTool(name, i); });
                window_.addAction(action);
                toolKeys_.insert(key, {name, i, action});
            }
        }
    }
}

void BarView::runTool(const QString& bandName, int position) {
    Band* band = bar_.band(bandName);
    const Tool* tool = band ? band->toolAt(position) : nullptr;
    if (!tool) return;
    system::afterEvent(&bar_, tool->name, [this, bandName, position] { bar_.clickTool(bandName, position); });
}

void BarView::updateStatus(const QString& bandName) {
    Band* band = bar_.band(bandName);
    if (!band || band->kind != BandKind::Status || !statusBar_) return;
    for (const Tool& t : band->tools) {
        auto* panel = statusBar_->findChild<QToolButton*>(t.name);
        if (!panel) continue;
        const QString text = t.name == "Datum" && t.caption.isEmpty()
                                 ? QDate::currentDate().toString(system::shortDateFormat())
                                 : t.caption;
        panel->setText(panelText(text));
        panel->setToolTip(t.toolTip.isEmpty() ? text : t.toolTip);
        panel->setVisible(t.visible);
        panel->repaint();
    }
}

void BarView::popup(const QString& bandName, std::optional<QPoint> globalPos) {
    if (!bar_.openBand(bandName)) return;
    QMenu menu(&window_);
    menu.setObjectName(bandName);
    menu.setToolTipsVisible(true);
    // Opened under the pointer by a click, often the first of a double click.
    system::oneClickPerSequence(&menu);
    fillMenu(&menu, bandName, 1);
    menu.exec(globalPos.value_or(QCursor::pos()));
    // Clicks arrive queued; they reach the Bar before the caller reads the choice.
    QCoreApplication::sendPostedEvents(&bar_, QEvent::MetaCall);
    bar_.closeBand(bandName);
}

void BarView::systemPopup(const QString& targetBand, QPoint globalPos) {
    if (!bar_.openBand(SysCustomize, targetBand)) return;
    QMenu menu(&window_);
    menu.setObjectName(SysCustomize);
    system::oneClickPerSequence(&menu);
    fillMenu(&menu, SysCustomize, 1);
    menu.exec(globalPos);
    QCoreApplication::sendPostedEvents(&bar_, QEvent::MetaCall);
    bar_.closeBand(SysCustomize);
}

namespace {
// Qt's own entries that start moving and sizing by keyboard, kept when its menu goes.
const QString kQtMove = QStringLiteral("QtVerschieben");
const QString kQtSize = QStringLiteral("QtGrößeÄndern");
} // namespace

void BarView::windowMenu(QMdiSubWindow* window) {
    auto* menu = new QMenu(window);
    menu->setObjectName(WindowMenu);
    menu->setToolTipsVisible(true);
    // Qt's menu holds restore, move and size first; only its own entries can start moving
    // and sizing, so those two stay, unseen, with the new menu.
    if (QMenu* qtMenu = window->systemMenu(); qtMenu && qtMenu->actions().size() > 2) {
        const QList<QAction*> qt = qtMenu->actions();
        qt[1]->setObjectName(kQtMove);
        qt[2]->setObjectName(kQtSize);
        qt[1]->setParent(menu);
        qt[2]->setParent(menu);
    }
    window->setSystemMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, window] {
        menu->clear();
        menuWindow_ = window;
        const Qt::WindowStates state = window->windowState();
        if (bar_.openWindowMenu(state.testFlag(Qt::WindowMinimized), state.testFlag(Qt::WindowMaximized)))
            fillMenu(menu, WindowMenu, 1);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { bar_.closeBand(WindowMenu); });
}

void BarView::windowCommand(WindowCommand command) {
    QMdiSubWindow* window = menuWindow_;
    if (!window) return;
    auto qtAction = [window](const QString& name) {
        if (auto* action = window->findChild<QAction*>(name)) action->trigger();
    };
    switch (command) {
    case WindowCommand::Restore:
        window->showNormal();
        break;
    case WindowCommand::Move:
        qtAction(kQtMove);
        break;
    case WindowCommand::Size:
        qtAction(kQtSize);
        break;
    case WindowCommand::Minimize:
        window->showMinimized();
        break;
    case WindowCommand::Maximize:
        window->showMaximized();
        break;
    case WindowCommand::Close:
        window->close();
        break;
    }
}

QToolBar* BarView::toolBar(const QString& bandName) const {
    for (const QPointer<QToolBar>& tb : toolBars_)
        if (tb && tb->objectName() == bandName) return tb;
    return nullptr;
}

QWidget* BarView::statusPanel(const QString& toolName) const {
    return statusBar_ ? statusBar_->findChild<QToolButton*>(toolName) : nullptr;
}

void BarView::customize() {
    if (!bar_.beginCustomize()) return;
    BarCustomizeDialog dialog(bar_, &window_);
    dialog.exec();
    bar_.endCustomize(dialog.modified());
}

} // namespace zarfin::bars
