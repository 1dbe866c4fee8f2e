/*
 * Lays out six buttons around a caption label and reports what the mouse does with them. Each of
 * these children carries its code in the property "Teil", which teilBei reads back. A click emits
 * Bewegen with the code; mouse moves over a child pass through eventFilter and leave as
 * Mausbewegung, whose point can be handed to teilBei.
 */
#include "platform/grid/windows/SSDBData.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace zarfin::grid {

SSDBData::SSDBData(QWidget* parent) : QWidget(parent) {
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(1);
    zeile->addWidget(knopf(Navigatorteil::Erster, QStyle::SP_MediaSkipBackward, "Erster"));
    zeile->addWidget(knopf(Navigatorteil::SeiteZurück, QStyle::SP_MediaSeekBackward, "SeiteZurück"));
    zeile->addWidget(knopf(Navigatorteil::Vorheriger, QStyle::SP_ArrowLeft, "Vorheriger"));
    caption_ = new QLabel(this);
    caption_->setObjectName("Beschriftung");
    caption_->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour that setColours gives it.
    caption_->setAutoFillBackground(true);
    caption_->setMinimumWidth(80);
    caption_->setProperty("Teil", int(Navigatorteil::Beschriftung));
    // Qt sends moves without a pressed button just to widgets that track the mouse, so the
    // children need this as well as the navigator.
    caption_->setMouseTracking(true);
    caption_->installEventFilter(this);
    zeile->addWidget(caption_, 1);
    zeile->addWidget(knopf(Navigatorteil::Nächster, QStyle::SP_ArrowRight, "Nächster"));
    zeile->addWidget(knopf(Navigatorteil::SeiteVor, QStyle::SP_MediaSeekForward, "SeiteVor"));
    zeile->addWidget(knopf(Navigatorteil::Letzter, QStyle::SP_MediaSkipForward, "Letzter"));
    setMouseTracking(true);
}

QToolButton* SSDBData::knopf(int teil, QStyle::StandardPixmap symbol, const QString& name) {
    auto* k = new QToolButton(this);
    k->setObjectName(name);
    k->setIcon(style()->standardIcon(symbol));
    k->setAutoRaise(true);
    k->setProperty("Teil", teil);
    k->setMouseTracking(true);
    k->installEventFilter(this);
    connect(k, &QToolButton::clicked, this, [this, teil] { emit Bewegen(teil); });
    return k;
}

void SSDBData::setCaption(const QString& text) { caption_->setText(text); }
QString SSDBData::caption() const { return caption_->text(); }

void SSDBData::setColours(const QColor& hintergrund, const QColor& text) {
    QPalette p = caption_->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, text);
    caption_->setPalette(p);
}

int SSDBData::teilBei(const QPoint& punkt) const {
    const QWidget* w = childAt(punkt);
    // A point over no child gives 0, the value teilBei uses for none.
    return w ? w->property("Teil").toInt() : 0;
}

bool SSDBData::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* w = static_cast<QWidget*>(watched);
        // The event's position is relative to the child: x 5 in a button that starts at x 30 is
        // reported as 35.
        emit Mausbewegung(w->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    // The base filter returns false, so the child still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace zarfin::grid
