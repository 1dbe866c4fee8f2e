#include "shell/windows/WebUpdateStarten.h"

#include "core/windows/FensterPosition.h"
#include "shell/Programmstart.h"
#include "shell/WebUpdate.h"
#include "shell/WebUpdateKomponente.h"
#include "ui/windows/Fensterfortschritt.h"

#include <QProcess>
#include <QWidget>

namespace zarfin {

void WebUpdateStarten() {
    // Each path goes as an argument of its own, never through a shell. Whether
    // the start worked is not examined: the program ends either way.
    const auto starter = [](const QString& programm, const QStringList& argumente, const QString& ordner) {
        QProcess::startDetached(programm, argumente, ordner);
    };
    const auto komponente = [](const WebUpdateAufruf& aufruf) {
        Fensterfortschritt fortschritt;
        return WebUpdateKomponente(aufruf, fortschritt);
    };
    if (!WebUpdateAusführen(WebUpdateAufrufDesProgramms(), komponente, starter)) return;
    if (Hauptfenster) Hauptfenster->close();
}

bool WebUpdateBeimStart() {
    if (!WebUpdateBeimStartFragen(StartDatum)) return false;
    QWidget* haupt = Hauptfenster;
    WebUpdateStarten();
    return haupt && !haupt->isVisible();
}

} // namespace zarfin
