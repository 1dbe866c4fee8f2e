// The page "Wasserzeichen" of the general settings dialog: the watermark
// pictures and remarks per report copy, which change at once, and the two
// switches of the single-print mode, which wait for OK.
#pragma once

#include "admin/Wasserzeichen.h"
#include "admin/windows/OptAllg.h"
#include "platform/grid/DatenArray.h"

#include <QImage>
#include <QObject>

class QCheckBox;

namespace zarfin {

namespace grid {
class TDBGrid;
}
namespace input {
class PicturePanel;
}

class OptAllgWasserzeichen : public QObject, public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zeilenZeigen(const QString& aktuell = {});
    void bildZeigen();
    void neueZuweisung();
    void zuweisungenLöschen();
    void grafikMenü();
    void bemerkungSpeichern();

    OptAllg* fenster_ = nullptr;
    grid::TDBGrid* Zuweisungen = nullptr;
    grid::DatenArray ZuweisungsTabelle;
    QList<WasserzeichenZeile> zeilen_;
    input::PicturePanel* VideoSoftElastic3 = nullptr;
    QImage Image2;
    QCheckBox* Check40 = nullptr;
    QCheckBox* Check41 = nullptr;
};

} // namespace zarfin
