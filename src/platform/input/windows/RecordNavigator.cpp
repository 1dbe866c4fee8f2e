/*
 * Builds a row of buttons around a label and turns each click into a Move signal; it holds no
 * record position itself. The part number links everything: it names the button object, is sent
 * with the signal and finds the button again.
 */
#include "platform/input/windows/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zarfin::input {

// The caption keeps its lines whole: a cut number would read as another record's.
RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
    // A child widget does not paint its own background by default, so the back colour of
    // setColours would not show.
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
            // The page step is read at the click, so a later setPageStep counts. With a step of
            // 10, PreviousPage sends -10 and Next 1; First and Last also send 1, so the receiver
            // must go by the part.
            const int records = part == PreviousPage || part == NextPage ? pageStep_ : 1;
            emit Move(part, part == Previous || part == PreviousPage ? -records : records);
        });
        layout->addWidget(b);
    };
    add(First, QStringLiteral("|<"));
    add(PreviousPage, QStringLiteral("<<"));
    add(Previous, QStringLiteral("<"));
    caption_->setAlignment(Qt::AlignCenter);
    // Otherwise the label would guess the format and could read a caption with tags as rich text.
    caption_->setTextFormat(Qt::PlainText);
    layout->addWidget(caption_, 1);
    add(Next, QStringLiteral(">"));
    add(NextPage, QStringLiteral(">>"));
    add(Last, QStringLiteral(">|"));
}

void RecordNavigator::setCaption(const QString& caption) {
    // Kept unaltered, so caption() returns the line ends as they were set.
    text_ = caption;
    // Its lines end in CR LF; a label shows the CR as a character of its own.
    caption_->setText(QString(caption).remove(u'\r'));
}

QString RecordNavigator::caption() const { return text_; }

QToolButton* RecordNavigator::button(Part part) const {
    // The name must match the one the constructor gives, such as "navigator5" for PreviousPage.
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
