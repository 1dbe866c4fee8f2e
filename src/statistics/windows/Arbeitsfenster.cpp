/*
 * Runs a statistics window from its first showing to its closing and leaves the contents to the
 * derived class. The first show event calls Form_Load and then Form_Activate, which has the result
 * computed once; closing stores the toolbar and calls Entladen once. The flags geöffnet_, Geladen
 * and entladen_ keep these steps in order and single. A derived window builds its controls with
 * FlächeAufbauen before it calls LadenAbschließen, because the key filter is put on the controls
 * that exist by then.
 */
#include "core/windows/FokusMerken.h"
#include "statistics/windows/Arbeitsfenster.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/bars/windows/BarView.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/InputLine.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/PopupEscapeFilter.h"
#include "shell/windows/Rechner.h"
#include "ui/clsMenuBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

// The box belongs to `eltern` but stands in no layout yet and starts unchecked; the caller places
// it.
QCheckBox* StatistikSchalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip) {
    auto* box = new QCheckBox(text, eltern);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

// The popup answers with the entry's place counted from 1, so a new entry before these two shifts
// the numbers tested below. `drucken` runs after the popup has returned, and without a main window
// nothing happens.
void WerkzeugbandPopup(bars::Band* band, bars::BarView* ansicht, const std::function<void()>& drucken) {
    MDIForm1* haupt = MDIForm1::Instanz();
    if (!haupt) return;
    const bool ausgeblendet = band && !band->visible;
    const int wahl = haupt->PopupAuswahl({"Drucken;Drucken", QString("Symbolleiste ausblenden;;;") + (ausgeblendet ? "1" : "0"),
                                          QString(), "Abbruch;Ende"},
                                         true, nullptr, QString(), 0, 0, -1);
    if (wahl == 1) {
        drucken();
    } else if (wahl == 2 && band) {
        // The flag belongs to the bar's data; the view is rebuilt after the change to follow it.
        band->visible = !band->visible;
        if (ansicht) ansicht->rebuild();
    }
}

// Loading waits for the first show event: Form_Load and Berechnen are pure virtual here, and the
// derived part does not exist yet during this constructor.
StatistikFenster::StatistikFenster(const QString& name, int hilfeKontext, bool enterAufSchalter, QWidget* parent)
    : QWidget(parent), hilfeKontext_(hilfeKontext), enterAufSchalter_(enterAufSchalter) {
    setObjectName(name);
    setWindowTitle(name);
    C1Elastic1[0] = SymbolleistenHülle(this, hülle_);
}

StatistikFenster::~StatistikFenster() = default;

// The shares are stretch factors: 2 and 1 give the left panel about two thirds of the width. Call
// it once, since a widget takes only one layout.
QVBoxLayout* StatistikFenster::FlächeAufbauen(const QString& links, int linksAnteil, const QString& rechts, int rechtsAnteil) {
    QWidget* fläche = C1Elastic1[0];
    fläche->setObjectName("C1Elastic1_0");
    auto* spalte = new QVBoxLayout(fläche);
    TDBGrid1 = new grid::TDBGrid(fläche);
    TDBGrid1->setObjectName("TDBGrid1");
    // The window given the focus when it opens passes it to the table: the window itself
    // lies outside the toolbar's frame, so the tools' keys and the window's own would not reach it.
    setFocusProxy(TDBGrid1);
    // Only the table has a stretch factor, so it takes the spare height and the panels keep
    // theirs.
    spalte->addWidget(TDBGrid1, 1);
    auto* unten = new QHBoxLayout;
    spalte->addLayout(unten);
    const QString titel[2] = {links, rechts};
    const int anteil[2] = {linksAnteil, rechtsAnteil};
    // Index 0 is the surface itself, so the panels count from 1 and read their title and share at
    // i - 1.
    for (int i = 1; i <= 2; ++i) {
        C1Elastic1[i] = new QGroupBox(titel[i - 1], fläche);
        C1Elastic1[i]->setObjectName(QStringLiteral("C1Elastic1_%1").arg(i));
        unten->addWidget(C1Elastic1[i], anteil[i - 1]);
    }
    return spalte;
}

void StatistikFenster::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geöffnet_) return;
    // Set before the calls: Form_Activate returns while it is false, and a later show event must
    // not load again.
    geöffnet_ = true;
    Form_Load();
    Form_Activate();
}

