/*
 * Runs the core helpers for moving and copying a record on behalf of a grid. The core moves the
 * record or forms its text, while a JetError from it is logged here and goes no further. After a
 * real move the grid is reloaded and follows the record.
 */
#include "ui/windows/GridDatensatzHilfen.h"

#include "core/DatensatzHilfen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zarfin {

bool ZeileVerschieben(jet::Recordset& satz, grid::TDBGrid* Grid, bool NachOben, const QString& Schlüsselfeld) {
    const int spalte = Grid->columnSet().indexOf(Schlüsselfeld);
    const qint64 zeile = Grid->currentRow();
    // Stops before the recordset is touched when the key column is missing, no row is current or
    // its key text is blank.
    if (spalte < 0 || zeile < 0 || Grid->model()->displayText(zeile, spalte).trimmed().isEmpty()) return false;
    bool verschoben = false;
    try {
        verschoben = zarfin::ZeileVerschieben(satz, Grid->bookmark(), NachOben, Schlüsselfeld);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ZeileVerschieben"), fehler);
        return false;
    }
    if (!verschoben) return false;
    Grid->clearSelectedRows();
    Grid->reload();
    // The record now stands one line on: from row 4 moved up, the grid goes to row 3.
    Grid->setCurrentRow(zeile + (NachOben ? -1 : 1));
    return true;
}

void DatensatzInZwischenablage(const QString& Vorlage, const jet::Recordset& satz) {
    QString text;
    try {
        text = DatensatzText(Vorlage, satz);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatensatzInZwischenablage"), fehler);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

} // namespace zarfin
