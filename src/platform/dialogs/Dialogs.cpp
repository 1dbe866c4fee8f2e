/*
 * Holds the one installed dialog implementation and routes every shorthand through current() to
 * it, so install() has to run before the first box is asked for.
 */
#include "platform/dialogs/Dialogs.h"

#include <stdexcept>

namespace zarfin::dialogs {

namespace {
// Created on first call, so install() also works during another file's static initialisation.
std::unique_ptr<Dialogs>& slot() {
    static std::unique_ptr<Dialogs> instance;
    return instance;
}
QString titleOr(const QString& title) { return title.isEmpty() ? programTitle() : title; }
} // namespace

std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs) {
    // After the swap the parameter holds the previous implementation, which the caller then owns;
    // install(nullptr) empties the slot.
    std::swap(slot(), dialogs);
    return dialogs;
}

// The reference lasts only while that implementation lives, so don't keep it across an install().
Dialogs& current() {
    if (!slot()) throw std::logic_error("no dialog implementation installed");
    return *slot();
}

QString programTitle() { return QStringLiteral("Zarfin ") + QString::number(ZARFIN_MAJOR_VERSION); }

void message(const QString& text, Icon icon, const QString& title) {
    current().messageBox(text, titleOr(title), Buttons::Ok, icon, Answer::Ok);
}

bool askYesNo(const QString& text, bool defaultYes, const QString& title) {
    // Any answer other than Yes counts as no.
    return current().messageBox(text, titleOr(title), Buttons::YesNo, Icon::Question,
                                defaultYes ? Answer::Yes : Answer::No) == Answer::Yes;
}

bool askOkCancel(const QString& text, const QString& title) {
    return current().messageBox(text, titleOr(title), Buttons::OkCancel, Icon::Question, Answer::Ok) ==
           Answer::Ok;
}

Answer askYesNoCancel(const QString& text, Answer defaultAnswer, const QString& title) {
    // Passed on unreduced, so callers can tell No from Cancel.
    return current().messageBox(text, titleOr(title), Buttons::YesNoCancel, Icon::Question, defaultAnswer);
}

std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultValue) {
    return current().inputBox(prompt, titleOr(title), defaultValue);
}

} // namespace zarfin::dialogs
