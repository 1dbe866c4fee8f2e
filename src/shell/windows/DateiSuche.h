// The database finder "Dateisuche": search a volume for company databases, take
// one from the recently opened list or the file dialog, and make it the open one.
#pragma once

#include "database/Fortschritt.h"
#include "platform/grid/DatenArray.h"
#include "shell/DateiSuche.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarfin {
namespace grid { class TDBGrid; }
namespace input { class TDBText; }

class DateiSuche : public QDialog, private Fortschritt {
    Q_OBJECT
public:
    explicit DateiSuche(QWidget* parent = nullptr);
    ~DateiSuche() override;

    // A volume of the drive list: the folder the search starts at and its text.
    struct Laufwerk {
        QString wurzel;
        QString text;
    };
    // Replaces the mounted volumes the list starts with; `aktuell` is selected.
    void LaufwerkeSetzen(const QList<Laufwerk>& laufwerke, int aktuell = 0);

    // 0 close, 1 search, 2 file dialog, 3 activate the marked hit, 4 recent list.
    void commask_Click(int Index);
    void TDBGrid1_HeadClick(int ColIndex);

    const grid::DatenArray& Trefferliste() const { return trefferliste_; }
    bool SucheLäuft() const { return sucheLäuft_; }

    QComboBox* Drive1;
    QLabel* AltesVerzeichnis;
    QRadioButton* Option1[2];
    input::TDBText* SuchtextDateiname;
    QPushButton* commask[5];
    grid::TDBGrid* TDBGrid1;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The walk's reports: the window repaints and takes the key or click that stops it.
    void melden(const QString& ordner) override;
    bool abbruchGewünscht() override { return !sucheLäuft_; }
    void suchen();
    void aktivieren();
    void auswählen();
    void historie();
    void wechseln(const QString& pfad);
    void trefferZeigen(const QString& titel);

    QList<Laufwerk> laufwerke_;
    grid::DatenArray trefferliste_;
    TrefferSortierung sortierung_;
    bool sucheLäuft_ = false;
    bool schließenNachSuche_ = false;
};

} // namespace zarfin
