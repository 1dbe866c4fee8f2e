// The menu and toolbar control of one window: its bands in order, a library of
// tools for the customise dialog, the texts of its own dialogs and popups, and the
// events a window handles. Logic only; BarView shows it on Qt widgets.
#pragma once

#include "platform/bars/Band.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace zarfin::bars {

// Names of the control's own popups.
inline const QString SysCustomize = QStringLiteral("SysCustomize");
inline const QString AllToolsPopup = QStringLiteral("DDpopupAllToolsDD");
inline const QString MoreToolsPopup = QStringLiteral("popupMoreTools");
// The system menu of a work window: restore, move, size, minimize, maximize, a
// separator and close, at positions 0 to 6.
inline const QString WindowMenu = QStringLiteral("SysMDI");

// What the system menu's tools do to the work window; the view carries it out.
enum class WindowCommand { Restore, Move, Size, Minimize, Maximize, Close };

// Tools the control puts into its own popups and handles itself.
inline const QString ToolCustomize = QStringLiteral("SysAnpassen");
inline const QString ToolResetBand = QStringLiteral("SysZurücksetzen");
inline const QString ToolBandPrefix = QStringLiteral("SysBand:");
inline const QString ToolShowPrefix = QStringLiteral("SysZeigen:");

class Bar : public QObject {
    Q_OBJECT
public:
    explicit Bar(QObject* parent = nullptr);
    ~Bar() override;

    Band* band(const QString& name);
    std::vector<Band*> bands();
    Band& addBand(const QString& name, BandKind kind);
    void removeBand(const QString& name);
    void clearBands();

    // Tools offered by the customise dialog, grouped by their category.
    Band& library() { return library_; }

    // Texts of the control's own dialogs and popups, by number.
    QString text(int number) const;
    void setText(int number, const QString& text);

    QString fontFamily;
    double fontPointSize = 0;
    bool showShortcutsInToolTips = false;
    bool personalizedMenus = false;
    bool customizeBlocked = false;

    // Remembers the bands as they are now; resetBand returns a band to this state.
    void keepAsOriginal();
    // The same with the bands of another bar (a layout built apart).
    void keepAsOriginal(const Bar& source);
    void resetBand(const QString& name);

    // Lays the bars out again on the screen.
    void recalcLayout() { emit layoutChanged(); }
    // Shows one band's changes at once (status texts during long steps).
    void refreshBand(const QString& name) { emit bandChanged(name); }

    // Called by the view. openBand fills the control's own popups and lets the
    // window cancel or adapt the opening; target is the band the popup is about.
    bool openBand(const QString& name, const QString& target = {});
    // Opens the system menu of a work window in that state; its tools are enabled as the state allows.
    bool openWindowMenu(bool minimized, bool maximized);
    void closeBand(const QString& name);
    // A click on a tool; the control's own tools are handled here.
    void clickTool(const QString& bandName, int position);
    // Direct-help mode: the next click on a tool arrives as whatsThisHelp instead
    // of toolClick, and ends the mode.
    void enterWhatsThisMode();
    bool whatsThisMode() const { return whatsThisMode_; }
    // The customise dialog asks first; false when a window blocks it.
    bool beginCustomize();
    void endCustomize(bool modified);

    // Shortcut text in the control's notation ("Control+Shift+B") as Qt reads it ("Ctrl+Shift+B").
    static QString portableShortcut(const QString& text);

signals:
    void toolClick(const zarfin::bars::Tool& tool);
    void whatsThisHelp(const QString& band, const zarfin::bars::Tool& tool);
    void whatsThisModeChanged(bool on);
    void bandOpen(const QString& band, bool& cancel);
    void bandClose(const QString& band);
    void windowCommand(zarfin::bars::WindowCommand command);
    void reset(const QString& band);
    void customizeBegin();
    void customizeEnd(bool modified);
    void layoutChanged();
    void bandChanged(const QString& band);
    // The view opens the customise dialog.
    void customizeRequested();

private:
    void fillSystemPopup(const QString& name, const QString& target);

    std::vector<std::unique_ptr<Band>> bands_;
    Band library_;
    std::map<int, QString> texts_;
    std::map<QString, Band> originals_;
    QString popupTarget_;
    bool windowMinimized_ = false;
    bool windowMaximized_ = false;
    bool whatsThisMode_ = false;
};

} // namespace zarfin::bars
