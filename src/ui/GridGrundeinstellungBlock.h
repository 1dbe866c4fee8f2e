// What the blocks of the default column sets share: statements on one column by
// its data field that do nothing when the control lacks that column, and the
// grid width read once per block.
#pragma once

#include "ui/GridGrundeinstellung.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace zarfin::grundeinstellung {

// One row of a block's table; an empty cell (-1, "", 0) leaves the setting.
struct Spalteneinstellung {
    Spalteneinstellung(QString feld, int order = -1, QString caption = {}, int merge = 0, QString format = {}, double breite = 0)
        : Feld(std::move(feld)), Order(order), Caption(std::move(caption)), Merge(merge), Format(std::move(format)),
          Breite(breite) {}
    QString Feld;
    int Order;
    QString Caption;
    int Merge;
    QString Format;
    double Breite;  // fraction of the grid width
};

class Block {
public:
    Block(grid::ColumnSet& spalten, double breite, const GrundeinstellungsWerte& werte)
        : spalten(spalten), werte(werte), W(float(breite)) {}

    void setze(const QString& feld, const std::function<void(grid::Column&)>& einstellung);
    // Moves the column to display position `position`; the columns from there on move one place on.
    void order(const QString& feld, int position);
    void breite(const QString& feld, double anteil);
    void caption(const QString& feld, const QString& text);
    // Columns still headed by their field name get the field's German caption of `tabelle`.
    void beschriftungen(const QString& tabelle);
    void format(const QString& feld, const QString& format);
    // Adds the value items in order, then turns translation on.
    void werteliste(const QString& feld, std::initializer_list<std::pair<const char*, const char*>> einträge);
    // The rows of a table, each row's settings in the order order, caption, merge, format, width.
    void tabelle(std::initializer_list<Spalteneinstellung> zeilen);

    grid::ColumnSet& spalten;
    const GrundeinstellungsWerte& werte;
    const float W;  // the grid's width in twips, single precision as the control gives it
};

// The blocks by layout code.
void Artikel(Block& b);                               // 1
void Personen(Block& b);                              // 2
void Textbausteine(Block& b);                         // 4
void Vorgangszeilen(Block& b);                        // 1000
void Rechnungen(Block& b);                            // 5, 102
void Rechnungsbuch(Block& b);                         // 201
void Vorgänge(Block& b);                              // 3, 100, 101
void Provisionen(Block& b);                           // 6
void ArtikelSonderlisten(Block& b, qint16 code);      // 300 to 306
void Seriennummern(Block& b);                         // 307, 308
void LieferantenRabatte(Block& b);                    // 309
void ArtikelRabatte(Block& b);                        // 310
void Mahnliste(Block& b);                             // 601
void Anschriften(Block& b);                           // 700, 701
void Vario(Block& b);                                 // 703
void Kontakte(Block& b);                              // 704

} // namespace zarfin::grundeinstellung
