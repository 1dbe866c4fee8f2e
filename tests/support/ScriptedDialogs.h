// The dialog seam for tests: records every box shown and answers from a queue.
// A question with no queued answer fails the running test.
#pragma once

#include "platform/dialogs/Dialogs.h"

#include <deque>
#include <variant>
#include <vector>

namespace zarfin::test {

struct ShownDialog {
    QString kind; // "message", "question", "input", "openFile", "saveFile", "folder", "colour", "font"
    QString title;
    QString text; // a font choice: the font offered, "family size"
    bool confirmOverwrite = false; // saveFile: the file dialog asks itself about an existing file
    QString description = {};      // folder: what the dialog says the folder is for
    dialogs::Answer defaultAnswer = dialogs::Answer::Ok; // message box: the button that Enter presses
};

class ScriptedDialogs final : public dialogs::Dialogs {
public:
    // A queued reply: a button, a text (input box, file or folder; nullopt cancels),
    // a colour or a font.
    using Reply = std::variant<dialogs::Answer, std::optional<QString>, std::optional<std::uint32_t>,
                               std::optional<dialogs::FontChoice>>;

    void answer(dialogs::Answer a) { replies_.push_back(a); }
    void answerText(std::optional<QString> text) { replies_.push_back(std::move(text)); }
    void answerColour(std::optional<std::uint32_t> c) { replies_.push_back(c); }
    void answerFont(std::optional<dialogs::FontChoice> f) { replies_.push_back(std::move(f)); }

    const std::vector<ShownDialog>& shown() const { return shown_; }
    // All texts shown, in order (title and body of each).
    QStringList texts() const;
    // True when some box's body contains the given text.
    bool showed(const QString& part) const;
    std::size_t pendingReplies() const { return replies_.size(); }
    void clear() { shown_.clear(); }

    dialogs::Answer messageBox(const QString& text, const QString& title, dialogs::Buttons buttons,
                               dialogs::Icon icon, dialogs::Answer defaultAnswer) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultValue) override;
    std::optional<QString> openFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                    const QString& filter, bool confirmOverwrite = true) override;
    std::optional<QString> folder(const QString& title, const QString& startPath,
                                  const QString& description = {}) override;
    std::optional<std::uint32_t> colour(const QString& title, std::uint32_t initial) override;
    std::optional<dialogs::FontChoice> font(const QString& title, const dialogs::FontChoice& initial) override;

private:
    template <class T> T take(const ShownDialog& asked, T fallback);
    std::optional<QString> takeText(const QString& kind, const QString& title, const QString& text);

    std::deque<Reply> replies_;
    std::vector<ShownDialog> shown_;
};

// Installs a fresh ScriptedDialogs for the lifetime of the object.
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogs& operator*() { return *dialogs_; }
    ScriptedDialogs* operator->() { return dialogs_; }

private:
    ScriptedDialogs* dialogs_;
    std::unique_ptr<dialogs::Dialogs> previous_;
};

} // namespace zarfin::test
