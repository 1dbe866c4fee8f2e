// The toolbar of the list kinds: the definition text the toolbar wrapper builds
// the band "mitb" from, which tools follow whether the list has rows, the
// rights each tool checks, the window's short popup and the criterion that
// finds a list row in the master-data window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zarfin {
namespace bars {
class Band;
}

// Entries "name;caption;picture;tooltip;shortcuts" joined by "|", an empty entry
// a separator; the closing "Schließen" has four fields.
QString ListenWerkzeugDefinition(int art);

// The bookkeeping export's tool name.
inline const QString kExportBelvan = QStringLiteral("ExportBelvan");

// Enables the tools by whether the list has rows (all of them, shown too, with
// AlleFreigeben); "Suchen" and "Schließen" stay as they are, and each kind's own
// tools that work on an empty list stay enabled.
void ListenWerkzeugeFreigeben(bars::Band& band, int art, bool vorhanden, bool AlleFreigeben, bool löschSperre);

// The payment button of the journal: an amount that is not 0 on a list with rows.
bool ZahlungBuchenFrei(const QVariant& zahlung, bool vorhanden);

// The rights a tool checks before it runs, in the order they are tested.
QList<int> WerkzeugRechte(int art, const QString& werkzeug);

// The popup of the window ("text;icon;disabled;ticked"): print, toolbar on/off, a line, cancel.
QStringList ListenPopupEinträge(bool werkzeugbandSichtbar);

// The master-data window's kind (1 articles, 2 accounts) a list kind's row
// opens with the tools "Artikel" and "Kunden"; 0 for none.
int StammdatenArtDerListe(int art);
// The find criterion on the row's number in that window.
QString StammsatzKriterium(int art, const QString& nummer);

} // namespace zarfin
