#include "shell/windows/MDIForm1.h"

#include "core/ArbeitsplatzOptionen.h"
#include "platform/bars/windows/BarView.h"
#include "shell/MenüLayout.h"
#include "shell/MenüStandardlayout.h"
#include "shell/Statushilfe.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/TexteSymbolleiste.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QShortcut>

namespace zarfin {

namespace {
QPointer<MDIForm1>& instanz() {
    static QPointer<MDIForm1> fenster;
    return fenster;
}
} // namespace

MDIForm1* Hauptfenster() {
    return instanz();
}

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    instanz() = this;
    setObjectName("MDIForm1");
    setWindowTitle("Zarfin 19");
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    clsMenuBar::TexteDialogSetzen(&TexteSymbolleiste::Zeigen);

    ActiveBar21View = new bars::BarView(ActiveBar21, *this);
    ActiveBar22View = new bars::BarView(ActiveBar22, *this);
    ActiveBar22.addBand("miPopup", bars::BandKind::Popup);

    connect(&ActiveBar21, &bars::Bar::toolClick, this, &MDIForm1::ActiveBar21_ToolClick);
    connect(&ActiveBar22, &bars::Bar::toolClick, this, &MDIForm1::ActiveBar22_ToolClick);
    connect(&ActiveBar21, &bars::Bar::bandOpen, this,
            [this](const QString& band, bool&) { MenüBandÖffnen(ActiveBar21, band, geladeneFenster()); });
    connect(&ActiveBar21, &bars::Bar::customizeBegin, this,
            [this] { ActiveBar21.customizeBlocked = !MenüAnpassenBeginnen(); });
    connect(&ActiveBar21, &bars::Bar::customizeEnd, this,
            [this](bool modified) { MenüAnpassenBeenden(ActiveBar21, modified); });

    auto* zurücksetzen = new QShortcut(QKeySequence("Ctrl+Shift+F12"), this);
    connect(zurücksetzen, &QShortcut::activated, this, [] { MenüsystemZurücksetzen(); });

    MDIForm_Load();
    resize(1024, 768);
}

void MDIForm1::MDIForm_Load() {
    MenüStandardlayoutAufbauen(ActiveBar21);
    MenüLayoutLaden(ActiveBar21);
    if (bars::Band* stammdaten = ActiveBar21.band("miStammdaten"))
        for (const char* name : {"miGlobalesÄndern", "miGlobalesLöschen"})
            if (bars::Tool* t = stammdaten->tool(QString::fromUtf8(name)))
                t->enabled = !GlobaleFunktionenSperre;
    MenüLayoutAktualisieren(ActiveBar21);
    ToolbarGrundeinstellung(false);
    Hilfe("");
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    MenüLayoutSpeichern(ActiveBar21);
    event->accept();
}

void MDIForm1::ToolbarGrundeinstellung(bool NurIconAnzeige) {
    zarfin::ToolbarGrundeinstellung(ActiveBar21, NurIconAnzeige);
}

void MDIForm1::Hilfe(const QString& text) {
    HilfeSetzen(ActiveBar21, text);
}

QString MDIForm1::Hilfe() {
    return HilfeLesen(ActiveBar21);
}

void MDIForm1::ActiveBar21_ToolClick(const bars::Tool& Tool) {
    // The full command dispatcher comes with the shell; these keep the window usable.
    if (Tool.name == "miEnde")
        close();
    else if (Tool.name == "OptionenMenuanpassen")
        emit ActiveBar21.customizeRequested();
    else if (Tool.name == "mTextanpassen")
        TexteSymbolleiste::Zeigen(ActiveBar21, "mtbHauptleiste");
}

void MDIForm1::ActiveBar22_ToolClick(const bars::Tool& Tool) {
    mPopupAuswahl = Tool.id;
}

int MDIForm1::PopupAuswahl(const QStringList& MenuTexte, bool mitIconCheck, QWidget* AufrufForm,
                           const QString& PopupTitel, long XWert, long YWert, int VorgabeAuswahl) {
    bars::Band* popup = ActiveBar22.band("miPopup");
    PopupBandFüllen(*popup, MenuTexte, mitIconCheck, PopupTitel, VorgabeAuswahl);
    mPopupAuswahl = VorgabeAuswahl;
    std::optional<QPoint> ort;
    if (XWert >= 1) ort = QPoint(int(XWert / 15), int(YWert / 15));
    ActiveBar22View->popup("miPopup", ort);
    const int ergebnis = mPopupAuswahl + 1;
    ActiveBar22.band("miPopup")->clear();
    if (AufrufForm) AufrufForm->setFocus();
    return ergebnis;
}

int MDIForm1::geladeneFenster() const {
    return 1 + int(mdiArea_->subWindowList().size());
}

} // namespace zarfin
