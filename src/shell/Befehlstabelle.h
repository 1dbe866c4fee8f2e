// The commands of the main window's menus and toolbar: tool name, menu text,
// the check that comes first, and the command that the registry runs after it.
// Looked up in table order by the exact tool name; a name not in the table does nothing.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zarfin {

enum class Prüfung {
    Keine,
    Innen,          // the target checks for itself
    Recht,          // RechtPrüfen(recht)
    Wächter,        // the close-all guard with right `recht` (-1: none)
    RechtUndWächter // RechtPrüfen(recht), then the guard without a right
};

struct Befehl {
    QString werkzeug;
    QString text; // the menu text, without its access-key mark
    Prüfung prüfung;
    int recht;    // -1 when the check takes none
    QString befehl; // the registered command's name
    int argument; // mode, kind, list code or master-data kind; else 0
    QString suche = {}; // master data: the caption part of an open window of the kind
};

const std::vector<Befehl>& Befehlstabelle();

// The first row of that exact name, or null.
const Befehl* BefehlSuchen(const QString& werkzeug);

// Runs the row's check; false when the command must end (the refusal has been shown).
bool BefehlPrüfen(const Befehl& befehl, const std::function<bool(long)>& recht,
                  const std::function<bool(long)>& wächter);

// The message of a command whose window this version does not have.
QString NichtVerfügbarText(const QString& menütext);

} // namespace zarfin
