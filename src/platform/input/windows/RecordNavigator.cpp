#include "platform/input/windows/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zarfin::input {

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    const auto add = [this, layout](Part part, const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(QStringLiteral("navigator%1").arg(int(part)));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, part] {
            const int records = part == PreviousPage || part == NextPage ? pageStep_ : 1;
            emit Move(part, part == Previous || part == PreviousPage ? -records : records);
        });
        layout->addWidget(b);
    };
    add(First, QStringLiteral("|<"));
    add(PreviousPage, QStringLiteral("<<"));
    add(Previous, QStringLiteral("<"));
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_, 1);
    add(Next, QStringLiteral(">"));
    add(NextPage, QStringLiteral(">>"));
    add(Last, QStringLiteral(">|"));
}

void RecordNavigator::setCaption(const QString& caption) {
    caption_->setText(caption);
}

QString RecordNavigator::caption() const {
    return caption_->text();
}

QToolButton* RecordNavigator::button(Part part) const {
    return findChild<QToolButton*>(QStringLiteral("navigator%1").arg(int(part)));
}

void RecordNavigator::setColours(const QColor& text, const QColor& back) {
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

} // namespace zarfin::input
