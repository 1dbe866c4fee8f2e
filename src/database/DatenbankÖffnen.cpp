#include "database/DatenbankÖffnen.h"

#include "platform/dialogs/Dialogs.h"

namespace zarfin {
namespace {

constexpr double kAktuelleStruktur = 1807;

} // namespace

bool StrukturPrüfungÜberspringen(const QString& versionsInfo, bool strukturTest,
                                 std::optional<bool> kundenAngehängt) {
    bool ok = false;
    double version = versionsInfo.trimmed().toDouble(&ok);
    if (!ok) version = 0;
    return version >= kAktuelleStruktur && !strukturTest && kundenAngehängt == false;
}

QString ErsteHauptwährungErfragen() {
    for (;;) {
        const auto antwort = dialogs::current().inputBox(
            "Die Zarfin-Datenbank wurde noch nicht auf die Mehrwährungsfähigkeit umgestellt!\n\n"
            "Bitte geben Sie die Währungsbezeichnung für die bisher vorhandenen Vorgänge ein. Sie können bis "
            "zu 5 Zeichen dafür verwenden.",
            QString(), "DM");
        const QString währung = antwort.value_or(QString()).trimmed().left(5);
        if (!währung.isEmpty()) return währung;
        dialogs::message("Die Währungsbezeichnung wird für die\nUmstellung unbedingt benötigt!\n\n"
                         "Bitte wiederholen Sie die Eingabe.");
    }
}

} // namespace zarfin
