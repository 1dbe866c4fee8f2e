/*
 * Stands in for the real dialogs: each call first records in shown_ what it would show, then takes
 * the front reply from replies_, so replies must be queued in the order the program will ask. A
 * message box with only an Ok button takes none. ScriptedDialogsScope puts such an object in place
 * and, at its end, fails the test if replies are left over.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace zarfin::test {

using dialogs::Answer;

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& s : shown_) out << s.title << s.text;
    return out;
}

bool ScriptedDialogs::showed(const QString& part) const {
    for (const auto& s : shown_)
        if (s.text.contains(part)) return true;
    return false;
}

// T must be exactly one of the types in Reply, as get_if goes by the type held. A queued text of
// std::nullopt is a fitting reply and means cancel; `fallback` is returned only together with a
// test failure.
template <class T> T ScriptedDialogs::take(const ShownDialog& asked, T fallback) {
    if (replies_.empty()) {
        ADD_FAILURE() << "unexpected " << asked.kind.toStdString() << " \"" << asked.title.toStdString()
                      << "\": " << asked.text.toStdString();
        return fallback;
    }
    Reply reply = replies_.front();
    // Removed before its type is checked, so a reply that does not fit is used up: a text queued
    // for a Yes/No question gives a failure and No, and the next question gets the reply behind
    // it.
    replies_.pop_front();
    if (auto* value = std::get_if<T>(&reply)) return *value;
    ADD_FAILURE() << "queued reply does not fit " << asked.kind.toStdString() << ": "
                  << asked.text.toStdString();
    return fallback;
}

Answer ScriptedDialogs::messageBox(const QString& text, const QString& title, dialogs::Buttons buttons,
                                   dialogs::Icon, Answer defaultAnswer) {
    ShownDialog asked{buttons == dialogs::Buttons::Ok ? "message" : "question", title, text};
    asked.defaultAnswer = defaultAnswer;
    shown_.push_back(asked);
    if (buttons == dialogs::Buttons::Ok) return Answer::Ok;
    return take<Answer>(asked, buttons == dialogs::Buttons::YesNo ? Answer::No : Answer::Cancel);
}

std::optional<QString> ScriptedDialogs::takeText(const QString& kind, const QString& title,
                                                 const QString& text) {
    ShownDialog asked{kind, title, text};
    shown_.push_back(asked);
    return take<std::optional<QString>>(asked, std::nullopt);
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                                 const QString&) {
    return takeText("input", title, prompt);
}

std::optional<QString> ScriptedDialogs::openFile(const QString& title, const QString& startPath,
                                                 const QString&) {
    return takeText("openFile", title, startPath);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& startPath,
                                                 const QString&, bool confirmOverwrite) {
    const std::optional<QString> chosen = takeText("saveFile", title, startPath);
    // takeText has just added this dialog's record and nothing is added after it, so back() is
    // that record.
    shown_.back().confirmOverwrite = confirmOverwrite;
    return chosen;
}

std::optional<QString> ScriptedDialogs::folder(const QString& title, const QString& startPath,
                                               const QString& description) {
    const std::optional<QString> chosen = takeText("folder", title, startPath);
    shown_.back().description = description;
    return chosen;
}

std::optional<std::uint32_t> ScriptedDialogs::colour(const QString& title, std::uint32_t) {
    ShownDialog asked{"colour", title, {}};
    shown_.push_back(asked);
    return take<std::optional<std::uint32_t>>(asked, std::nullopt);
}

std::optional<dialogs::FontChoice> ScriptedDialogs::font(const QString& title, const dialogs::FontChoice& initial) {
    // The font offered, as "family size".
    ShownDialog asked{"font", title, initial.family + u' ' + QString::number(initial.pointSize)};
    shown_.push_back(asked);
    return take<std::optional<dialogs::FontChoice>>(asked, std::nullopt);
}

ScriptedDialogsScope::ScriptedDialogsScope() {
    auto scripted = std::make_unique<ScriptedDialogs>();
    // Kept as a plain pointer before ownership moves into install(), because operator-> still
    // needs it.
    dialogs_ = scripted.get();
    previous_ = dialogs::install(std::move(scripted));
}

ScriptedDialogsScope::~ScriptedDialogsScope() {
    // dialogs_ owns nothing, so it is read before the earlier dialogs go back in.
    if (dialogs_->pendingReplies() != 0)
        ADD_FAILURE() << dialogs_->pendingReplies() << " scripted replies were never asked for";
    dialogs::install(std::move(previous_));
}

} // namespace zarfin::test
