// The seam for every modal interaction: message boxes, questions, input box and
// the file, folder, colour and font choices. No code shows a QMessageBox itself;
// the app installs the Qt implementation, tests a scripted one.
#pragma once

#include "platform/system/SharedState.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace zarfin::dialogs {

enum class Icon { None, Information, Warning, Critical, Question };

enum class Answer { Ok, Cancel, Yes, No };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

struct FontChoice {
    QString family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
};

// One implementation answers all modal interactions of the process.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A box with the given buttons; defaultAnswer is the button that Enter presses.
    virtual Answer messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon,
                              Answer defaultAnswer) = 0;
    // Returns no value when the user cancels.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultValue) = 0;
    // filter in Qt form ("Datenbanken (*.mdb);;Alle Dateien (*)").
    virtual std::optional<QString> openFile(const QString& title, const QString& startPath,
                                            const QString& filter) = 0;
    // confirmOverwrite false: the caller asks its own question about an existing file.
    virtual std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                            const QString& filter, bool confirmOverwrite = true) = 0;
    // description: what the folder is for and what was set before, shown in the dialog.
    virtual std::optional<QString> folder(const QString& title, const QString& startPath,
                                          const QString& description = {}) = 0;
    // Colours as 0xRRGGBB.
    virtual std::optional<std::uint32_t> colour(const QString& title, std::uint32_t initial) = 0;
    virtual std::optional<FontChoice> font(const QString& title, const FontChoice& initial) = 0;
};

// Installs the implementation; returns the one it replaced.
std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
Dialogs& current();
// Tests install their own; each starts with none installed.
inline void resetState() { install(nullptr); }
inline const bool stateRegistered = system::registerStateReset(resetState);

// Shorthands for the common boxes. The default title is the program's name; a
// plain message box has no icon, as the program's OK boxes have none.
void message(const QString& text, Icon icon = Icon::None, const QString& title = {});
bool askYesNo(const QString& text, bool defaultYes = true, const QString& title = {});
bool askOkCancel(const QString& text, const QString& title = {});
// Yes, No or Cancel.
Answer askYesNoCancel(const QString& text, Answer defaultAnswer = Answer::Yes, const QString& title = {});
std::optional<QString> input(const QString& prompt, const QString& title = {}, const QString& defaultValue = {});

// The title of boxes that name none.
QString programTitle();

} // namespace zarfin::dialogs
