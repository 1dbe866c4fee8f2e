// The main window: the MDI area for the work windows, the menu and toolbar control
// ActiveBar21 (menus, main toolbar, status band) and ActiveBar22 (the shared popup).
#pragma once

#include "platform/bars/Bar.h"

#include <QMainWindow>
#include <QStringList>

class QMdiArea;

namespace zarfin {

namespace bars {
class BarView;
}
struct DatensicherungUmgebung;
struct HauptfensterZustand;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The only main window of the run, or null.
    static MDIForm1* Instanz();

    // The status text; setting an empty text shows "Bereit".
    void Hilfe(const QString& text);
    QString Hilfe();
    // A status text that no other status text replaces before the user's next
    // key or mouse press (a written file's name after an output).
    void HilfeHalten(const QString& text);

    // Shows the entries ("text;icon;disabled;checked") as a popup and returns the
    // clicked entry's number + 1, or VorgabeAuswahl + 1 when nothing was clicked.
    // XWert below 1 opens it at the mouse pointer; positions are in twips.
    int PopupAuswahl(const QStringList& MenuTexte, bool mitIconCheck, QWidget* AufrufForm,
                     const QString& PopupTitel, long XWert, long YWert, int VorgabeAuswahl);

    void ToolbarGrundeinstellung(bool NurIconAnzeige);

    // The command dispatcher: every click on a tool of ActiveBar21 arrives here.
    void ActiveBar21_ToolClick(const bars::Tool& Tool);
    // In direct-help mode a click on a tool opens the help topic of the tool's number.
    void ActiveBar21_WhatsThisHelp(const QString& Band, const bars::Tool& Tool);
    // Brings the open master-data window whose caption holds mSuche to the front,
    // or opens the registered "MaskeAllgemein" of kind `index` (1 articles,
    // 2 accounts, 4 text blocks).
    void StammdatenLaden(int index, const QString& mSuche);

    QMdiArea* mdiArea() const { return mdiArea_; }
    bars::Bar ActiveBar21;
    bars::Bar ActiveBar22;
    bars::BarView* ActiveBar21View;
    bars::BarView* ActiveBar22View;

    // The shutdown sequence; runs once, from the first close.
    void MDIForm_Unload();
    // An end requested from outside (shutdown, logout, kill): closes as the
    // user's close does, once no question is open and no work runs.
    void EndeAngefordert();
    // Enables "miGlobalesÄndern" and "miGlobalesLöschen" exactly while GlobaleFunktionenSperre is off.
    void GlobaleFunktionenSperren();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MDIForm_Load();
    void UrsprungMerken();
    void SicherungBeimBeenden();
    // The window's place and state as the workstation options keep it.
    HauptfensterZustand Fensterzustand();
    DatensicherungUmgebung SicherungsUmgebung();
    void DiensteEinrichten();
    void Anordnen(Qt::Orientation richtung);
    void SymboleAnordnen();
    void AlleSchließen();
    void MenüPersonalisieren(const QString& werkzeug);
    void Symbolgröße(bool klein, const QString& werkzeug);
    void Textanzeige(int position, const QString& werkzeug);
    void TexteÄndern();
    void Benutzeranmeldung();
    void ActiveBar22_ToolClick(const bars::Tool& Tool);
    int geladeneFenster() const;
    friend void ShellBefehleRegistrieren();

    QMdiArea* mdiArea_;
    int mPopupAuswahl = -1;
    bool entladen_ = false;
    bool hilfeGehalten_ = false;
};

// Registers the commands of the main window and of the shell's windows with the
// command registry; main calls it at start-up.
void ShellBefehleRegistrieren();

// The close-all guard: checks the right (-1 none), asks to close all work windows and
// closes them; false when the caller must stop.
bool AlleFensterSchließenPrüfen(long Recht);

} // namespace zarfin
