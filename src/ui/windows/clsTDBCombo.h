// The behaviour all key-picking drop-down lists share: the list's query opened
// sorted and read-only, its columns from the saved layout, rows shown limited,
// the drop-down sized to its columns, re-sorting by heading click, column moves
// and sizes saved as the list's layout, the selection list on F3 and F5, Enter
// moving on like Tab, status help on entry and the table popup on a right click.
#pragma once

#include "platform/jet/Recordset.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace zarfin {
namespace grid {
class TDBCombo;
}

// The keys the program's drop-down lists share: Down on a closed list without
// a value opens it, Enter on a closed list moves on as Tab does.
void DropDownTastenEinrichten(grid::TDBCombo* combo);

class clsTDBCombo : public QObject {
    Q_OBJECT
public:
    explicit clsTDBCombo(QObject* parent = nullptr);

    // mSortFeld and mSortRichtung may be replaced by the sort of the saved layout.
    // mStammTabelle is the layout code of the default column set, which a list
    // without a saved layout gets once the default column sets exist.
    void theCombo(const QString& mSQL, QString& mSortFeld, QString& mSortRichtung, const QString& mLayout, int mStammTabelle,
                  const QString& mBoundColumn, const QString& mListColumn, const QString& mHilfsText,
                  const QString& mUnsichtbarColumn, grid::TDBCombo* mCombo);
    // The drop-down may be at most 0.9 of mMaxControl's width.
    void theComboResize(const QFont& Ft, QWidget* mMaxControl);

    jet::Recordset Datensatz() const { return satz_; }
    double MaxBreite() const { return maxBreite_; }
    QString SortFeld() const { return sortFeld_; }
    QString SortRichtung() const { return sortRichtung_; }

private:
    void Öffnen();
    void Breite();
    void KopfKlick(int spalte);
    void TasteLos(int taste);
    void MausLos(Qt::MouseButton taste);

    QPointer<grid::TDBCombo> combo_;
    jet::Recordset satz_;
    QString sql_, sortFeld_, sortRichtung_, layout_, hilfsText_;
    int stammTabelle_ = 0;
    QVariant wert_;
    double maxBreite_ = 0;
    bool popupAktiv_ = false;
};

} // namespace zarfin
