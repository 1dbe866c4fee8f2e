#include "platform/dialogs/windows/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zarfin::dialogs {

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
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (const auto& c : choices) {
        QPushButton* b = box.addButton(c.caption, c.role);
        made.emplace_back(b, c.answer);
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
    bool ok = false;
    QString value = QInputDialog::getText(parent(), title, prompt, QLineEdit::Normal, defaultValue, &ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    QString path = QFileDialog::getOpenFileName(parent(), title, startPath, filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& startPath,
                                           const QString& filter, bool confirmOverwrite) {
    QString path = QFileDialog::getSaveFileName(
        parent(), title, startPath, filter, nullptr,
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::folder(const QString& title, const QString& startPath) {
    QString path = QFileDialog::getExistingDirectory(parent(), title, startPath);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<std::uint32_t> QtDialogs::colour(const QString& title, std::uint32_t initial) {
    QColor chosen = QColorDialog::getColor(QColor::fromRgb(initial), parent(), title);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.rgb() & 0xFFFFFFu;
}

std::optional<FontChoice> QtDialogs::font(const QString& title, const FontChoice& initial) {
    QFont start(initial.family);
    if (initial.pointSize > 0) start.setPointSizeF(initial.pointSize);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, start, parent(), title);
    if (!ok) return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

} // namespace zarfin::dialogs
