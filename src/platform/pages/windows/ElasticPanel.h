// The sizer panel: places its children by rectangles that it keeps as
// fractions of its size, so that they stay in proportion when it is resized;
// draws each child's "Tag" property as the child's caption by its caption
// position, alignment and effect; and may show a caption of its own (the
// display texts of a mask). Reports ResizeChildren and RealignFrame after it
// has arranged its children. A child of fixed height (a one-line input) stays
// as high as its text, centred in its place, however large the panel grows.
#pragma once

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace zarfin::pages {

class ElasticPanel : public QWidget {
    Q_OBJECT
public:
    // Element effects drawn around each child.
    enum Effect {
        NoEffect = 0, Raised, RaisedFramed, Inset, InsetFramed, Fillet, Groove, Shadow, RaisedPartial, InsetPartial
    };

    explicit ElasticPanel(QWidget* parent = nullptr);

    // Puts a child (made a child when it is not) at `rect` in pixels and keeps
    // that place in proportion from now on.
    void place(QWidget* child, const QRectF& rect);
    // The place a child keeps, as fractions of the panel, and in pixels now.
    QRectF fractionsOf(QWidget* child) const { return fractions_.value(child); }
    QRect placeOf(QWidget* child) const;
    // The smallest size at which every child has room for its text and every
    // caption fits beside its control (the child's own size where it has none).
    QSize neededSize() const;
    // Children are kept in proportion while this is on (AutoSizeChildren 7, off 0).
    void setAutoSizeChildren(bool on) { autoSize_ = on; }
    bool autoSizeChildren() const { return autoSize_; }

    void setCaptionPosition(int position);
    int captionPosition() const { return captionPosition_; }
    void setCaptionAlignment(int alignment);
    int captionAlignment() const { return captionAlignment_; }
    void setElementEffect(int effect);
    int elementEffect() const { return effect_; }
    // Where the caption of a child is drawn; empty when it has no "Tag".
    QRect childCaptionRect(QWidget* child) const;

    // The panel's own caption, placed by 3 x column + row, and its look:
    // 1 flat, 2 raised, 3 inset (the default), 4 raised edge, 5 inset edge.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionPos(int pos);
    int captionPos() const { return captionPos_; }
    void setWordWrap(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setAppearance(int appearance);
    int appearance() const { return appearance_; }
    void setBackColor(const QColor& colour);

    // The font grows and shrinks with the panel's height from the size it had
    // when scaling was switched on.
    void setFontScaling(bool on);
    bool fontScaling() const { return fontScaling_; }
    void setBaseFont(const QFont& font);

signals:
    void ResizeChildren();
    void RealignFrame();
    void MouseUp(Qt::MouseButton button, const QPoint& point);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void arrange();
    void scaleFont();
    // Where a child placed at `rect` shows: one-line children one line high.
    QRect shownRect(QWidget* child, const QRectF& rect) const;

    QHash<QWidget*, QRectF> fractions_;
    bool autoSize_ = true;
    int captionPosition_ = 0;
    int captionAlignment_ = 7;
    int effect_ = NoEffect;
    QString caption_;
    int captionPos_ = 4;
    bool wordWrap_ = false;
    int appearance_ = 3;
    bool fontScaling_ = false;
    QFont baseFont_;
    int baseHeight_ = 0;
};

} // namespace zarfin::pages
