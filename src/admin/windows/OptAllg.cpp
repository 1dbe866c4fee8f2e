/*
 * Shows the general settings as tab pages and saves them together. The dialog supplies the window,
 * the tabs and the two buttons, while the page objects in seiten_ build, load, check and store
 * their own controls. Construction has a fixed order: the frame, the pages' controls, then the
 * numbered load steps, each handled by the dialog first and the pages after it. Controls
 * registered through Steuerelement carry properties from which the focus handler makes the status
 * text. Once done() has set entladen_, focus and key handling stop.
 */
#include "admin/windows/OptAllg.h"

#include "admin/Hinweistabelle.h"
#include "admin/OptAllgSchritte.h"
#include "admin/OptAllgSeiten.h"
#include "admin/OptAllgStatushilfe.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/Hinweisnotiz.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace zarfin {

namespace {

constexpr int kHilfeKontext = 150;
// Designed 9670 x 6730 twips; the load makes it 1.4 times as wide and 1.35 times as high.
constexpr double kBreiteTwips = 9670 * 1.4;
constexpr double kHöheTwips = 6730 * 1.35;
// A twip is 1/1440 inch, so 15 make one pixel at 96 dpi.
constexpr double kTwipsProPixel = 15;

// Names of dynamic properties: the first marks a registered control, the second keeps its plain
// tooltip.
const char* const kSteuerelement = "optAllgSteuerelement";
const char* const kTooltip = "optAllgTooltip";

// The slots whose notes each load step attaches.
QList<int> hinweisSlots(Ladeschritt schritt) {
    // Both ends of a range are included: Mahnung yields slots 49 to 55, seven in all. A slot in
    // none of the ranges, such as 13, gets no note from here.
    QList<int> plätze;
    auto bereich = [&plätze](int von, int bis) {
        for (int s = von; s <= bis; ++s) plätze << s;
    };
    switch (schritt) {
    case Ladeschritt::Hinweise:
        bereich(0, 12);
        bereich(15, 48);
        bereich(67, 70);
        bereich(76, 82);
        break;
    case Ladeschritt::Mahnung: bereich(49, 55); break;
    case Ladeschritt::SpäteHinweise:
        bereich(56, 62);
        plätze << 73;
        break;
    case Ladeschritt::Sicherung: plätze << 64; break;
    default: break;
    }
    return plätze;
}

} // namespace

OptAllg::OptAllg(QWidget* parent, OptAllgSeiten zusätzlich) : QDialog(parent), seiten_(OptAllgSeitenAnlegen()) {
    // Additional pages go behind the built-in ones and are therefore loaded, checked and saved
    // after them.
    for (auto& seite : zusätzlich) seiten_.push_back(std::move(seite));
    aufbauen();
    for (auto& seite : seiten_) seite->aufbauen(*this);
    // The pages' controls are made after OK and Abbruch; Tab and Enter reach the buttons after them.
    QWidget* letztes = nullptr;
    // The focus chain is a ring, so the walk ends on returning to the dialog; the last widget that
    // Tab can reach remains in `letztes`.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) letztes = w;
    if (letztes && letztes != Commask(0)) {
        QWidget::setTabOrder(letztes, Commask(1));
        QWidget::setTabOrder(Commask(1), Commask(0));
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // While the window closes the focus still moves; without the test on entladen_ a status
        // text could reappear after done() has cleared it.
        if (jetzt && !entladen_ && isAncestorOf(jetzt)) statushilfe(jetzt);
    });
    // Installed on the application, so controls that pages create later are covered without a
    // filter of their own.
    qApp->installEventFilter(this);
    // Comes after the pages are built, because the notes are attached to controls found by name.
    laden();
}

OptAllg::~OptAllg() {
    qApp->removeEventFilter(this);
}

