// Bands and tools of the menu and toolbar stand-in: a band is a menu bar, popup
// menu, toolbar or status band; a tool is one of its entries, addressed by name
// or by position from 0. Plain data: the windows target shows them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zarfin::bars {

// The numbers are the ones layout files and callers use.
// Control: the tool hosts a widget the window gives the view (a panel of switches).
enum class ToolKind { Normal = 0, Separator = 5, Control = 6, WindowList = 8 };

// Caption positions of toolbar tools.
enum CaptionPosition {
    CaptionNone = 0,
    CaptionLeft = 1,
    CaptionRight = 2,
    CaptionAbove = 3,
    CaptionBelow = 4
};

// Display styles: icon only, icon and caption, icon with check mark (popups).
enum ToolStyle { StyleIcon = 0, StyleIconAndCaption = 3, StyleIconAndCheck = 4 };

struct Tool {
    int id = 0;
    QString name;
    QString caption; // "&" marks the access key
    QString description;
    QString toolTip;
    QString category;
    QString tag;           // the icon name
    QString subBand;       // name of the popup band the tool opens
    QString picture;       // icon file shown, empty for none
    QStringList shortcuts; // "F9", "Alt+N", "Control+Shift+B"
    ToolKind kind = ToolKind::Normal;
    int captionPosition = CaptionBelow;
    int style = StyleIcon;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool preselected = false;
};

enum class BandKind { Normal = 0, MenuBar = 1, Popup = 2, Status = 3, Toolbar = 4 };

// Band flags.
inline constexpr int FlagToolsRemovable = 0x20;
inline constexpr int FlagClosable = 0x40;
inline constexpr int FlagCloseButton = 0x1000;

// Docking areas.
enum DockingArea { DockTop = 0, DockBottom = 1, DockLeft = 2, DockRight = 3 };

class Band {
public:
    Band() = default;
    Band(QString name, BandKind kind) : name(std::move(name)), kind(kind) {}

    QString name;
    QString caption;
    BandKind kind = BandKind::Normal;
    bool visible = true;
    int flags = 0;
    int dockingArea = DockTop;
    std::vector<Tool> tools;

    // First tool of that name (names compare exactly), or null.
    Tool* tool(const QString& name);
    const Tool* tool(const QString& name) const;
    Tool* toolAt(int position);
    bool has(const QString& name) const { return tool(name) != nullptr; }
    int count() const { return int(tools.size()); }
    Tool& add(int id, const QString& name);
    // position -1 or past the end appends.
    Tool& insert(const Tool& tool, int position);
    void clear() { tools.clear(); }
};

// A file of the icon name with that suffix ("16.ico", "32.ICO") in the folder, its
// name matched without regard to case; else the icon theme's icon of that name at
// the suffix's size; empty when neither has one.
QString iconFile(const QString& folder, const QString& iconName, const QString& suffix);

} // namespace zarfin::bars
