/*
 * Turns the fields of a recordset into column names and edits an SQL sort list over them. The
 * constructor splits an existing sort text into lines and takes the columns they name out of the
 * available list; Hinzufügen moves further columns across, and Text joins the lines again. Löschen
 * refills the available list from the full list kept since construction.
 */
#include "ui/Sortierauswahl.h"

#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <exception>

namespace zarfin {

QStringList SortierbareSpalten(const jet::Recordset& satz) {
    QStringList spalten;
    try {
        for (const jet::Field& feld : satz.Fields()) {
            if (feld.Type() == jet::dbMemo || feld.Type() == jet::dbLongBinary) continue;
            if (feld.SourceTable().isEmpty() || feld.SourceField().isEmpty()) continue;
            spalten << feld.SourceTable() + u'.' + jet::sql::name(feld.SourceField());
        }
    } catch (const std::exception& fehler) {
        // The columns gathered before the failure are still returned.
        jet::logError(QStringLiteral("SortierbareSpalten"), fehler);
    }
    return spalten;
}

Sortierauswahl::Sortierauswahl(const QStringList& spalten, const QString& aktSortierung) : spalten_(spalten), verfügbar_(spalten) {
    if (aktSortierung.isEmpty()) return;
    for (const QString& stück : aktSortierung.split(u',')) {
        const QString eintrag = stück.trimmed();
        sortierung_ << eintrag;
        // The column name ends at the first "]": "Artikel.[Preis] DESC" is looked up as
        // "Artikel.[Preis]", while the sort line keeps its direction.
        const int klammer = eintrag.indexOf(u']');
        const QString spalte = klammer < 0 ? eintrag : eintrag.left(klammer + 1);
        for (int i = 0; i < verfügbar_.size(); ++i) {
            if (verfügbar_[i].compare(spalte, Qt::CaseInsensitive) == 0) {
                verfügbar_.removeAt(i);
                break;
            }
        }
    }
}

bool Sortierauswahl::Hinzufügen(int zeile, bool aufsteigend) {
    if (zeile < 0 || zeile >= verfügbar_.size()) return false;
    // Taking a column closes the gap: after row 0 is taken, the former row 1 is row 0.
    sortierung_ << verfügbar_.takeAt(zeile) + (aufsteigend ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return true;
}

void Sortierauswahl::Entfernen(int zeile) {
    if (zeile >= 0 && zeile < sortierung_.size()) sortierung_.removeAt(zeile);
}

void Sortierauswahl::Löschen() {
    verfügbar_ = spalten_;
    sortierung_.clear();
}

QString Sortierauswahl::Text() const { return sortierung_.join(QStringLiteral(", ")).trimmed(); }

} // namespace zarfin