void OptAllg::aufbauen() {
    setObjectName(QStringLiteral("OptAllg"));
    setWindowTitle(QStringLiteral("Allgemeine Einstellungen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint);

    VSIndexTab1 = new QTabWidget(this);
    Steuerelement(VSIndexTab1, QStringLiteral("VSIndexTab1"));
    VSIndexTab1->setAccessibleName(QStringLiteral("Einstellungsgruppe"));
    for (const OptAllgSeitenangabe& angabe : OptAllgSeitenangaben) {
        auto* rollbereich = new QScrollArea(VSIndexTab1);
        rollbereich->setWidgetResizable(true);
        rollbereich->setFrameShape(QFrame::NoFrame);
        auto* panel = new QWidget(rollbereich);
        panel->setObjectName(QStringLiteral("VSElastic1_%1").arg(angabe.panel));
        rollbereich->setWidget(panel);
        VSIndexTab1->addTab(rollbereich, QString::fromUtf8(angabe.beschriftung));
        // Filled in the order of the tabs, so position n is the panel behind tab n.
        panels_ << panel;
    }

    unterhalb_ = new QWidget(this);
    unterhalb_->setObjectName(QStringLiteral("Unterhalb"));
    auto* ok = Knopf(this, 1, QStringLiteral("OK"), QStringLiteral("Einstellungen speichern"));
    auto* abbruch = Knopf(this, 0, QStringLiteral("Abbruch"), QStringLiteral("Fenster schließen ohne speichern"));
    for (QPushButton* knopf : {ok, abbruch}) knopf->setMinimumWidth(100);
    connect(ok, &QPushButton::clicked, this, &OptAllg::Speichern);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);

    auto* fuss = new QHBoxLayout;
    fuss->addWidget(unterhalb_, 1);
    fuss->addWidget(ok);
    fuss->addWidget(abbruch);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(VSIndexTab1, 1);
    spalte->addLayout(fuss);
}

// An unknown page number gives null, which a caller has to expect.
QWidget* OptAllg::Seite(int nummer) const {
    return nummer >= 0 && nummer < panels_.size() ? panels_[nummer] : nullptr;
}

int OptAllg::AktuelleSeite() const {
    return VSIndexTab1->currentIndex();
}

// Registers a control for notes and status help. The name passes through Objektname, as in
// hinweiseAnhängen, so that both sides arrive at the same object name.
void OptAllg::Steuerelement(QWidget* steuerelement, const QString& name, const QString& tooltip) {
    steuerelement->setObjectName(Objektname(name));
    steuerelement->setProperty(kSteuerelement, true);
    // Kept apart from the widget's own tooltip, which a note may replace later; the status help
    // goes on using this text.
    steuerelement->setProperty(kTooltip, tooltip);
    if (!tooltip.isEmpty()) steuerelement->setToolTip(tooltip);
}

QCheckBox* OptAllg::Kontrollkästchen(QWidget* eltern, int index, const QString& beschriftung, const QString& tooltip) {
    auto* kästchen = new QCheckBox(beschriftung, eltern);
    Steuerelement(kästchen, QStringLiteral("Check1_%1").arg(index), tooltip);
    return kästchen;
}

QPushButton* OptAllg::Knopf(QWidget* eltern, int index, const QString& beschriftung, const QString& tooltip) {
    auto* knopf = new QPushButton(beschriftung, eltern);
    Steuerelement(knopf, QStringLiteral("Commask_%1").arg(index), tooltip);
    // Enter is handled in eventFilter, so no button may take it as the dialog's default.
    knopf->setAutoDefault(false);
    return knopf;
}

// Searches the whole window, pages included, so a button index must be used only once. Without a
// match the result is null.
QPushButton* OptAllg::Commask(int index) const {
    return findChild<QPushButton*>(QStringLiteral("Commask_%1").arg(index));
}

void OptAllg::hinweiseAnhängen(Ladeschritt schritt) {
    for (int slot : hinweisSlots(schritt)) {
        const Hinweis hinweis = HinweisFürSlot(slot);
        if (hinweis.steuerelement.isEmpty()) continue;
        // A page another unit has not built yet carries no note.
        if (QWidget* ziel = findChild<QWidget*>(Objektname(hinweis.steuerelement)))
            ziel->setToolTip(Hinweisnotiz(hinweis.text, hinweis.titel));
    }
}

// Steps that need nothing from the dialog fall to the default branch and still reach the pages.
void OptAllg::laden() {
    for (int nummer = 1; nummer <= LadeschrittAnzahl; ++nummer) {
        const auto schritt = Ladeschritt(nummer);
        switch (schritt) {
        case Ladeschritt::Fenstersymbol:
            setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("Optionen"), QStringLiteral("32.ico"))));
            break;
        case Ladeschritt::Registerkarten:
            VSIndexTab1->tabBar()->setCursor(Qt::PointingHandCursor);
            for (int seite = 0; seite < OptAllgSeitenAnzahl; ++seite)
                VSIndexTab1->setTabIcon(seite, QIcon(bars::iconFile(GrafikOrdner,
                                                                    QString::fromUtf8(OptAllgSeitenangaben[seite].symbol),
                                                                    QStringLiteral("16.ico"))));
            break;
        case Ladeschritt::Hinweise:
        case Ladeschritt::Mahnung:
        case Ladeschritt::SpäteHinweise:
        case Ladeschritt::Sicherung: hinweiseAnhängen(schritt); break;
        case Ladeschritt::Fenstergröße: {
            // Wider where the screen allows, so that all ten tabs are in sight without scrolling.
            const int tabs = VSIndexTab1->tabBar()->sizeHint().width() + 2 * layout()->contentsMargins().left() + 8;
            // Caps the width at 90 percent of the free screen. If the tabs need 1100 pixels, a
            // 1920 pixel screen allows 1728 and the width is 1100; a 1000 pixel screen allows 900,
            // and the designed width wins.
            const int bildschirm = screen() ? screen()->availableGeometry().width() * 9 / 10 : 0;
            // Adding 0.5 rounds to whole pixels: 13538 twips / 15 is 902.5 and gives 903, 9085.5 /
            // 15 is 605.7 and gives 606.
            resize(std::max(int(kBreiteTwips / kTwipsProPixel + 0.5), std::min(tabs, bildschirm)),
                   int(kHöheTwips / kTwipsProPixel + 0.5));
            if (QWidget* eigner = parentWidget()) {
                // Centred over the owner; any part beyond the screen is corrected when the window
                // is shown.
                const QPoint mitte = eigner->mapToGlobal(eigner->rect().center());
                move(mitte - QPoint(width() / 2, height() / 2));
            }
            break;
        }
        default: break;
        }
        for (auto& seite : seiten_) seite->laden(*this, schritt);
    }
    HilfeZeigen(windowTitle() + QStringLiteral(" bearbeiten"));
}

