#include "platform/input/windows/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zarfin::input {
namespace {

// In a narrow window the caption gives up to half its width and shortens its
// lines at the end, so that the record's kind and number stay readable; the
// whole caption is its tool tip then.
class Beschriftung : public QLabel {
public:
    explicit Beschriftung(QWidget* parent) : QLabel(parent) {}
    QSize minimumSizeHint() const override { return {sizeHint().width() / 2, QLabel::minimumSizeHint().height()}; }
    void setzen(const QString& text) {
        setText(text);
        tippSetzen();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()), gekürzt().join(u'\n'));
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        tippSetzen();
    }

private:
    void tippSetzen() { setToolTip(gekürzt() != zeilen() ? text() : QString()); }
    QStringList zeilen() const {
        QStringList z = text().split(u'\n');
        for (QString& zeile : z)
            if (zeile.endsWith(u'\r')) zeile.chop(1);
        return z;
    }
    QStringList gekürzt() const {
        QStringList z = zeilen();
        for (QString& zeile : z) zeile = fontMetrics().elidedText(zeile, Qt::ElideRight, contentsRect().width());
        return z;
    }
};

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent), caption_(new Beschriftung(this)) {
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
    static_cast<Beschriftung*>(caption_)->setzen(caption);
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
