#include "platform/input/windows/TDBText.h"

#include "platform/input/TextFormat.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QValidator>

namespace zarfin::input {

namespace {

// Converts what the format converts and refuses text with a character it does not take.
class TextFormatValidator final : public QValidator {
public:
    TextFormatValidator(const QString& format, QObject* parent) : QValidator(parent), format_(format) {}

    State validate(QString& input, int&) const override {
        for (QChar& c : input) {
            c = textFormatConvert(format_, c);
            if (!textFormatAllows(format_, c)) return Invalid;
        }
        return Acceptable;
    }

private:
    QString format_;
};

constexpr int kDropDownHöhe = 120;

} // namespace

TDBText::~TDBText() {
    // The area goes unwatched: its focus given up as it goes would reach a filter
    // of an input half gone, for an area no longer a text edit.
    if (QPlainTextEdit* bereich = dropDown_.data()) {
        bereich->removeEventFilter(this);
        delete bereich;
    }
}

void TDBText::setFormat(const QString& format) {
    format_ = format;
    const auto* old = dynamic_cast<const TextFormatValidator*>(validator());
    setValidator(format.isEmpty() ? nullptr : new TextFormatValidator(format, this));
    delete old;
}

void TDBText::openDropDown() {
    if (dropDown_) return;
    auto* bereich = new QPlainTextEdit;
    bereich->setObjectName(QStringLiteral("DropDownBereich"));
    bereich->setTabChangesFocus(true);
    bereich->setWindowFlags(Qt::Popup);
    bereich->setAttribute(Qt::WA_DeleteOnClose);
    bereich->setFont(font());
    // Stored texts break lines with CR LF, the editing area with LF.
    bereich->setPlainText(QString(text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    bereich->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(dropDownWidth_ > 0 ? dropDownWidth_ : width(), kDropDownHöhe)));
    bereich->installEventFilter(this);
    dropDown_ = bereich;
    dropDownTaken_ = true;
    bereich->show();
    bereich->setFocus(Qt::PopupFocusReason);
}

bool TDBText::handleKey(QKeyEvent* event) {
    if (dropDownKey_ == 0 || event->key() != dropDownKey_ || event->modifiers() != Qt::NoModifier) return false;
    openDropDown();
    return true;
}

bool TDBText::eventFilter(QObject* watched, QEvent* event) {
    if (watched != dropDown_) return InputLine::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Escape || (dropDownKey_ != 0 && taste == dropDownKey_)) {
            dropDownTaken_ = taste != Qt::Key_Escape;
            dropDown_->close();
            return true;
        }
    } else if (event->type() == QEvent::Close) {
        const QString neu = dropDown_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        dropDown_->removeEventFilter(this);
        dropDown_ = nullptr;
        if (dropDownTaken_ && neu != text()) {
            setText(neu);
            setDataChanged(true);
        }
        emit closeUp();
    }
    return false;
}

} // namespace zarfin::input
