#include "shell/windows/MDIForm1.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankSchließen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/profile/IniDocument.h"
#include "shell/DatenbankAnzeige.h"
#include "shell/Druckjob.h"
#include "shell/Programmstart.h"
#include "platform/bars/windows/BarView.h"
#include "platform/system/EndRequest.h"
#include "platform/system/windows/EventPump.h"
#include "platform/system/windows/HeldKeys.h"
#include "shell/MenüLayout.h"
#include "shell/MenüStandardlayout.h"
#include "shell/Statushilfe.h"
#include "shell/windows/DatensicherungKomponente.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/PopupEscapeFilter.h"
#include "shell/windows/Werkzeugfenster.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/TexteSymbolleiste.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace zarfin {

namespace {
QPointer<MDIForm1>& instanz() {
    static QPointer<MDIForm1> fenster;
    return fenster;
}
} // namespace

MDIForm1* MDIForm1::Instanz() {
    return instanz();
}

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    instanz() = this;
    Hauptfenster = this;
    setObjectName("MDIForm1");
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    clsMenuBar::TexteDialogSetzen(&TexteSymbolleiste::Zeigen);

    ActiveBar21View = new bars::BarView(ActiveBar21, *this);
    ActiveBar22View = new bars::BarView(ActiveBar22, *this);
    ActiveBar22.addBand("miPopup", bars::BandKind::Popup);

    connect(&ActiveBar21, &bars::Bar::toolClick, this, &MDIForm1::ActiveBar21_ToolClick);
    connect(&ActiveBar21, &bars::Bar::whatsThisHelp, this, &MDIForm1::ActiveBar21_WhatsThisHelp);
    connect(&ActiveBar22, &bars::Bar::toolClick, this, &MDIForm1::ActiveBar22_ToolClick);
    connect(&ActiveBar21, &bars::Bar::bandOpen, this,
            [this](const QString& band, bool&) { MenüBandÖffnen(ActiveBar21, band, geladeneFenster()); });
    connect(&ActiveBar21, &bars::Bar::customizeBegin, this,
            [this] { ActiveBar21.customizeBlocked = !MenüAnpassenBeginnen(); });
    connect(&ActiveBar21, &bars::Bar::customizeEnd, this,
            [this](bool modified) { MenüAnpassenBeenden(ActiveBar21, modified); });

    auto* zurücksetzen = new QShortcut(QKeySequence("Ctrl+Shift+F12"), this);
    connect(zurücksetzen, &QShortcut::activated, this, [] { MenüsystemZurücksetzen(); });
    // Ctrl+F4 closes the active work window; an input that uses the key takes it first.
    auto* schließen = new QShortcut(QKeySequence("Ctrl+F4"), this);
    const auto aktivesSchließen = [this] {
        if (QMdiSubWindow* aktiv = mdiArea_->activeSubWindow()) aktiv->close();
    };
    connect(schließen, &QShortcut::activated, this, aktivesSchließen);
    // A sub-window with Qt's own menu names the key too, which makes it ambiguous.
    connect(schließen, &QShortcut::activatedAmbiguously, this, aktivesSchließen);
    // Ctrl+F6 is the system menu's "Nächstes Fenster", through the dispatcher as its click.
    auto* nächstes = new QShortcut(QKeySequence("Ctrl+F6"), this);
    connect(nächstes, &QShortcut::activated, this, [this] {
        if (mdiArea_->subWindowList().size() < 2) return;
        bars::Tool werkzeug;
        werkzeug.id = 8003;
        werkzeug.name = "Nächstes Fenster";
        ActiveBar21_ToolClick(werkzeug);
    });
    // Esc that closes a menu or list leaves the window under it open.
    qApp->installEventFilter(new PopupEscapeFilter(this));
    system::actOnceOnHeldKeys();
    // Alt+Minus opens the active work window's system menu.
    auto* systemmenü = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus), this);
    connect(systemmenü, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* aktiv = mdiArea_->activeSubWindow()) aktiv->showSystemMenu();
    });
    // Work windows are found and cycled after the main window.
    HauptfensterGeladen(this);

    DiensteEinrichten();
    MDIForm_Load();
}

