// The input area of the master-data window: page 0 with the tab strip and its
// tab pages, the controls the mask builder makes for the elements of a mask
// and the services that work on them. The window hosts the area and fills
// the state it shares with it (MaskenFensterZustand).
#pragma once

#include "masks/Maskenaufbau.h"
#include "platform/jet/Recordset.h"
#include "platform/pages/windows/ElasticPanel.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <array>

class QCheckBox;
class QPlainTextEdit;

namespace zarfin {

namespace grid {
class TDBCombo;
class TDBGrid;
}
namespace input {
class OptionSet;
class PicturePanel;
class RecordNavigator;
}
namespace pages {
class TabStrip;
}

// What the master-data window keeps for its mask and shares with the area.
struct MaskenFensterZustand {
    MaskenZustand Maske;
    SonderelementZustand Sonderelemente;
    Tabellenfelder Tabellendefinition;
    bool FormGeladen = false;
    bool UntertabellenSperre = false;
    std::array<bool, 8> UntertabelleEingerichtet{};
    jet::Recordset Data1; // the record shown
};

class Maskenbereich : public pages::ElasticPanel {
    Q_OBJECT
public:
    explicit Maskenbereich(MaskenFensterZustand& zustand, QWidget* parent = nullptr);
    ~Maskenbereich() override;

    MaskenFensterZustand& zustand() { return zustand_; }

    // Makes the tab pages and a control for every element of the loaded mask.
    void MaskeAufbauen(bool Positionieren, bool NeuLaden);

    // The element whose control this is; 0 when none.
    int MaskenElementSuchen(QWidget* Steuerelement) const;
    // The control of element k; nullptr when it has none.
    QWidget* ElementSteuerelement(int k) const;
    // Removes the loaded controls and the added tab pages, hides the single
    // controls, and resets the special-element state.
    void MaskenSteuerelementeEntladen();
    // Fills a combo element with the preset texts stored for its field.
    void ComboTextvorgabenLaden(grid::TDBCombo* Combo);
    // Shows the picture file of the current record in MskGrafikDatei.
    void GrafikDateiAnzeigen();
    // Tells of the first empty required element; Fehlt when there is one.
    void PflichtfelderPrüfen(bool& Fehlt);
    // Makes every tab page current once, then the first.
    void KarteiseitenDurchlaufen();
    // Copies the five address lines to the delivery address (True) or back.
    void AdresseKopieren(bool AdresseNachLieferadresse);

    // The least size at which every input of every page is one text line high
    // and every caption fits; the window scrolls the area below it.
    QSize Mindestgröße() const;

    // The font of the window's outer panel that pages, grids and combos take.
    void setReferenzschrift(const QFont& schrift);
    QFont referenzschrift() const { return referenzschrift_; }

    // Controls.
    pages::TabStrip* C1Tab1() const { return tab_; }
    // Page 0 is the area itself; nullptr for a page that does not exist.
    pages::ElasticPanel* C1ElasticSeite(int seite) const;
    // The control of an array (loaded members from 1) or a single control by its number.
    QWidget* Steuerelement(Steuerelement art, int index) const;
    grid::TDBCombo* MskCB(int nummer) const;
    grid::TDBGrid* MskGrid(int nummer) const;
    input::PicturePanel* MskGrafik() const { return grafik_; }
    input::PicturePanel* MskGrafikDatei() const { return grafikDatei_; }
    input::RecordNavigator* SSDBData1() const { return navigator_; }
    // The highest loaded index of an array; 0 when only the template exists.
    int HöchsterIndex(zarfin::Steuerelement art) const;

signals:
    // A tab change outside a rebuild: the detail tables of the page shown load.
    void UntertabellenLaden();
    // A right click on page `Seite` or on the tab strip.
    void RechtsklickAufSeite(int Seite);
    // Drop-down `MskDrop` of a set-up detail grid is to be fitted to the grid's
    // width (twips) and the font; the detail tables own the drop-downs.
    void GridDropDownAnpassen(int MskDrop, double Breitengrenze, const QFont& Schrift);

private:
    QWidget* steuerelementLaden(const GeplantesSteuerelement& s);
    void eigenschaftenSetzen(QWidget* w, const GeplantesSteuerelement& s, int seite);
    void seiteEinrichten(pages::ElasticPanel* seite, const SeitenDarstellung& d);
    pages::ElasticPanel* neueSeite(int nummer);
    void seiteAusgerichtet(int seite);
    void seiteGeändert(int seite);
    QList<QWidget*> eingabenMitFeld(zarfin::Steuerelement art, const QString& feld) const;

    MaskenFensterZustand& zustand_;
    pages::TabStrip* tab_;
    QList<QPointer<pages::ElasticPanel>> seiten_; // 0 = this
    std::array<QList<QPointer<QWidget>>, SteuerelementArten> arrays_;
    std::array<grid::TDBCombo*, 7> cb_{};
    std::array<grid::TDBGrid*, 8> grids_{};
    input::PicturePanel* grafik_;
    input::PicturePanel* grafikDatei_;
    input::RecordNavigator* navigator_;
    QFont referenzschrift_;
};

} // namespace zarfin
