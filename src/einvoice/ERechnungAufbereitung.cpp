#include "einvoice/ERechnungAufbereitung.h"

#include "admin/Vorgänge.h"
#include "database/FirmenEinstellungen.h"
#include "einvoice/ERechnung.h"
#include "platform/dialogs/Dialogs.h"

namespace zarfin {

QString ERechnungAusgeschaltetText() {
    return QStringLiteral("Die E-Rechnungsdaten (ZUGFeRD/XRechnung) werden nicht erzeugt, weil die Firmeneinstellung "
                          "\"ZUGFeRDDatenAufbereiten\" (E-Rechnungsdaten aufbereiten) ausgeschaltet ist.");
}

bool ERechnungAufbereitungSicherstellen() {
    if (ZUGFeRDDatenAufbereitenAktiv) return true;
    if (!dialogs::askYesNo(ERechnungAusgeschaltetText() +
                               "\r\rSoll die Einstellung jetzt eingeschaltet werden?\r(Nein: es wird keine "
                               "E-Rechnung ausgegeben.)",
                           true, dialogs::programTitle() + " / E-Rechnung"))
        return false;
    ERechnungAufbereitenSetzen(true);
    return true;
}

QString ERechnungFehlerText(const QString& Meldung, const jet::Recordset& Vorgang) {
    QStringList text;
    if (!Meldung.isEmpty()) text << Meldung << QString();
    const QList<Prüfzeile> zeilen = ERechnungDatenPrüfen(Vorgang);
    if (zeilen.isEmpty()) return text.join(u'\r').trimmed();
    text << QStringLiteral("Laut Prüfung der E-Rechnungsdaten fehlt noch:");
    for (const Prüfzeile& z : zeilen)
        text << "- " + z.Bereich + ": " + z.Variable + (z.Hinweis.isEmpty() ? QString() : " (" + z.Hinweis + ")");
    return text.join(u'\r');
}

} // namespace zarfin