MDIForm1::~MDIForm1() {
    if (Hauptfenster == this) Hauptfenster = nullptr;
}

void MDIForm1::DiensteEinrichten() {
    // The hooks look the window up each time: tests build and destroy several.
    DatenbankDienste& d = Dienste();
    d.hilfeSetzen = [](const QString& text) {
        if (MDIForm1* h = Instanz()) h->Hilfe(text);
    };
    d.hilfeLesen = [] { return Instanz() ? Instanz()->Hilfe() : QString(); };
    d.hilfeHalten = [](const QString& text) {
        if (MDIForm1* h = Instanz()) h->HilfeHalten(text);
    };
    d.menüsSchalten = [](bool geöffnet) {
        if (MDIForm1* h = Instanz()) {
            MenüsFreigeben(h->ActiveBar21, geöffnet);
            if (geöffnet) h->GlobaleFunktionenSperren();
        }
    };
    d.statusAnzeigen = [](const DatenbankStatus& status) {
        if (MDIForm1* h = Instanz()) DatenbankStatusZeigen(h->ActiveBar21, status);
    };
    // The opening reports between steps; input waits for its end. Never destroyed:
    // the hooks outlive every main window a test builds.
    static Fensterfortschritt* fortschritt = new Fensterfortschritt;
    d.fortschritt = fortschritt;
    WerkzeugfensterEinrichten();
}

void MDIForm1::MDIForm_Load() {
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
        const QRect frei = bildschirm->availableGeometry();
        const QSize größe(int(frei.width() * 0.6), int(frei.height() * 0.8));
        resize(größe);
        move(frei.x() + (frei.width() - größe.width()) / 2, frei.y() + (frei.height() - größe.height()) / 2);
    }
    setWindowTitle(ProgrammTitel);
    DruckjobÖffnen();
    MenüStandardlayoutAufbauen(ActiveBar21);
    UrsprungMerken();
    MenüLayoutLaden(ActiveBar21);
    if (bars::Band* msb = ActiveBar21.band("msb")) {
        const QString statuszeile = IniLesen("Window State", "Statuszeile", "-1").trimmed();
        // A value that is no Boolean leaves the band as the layout has it.
        if (statuszeile == "-1" || statuszeile.compare("True", Qt::CaseInsensitive) == 0) msb->visible = true;
        else if (statuszeile == "0" || statuszeile.compare("False", Qt::CaseInsensitive) == 0) msb->visible = false;
    }
    GlobaleFunktionenSperren();
    MenüLayoutAktualisieren(ActiveBar21);
    ToolbarGrundeinstellung(false);
    Hilfe("");
}

// "Zurücksetzen" returns a band to the built-in layout as a first start shows it.
void MDIForm1::UrsprungMerken() {
    bars::Bar ursprung;
    MenüStandardlayoutAufbauen(ursprung);
    MenüLayoutAktualisieren(ursprung);
    zarfin::ToolbarGrundeinstellung(ursprung, false);
    ActiveBar21.keepAsOriginal(ursprung);
}

void MDIForm1::GlobaleFunktionenSperren() {
    if (bars::Band* stammdaten = ActiveBar21.band("miStammdaten")) {
        for (const char* name : {"miGlobalesÄndern", "miGlobalesLöschen"})
            if (bars::Tool* t = stammdaten->tool(QString::fromUtf8(name))) t->enabled = !GlobaleFunktionenSperre;
        ActiveBar21.refreshBand("miStammdaten");
    }
}

bool MDIForm1::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Hilfe("");
    // F1 that no work window took for its own topic opens the contents.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeInhalt);
        return true;
    }
    return QMainWindow::event(e);
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    // The work windows close first; one that is asked about its edit and kept
    // open keeps the program open.
    if (!entladen_) {
        mdiArea_->closeAllSubWindows();
        const QList<QMdiSubWindow*> offen = mdiArea_->subWindowList();
        if (std::any_of(offen.begin(), offen.end(), [](const QMdiSubWindow* w) { return w->isVisible(); })) {
            event->ignore();
            return;
        }
    }
    MDIForm_Unload();
    event->accept();
}

