// Shows a Bar on a main window: the menu bar band on its QMenuBar, toolbar bands
// as QToolBars, popup bands as QMenus, the status band as panels of its QStatusBar.
// Clicks go back to the Bar as tool clicks; the Bar's changes rebuild the widgets.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <optional>

class QAction;
class QMainWindow;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QWidget;

namespace zarfin::bars {

class Bar;
struct Tool;
enum class WindowCommand;

class BarView : public QObject {
    Q_OBJECT
public:
    // The view belongs to the window; shortcuts act while the focus is inside it.
    BarView(Bar& bar, QMainWindow& window);

    // Opens a popup band and returns when it has closed; no position: at the mouse pointer.
    void popup(const QString& bandName, std::optional<QPoint> globalPos = std::nullopt);
    // Opens the control's customise popup for a band, as a right click on it does.
    void systemPopup(const QString& targetBand, QPoint globalPos);
    // Gives a work window of the MDI area the bar's system menu in place of Qt's own;
    // its tools act on that window.
    void windowMenu(QMdiSubWindow* window);

    QToolBar* toolBar(const QString& bandName) const;
    // The widget a tool of kind Control shows in its toolbar; the view keeps it
    // across rebuilds, the window owns it.
    void hostWidget(const QString& toolName, QWidget* widget);
    // The panel widget of a status band tool.
    QWidget* statusPanel(const QString& toolName) const;

public slots:
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateStatus(const QString& bandName);
    void installShortcuts();
    // A tool runs once the event of its key, button, menu or popup entry is done; started again
    // before that, by any of them, or while the window the tool opened is open, it does nothing.
    void runTool(const QString& bandName, int position);
    QAction* makeAction(const QString& bandName, int position, const Tool& t, QObject* parent);
    QMenu* buildMenu(const QString& bandName, QWidget* parent, int depth);
    void fillMenu(QMenu* menu, const QString& bandName, int depth);
    void customize();
    void windowCommand(WindowCommand command);

    Bar& bar_;
    QMainWindow& window_;
    QList<QPointer<QToolBar>> toolBars_;
    QPointer<QStatusBar> statusBar_;
    // Each key with the band and position of its tool and the action that holds the key.
    struct ToolKey {
        QString band;
        int position = 0;
        QAction* action = nullptr;
    };
    QHash<QKeySequence, ToolKey> toolKeys_;
    std::optional<QKeyCombination> geklaut_;  // a key taken for a tool, until its key press has passed
    QHash<QString, QPointer<QWidget>> hosted_;
    QPointer<QMdiSubWindow> menuWindow_; // the work window whose system menu was opened last
};

} // namespace zarfin::bars
