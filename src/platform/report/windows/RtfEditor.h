// The engine's RTF editor: the text with bold, italic and underline, OK or Abbrechen.
#pragma once

#include <QDialog>

class QTextEdit;

namespace zarfin::report {

class RtfEditor : public QDialog {
    Q_OBJECT
public:
    RtfEditor(const QString& rtf, QWidget* parent = nullptr);
    QString rtf() const;
    QTextEdit* editor() const { return text_; }

private:
    QTextEdit* text_;
};

} // namespace zarfin::report
