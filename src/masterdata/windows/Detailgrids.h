// The detail grids of the master-data window: the present grids of the page
// shown loaded once per record, their columns set up on first use, their
// permissions in browse and edit mode, the check of a changed cell, the
// checks and automatic values of a row before it is written, refused writes
// reported, the keys while a record is edited (look-ups, cell and row copy),
// the status help, the contact preview shown on a double-click, and the
// variable table's layout.
#pragma once

#include "masterdata/Detailtabellen.h"
#include "masterdata/DetailZeilen.h"
#include "platform/jet/Recordset.h"

#include <QObject>
#include <array>

namespace zarfin {
class GridDropDownListe;
class Maskenbereich;
enum class DetailTastenAktion; // moc reads no umlauts: its names stay out of this header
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
    // The settings key of the variable table's layout for the mask in use.
    QString VarioLayoutSchlüssel;
    // The drop-down lists MskDrop(0..2) with their rows DataDrop(0..2) and sort.
    std::array<GridDropDownListe*, 3> DropDowns{};
    // The cell's text when a list opens, then the list value the user moves to.
    QVariant DropDownStartwert;

    // At load, at every reposition and at an activation outside edit mode.
    void GeladenZurücksetzen() { DetailGeladen = {}; }
    // Loads the present grids of the visible page and of page 0 for the key.
    void UntertabellenLaden(const QVariant& AktuellerSchlüssel, bool Bearbeitungsmodus);
    // Rows may be added, changed and deleted only in edit mode, never in the
    // customer's serial numbers.
    void ModusSetzen(bool Bearbeitungsmodus);
    // Checks the row each grid holds in edit, typed text in an open cell
    // included, before any is written: false when one is refused, which is told
    // with its grid's page and cell shown.
    bool OffeneZeilenPrüfen();
    // Writes those rows inside the transaction that stores the record; false
    // when one was refused. What tells why waits for ZeilenZurücknehmen.
    bool OffeneZeilenSchreiben();
    // That transaction was rolled back: the rows it wrote are in edit again as
    // typed, and a refusal is told.
    void ZeilenZurücknehmen();
    // Something was entered in the grids during the edit: a row still in edit
    // or, for a new record, a row already written for it.
    bool ZeilenEingegeben(bool neuerDatensatz) const;
    // Applies the stored layout of the mask in use to a person's variable table.
    void VarioSpaltenEinrichten(int slot);
    // At an activation after the first: the lists of the present grids read their
    // rows again (not the bill of material's, which a save refreshes).
    void DropDownsNeuAbfragen();
    // The window's parts are being destroyed: their events are no longer watched.
    void Entladen() { entladen_ = true; }

protected:
    // The status help when a grid takes the focus in edit mode.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A bill-of-material row was written or deleted: the article's price follows.
    void PreisNeuBerechnen();
    // Esc with nothing to discard: the window's tool "Schließen" (names of signals stay ASCII for moc).
    void BearbeitungAbbrechen();

private:
    void einrichten(int slot);
    void rechteSetzen(int slot, bool Bearbeitungsmodus);
    // The frame style of an address grid by the column the cell cursor stands in.
    void rahmenNachSpalte(int slot);
    void verbinden(int slot);
    // The check of a changed cell of the row in edit: its value in the field's
    // type put back; false when the change is refused.
    bool spalteUmwandeln(int slot, int spalte);
    void zeilePrüfen(int slot, bool* abbrechen);
    // The checks of the slot's row in edit; a refusal is told, its cell made current: false.
    bool zeileGeprüft(int slot);
    bool zeileOffen(int slot) const;
    void seiteZeigen(int slot);
    // Shown at once, or kept while the rows are written in the record's transaction.
    void melden(const QString& text);
    void öffnen(int slot);
    void zeilenKopieren(int slot);
    DetailTastenAktion aktionFür(int slot, int taste, Qt::KeyboardModifiers umschalt) const;
    void tasteGedrückt(int slot, int taste, bool* verbraucht);
    void nachschlagen(int slot, int liste, bool f3);
    void zellenkopie(int slot);
    void statushilfe(int slot);
    void vorschauZeigen(int slot);
    void varioPopup(int slot);

    MaskenFensterZustand& zustand_;
    Maskenbereich& fläche_;
    std::array<bool, DetailSlotAnzahl> verbunden_{};
    QVariant schlüssel_;
    // The rows written in the record's transaction, as typed: by slot, the stored
    // row's bookmark (empty for a new row) and the values of the grid's columns.
    struct GeschriebeneZeile {
        int slot;
        QByteArray lesezeichen;
        QVariantList werte;
    };
    QList<GeschriebeneZeile> geschrieben_;
    bool schreiben_ = false;
    QString zurückgehalten_;
    int abgelehnt_ = -1;
    bool bearbeitung_ = false;
    bool entladen_ = false;
};

} // namespace zarfin
