// What the two print dialog windows share: named controls, the popup that
// chooses the kind of a new report, the keys of the report list and the save
// dialog of an export file.
#pragma once

#include <QString>
#include <optional>

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QWidget;

namespace zarfin::druckfenster {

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

// Delete removes the selected report with its companion files after asking;
// with Ctrl the printer assignment is reset.
void ReportlisteTaste(QListWidget& liste, bool strg);

// The save dialog of an export file: "Dateiexport <caption>-Format", starting
// at the file name (with the extension) or at the company database's folder.
std::optional<QString> ExportdateiWählen(const QString& titel, const QString& beschriftung,
                                         const QString& endung, const QString& name);

} // namespace zarfin::druckfenster
