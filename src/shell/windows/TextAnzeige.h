// Shows a text a caller hands in and saves it, as handed in, to the file the caller names.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zarfin {

class TextAnzeige : public QDialog {
    Q_OBJECT
public:
    explicit TextAnzeige(QWidget* parent = nullptr);

    void AnzeigetextÜbergeben(const QString& text);
    void AnzeigeDateinamenÜbergeben(const QString& pfad) { dateiname_ = pfad; }
    void AnzeigeTitelÜbergeben(const QString& titel) { setWindowTitle(titel); }

    // "Speichern": the text handed in, not what the user typed.
    void Speichern();

private:
    QPlainTextEdit* TDBText1;
    QString text_;
    QString dateiname_;
};

} // namespace zarfin
