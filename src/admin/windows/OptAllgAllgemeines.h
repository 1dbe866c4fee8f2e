// The page "Allgemeines" of the general settings dialog and the two options
// below the pages: display, locks and audit, user management and passwords,
// printing, mail and e-invoice options, report date and fonts, with their tools.
#pragma once

#include "admin/Allgemeines.h"
#include "admin/windows/OptAllg.h"

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarfin {

namespace input {
class TDBDate;
}

class OptAllgAllgemeines : public QObject, public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* gruppe(QWidget* eltern, int panel, const QString& titel);
    QCheckBox* kästchen(int index);
    void werteZeigen();
    AllgemeinesWerte werteLesen() const;
    void schriftZeigen(QLabel* panel, const Schrift& schrift);
    void schriftWählen(Schrift& kopie, QLabel* panel, const QString& titel);
    void benutzerKnopfSchalten();
    void passwortFelderSchalten();
    void zebramusterSchalten(bool ohne);
    void kalenderEinrichten();
    void benutzerVerwalten();
    void mailKonfigurieren();
    void eRechnungEinstellen();

    OptAllg* fenster_ = nullptr;
    std::map<int, QCheckBox*> Check1;
    QLineEdit* MskText[5] = {};
    QLineEdit* Wiederholung[5] = {};
    QPushButton* Entfernen[5] = {};
    QComboBox* Combo1 = nullptr;
    input::TDBDate* Reportdatum = nullptr;
    QGroupBox* druckgruppe_ = nullptr;
    QLabel* SchriftBS = nullptr;
    QLabel* SchriftIcon = nullptr;
    Schrift BildschirmSchriftKopie;
    Schrift SymbolleistenSchriftKopie;
    AllgemeinesWerte geladen_;
};

} // namespace zarfin
