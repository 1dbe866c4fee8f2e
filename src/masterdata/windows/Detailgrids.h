// The detail grids of the master-data window: the present grids of the page
// shown loaded once per record, their columns set up on first use, their
// permissions in browse and edit mode, the checks and automatic values of a
// row before it is written, the row copy (F7), and refused writes reported.
#pragma once

#include "masterdata/Detailtabellen.h"
#include "masterdata/DetailZeilen.h"
#include "platform/jet/Recordset.h"

#include <QObject>
#include <array>

namespace zarfin {
class Maskenbereich;
struct MaskenFensterZustand;

class Detailgrids : public QObject {
    Q_OBJECT
public:
    Detailgrids(MaskenFensterZustand& zustand, Maskenbereich& fläche, QObject* parent = nullptr);

    int StammArt = 0;
    QString Schlüsselfeld, BasisSQL; // of the window's record list
    bool FensterBereit = false;
    // The slot's rows belong to the current record.
    std::array<bool, DetailSlotAnzahl> DetailGeladen{};
    std::array<int, DetailSlotAnzahl> DetailLetzteSpalte{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<QHash<QString, int>, DetailSlotAnzahl> DropDownSpalten;
    std::array<jet::Recordset, DetailSlotAnzahl> DataGrid;

    // At load, at every reposition and at an activation outside edit mode.
    void GeladenZurücksetzen() { DetailGeladen = {}; }
    // Loads the present grids of the visible page and of page 0 for the key.
    void UntertabellenLaden(const QVariant& AktuellerSchlüssel, bool Bearbeitungsmodus);
    // Rows may be added, changed and deleted only in edit mode, never in the
    // customer's serial numbers.
    void ModusSetzen(bool Bearbeitungsmodus);

signals:
    // A bill-of-material row was written or deleted: the article's price follows.
    void PreisNeuBerechnen();

private:
    void einrichten(int slot);
    void rechteSetzen(int slot, bool Bearbeitungsmodus);
    void verbinden(int slot);
    void zeilePrüfen(int slot, bool* abbrechen);
    void öffnen(int slot);
    void zeilenKopieren(int slot);

    MaskenFensterZustand& zustand_;
    Maskenbereich& fläche_;
    std::array<bool, DetailSlotAnzahl> verbunden_{};
    QVariant schlüssel_;
    bool bearbeitung_ = false;
};

} // namespace zarfin
