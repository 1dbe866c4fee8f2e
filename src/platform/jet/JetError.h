// The one error type of the database layer: a Jet error number and its text.
// Callers test the number (3022 duplicate key, 3021 no current record, ...).
#pragma once

#include <QString>
#include <stdexcept>

namespace zarfin::jet {

class JetError : public std::runtime_error {
public:
    JetError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace zarfin::jet
