/*
 * Keeps every placed child in proportion to the panel by storing its place as fractions and
 * turning them back into pixels whenever the size changes. `place()` fills the table, `arrange()`
 * reads it, and `childEvent()` drops a child that leaves. Captions and effects are not widgets:
 * the panel paints them around the children from their current geometry. `neededSize()` runs the
 * same table the other way, from the children's text sizes to a panel size.
 */
#include "platform/pages/windows/ElasticPanel.h"

#include "platform/pages/Beschriftungslage.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace zarfin::pages {

namespace {

// Pixels between control and caption. The effect frames reach 2 pixels to the left of a child and
// above it, so a caption there stays clear of them.
constexpr int kCaptionGap = 3;

// Only the line feed of a CR LF pair breaks the line when text is measured and drawn. The `&`
// marks stay in the text; measuring and drawing both pass `Qt::TextShowMnemonic`.
QString shownText(QString text) {
    text.remove('\r');
    return text;
}

// The caption text without the access-key marks, as it is measured.
QString captionText(QWidget* child) {
    return shownText(child->property("Tag").toString());
}

} // namespace

ElasticPanel::ElasticPanel(QWidget* parent) : QWidget(parent) {
    // Without this a child widget shows its parent through, and the colour from `setBackColor()`
    // would not appear.
    setAutoFillBackground(true);
}

// The fractions refer to the size the panel has now, so it must have its size before children are
// placed. `rect` (100, 50, 200, 40) in a 400 x 200 panel is kept as (0.25, 0.25, 0.5, 0.2) and
// becomes (200, 100, 400, 80) at 800 x 400. The full `rect` is kept, even if the child shows lower
// than that.
void ElasticPanel::place(QWidget* child, const QRectF& rect) {
    // Must come before `setGeometry()`: `setParent()` moves the widget to (0, 0). It also leaves
    // it hidden, so the caller has to show it.
    if (child->parentWidget() != this) child->setParent(this);
    child->setGeometry(autoSize_ ? shownRect(child, rect) : rect.toRect());
    fractions_.insert(child, toFractions(rect, QSizeF(size())));
    update();
}

QRect ElasticPanel::placeOf(QWidget* child) const {
    return fractions_.contains(child) ? fromFractions(fractions_.value(child), QSizeF(size())).toRect()
                                      : child->geometry();
}

QRect ElasticPanel::shownRect(QWidget* child, const QRectF& rect) const {
    if (child->sizePolicy().verticalPolicy() != QSizePolicy::Fixed) return rect.toRect();
    // Asked anew each time, since the hint follows the child's font. A place from y 50 with height
    // 40 and a hint of 20 gives a child from y 60 to 80.
    const double line = child->sizeHint().height();
    // A widget without a size hint reports -1 and fills its whole place.
    if (line <= 0) return rect.toRect();
    return QRectF(rect.left(), rect.center().y() - line / 2, rect.width(), line).toRect();
}

QSize ElasticPanel::neededSize() const {
    const QFontMetrics fm(font());
    QList<PlacedChild> placed;
    for (auto it = fractions_.cbegin(); it != fractions_.cend(); ++it) {
        QWidget* child = it.key();
        // `isVisibleTo()` also holds while the panel itself is not shown yet, so the size can be
        // asked for beforehand.
        if (!child->isVisibleTo(this)) continue;
        PlacedChild p{it.value(), {}, {}};
        if (child->sizePolicy().verticalPolicy() == QSizePolicy::Fixed) {
            const QSize hint = child->sizeHint();
            // A check box needs its text; an input may be narrow.
            p.least = QSizeF(qobject_cast<QAbstractButton*>(child) ? hint.width() : 0, hint.height());
        } else if (auto* label = qobject_cast<ElasticPanel*>(child); label && !label->caption().isEmpty()) {
            // The margins cover those `paintEvent()` leaves around the caption, 3 pixels left and
            // right and 2 above and below. Wrapped text asks for no width, but its height is still
            // measured unwrapped.
            const QSize text = QFontMetrics(label->font()).size(Qt::TextShowMnemonic, shownText(label->caption()));
            p.least = QSizeF(label->wordWrap() ? 0 : text.width() + 8, text.height() + 4);
        }
        const QString text = captionText(child);
        if (!text.isEmpty()) p.caption = QSizeF(fm.size(Qt::TextShowMnemonic, text));
        placed.append(p);
    }
    // Each need is divided by its share of the panel and the largest quotient wins. A caption 60
    // wide with gap 5 and a quarter of the panel free beside its control needs 65 / 0.25 = 260
    // pixels.
    return neededPanelSize(placed, captionPosition_, kCaptionGap + 2).toSize();
}

// No child moves, so a repaint is enough, but `neededSize()` gives another result from now on.
void ElasticPanel::setCaptionPosition(int position) {
    captionPosition_ = position;
    update();
}

void ElasticPanel::setCaptionAlignment(int alignment) {
    captionAlignment_ = alignment;
    update();
}

void ElasticPanel::setElementEffect(int effect) {
    effect_ = effect;
    update();
}

QRect ElasticPanel::childCaptionRect(QWidget* child) const {
    const QString text = captionText(child);
    if (text.isEmpty() || !child->isVisibleTo(this)) return {};
    const QFontMetrics fm(font());
    const QSize size = fm.size(Qt::TextShowMnemonic, text);
    // Starts from the geometry the child shows, not from its place, so the caption lines up with a
    // one-line input. With the default position and alignment 7 (right, middle), a control at
    // (100, 50) of height 20 and a text of 40 x 14 give the point (57, 53). `toAlignedRect()`
    // rounds outwards and so cuts no text.
    return captionRect(QRectF(child->geometry()), QSizeF(size), captionPosition_, captionAlignment_, kCaptionGap)
        .toAlignedRect();
}

void ElasticPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void ElasticPanel::setCaptionPos(int pos) {
    captionPos_ = pos;
    update();
}

void ElasticPanel::setWordWrap(bool on) {
    wordWrap_ = on;
    update();
}

void ElasticPanel::setAppearance(int appearance) {
    appearance_ = appearance;
    update();
}

void ElasticPanel::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ElasticPanel::setFontScaling(bool on) {
    fontScaling_ = on;
    // A base height of 0 means that none has been taken. Switching scaling off and on again keeps
    // the first base, so the font does not drift.
    if (on && baseHeight_ == 0) {
        baseFont_ = font();
        baseHeight_ = height();
    }
    scaleFont();
}

// While scaling is on, the new font counts as the one for the base height and is scaled at once.
void ElasticPanel::setBaseFont(const QFont& font) {
    baseFont_ = font;
    if (!fontScaling_) setFont(font);
    scaleFont();
}

void ElasticPanel::scaleFont() {
    if (!fontScaling_ || baseHeight_ <= 0 || height() <= 0) return;
    QFont f = baseFont_;
    const double points = baseFont_.pointSizeF();
    // A base of 9 points at height 300 gives 12 points at height 400. A font set in pixels reports
    // -1 points and stays unscaled.
    if (points > 0) f.setPointSizeF(std::max(1.0, points * height() / baseHeight_));
    setFont(f);
}

// Works from the fractions and never from the current geometry, so rounding does not add up over
// many resizes.
void ElasticPanel::arrange() {
    const QSizeF panel(size());
    for (auto it = fractions_.cbegin(); it != fractions_.cend(); ++it)
        it.key()->setGeometry(shownRect(it.key(), fromFractions(it.value(), panel)));
}

void ElasticPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With proportions off, a child at 0.25 of 400 pixels gets 0.2 when the panel grows to 500,
    // which is still pixel 100.
    if (autoSize_) arrange();
    else if (event->oldSize().isValid()) {
        // A child placed while the panel was off keeps its place in pixels; its fractions follow.
        for (auto it = fractions_.begin(); it != fractions_.end(); ++it)
            it.value() = toFractions(fromFractions(it.value(), QSizeF(event->oldSize())), QSizeF(size()));
    }
    // Before the signals, so that their handlers find the new font as well as the new places.
    scaleFont();
    emit RealignFrame();
    emit ResizeChildren();
    // The handlers may have given the children other fonts, and so other heights.
    if (autoSize_) arrange();
}

void ElasticPanel::childEvent(QChildEvent* event) {
    // The child may already be partly destroyed, so its pointer serves only as a key. A key left
    // behind would make `arrange()` use a deleted widget.
    if (event->removed()) fractions_.remove(static_cast<QWidget*>(event->child()));
    QWidget::childEvent(event);
}

void ElasticPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QPalette& pal = palette();
    // The panel's own caption and frame.
    if (appearance_ == 2 || appearance_ == 4) qDrawShadePanel(&painter, rect(), pal, false, 1);
    else if (appearance_ == 3 || appearance_ == 5) qDrawShadePanel(&painter, rect(), pal, true, 1);
    if (!caption_.isEmpty()) {
        static const Qt::Alignment columns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        static const Qt::Alignment rows[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        // 7 means column 2 and row 1, right and middle. The clamp keeps the indexes inside the two
        // tables.
        const int pos = std::clamp(captionPos_, 0, 8);
        const Qt::Alignment a = columns[alignmentColumn(pos)] | rows[alignmentRow(pos)];
        painter.setPen(pal.color(QPalette::WindowText));
        painter.drawText(rect().adjusted(3, 2, -3, -2), int(a) | Qt::TextShowMnemonic | (wordWrap_ ? Qt::TextWordWrap : 0),
                         shownText(caption_));
    }
    // Each visible child: its effect and its caption.
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisibleTo(this)) continue;
        // The child covers its own area, so just the rim is seen: 2 pixels at the left and top, 1
        // at the right and bottom.
        const QRect r = child->geometry().adjusted(-2, -2, 1, 1);
        switch (effect_) {
        case Raised: qDrawShadePanel(&painter, r, pal, false, 1); break;
        case RaisedFramed: qDrawShadePanel(&painter, r, pal, false, 2); break;
        case Inset: qDrawShadePanel(&painter, r, pal, true, 1); break;
        case InsetFramed: qDrawShadePanel(&painter, r, pal, true, 2); break;
        case Fillet: qDrawPlainRect(&painter, r, pal.color(QPalette::Dark), 1); break;
        case Groove: qDrawShadeRect(&painter, r, pal, true, 1, 0); break;
        // Moved by 3, the rectangle shows as a strip 4 pixels wide to the right of the child and
        // below it.
        case Shadow: painter.fillRect(r.translated(3, 3), pal.color(QPalette::Shadow)); break;
        case RaisedPartial: qDrawShadeLine(&painter, r.bottomLeft(), r.bottomRight(), pal, false); break;
        case InsetPartial: qDrawShadeLine(&painter, r.bottomLeft(), r.bottomRight(), pal, true); break;
        default: break;
        }
        const QRect c = childCaptionRect(child);
        if (!c.isEmpty()) {
            painter.setPen(pal.color(QPalette::WindowText));
            painter.drawText(c, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, captionText(child));
        }
    }
    Q_UNUSED(event);
}

void ElasticPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Taken here, so that the panel below does not report the same release.
    event->accept();
    emit MouseUp(event->button(), event->position().toPoint());
}

} // namespace zarfin::pages
