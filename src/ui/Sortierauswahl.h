// The extended sort of a list: a sort list "Artikel.[Warengruppe] ASC,
// Artikel.[Preis] DESC" (no ORDER BY) built from the columns of the list's
// recordset. The sort dialog shows the two lists this class keeps.
#pragma once

#include <QStringList>

namespace zarfin::jet {
class Recordset;
}

namespace zarfin {

// "Artikel.[Preis]" for every field with a base table and field that is no Memo
// or Long Binary, in field order.
QStringList SortierbareSpalten(const jet::Recordset& satz);

class Sortierauswahl {
public:
    // The columns of `spalten` not yet in `aktSortierung` stay available; entries
    // of the old list whose column is gone stay in the sort.
    Sortierauswahl(const QStringList& spalten, const QString& aktSortierung);

    const QStringList& Verfügbar() const { return verfügbar_; }
    const QStringList& Sortierung() const { return sortierung_; }

    // Moves available column `zeile` to the sort; false when there is none.
    bool Hinzufügen(int zeile, bool aufsteigend);
    // Removes sort line `zeile`; its column does not become available again.
    void Entfernen(int zeile);
    // Every column available again, the sort empty.
    void Löschen();
    // The sort list, trimmed; empty for no sort.
    QString Text() const;

private:
    QStringList spalten_, verfügbar_, sortierung_;
};

} // namespace zarfin
