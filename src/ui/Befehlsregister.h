// The main window's commands by name. Each area's windows target registers the
// commands whose windows it owns at start-up (`<Area>BefehleRegistrieren`, called
// by main), so the shell's dispatcher runs them without linking those windows.
// The command table keeps which check comes first; the handler runs after it.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

// What a command gets from the dispatcher: the clicked tool, its menu text and
// the table's argument (mode, kind, list code) and search text.
struct Befehlsaufruf {
    QString werkzeug;
    QString text;
    int argument = 0;
    QString suche;
};

using Befehlshandler = std::function<void(const Befehlsaufruf& aufruf)>;

// Registers the handler of a command, replacing an earlier one; an empty
// handler removes it.
void BefehlRegistrieren(const QString& name, Befehlshandler handler);

// Runs the command's handler; false when no handler is registered, so the
// caller tells the user that this version lacks the command.
bool BefehlAusführen(const QString& name, const Befehlsaufruf& aufruf);

} // namespace zarfin
