// Status help that follows the focus: when one of the given controls gets the
// focus, its text goes to the main window's status band, or to another target.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace zarfin {

using StatushilfeAusgabe = std::function<void(const QString& text)>;

// The filter lives as long as `besitzer`. Without a target the text goes to the
// main window's status help.
void StatushilfenAnmelden(QObject* besitzer, const QList<QPair<QWidget*, QString>>& texte, StatushilfeAusgabe ziel = {});

} // namespace zarfin
