/*
 * Splits a failure into number and text by its dynamic type, then joins both to the labels and
 * heading.
 */
#include "platform/jet/ErrorMessage.h"

#include "platform/jet/JetError.h"

namespace zarfin::jet {

// The pointer form of the cast yields null on other types instead of throwing, as noexcept needs.
int errorNumber(const std::exception& error) noexcept {
    const auto* jet = dynamic_cast<const JetError*>(&error);
    return jet ? jet->number() : 0;
}

QString errorDescription(const std::exception& error) {
    if (const auto* jet = dynamic_cast<const JetError*>(&error)) return jet->description();
    return QString::fromUtf8(error.what());
}

QString errorMessage(const QString& heading, int number, const QString& description, const QString& separator,
                     const QString& numberLabel, const QString& descriptionLabel) {
    // back() must not be called on an empty string, hence the test first.
    const QChar lineEnd = separator.isEmpty() ? QChar(u'\r') : separator.back();
    QString text = heading;
    if (!heading.isEmpty()) text += separator;
    return text + numberLabel + QString::number(number) + lineEnd + descriptionLabel + description;
}

// Only unpacks the exception; the other overload builds the text.
QString errorMessage(const QString& heading, const std::exception& error, const QString& separator,
                     const QString& numberLabel, const QString& descriptionLabel) {
    return errorMessage(heading, errorNumber(error), errorDescription(error), separator, numberLabel, descriptionLabel);
}

} // namespace zarfin::jet
