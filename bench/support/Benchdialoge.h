// Nobody sits at a benchmark: messages are kept (the last one, for the
// benchmark's error) and questions get one fixed answer.
#pragma once

#include "platform/dialogs/Dialogs.h"

namespace zarfin::bench {

class Benchdialoge final : public dialogs::Dialogs {
public:
    // `frage` answers every box with more than an OK button.
    explicit Benchdialoge(dialogs::Answer frage = dialogs::Answer::Ok) : frage_(frage) {}

    dialogs::Answer messageBox(const QString& text, const QString&, dialogs::Buttons knöpfe, dialogs::Icon,
                               dialogs::Answer) override {
        letzte = text;
        return knöpfe == dialogs::Buttons::Ok ? dialogs::Answer::Ok : frage_;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<std::uint32_t> colour(const QString&, std::uint32_t) override { return std::nullopt; }
    std::optional<dialogs::FontChoice> font(const QString&, const dialogs::FontChoice&) override { return std::nullopt; }

    QString letzte;

private:
    dialogs::Answer frage_;
};

} // namespace zarfin::bench
