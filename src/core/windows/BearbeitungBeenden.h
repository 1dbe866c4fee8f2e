// Closing a window while an edit runs: nothing is lost silently and nothing
// left behind empty.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

// What the window does to end its edit, and whether it still runs afterwards.
struct Bearbeitung {
    bool getippt = false;
    std::function<void()> speichern;
    std::function<void()> verwerfen;
    std::function<bool()> läuft;
};

// With nothing typed the edit is dropped without a question; else `frage` asks
// whether to save: "Ja" saves, "Nein" drops, "Abbrechen" keeps the edit. True
// when the edit has ended; a save that was refused keeps it with what was typed.
bool BearbeitungBeenden(const QString& frage, const QString& titel, const Bearbeitung& b);

} // namespace zarfin
