#include "ui/Befehlsregister.h"

#include "platform/system/SharedState.h"

#include <QHash>

namespace zarfin {

namespace {
QHash<QString, Befehlshandler>& handler() {
    static QHash<QString, Befehlshandler> register_;
    return register_;
}

QHash<QString, std::any>& typisierte() {
    static QHash<QString, std::any> register_;
    return register_;
}

// Empty as before main registers; a test registers what it needs.
[[maybe_unused]] const bool befehlsregisterZurücksetzenAngemeldet = system::registerStateReset([] {
    handler().clear();
    typisierte().clear();
});
} // namespace

void BefehlRegistrieren(const QString& name, Befehlshandler befehl) {
    if (befehl) handler().insert(name, std::move(befehl));
    else handler().remove(name);
}

bool BefehlAusführen(const QString& name, const Befehlsaufruf& aufruf) {
    // A copy: the handler may register commands while it runs.
    const Befehlshandler befehl = handler().value(name);
    if (!befehl) return false;
    befehl(aufruf);
    return true;
}

namespace detail {

void TypisiertenBefehlSpeichern(const QString& name, std::any befehl) {
    if (befehl.has_value()) typisierte().insert(name, std::move(befehl));
    else typisierte().remove(name);
}

const std::any* TypisierterBefehl(const QString& name) {
    const auto it = typisierte().constFind(name);
    return it == typisierte().cend() ? nullptr : &*it;
}

} // namespace detail

} // namespace zarfin