void StatistikFenster::LadenAbschließen(const QString& leistenDatei, const QString& werkzeuge) {
    setWindowIcon(QIcon(GrafikOrdner + "Grafik32.ico"));
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    menü_ = new clsMenuBar(this);
    menü_->theBar(leistenDatei, werkzeuge, &ActiveBar21);
    // Points into ActiveBar21, so it is looked up after theBar has been given the bar; it may be
    // null, which the users of the band test.
    WerkzeugBand = ActiveBar21.band("mitb");
    connect(&ActiveBar21, &bars::Bar::toolClick, this, [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
    // Comes last because findChildren returns only the descendants existing now. A control created
    // later needs the filter installed separately.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void StatistikFenster::Form_Activate() {
    // The MDI frame may report its activation before the window is shown and loaded.
    if (Geladen || !geöffnet_) return;
    // Geladen is still false during this first computation and becomes true only afterwards.
    Berechnen();
    Geladen = true;
}

// Without `Alle` only the enabled state follows the result, and "Schließen" keeps its own. With
// `Alle` every tool, "Schließen" included, becomes enabled and visible.
void StatistikFenster::SymbolleisteFreigeben(bool Alle) {
    if (!WerkzeugBand) return;
    const bool frei = hatErgebnis();
    for (bars::Tool& tool : WerkzeugBand->tools) {
        if (tool.name != u"Schließen") tool.enabled = frei || Alle;
        if (Alle) {
            tool.enabled = true;
            tool.visible = true;
        }
    }
    if (ActiveBar21View) ActiveBar21View->rebuild();
}

bool StatistikFenster::Werkzeug(const QString& name) const {
    const bars::Tool* tool = WerkzeugBand ? WerkzeugBand->tool(name) : nullptr;
    return tool && tool->enabled && tool->visible;
}

void StatistikFenster::FensterFunktionenPopup() {
    WerkzeugbandPopup(WerkzeugBand, ActiveBar21View, [this] { ActiveBar21_ToolClick("DruckenTabelle"); });
}

// True swallows the press. Enter is swallowed only if EnterAlsTab took it; otherwise the control
// still gets it.
bool StatistikFenster::TasteGedrückt(QKeyEvent* taste) {
    const int k = taste->key();
    if (k == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, hilfeKontext_);
        return true;
    }
    if (k == Qt::Key_Escape) {
        ActiveBar21_ToolClick("Schließen");
        return true;
    }
    QWidget* fokus = QApplication::focusWidget();
    if ((qobject_cast<input::InputLine*>(fokus) || qobject_cast<QComboBox*>(fokus) ||
         qobject_cast<QRadioButton*>(fokus) || (enterAufSchalter_ && qobject_cast<QCheckBox*>(fokus))) &&
        EnterAlsTab(fokus, taste))
        return true;
    // The calculator opens when F2 is released; the press is taken here so that no control acts on
    // it.
    return k == Qt::Key_F2;
}

bool StatistikFenster::TasteLosgelassen(QKeyEvent* taste) {
    const int k = taste->key();
    if (k == Qt::Key_F2) {
        // Remembered before the modal calculator takes the focus, and given back after it has
        // closed.
        const FokusMerken fokus;
        Rechner rechner(this);
        rechner.Übernahme(false);
        rechner.exec();
        fokus.zurückgeben();
    } else if (k == Qt::Key_F11) {
        NächstesFensterAktivieren(this);
    } else if (k == Qt::Key_R && taste->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl must still be held when R is let go, because the modifiers are those of the
        // release.
        Berechnen();
    } else {
        return false;
    }
    return true;
}

// The order matters: the test for an open list stands before the key handling, so that Esc and
// Enter there remain the list's.
bool StatistikFenster::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    if (typ == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched == C1Elastic1[0] || watched == C1Elastic1[1] || watched == C1Elastic1[2])) {
        FensterFunktionenPopup();
        return true;
    }
    // Keys in an open drop-down list are the list's: Esc there closes the list (which
    // has hidden itself by the time the key reaches us), not the window.
    if (InOffenerListe(watched)) return QWidget::eventFilter(watched, event);
    if (typ == QEvent::KeyPress && TasteGedrückt(static_cast<QKeyEvent*>(event))) return true;
    // A handled key stops here, so that it does not reach the parents' filters again.
    if (typ == QEvent::KeyRelease) {
        auto* taste = static_cast<QKeyEvent*>(event);
        // A key held down also sends repeated releases; only the real one counts, so F11 moves on
        // by one window.
        if (!taste->isAutoRepeat() && TasteLosgelassen(taste)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StatistikFenster::closeEvent(QCloseEvent* event) {
    // A window closed before it was loaded keeps no inputs: it would store its empty ones.
    if (!entladen_ && geöffnet_) {
        entladen_ = true;
        // Before the layout is stored, so that it holds the tools as shown, and before Entladen,
        // since the default answer asks hatErgebnis, which depends on what Entladen may let go.
        if (AlleWerkzeugeBeimSchließen()) SymbolleisteFreigeben(true);
        if (menü_) menü_->LayoutSpeichern();
        Entladen();
        if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
    }
    event->accept();
}

} // namespace zarfin
