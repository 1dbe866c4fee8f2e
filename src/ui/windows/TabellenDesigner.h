// The grid designer "Tabellen-Designer": restyles one live grid, grid drop-down
// or drop-down list and stores its whole layout under the control's layout name
// ("Speichern"), or removes that layout so the default column set applies at the
// next opening ("Grundwerte einstellen"). "Abbruch" writes nothing.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace zarfin {
namespace grid {
class TDBGrid;
}

class TabellenDesigner : public QDialog {
    Q_OBJECT
public:
    enum Art { Grid, DropDown, Combo };

    explicit TabellenDesigner(QWidget* parent = nullptr);

    // The styled control and the title (callers pass its layout name). Reads the control.
    void daten(grid::TDBGrid* Steuerelement, Art art, const QString& FensterTitel);
    // The recordset behind a grid: its fields that no column shows are offered.
    void DatenRecSet(const jet::Recordset& mDatRecSet) { satz_ = mDatRecSet; }

    const grid::DatenArray& SpaltenTabelle() const { return tabelle_; }

    void done(int ergebnis) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DesignerWerteLesen();
    void ZeileZeigen();
    void ZeileÄndern(int zelle, const QVariant& wert);
    void FarbeWählen(int nummer);
    void FarbeZeigen(int nummer, qint64 farbe);
    void Verschieben(bool nachOben);
    void Speichern();
    void Grundwerte();
    int gewählteZeile() const;

    QPointer<grid::TDBGrid> steuerelement_;
    Art art_ = Grid;
    jet::Recordset satz_;
    grid::DatenArray tabelle_;
    QMap<int, QPushButton*> farbknöpfe_;
    QMap<int, qint64> farben_;
    bool zeigt_ = false;

    QLineEdit* titel_;
    QSpinBox* kopfzeilen_;
    QCheckBox* zeilenhöhe_;
    QCheckBox* auswahlspalte_;
    QComboBox* vertikalDaten_;
    QComboBox* vertikalTitel_;
    QListWidget* liste_;
    QLineEdit* spaltentitel_;
    QLineEdit* format_;
    QComboBox* ausrichtung_;
    QComboBox* titelAusrichtung_;
    QCheckBox* sichtbar_;
    QCheckBox* breite_;
    QCheckBox* fett_;
    QCheckBox* kursiv_;
};

} // namespace zarfin
