// The dialog seam on Qt's standard dialogs, installed by the app.
#pragma once

#include "platform/dialogs/Dialogs.h"

class QWidget;

namespace zarfin::dialogs {

// Each method blocks until its dialog is closed, while events go on being handled, so callers must
// expect other program code to run meanwhile. The class has no fields, so one object can serve
// every call.
class QtDialogs final : public Dialogs {
public:
    Answer messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon,
                      Answer defaultAnswer) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultValue) override;
    std::optional<QString> openFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    // The default arguments here apply only to calls made through this type; calls through Dialogs
    // use those declared there.
    std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                    const QString& filter, bool confirmOverwrite = true) override;
    std::optional<QString> folder(const QString& title, const QString& startPath,
                                  const QString& description = {}) override;
    // The number is 0xRRGGBB without alpha, for the initial colour and the result.
    std::optional<std::uint32_t> colour(const QString& title, std::uint32_t initial) override;
    std::optional<FontChoice> font(const QString& title, const FontChoice& initial) override;

private:
    static QWidget* parent();
};

} // namespace zarfin::dialogs
