// The dialog "Artikel-Zugang importieren": a text file of stock receipts read
// into a preview (articles looked up, quantities checked) and, on request,
// added to `Artikelzugang` as unposted rows. The stock-receipt list opens it
// modally through ArtZugangAufruf and refreshes itself afterwards.
#pragma once

#include "core/Importbilanz.h"
#include "platform/grid/DatenArray.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {
namespace grid {
class TDBGrid;
}

class ImpArtZugang : public QDialog {
    Q_OBJECT
public:
    explicit ImpArtZugang(QWidget* parent = nullptr);
    ~ImpArtZugang() override;

    // The caller's font; the number is not used.
    void ArtZugangAufruf(const QFont& Schrift, int myArt);

    QLineEdit* Importdatei = nullptr;
    std::array<QComboBox*, 4> Combo1{};
    QCheckBox* Check1 = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    QLabel* C1Elastic2 = nullptr; // the status line
    std::array<QPushButton*, 3> Command1{};

    // The reading, as the lists, the file name and the first showing start it.
    void ZugangsdateiLesen();
    const grid::DatenArray& Vorschaudaten() const { return vorschaudaten_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void listeGewählt(int liste);
    void auswählen();
    void importieren();
    void spaltenbreiten();

    grid::DatenArray vorschaudaten_;
    // The lines the last reading left out, told with the import's result.
    Importbilanz übergangen_;
    bool lesenBereit_ = false;
    bool aktiviert_ = false;
    QString dateinameBeimEintritt_;
};

} // namespace zarfin
