// The page "Mahng/Speicherort" of the general settings dialog: dunning fees,
// interest, delivery block and dunning defaults, and the four storage folders
// with their choice and the copying of their files.
#pragma once

#include "admin/MahnungSpeicherort.h"
#include "admin/windows/OptAllg.h"

#include <QObject>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zarfin {

namespace input {
class TDBNumber;
}

class OptAllgMahnung : public QObject, public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ortWählen(int ort);
    void ortZeigen(int ort);
    void umkopieren(int ort);
    void alleAufProgrammordner();

    OptAllg* fenster_ = nullptr;
    std::map<int, input::TDBNumber*> MskZahl;
    QCheckBox* Check57 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLabel* Speicherort[SpeicherortAnzahl] = {};
    QPushButton* Command1[9] = {};
    Speicherorte SpeicherortAlt;
    Speicherorte SpeicherortNeu;
};

} // namespace zarfin
