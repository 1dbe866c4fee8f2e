/*
 * Draws a row or several rows of tabs and shows the page of the current one below them. Tab
 * rectangles are not stored: `tabRect()` works them out from titles, width and row settings, and
 * painting and mouse hits both use it, so they agree. Mouse, arrow keys and access keys all end in
 * `setCurrentTab()`, which lays out the pages and then reports the change. `titles_`, `pages_` and
 * `accessKeys_` run in parallel, one entry per tab.
 */
#include "platform/pages/windows/TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <cmath>

namespace zarfin::pages {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TabStrip::setCaption(const QString& titles) {
    titles_ = titles.split('|');
    // Pages stay with their tab number, not their title. Added tabs start without a page.
    pages_.resize(titles_.size());
    // Released before the new keys are grabbed; otherwise the old letters would go on sending
    // shortcut events.
    for (int id : std::as_const(accessKeys_))
        if (id) releaseShortcut(id);
    accessKeys_.clear();
    for (const QString& title : std::as_const(titles_)) {
        // `&Daten` gives Alt+D. A title without a mark adds 0, so that the index in `accessKeys_`
        // remains the tab number.
        const QKeySequence key = QKeySequence::mnemonic(title);
        accessKeys_.append(key.isEmpty() ? 0 : grabShortcut(key));
    }
    // With fewer tabs the last one becomes current, without a `Click`.
    if (current_ >= tabCount()) current_ = std::max(0, tabCount() - 1);
    layoutPages();
    update();
}

void TabStrip::setMultiRow(bool on, int perRow) {
    multiRow_ = on;
    perRow_ = std::max(0, perRow);
    layoutPages();
    update();
}

// At least 1, even without tabs, so callers can divide by it. 7 tabs with 3 to a row give (7 + 2)
// / 3 = 3 rows.
int TabStrip::rowCount() const {
    if (!multiRow_ || perRow_ < 1 || tabCount() == 0) return 1;
    return (tabCount() + perRow_ - 1) / perRow_;
}

int TabStrip::rowOf(int tab) const {
    // The test for one row comes first because `perRow_` may be 0 then.
    return rowCount() == 1 ? 0 : tab / perRow_;
}

int TabStrip::tabsInRow(int row) const {
    if (rowCount() == 1) return tabCount();
    // The last row may be short: with 7 tabs and 3 to a row, row 2 holds 7 - 6 = 1 tab.
    return std::min(perRow_, tabCount() - row * perRow_);
}

int TabStrip::tabWidth(int tab) const {
    // As the style sizes a tab of a tab bar: its text and the style's spacing.
    QStyleOptionTab option;
    option.initFrom(this);
    option.text = titles_.value(tab);
    option.shape = QTabBar::RoundedNorth;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text) +
                       QSize(style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                             style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).width();
}

int TabStrip::rowHeight() const {
    return fontMetrics().height() + 10;
}

QRect TabStrip::tabRect(int tab) const {
    if (tab < 0 || tab >= tabCount()) return {};
    const int row = rowOf(tab);
    const int first = rowCount() == 1 ? 0 : row * perRow_;
    const int inRow = tabsInRow(row);
    // Several rows share the width evenly; one row gives each tab its text's width,
    // narrowed evenly when they do not fit.
    int x = 0;
    int w = 0;
    if (rowCount() > 1) {
        // Both edges are rounded, not the width, so neighbours meet without a gap. At width 100
        // with 3 to a row the edges lie at 0, 33, 67 and 100. A short last row keeps the same
        // column width.
        const double step = double(width()) / perRow_;
        x = int(std::lround(step * (tab - first)));
        w = int(std::lround(step * (tab - first + 1))) - x;
    } else {
        QList<int> widths;
        int sum = 0;
        for (int i = 0; i < inRow; ++i) {
            widths.append(tabWidth(i));
            sum += widths.last();
        }
        // Tabs are narrowed but never widened. Widths 100, 150 and 50 in 240 pixels are scaled by
        // 0.8 to 80, 120 and 40; cutting off fractions keeps the sum within the width.
        const double scale = sum > width() && sum > 0 ? double(width()) / sum : 1.0;
        for (int i = 0; i < tab; ++i) x += int(widths[i] * scale);
        w = int(widths[tab] * scale);
    }
    // The row of the current tab sits next to the client area.
    const int rows = rowCount();
    const int currentRow = rowOf(current_);
    // Rotates the rows and keeps their cyclic order. With 3 rows and row 0 current, row 1 is shown
    // at the top, row 2 below it and row 0 at the bottom. Adding `rows` keeps the left side of `%`
    // from going negative.
    const int shown = rows == 1 ? 0 : (row - currentRow - 1 + rows) % rows;
    return {x, shown * rowHeight(), w, rowHeight()};
}

