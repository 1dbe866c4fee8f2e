/*
 * Holds the bands of one window's menus and toolbars and turns the view's calls into changes to
 * those bands or into signals. openBand fills the control's own popups just before they open and
 * stores the band they are about in popupTarget_. clickTool later reads that name to know which
 * band to reset or whose tools to show. The names given to popup entries carry the rest: a prefix
 * plus a band or tool name, which clickTool cuts apart again. Changes made here reach the screen
 * through layoutChanged.
 */
#include "platform/bars/Bar.h"

#include <array>
#include <optional>

namespace zarfin::bars {

namespace {
// The control's own texts until a window sets its own.
const std::map<int, QString>& defaultTexts() {
    static const std::map<int, QString> texts = {
        {0, "Anpassen"},  {10, "Zurücksetzen"}, {22, "Schließen"},  {41, "Weitere Schaltflächen"},
        {43, "Strg+"},    {44, "Umschalt+"},    {46, "Minimieren"}, {47, "Wiederherstellen"},
        {48, "Schließen"}};
    return texts;
}

// The system menu's tools in their order; the separator sits between maximize and close.
struct WindowTool {
    const char* name;
    WindowCommand command;
};
// fillSystemPopup pairs this array with its own entries by index, so both must keep the same
// order. The names double as keys: windowCommandOf finds the command of a clicked tool by them.
constexpr std::array<WindowTool, 6> windowTools = {{{"SysWiederherstellen", WindowCommand::Restore},
                                                    {"SysVerschieben", WindowCommand::Move},
                                                    {"SysGrößeÄndern", WindowCommand::Size},
                                                    {"SysMinimieren", WindowCommand::Minimize},
                                                    {"SysMaximieren", WindowCommand::Maximize},
                                                    {"SysSchließen", WindowCommand::Close}}};

std::optional<WindowCommand> windowCommandOf(const QString& toolName) {
    for (const WindowTool& t : windowTools)
        if (toolName == QString::fromUtf8(t.name)) return t.command;
    return std::nullopt;
}
} // namespace

Bar::Bar(QObject* parent) : QObject(parent), library_("", BandKind::Normal) {}

Bar::~Bar() = default;

// Gives the first band of that name, or null when there is none.
Band* Bar::band(const QString& name) {
    for (auto& b : bands_)
        if (b->name == name) return b.get();
    return nullptr;
}

std::vector<Band*> Bar::bands() {
    std::vector<Band*> result;
    for (auto& b : bands_)
        result.push_back(b.get());
    return result;
}

// Does not look for an existing band of that name: with a duplicate, band() finds the older one
// and removeBand drops both. Each Band lives in its own allocation, so pointers from band() and
// bands() survive later additions, but not removeBand or clearBands.
Band& Bar::addBand(const QString& name, BandKind kind) {
    bands_.push_back(std::make_unique<Band>(name, kind));
    return *bands_.back();
}

void Bar::removeBand(const QString& name) {
    std::erase_if(bands_, [&](const auto& b) { return b->name == name; });
}

// Empties the library too, but leaves texts_, originals_ and popupTarget_ as they are.
void Bar::clearBands() {
    bands_.clear();
    library_.clear();
}

// A text set by the window wins over the built-in one; a number found in neither map gives an
// empty string.
QString Bar::text(int number) const {
    if (auto found = texts_.find(number); found != texts_.end()) return found->second;
    auto fallback = defaultTexts().find(number);
    return fallback == defaultTexts().end() ? QString() : fallback->second;
}

void Bar::setText(int number, const QString& text) {
    texts_[number] = text;
}

void Bar::keepAsOriginal() {
    keepAsOriginal(*this);
}

// Stores full copies by name, so later edits to the source's bands do not touch them. The previous
// originals are dropped first.
void Bar::keepAsOriginal(const Bar& source) {
    originals_.clear();
    for (const auto& b : source.bands_)
        originals_[b->name] = *b;
}

// Assigns into the existing Band, so Band pointers stay valid while pointers to its tools do not.
// A band that was removed is not brought back, and without a kept original nothing happens or is
// signalled.
void Bar::resetBand(const QString& name) {
    Band* b = band(name);
    auto original = originals_.find(name);
    if (!b || original == originals_.end()) return;
    *b = original->second;
    emit reset(name);
    emit layoutChanged();
}

// Replaces wherever the words occur and in any letter case: "Strg+Umschalt+B" becomes
// "Ctrl+Shift+B".
QString Bar::portableShortcut(const QString& text) {
    QString result = text;
    result.replace("Control+", "Ctrl+", Qt::CaseInsensitive);
    result.replace("Strg+", "Ctrl+", Qt::CaseInsensitive);
    result.replace("Umschalt+", "Shift+", Qt::CaseInsensitive);
    return result;
}

// Rebuilds the popup from scratch, creating its band on first use, so check marks and enabled
// states match the bands at the moment of opening.
void Bar::fillSystemPopup(const QString& name, const QString& target) {
    Band* popup = band(name);
    if (!popup) popup = &addBand(name, BandKind::Popup);
    popup->clear();
    // A submenu of the customise popup opens without naming the band again.
    if (!target.isEmpty()) popupTarget_ = target;
    Band* targetBand = band(popupTarget_);
    if (name == SysCustomize) {
        for (Band* b : bands()) {
            if (b->kind != BandKind::Toolbar) continue;
            Tool& t = popup->add(0, ToolBandPrefix + b->name);
            t.caption = b->caption;
            t.checked = b->visible;
            t.enabled = (b->flags & FlagClosable) != 0;
        }
        popup->add(0, "").kind = ToolKind::Separator;
        if (targetBand) {
            Tool& all = popup->add(0, "SysSchaltflächen");
            all.caption = text(41);
            all.subBand = AllToolsPopup;
        }
        // This branch also needs a target band; without one the popup stays empty.
        popup->add(0, ToolCustomize).caption = text(0) + "...";
    } else if (name == AllToolsPopup && targetBand) {
        for (const Tool& t : targetBand->tools) {
            if (t.kind == ToolKind::Separator) continue;
            Tool& entry = popup->add(t.id, ToolShowPrefix + t.name);
            entry.caption = t.caption;
            entry.picture = t.picture;
            entry.checked = t.visible;
            entry.enabled = (targetBand->flags & FlagToolsRemovable) != 0;
        }
        popup->add(0, "").kind = ToolKind::Separator;
        popup->add(0, ToolResetBand).caption = text(10);
    } else if (name == WindowMenu) {
        // Move and size make sense only for a window in its normal state. A maximized window gets
        // restore, minimize and close enabled; a minimized one gets restore, maximize and close.
        const bool normal = !windowMinimized_ && !windowMaximized_;
        const std::array<std::pair<QString, bool>, 6> entries = {{{text(47), !normal},
                                                                  {"Verschieben", normal},
                                                                  {"Größe ändern", normal},
                                                                  {text(46), !windowMinimized_},
                                                                  {"Maximieren", !windowMaximized_},
                                                                  {text(48), true}}};
        for (size_t i = 0; i < entries.size(); ++i) {
            // Index 5 is close, so the separator takes position 5 and close moves to position 6.
            if (i == 5) popup->add(0, "").kind = ToolKind::Separator;
            Tool& t = popup->add(0, QString::fromUtf8(windowTools[i].name));
            t.caption = entries[i].first;
            t.enabled = entries[i].second;
        }
        popup->tools.back().shortcuts = {"Control+F4"};
    }
}

bool Bar::openBand(const QString& name, const QString& target) {
    // Filling comes before the signal so that handlers of bandOpen find the finished popup and can
    // adapt it.
    if (name == SysCustomize || name == AllToolsPopup || name == WindowMenu) fillSystemPopup(name, target);
    bool cancel = false;
    // Handlers write into the local variable, so they must be connected directly and run before
    // emit returns.
    emit bandOpen(name, cancel);
    return !cancel;
}

bool Bar::openWindowMenu(bool minimized, bool maximized) {
    windowMinimized_ = minimized;
    windowMaximized_ = maximized;
    return openBand(WindowMenu);
}

void Bar::closeBand(const QString& name) {
    emit bandClose(name);
}

void Bar::clickTool(const QString& bandName, int position) {
    Band* b = band(bandName);
    Tool* t = b ? b->toolAt(position) : nullptr;
    if (!t || !t->enabled || t->kind == ToolKind::Separator) return;
    // A copy, because resetBand or a handler may replace the band's tools and leave t dangling.
    const Tool clicked = *t;
    // Tested first, so in help mode even the control's own tools only ask for help. The mode is
    // cleared before the signals go out; a click on a disabled tool or separator has returned
    // above and leaves it on.
    if (whatsThisMode_) {
        whatsThisMode_ = false;
        emit whatsThisModeChanged(false);
        emit whatsThisHelp(bandName, clicked);
    } else if (clicked.name == ToolCustomize) {
        emit customizeRequested();
    } else if (clicked.name == ToolResetBand) {
        resetBand(popupTarget_);
    } else if (clicked.name.startsWith(ToolBandPrefix)) {
        // "SysBand:Standard" loses its 8 characters of prefix and toggles the band "Standard".
        if (Band* toggled = band(clicked.name.mid(ToolBandPrefix.size()))) {
            toggled->visible = !toggled->visible;
            emit layoutChanged();
        }
    } else if (clicked.name.startsWith(ToolShowPrefix)) {
        Band* target = band(popupTarget_);
        if (Tool* shown = target ? target->tool(clicked.name.mid(ToolShowPrefix.size())) : nullptr) {
            shown->visible = !shown->visible;
            // The popup is not refilled here, so the clicked entry's own check mark has to follow.
            t->checked = shown->visible;
            emit layoutChanged();
        }
    } else if (const auto command = windowCommandOf(clicked.name)) {
        emit windowCommand(*command);
    } else {
        emit toolClick(clicked);
    }
}

void Bar::enterWhatsThisMode() {
    if (whatsThisMode_) return;
    whatsThisMode_ = true;
    emit whatsThisModeChanged(true);
}

// Clears any earlier refusal, then lets handlers of customizeBegin set customizeBlocked before the
// flag is read.
bool Bar::beginCustomize() {
    customizeBlocked = false;
    emit customizeBegin();
    return !customizeBlocked;
}

void Bar::endCustomize(bool modified) {
    emit customizeEnd(modified);
}

} // namespace zarfin::bars
