// The general import's run for a table of a database source (dBASE, Access):
// every source row becomes a new row of the target table, or changes the row
// its search value finds when there are assignments for existing rows. Values
// go over as the source types them, Text cut to the target's size and lone CRs
// of memos made CR LF. One transaction: a duplicate key or a value its field
// cannot take refuses only its row, any other error (also in the preparation)
// rolls the whole run back.
#pragma once

#include "exchange/Importziel.h"

#include <QString>
#include <QStringList>

namespace zarfin {

class Importquelle;

struct TabellenImportAuftrag : ImportAuftrag {
    QString Quelltabelle;
};

// The source value as the target takes it: a memo's lone CRs (when it holds no
// CR LF) become CR LF, then a text is cut to `textgröße` characters when above 0.
QVariant TabellenImportWert(QVariant wert, bool memo, int textgröße);

// Runs the import; its message holds the result or the error for the window
// to show. Without a source (it was closed when another could not be opened)
// the run fails like the engine's.
ImportErgebnis TabelleImportieren(const TabellenImportAuftrag& auftrag, const Importquelle* quelle);

} // namespace zarfin
