#include "platform/input/windows/TDBText.h"

#include "platform/input/TextFormat.h"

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

} // namespace

void TDBText::setFormat(const QString& format) {
    format_ = format;
    const auto* old = dynamic_cast<const TextFormatValidator*>(validator());
    setValidator(format.isEmpty() ? nullptr : new TextFormatValidator(format, this));
    delete old;
}

} // namespace zarfin::input
