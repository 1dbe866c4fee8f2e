// The tab strip: tabs from a caption of "|"-joined titles, in one row or, with
// multi-row tabs on, in rows of a given number of tabs; each tab shows one page
// widget in the client area below the tabs. A title's "&" marks its access key
// (Alt with that letter chooses the tab).
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zarfin::pages {

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // One tab per "|"-separated title.
    void setCaption(const QString& titles);
    QString caption() const { return titles_.join('|'); }
    int tabCount() const { return int(titles_.size()); }
    QString tabTitle(int tab) const { return titles_.value(tab); }

    // Multi-row tabs with `perRow` tabs to a row; off, or 0 per row, is one row.
    void setMultiRow(bool on, int perRow);
    bool multiRow() const { return multiRow_; }
    int tabsPerRow() const { return perRow_; }
    int rowCount() const;

    int currentTab() const { return current_; }
    void setCurrentTab(int tab);

    // The page a tab shows; the strip becomes its parent.
    void setPage(int tab, QWidget* page);
    QWidget* page(int tab) const;
    QRect clientRect() const;
    QRect tabRect(int tab) const;
    int tabAt(const QPoint& point) const;

    QSize sizeHint() const override;

signals:
    // The current tab has changed.
    void Click();
    void MouseUp(Qt::MouseButton button, const QPoint& point);
    void GotFocus();
    // A handler sets *consumed to keep the key.
    void KeyPress(int key, bool* consumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight() const;
    int tabWidth(int tab) const;
    int rowOf(int tab) const;
    int tabsInRow(int row) const;
    void layoutPages();

    QStringList titles_;
    QList<QPointer<QWidget>> pages_;
    QList<int> accessKeys_; // shortcut id of each tab's access key, 0 for none
    bool multiRow_ = false;
    int perRow_ = 0;
    int current_ = 0;
};

} // namespace zarfin::pages
