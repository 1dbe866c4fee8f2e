// The engine's windows on Qt: progress box with cancel, the options dialog
// ("Ausgabeeinstellungen"), the preview window, the designer and printing.
#pragma once

#include "platform/report/Engine.h"

#include <QDialog>

// Declares the Qt windows behind the engine's user interface and the class that opens them. The
// engine calls QtEngineUi through the EngineUi interface; it creates the dialogs, waits for the
// user and returns the result. Only the progress box outlives a single call.
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zarfin::report {

class ProgressBox : public QDialog {
    Q_OBJECT
public:
    ProgressBox(const QString& title, QWidget* parent);
    // False once the user pressed "Abbrechen".
    bool update(const QString& text, int percent);
    bool cancelled() const { return cancelled_; }

private:
    QLabel* text_;
    QProgressBar* bar_;
    // Kept so that update() can name this button to the event pump.
    QPushButton* abbrechen_ = nullptr;
    // Stays true once set; a new print needs a new box.
    bool cancelled_ = false;
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(const QString& title, const QString& text, const PrintOptions& options, QWidget* parent);
    PrintOptions options() const;

private:
    // The options as passed in, the base for the result of options().
    PrintOptions options_;
    QRadioButton* drucker_;
    QRadioButton* vorschau_;
    QRadioButton* datei_;
    QComboBox* druckerWahl_;
    QSpinBox* kopien_;
    QSpinBox* bisSeite_;
    QComboBox* sortierung_;
};

class QtEngineUi final : public EngineUi {
public:
    void progressStart(QWidget* owner, const QString& title) override;
    bool progress(const QString& text, int percent) override;
    void progressEnd() override;
    bool optionsDialog(QWidget* owner, const QString& title, const QString& text, PrintOptions& options) override;
    int designer(QWidget* owner, const QString& title, int kind, const QString& file,
                 const QList<Definition>& definitions) override;
    int preview(QWidget* owner, const QString& previewFile) override;
    int printPages(QWidget* owner, const RenderedPages& pages, const PrintOptions& options, int copies,
                   Ergebnis& failure) override;
    bool rtfEditor(QWidget* owner, QString& rtf) override;

private:
    // Null while no progress is shown; progressStart() sets it and progressEnd() deletes the box.
    ProgressBox* box_ = nullptr;
};

} // namespace zarfin::report