void OptAllg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done after the base call, since the frame's size is dependable only once the window is
    // shown.
    imBildschirmHalten();
    if (!aktiviert_) ersteAktivierung();
}

void OptAllg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) imBildschirmHalten();
}

// Stretched or maximized past the screen, the button row would leave its bottom
// edge: the whole window, frame included, is kept within the free screen area.
void OptAllg::imBildschirmHalten() {
    const QScreen* bildschirm = screen();
    if (!bildschirm || isFullScreen()) return;
    const QRect frei = bildschirm->availableGeometry();
    const QRect innen = geometry();
    const QRect außen = frameGeometry();
    // Also ends the recursion: setGeometry below can cause a resize event, which calls this method
    // again.
    if (frei.contains(außen)) return;
    const QMargins rahmen(innen.left() - außen.left(), innen.top() - außen.top(), außen.right() - innen.right(),
                          außen.bottom() - innen.bottom());
    // Limits the inner size to the free area less the frame, then adds the frame again. With 1920
    // x 1040 free and a frame of 8 left, right and below and 31 above, the inner size is at most
    // 1904 x 1001.
    QRect neu(außen.topLeft(), innen.size().boundedTo(frei.size().shrunkBy(rahmen)).grownBy(rahmen));
    neu.moveBottom(std::min(neu.bottom(), frei.bottom()));
    neu.moveRight(std::min(neu.right(), frei.right()));
    // Top and left are settled last, so they would win over bottom and right, and the title bar
    // stays reachable.
    neu.moveTop(std::max(neu.top(), frei.top()));
    neu.moveLeft(std::max(neu.left(), frei.left()));
    // setGeometry expects the area without the frame.
    setGeometry(neu.marginsRemoved(rahmen));
}

