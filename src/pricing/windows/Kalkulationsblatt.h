// The window "Kalkulation": the calculation sheet of a transaction in two
// grids, the lines above (Fix marks editable) and the four calculation kinds
// below (rule and value editable), recomputed after every change. It takes the
// new net prices over into the lines and closes, prints the sheet through a
// "VGKalkulation" list project, or closes without change. The caller sets
// the document's lines, shows it modally and reads ActionFlag (false after the
// take-over, which changes the lines' prices).
#pragma once

#include "pricing/Blattrechnung.h"

#include <QDialog>
#include <vector>

class QPushButton;

namespace zarfin {

namespace grid {
class TDBDropDown;
class TDBGrid;
}

class Kalkulationsblatt : public QDialog {
    Q_OBJECT
public:
    explicit Kalkulationsblatt(QWidget* parent = nullptr);
    ~Kalkulationsblatt() override;

    // Fills the sheet from the lines of transaction `vorgangNr` (they outlive
    // the window) and restores the window's place.
    void setDaten(std::vector<Vorgangszeile>& zeilen, qint32 vorgangNr, const QString& Hinweistext);
    bool ActionFlag() const { return actionFlag_; }

    // Recomputes the sheet and shows it; the take-over follows the change flag.
    void KalkulationBerechnen();
    void Übernehmen();
    void Drucken();

    grid::TDBGrid* TDBGrid1[2] = {};
    QPushButton* Command1[3] = {};
    Blattrechnung blatt;

    void done(int ergebnis) override;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void zeilenGridEinrichten(const QString& hinweis);
    void artenGridEinrichten();
    void anzeigen();
    void artenTaste(int taste, bool* verbraucht);
    void zeilenPopup(Qt::MouseButton knopf);

    std::vector<Vorgangszeile>* zeilen_ = nullptr;
    qint32 vorgangNr_ = 0;
    grid::DatenArray regelListe_;
    grid::TDBDropDown* regelDrop_ = nullptr;
    bool actionFlag_ = true;
};

} // namespace zarfin
