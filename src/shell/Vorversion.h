// A workstation's first run: the settings a previous version left behind are
// offered for ZARFIN.INI. The store is the platform's; this system has none, so
// the program's source reports nothing and tests inject one.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace zarfin {

using Einträge = QList<std::pair<QString, QString>>;
// The entries of one section of an application ("ZARFIN70", ...) in the store.
using Vorversionsquelle = std::function<Einträge(const QString& anwendung, const QString& abschnitt)>;

// The store of this system: always empty.
Vorversionsquelle KeineVorversion();

// Does nothing once "VariableFontGröße" is in the INI file. Otherwise takes the
// newest version of 7, 6, 5, 4 whose "Window State" has a "State", asks, and on Yes
// copies its sections "Window State" and "BackUp" into ZARFIN.INI.
void VorversionÜbernehmen(const Vorversionsquelle& quelle);

} // namespace zarfin
