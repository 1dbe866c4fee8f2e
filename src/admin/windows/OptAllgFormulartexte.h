// The page "Formulartexte" of the general settings dialog (the texts of the
// printed forms and their import from another company database) and the
// company logo on the page "Provision/Grafik". Both are written only by OK.
#pragma once

#include "admin/Formulartexte.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

#include <QImage>
#include <QObject>

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class PicturePanel;
}

class OptAllgFormulartexte : public QObject, public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    bool prüfen(OptAllg& fenster) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void texteZeigen();
    void importieren();
    void zeilenaufbauBearbeiten();
    void logoMenü();

    OptAllg* fenster_ = nullptr;
    grid::TDBGrid* Texte = nullptr;
    grid::DatenArray FormulartextTabelle;
    input::PicturePanel* VideoSoftElastic1 = nullptr;
    QImage Image1;
    FormulartexteWerte werte_;
    bool geladen_ = false;
};

} // namespace zarfin