int TabStrip::tabAt(const QPoint& point) const {
    for (int i = 0; i < tabCount(); ++i)
        if (tabRect(i).contains(point)) return i;
    return -1;
}

QRect TabStrip::clientRect() const {
    const int top = rowCount() * rowHeight();
    // One pixel inside the frame on each side; `paintEvent()` adds that pixel again to draw the
    // frame.
    return {1, top + 1, std::max(0, width() - 2), std::max(0, height() - top - 2)};
}

void TabStrip::setCurrentTab(int tab) {
    // The arrow keys rely on this check: a step past either end does nothing, and choosing the
    // current tab again sends no `Click`.
    if (tab < 0 || tab >= tabCount() || tab == current_) return;
    current_ = tab;
    layoutPages();
    update();
    // Last, so that a handler already finds the new tab current and its page visible.
    emit Click();
}

void TabStrip::setPage(int tab, QWidget* page) {
    if (tab < 0 || tab >= tabCount()) return;
    pages_[tab] = page;
    // `setParent()` hides the page; `layoutPages()` below shows it again if its tab is current.
    if (page && page->parentWidget() != this) page->setParent(this);
    layoutPages();
}

QWidget* TabStrip::page(int tab) const {
    // The entry turns null by itself when the page is deleted elsewhere.
    return tab >= 0 && tab < pages_.size() ? pages_[tab].data() : nullptr;
}

void TabStrip::layoutPages() {
    const QRect client = clientRect();
    for (int i = 0; i < pages_.size(); ++i) {
        QWidget* p = pages_[i];
        if (!p) continue;
        // Hidden pages get the size too, so they already fit when their tab is chosen.
        p->setGeometry(client);
        p->setVisible(i == current_);
    }
}

QSize TabStrip::sizeHint() const {
    return {400, 300};
}

void TabStrip::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = clientRect().adjusted(-1, -1, 1, 1);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    for (int i = 0; i < tabCount(); ++i) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.rect = tabRect(i);
        option.text = titles_[i];
        option.shape = QTabBar::RoundedNorth;
        option.position = QStyleOptionTab::Middle;
        if (i == current_) option.state |= QStyle::State_Selected;
        if (i == current_ && hasFocus()) option.state |= QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int tab = tabAt(event->position().toPoint());
        if (tab >= 0) setCurrentTab(tab);
    }
    QWidget::mousePressEvent(event);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event) {
    // Taken here, so that the page panel below does not report the same release.
    event->accept();
    emit MouseUp(event->button(), event->position().toPoint());
}

void TabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPages();
}

void TabStrip::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    emit GotFocus();
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    // `consumed` lives only during this call, so a handler must be connected directly; a queued
    // one would write to it too late.
    emit KeyPress(event->key(), &consumed);
    if (consumed) return;
    if (event->key() == Qt::Key_Left) setCurrentTab(current_ - 1);
    else if (event->key() == Qt::Key_Right) setCurrentTab(current_ + 1);
    else QWidget::keyPressEvent(event);
}

bool TabStrip::event(QEvent* event) {
    if (event->type() != QEvent::Shortcut) return QWidget::event(event);
    // The keys taken with `grabShortcut()` arrive here as shortcut events. Ids are never 0, so
    // tabs without an access key do not match.
    const int tab = int(accessKeys_.indexOf(static_cast<QShortcutEvent*>(event)->shortcutId()));
    if (tab < 0) return QWidget::event(event);
    // Has to come before the search for a field, since fields on a hidden page are not visible and
    // would be passed over.
    setCurrentTab(tab);
    // Into the chosen page, so that typing goes on there and not in a hidden field.
    if (QWidget* p = page(tab)) {
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the page. If no field fits, the focus stays where it is.
        for (QWidget* w = p->nextInFocusChain(); w != p; w = w->nextInFocusChain()) {
            if (p->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        }
    }
    return true;
}

} // namespace zarfin::pages
