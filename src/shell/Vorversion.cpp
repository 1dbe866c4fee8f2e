/*
 * Searches a settings source passed in by the caller for an earlier version and copies what it
 * finds into the INI file once the user agrees. The search stops at the first version found, so
 * one call asks at most one question.
 */
#include "shell/Vorversion.h"

#include "core/Ini.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"

namespace zarfin {

Vorversionsquelle KeineVorversion() {
    return [](const QString&, const QString&) { return Einträge(); };
}

void VorversionÜbernehmen(const Vorversionsquelle& quelle) {
    if (!IniLesen("Window State", "VariableFontGröße", "").isEmpty()) return;
    for (int n = 7; n >= 4; --n) {
        const QString anwendung = "ZARFIN" + QString::number(n) + "0";
        bool gefunden = false;
        for (const auto& [schlüssel, wert] : quelle(anwendung, "Window State"))
            if (schlüssel.compare("State", Qt::CaseInsensitive) == 0 && !wert.isEmpty()) gefunden = true;
        if (!gefunden) continue;
        // The question appends ".0": 7 reads "7.0/8.0", 6 reads "6.0".
        const QString version = n == 7 ? QStringLiteral("7.0/8") : QString::number(n);
        // No ends the search without trying older versions and writes nothing, so the next call
        // asks again while "VariableFontGröße" is still missing.
        if (!dialogs::askYesNo("Sollen Registrierungseinträge aus der Vorversion " + version + ".0 übernommen werden?",
                               false, ProgrammTitel))
            return;
        for (const QString& abschnitt : {QStringLiteral("Window State"), QStringLiteral("BackUp")})
            for (const auto& [schlüssel, wert] : quelle(anwendung, abschnitt))
                IniSchreiben(abschnitt, schlüssel, wert);
        return;
    }
}

} // namespace zarfin
