// The dialog "Artikel-Import" of the transaction window: an import file chosen,
// its columns assigned to the five targets, the rows narrowed by customer and
// number prefixes and previewed beside the stored articles, then handed back
// with "Import durchführen"; or the transaction's article lines exported to a
// file the import reads back. The caller shows it modally, reads its results
// once it has hidden itself and then destroys it, which stores its settings.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {
namespace grid {
class TDBGrid;
}

class VorgangArtikelImport : public QDialog {
    Q_OBJECT
public:
    // AnzeigeFont for every control; kdnr the transaction's customer; the lines
    // of the transaction (a clone is kept for the export) and its document number.
    VorgangArtikelImport(const QFont& AnzeigeFont, const QString& kdnr, const jet::Recordset& Zeilen,
                         const QString& IdentNr, QWidget* parent = nullptr);
    ~VorgangArtikelImport() override;

    // True unless "Import durchführen" ended the dialog.
    bool AktionAbbruch() const { return abbruch_; }
    QString AuswahlImportFeldtrenner() const;
    // One row per taken file row: article number, order number, delivered
    // quantity and, when its column is assigned, ordered quantity; CR LF after each.
    QString AktionRückzeilen() const { return rückzeilen_; }
    // The file line of each handed row, for the messages of the transaction window.
    const QList<qint64>& AktionRückzeilenNummern() const { return rückzeilenNummern_; }
    QString AuswahlImportDatei() const { return importDatei_; }
    // The column name chosen for target 0 to 4, "" while the list shows its hint.
    QString AuswahlImportSpalten(int mIndex) const;

    // The column lists from the file's header, with the stored mapping.
    void ImportSpaltenLaden();
    // The preview, the info panel and the result under the current choices.
    void ImportVorschauAufbauen();
    void ImportdateiWählen();
    void ExportdateiWählen();
    void Exportieren();

    QLabel* ImportDateiAktuell = nullptr;
    QLabel* ExportDateiAktuell = nullptr;
    QGroupBox* ExportGruppe = nullptr;
    QComboBox* Feldtrenner = nullptr;
    QCheckBox* Check1 = nullptr;
    // "erste Zeile enthält Spaltenüberschriften": set by the file's first line
    // when the file is chosen; the user may change it.
    QCheckBox* Überschrift = nullptr;
    QLabel* Dateianfang = nullptr; // the file's first lines
    std::array<QComboBox*, 5> ImportSpalte{};
    std::array<QLineEdit*, 2> MskText{};
    std::array<grid::TDBGrid*, 2> TDBGrid1{};
    QLabel* Info = nullptr;
    std::array<QPushButton*, 5> commask{};

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void aufbauen();
    void hinweiseSetzen();
    void ausgewählt();
    // Each column as wide as its heading and its widest text among the first rows.
    void spaltenbreitenAnpassen(grid::TDBGrid* g);
    // The other grid follows the current row of grid `index`.
    void zeileAbgleichen(int index);
    void infoFarbe(const QColor& farbe);
    // The heading choice by the file's first line, and that line shown.
    void dateianfangZeigen();

    QString kdnr_;
    jet::Recordset zeilen_;
    QString importDatei_, exportDatei_;
    std::array<QString, 2> suchtextBeimEintritt_;
    grid::DatenArray dateiDaten_, artikelDaten_;
    QString rückzeilen_;
    QList<qint64> rückzeilenNummern_;
    bool abbruch_ = true;
    bool bereit_ = false;
    bool aktiviert_ = false;
};

} // namespace zarfin
