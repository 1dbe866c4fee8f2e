/*
 * Stores a picture with a position number and works out the target rectangle afresh at each paint,
 * so it follows the panel's size without further bookkeeping.
 */
#include "platform/input/windows/PicturePanel.h"

#include <QPainter>

namespace zarfin::input {

PicturePanel::PicturePanel(QWidget* parent) : QWidget(parent) {}

void PicturePanel::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PicturePanel::setPicturePos(int position) {
    position_ = position;
    update();
}

QRect PicturePanel::pictureRect() const {
    if (picture_.isNull()) return {};
    const QSize size = picture_.size();
    switch (position_) {
    case Stretched: return rect();
    // A picture larger than the panel gets a negative corner and is cut on both sides: 300 wide in
    // 100 starts at -100.
    case Centred: return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    case Zoomed: {
        // A 200 x 100 picture in a 100 x 100 panel becomes 100 x 50 and starts at (0, 25).
        const QSize scaled = size.scaled(this->size(), Qt::KeepAspectRatio);
        return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    }
    // Takes TopLeft and also numbers outside the enum.
    default: return QRect(QPoint(0, 0), size);
    }
}

void PicturePanel::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
}

} // namespace zarfin::input