void OptAllg::ersteAktivierung() {
    aktiviert_ = true;
    // Returns to the tab that done() stored last time.
    VSIndexTab1->setCurrentIndex(LetzteSeiteLesen());
    VSIndexTab1->tabBar()->setFocus();
}

void OptAllg::Speichern() {
    // Nothing is stored while an input holds a number or date it refuses.
    if (!EingabeÜbernehmen(this)) return;
    // All pages must agree before the first write; the first refusal ends the save and leaves the
    // dialog open.
    for (auto& seite : seiten_)
        if (!seite->prüfen(*this)) return;
    try {
        // One transaction: quick over the many rows, and nothing half-written by a crash.
        std::optional<database::Transaktion> transaktion;
        // Without an open main database the save steps still run, just not within a transaction.
        if (HauptDatenbank.isOpen()) transaktion.emplace();
        // The step is the outer loop: every page finishes step 1 before any page begins step 2, so
        // a later step can rely on the earlier ones.
        for (int nummer = 1; nummer <= SpeicherschrittAnzahl; ++nummer)
            for (auto& seite : seiten_) seite->speichern(*this, Speicherschritt(nummer));
        // An exception skips this line, and the transaction object is destroyed uncommitted before
        // the handler shows its message.
        if (transaktion) transaktion->commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Allgemeine Einstellungen speichern"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Speichern der Einstellungen!"), fehler),
                         dialogs::Icon::Critical);
        // Returns without accept(), so the window stays open with the inputs as entered.
        return;
    }
    accept();
}

void OptAllg::done(int ergebnis) {
    // Runs the closing work once, even if done() is called again. The current tab is remembered
    // after "Abbruch" as well.
    if (!entladen_) {
        entladen_ = true;
        LetzteSeiteSpeichern(AktuelleSeite());
        HilfeZeigen(QString());
    }
    QDialog::done(ergebnis);
}

void OptAllg::statushilfe(QWidget* fokus) {
    QWidget* steuerelement = fokus;
    // The focus may sit on an inner part of a compound control, so the search climbs to the
    // nearest registered parent. Reaching the dialog itself means there is none, and the status
    // text is cleared.
    while (steuerelement && steuerelement != this && !steuerelement->property(kSteuerelement).toBool())
        steuerelement = steuerelement->parentWidget();
    if (!steuerelement || steuerelement == this) {
        HilfeZeigen(QString());
        return;
    }
    Steuerelementangaben angaben;
    angaben.name = steuerelement->objectName();
    if (auto* knopf = qobject_cast<QAbstractButton*>(steuerelement)) angaben.beschriftung = knopf->text();
    angaben.tooltip = steuerelement->property(kTooltip).toString();
    angaben.tag = steuerelement->property("Tag").toString();
    if (auto* tabelle = qobject_cast<grid::TDBGrid*>(steuerelement)) angaben.tabellentitel = tabelle->columnSet().caption;
    HilfeZeigen(OptAllgStatushilfe(angaben));
}

// Sees the events of the whole application, so everything except key presses inside this dialog is
// passed on. Enter is judged by the focused widget, because `watched` may be a parent to which Qt
// handed an unhandled key.
bool OptAllg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || entladen_) return QDialog::eventFilter(watched, event);
    auto* ziel = qobject_cast<QWidget*>(watched);
    if (!ziel || (ziel != this && !isAncestorOf(ziel))) return QDialog::eventFilter(watched, event);
    auto* taste = static_cast<QKeyEvent*>(event);
    if (taste->key() == Qt::Key_F1 && taste->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kHilfeKontext);
        return true;
    }
    // Enter presses a button; anywhere else it moves on like Tab.
    if (EnterAlsTab(QApplication::focusWidget(), event, EnterAufKnopf::Drücken)) return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace zarfin
