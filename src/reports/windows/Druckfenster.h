// What the two print dialog windows share: named controls, the popup that
// chooses the kind of a new report, the keys of the report list and the save
// dialog of an export file.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QEvent;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace zarfin::druckfenster {

// The frame of both print dialog windows: how the window was closed, the
// destination clicked last and the report entry chosen. Closing it by other
// means than its buttons counts as "Abbruch".
class Druckfenster : public QDialog {
public:
    using QDialog::QDialog;

    bool Druckabbruch() const { return abbruch_; }
    int AusgabeZielRpt() const { return ziel_; }
    // The text of the entry chosen on closing, and the closing button's index.
    QString Tag() const { return tag_; }
    int ListenTag() const { return listenTag_; }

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
