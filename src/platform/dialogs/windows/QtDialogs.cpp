/*
 * Builds a modal Qt dialog for each question, waits for it to close and turns the result into a
 * plain value. Nothing is kept between calls: the boxes and file dialogs live on the stack and go
 * when the method returns. The three path methods share one course: construct, useProgramLocale(),
 * set the mode and options, then chosen(). Where a method returns an optional, no value means that
 * the user cancelled, which the caller must keep apart from an empty or zero answer.
 */
#include "platform/dialogs/windows/QtDialogs.h"

#include "platform/dialogs/windows/FileDialogLocale.h"
#include "platform/system/windows/ClickSequence.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace zarfin::dialogs {

// Asked anew for each dialog, since the active window changes; it is null when no window of the
// program is active, and the dialog then opens without a parent.
QWidget* QtDialogs::parent() { return QApplication::activeWindow(); }

Answer QtDialogs::messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon,
                             Answer defaultAnswer) {
    QMessageBox box(parent());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // The role, not the order in the list, decides where the platform places a button, and it lets
    // Qt find the one that Escape presses. An "&" in a caption marks the Alt key shortcut, as
    // Alt+J for "&Ja".
    struct Choice {
        Answer answer;
        QString caption;
        QMessageBox::ButtonRole role;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{Answer::Ok, "OK", QMessageBox::AcceptRole}}; break;
    case Buttons::OkCancel:
        choices = {{Answer::Ok, "OK", QMessageBox::AcceptRole},
                   {Answer::Cancel, "Abbrechen", QMessageBox::RejectRole}};
        break;
    case Buttons::YesNo:
        choices = {{Answer::Yes, "&Ja", QMessageBox::YesRole}, {Answer::No, "&Nein", QMessageBox::NoRole}};
        break;
    case Buttons::YesNoCancel:
        choices = {{Answer::Yes, "&Ja", QMessageBox::YesRole},
                   {Answer::No, "&Nein", QMessageBox::NoRole},
                   {Answer::Cancel, "Abbrechen", QMessageBox::RejectRole}};
        break;
    }
    // With buttons of our own, the return value of exec() does not name an answer, so each button
    // is kept beside its answer and compared with clickedButton() afterwards.
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (const auto& c : choices) {
        QPushButton* b = box.addButton(c.caption, c.role);
        // A double click whose first click opened the box does not answer it.
        system::oneClickPerSequence(b);
        made.emplace_back(b, c.answer);
        // A defaultAnswer that is not among the choices, such as Cancel for a YesNo box, matches
        // no button and leaves the default to Qt.
        if (c.answer == defaultAnswer) box.setDefaultButton(b);
    }
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button) return answer;
    // Closed by Escape or the window frame: the cancelling answer.
    if (buttons == Buttons::YesNo) return Answer::No;
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultValue) {
    // Only this flag tells a cancelled box from an emptied field: OK on an empty line returns an
    // empty string, not nullopt.
    bool ok = false;
    QString value = QInputDialog::getText(parent(), title, prompt, QLineEdit::Normal, defaultValue, &ok);
    if (!ok) return std::nullopt;
    return value;
}

namespace {
// The one path the user chose; none when cancelled.
std::optional<QString> chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList paths = dialog.selectedFiles();
    if (paths.isEmpty() || paths.first().isEmpty()) return std::nullopt;
    return paths.first();
}
} // namespace

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    QFileDialog dialog(parent(), title, startPath, filter);
    // This comes before the other settings because it switches to Qt's own dialog, whose widgets
    // and model the locale handling works on.
    useProgramLocale(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& startPath,
                                           const QString& filter, bool confirmOverwrite) {
    QFileDialog dialog(parent(), title, startPath, filter);
    useProgramLocale(dialog);
    // No file mode is set, so Qt's default stays and a name that does not exist yet can be chosen.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The option is worded as a refusal, hence the negation: confirmOverwrite true leaves Qt's
    // question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return chosen(dialog);
}

std::optional<QString> QtDialogs::folder(const QString& title, const QString& startPath, const QString& description) {
    QFileDialog dialog(parent(), title, startPath);
    useProgramLocale(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!description.isEmpty()) {
        // Below the dialog's own rows, across all its columns.
        auto* text = new QLabel(QString(description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), &dialog);
        // The label belongs to the dialog and is deleted with it. Row rowCount() is the first one
        // past the existing grid, so no widget of the dialog is covered.
        text->setObjectName(QStringLiteral("description"));
        text->setWordWrap(true);
        if (auto* raster = qobject_cast<QGridLayout*>(dialog.layout()))
            raster->addWidget(text, raster->rowCount(), 0, 1, raster->columnCount());
    }
    return chosen(dialog);
}

// The colour is 0xRRGGBB on the way in and out. QColor::rgb() puts an opaque alpha on top, so red
// comes back as 0xFFFF0000 and the mask makes it 0xFF0000. A cancelled dialog yields an invalid
// colour, which is why black, 0, is still a real answer.
std::optional<std::uint32_t> QtDialogs::colour(const QString& title, std::uint32_t initial) {
    QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial), parent(), title);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.rgb() & 0xFFFFFFu;
}

std::optional<FontChoice> QtDialogs::font(const QString& title, const FontChoice& initial) {
    QFont start(initial.family);
    // Qt accepts only sizes above zero; with 0 or less the font keeps its default size.
    if (initial.pointSize > 0) start.setPointSizeF(initial.pointSize);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, start, parent(), title);
    // getFont() hands back the start font on cancel, so the flag has to be checked, not the font.
    if (!ok) return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

} // namespace zarfin::dialogs
