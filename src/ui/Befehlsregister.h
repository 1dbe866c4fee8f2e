// The main window's commands by name. Each area's windows target registers the
// commands whose windows it owns at start-up (`<Area>BefehleRegistrieren`, called
// by main), so the shell's dispatcher runs them without linking those windows.
// The command table keeps which check comes first; the handler runs after it.
//
// Windows of one area open the work windows of another only through here: a
// menu command with its table arguments, or a typed command whose argument and
// result types live in the owning area's logic headers, so no area includes
// another area's window headers.
#pragma once

#include <QString>
#include <any>
#include <functional>
#include <optional>

namespace zarfin {

// What a command gets from the dispatcher: the clicked tool, its menu text and
// the table's argument (mode, kind, list code) and search text. A window that
// hands more over, and reads a result back, passes a pointer to a value of a
// type both sides know as `nutzlast`.
struct Befehlsaufruf {
    QString werkzeug;
    QString text;
    int argument = 0;
    QString suche;
    std::any nutzlast{};
};

using Befehlshandler = std::function<void(const Befehlsaufruf& aufruf)>;

// Registers the handler of a command, replacing an earlier one; an empty
// handler removes it.
void BefehlRegistrieren(const QString& name, Befehlshandler handler);

// Runs the command's handler; false when no handler is registered, so the
// caller tells the user that this version lacks the command.
bool BefehlAusführen(const QString& name, const Befehlsaufruf& aufruf);

namespace detail {
void TypisiertenBefehlSpeichern(const QString& name, std::any befehl);
const std::any* TypisierterBefehl(const QString& name);
} // namespace detail

// A typed command: `Aufruf` in, `Ergebnis` out. An empty handler removes it.
template <class Ergebnis, class Aufruf>
void BefehlRegistrieren(const QString& name, std::function<Ergebnis(const Aufruf&)> befehl) {
    detail::TypisiertenBefehlSpeichern(name, befehl ? std::any(std::move(befehl)) : std::any());
}

// Runs the typed command; none when no handler of these types is registered.
template <class Ergebnis, class Aufruf>
std::optional<Ergebnis> BefehlAufrufen(const QString& name, const Aufruf& aufruf) {
    const std::any* gespeichert = detail::TypisierterBefehl(name);
    const auto* befehl = gespeichert ? std::any_cast<std::function<Ergebnis(const Aufruf&)>>(gespeichert) : nullptr;
    if (!befehl) return std::nullopt;
    // A copy: the handler may register commands while it runs.
    const std::function<Ergebnis(const Aufruf&)> ausführen = *befehl;
    return ausführen(aufruf);
}

} // namespace zarfin
