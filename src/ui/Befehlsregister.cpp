#include "ui/Befehlsregister.h"

#include "platform/system/SharedState.h"

#include <QHash>

namespace zarfin {

namespace {
QHash<QString, Befehlshandler>& handler() {
    static QHash<QString, Befehlshandler> register_;
    return register_;
}

// Empty as before main registers; a test registers what it needs.
[[maybe_unused]] const bool befehlsregisterZurücksetzenAngemeldet = system::registerStateReset([] { handler().clear(); });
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

} // namespace zarfin