void MDIForm1::EndeAngefordert() {
    // Closing under an open question or running work would pull its window away.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || system::pumping()) {
        QTimer::singleShot(500, this, &MDIForm1::EndeAngefordert);
        return;
    }
    close();
    system::endRequestHandled();
}

void MDIForm1::MDIForm_Unload() {
    if (entladen_) return;
    entladen_ = true;
    DatenbankSchließen();
    DruckjobSchließen();
    // The files of this workstation: one that cannot be written is named.
    const auto nichtGespeichert = [](const QString& was, const QString& datei, qint64 lesegrenze = -1) {
        dialogs::message("Die " + was + " dieses Arbeitsplatzes konnten nicht gespeichert werden, da die Datei\r\r" +
                             datei + "\r\rnicht geschrieben werden kann " + SchreibfehlerGrund(datei, lesegrenze) + ".",
                         dialogs::Icon::Warning, ProgrammTitel);
    };
    if (!StartAbgebrochen) {
        if (!ArbeitsplatzOptionenSpeichern(Fensterzustand(), DatenbankPfad))
            nichtGespeichert(QStringLiteral("Einstellungen"), DateisystemPfad(IniDatei()), profile::IniDocument::kLimit);
        if (AutoSichernProgEnde) SicherungBeimBeenden();
    }
    if (const QString datei = MenüLayoutSpeichern(ActiveBar21); !datei.isEmpty())
        nichtGespeichert(QStringLiteral("Menüeinstellungen"), datei);
}

HauptfensterZustand MDIForm1::Fensterzustand() {
    HauptfensterZustand zustand;
    zustand.zustand = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // The options keep twips, as the window positions of all windows do.
    const QRect rahmen = normalGeometry().isValid() ? normalGeometry() : geometry();
    zustand.oben = rahmen.y() * 15.0;
    zustand.links = rahmen.x() * 15.0;
    zustand.höhe = rahmen.height() * 15.0;
    zustand.breite = rahmen.width() * 15.0;
    const bars::Band* msb = ActiveBar21.band("msb");
    zustand.statuszeile = msb ? msb->visible : true;
    return zustand;
}

DatensicherungUmgebung MDIForm1::SicherungsUmgebung() {
    const QScreen* bildschirm = QGuiApplication::primaryScreen();
    return {Fensterzustand(), bildschirm ? bildschirm->geometry().height() : 768,
            [this](const DatensicherungAufruf& aufruf) { DatensicherungKomponente::Aufrufen(aufruf, this); }};
}

void MDIForm1::SicherungBeimBeenden() {
    DatensicherungBeimBeenden(SicherungsUmgebung());
}

void MDIForm1::ToolbarGrundeinstellung(bool NurIconAnzeige) {
    zarfin::ToolbarGrundeinstellung(ActiveBar21, NurIconAnzeige);
}

void MDIForm1::Hilfe(const QString& text) {
    if (!hilfeGehalten_) HilfeSetzen(ActiveBar21, text);
}

void MDIForm1::HilfeHalten(const QString& text) {
    HilfeSetzen(ActiveBar21, text);
    if (!hilfeGehalten_) qApp->installEventFilter(this);
    hilfeGehalten_ = true;
}

// The held text gives way at the user's next key or mouse press, not at the
// focus and activation changes that follow the output in the same event.
bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type typ = e->type();
    if (hilfeGehalten_ && e->spontaneous() &&
        (typ == QEvent::KeyPress || typ == QEvent::MouseButtonPress || typ == QEvent::MouseButtonDblClick)) {
        hilfeGehalten_ = false;
        qApp->removeEventFilter(this);
    }
    return QMainWindow::eventFilter(watched, e);
}

QString MDIForm1::Hilfe() {
    return HilfeLesen(ActiveBar21);
}

void MDIForm1::ActiveBar21_WhatsThisHelp(const QString&, const bars::Tool& Tool) {
    HilfeAufrufen(HilfeThema, Tool.id);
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
