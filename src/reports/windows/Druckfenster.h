// What the two print dialog windows share: named controls, the popup that
// chooses the kind of a new report, the keys of the report list and the save
// dialog of an export file.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QEvent;
class QFont;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zarfin::input {
class TDBText;
}

namespace zarfin::druckfenster {

// The frame of both print dialog windows: how the window was closed, the
// destination clicked last and the report entry chosen. Closing it by other
// means than its buttons counts as "Abbruch".
class Druckfenster : public QDialog {
public:
    // The window "Druckausgabe", closed only through its buttons, with the frame
    // of the report files and their list.
    Druckfenster(const char* name, QWidget* parent);
    ~Druckfenster() override;

    bool Druckabbruch() const { return abbruch_; }
    int AusgabeZielRpt() const { return ziel_; }
    // The text of the entry chosen on closing, and the closing button's index.
    QString Tag() const { return tag_; }
    int ListenTag() const { return listenTag_; }
    void RahmenTitelSetzen(const QString& titel);

protected:
    void reject() override { schließen(0); }
    // Buttons 0 "Abbruch", 1 "OK", 2 "Ändern", 3 "Neu" note how the window
    // closes; "Abbruch" closes it at once. False for any other button.
    bool schließen(int knopf);
    // "OK", "Ändern", "Neu": "Neu" with several project kinds asks for the kind
    // (false when the popup is dismissed); an empty copies input becomes 1; the
    // selected entry and the currency are taken.
    bool übernehmen(int knopf, const QListWidget& liste, QLineEdit& kopien, const QComboBox& währung,
                    const QString& popupTitel);

    // Loading lays out the upper part over the button row, gives every control
    // the display font and restores the position.
    void laden(QLayout* oben, QLayout* leiste, const QFont& AnzeigeFont, int breite, int höhe);
    // Runs each time the window is shown or becomes active.
    virtual void aktivieren() = 0;
    bool event(QEvent* e) override;

    QGroupBox* VideoSoftElastic2;
    QListWidget* List1;
    int ziel_ = 0;

private:
    bool abbruch_ = false;
    QString tag_;
    int listenTag_ = 0;
};

// A button commask(i) that is never the default by pressing Enter elsewhere.
QPushButton* Knopf(QWidget* eltern, int i, const char* text, const char* tipp);

template <typename T> T* Benannt(T* w, const char* name, const char* tipp = nullptr) {
    w->setObjectName(QString::fromUtf8(name));
    if (tipp) w->setToolTip(QString::fromUtf8(tipp));
    return w;
}

// A text input whose F7 opens a larger editor under it; closing the editor
// gives the focus back to the input.
input::TDBText* Textfeld(QWidget* eltern, const char* name, const char* tipp);
// The editor `faktor` times as wide as the input is now.
void EditorBreiteSetzen(input::TDBText* feld, int faktor);

// Puts a chosen placeholder in at the cursor of a line or text input,
// replacing the selection; nothing for an empty text.
void AmCursorEinfügen(QWidget* feld, const QString& text);

// Button 5: the address chosen from the accounts with an e-mail address
// replaces the input's value and ticks the mail box; false when none was chosen.
bool MailAdresseÜbernehmen(QLineEdit& adresse, QCheckBox& emailAusgabe, const QFont& schrift);
// The e-mail text block chosen: its body replaces the mail text, its subject
// the subject; with `fokus` the focus goes to each input that was replaced.
void TextbausteinÜbernehmen(QLineEdit& betreff, QPlainTextEdit& text, const QFont& schrift, bool fokus);

// An input with its button to the right.
QHBoxLayout* Zeile(QWidget* links, QWidget* rechts);

// The popup of "Neu" with several project kinds: false when dismissed, else
// ProjektArtNeu holds the chosen kind.
bool NeueProjektArtWählen(const QString& titel);

// Delete released on the report list removes the selected report with its
// companion files after asking; with Ctrl the printer assignment is reset.
// True when the event was that key.
bool ReportlisteTaste(QListWidget& liste, QEvent* e);

// The save dialog of an export file: "Dateiexport <caption>-Format", starting
// at the file name (with the extension) or at the company database's folder.
std::optional<QString> ExportdateiWählen(const QString& titel, const QString& beschriftung,
                                         const QString& endung, const QString& name);

} // namespace zarfin::druckfenster
