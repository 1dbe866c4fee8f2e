// Designer mode and the position frames. A frame keeps its rectangle in twips
// (15 per pixel), so that an arrow key moves it by 1 twip even where the
// screen shows no pixel of difference.
#include "masks/windows/Maskengestalter.h"

#include "masks/Maskengestaltung.h"
#include "masks/windows/Maskenbereich.h"
#include "platform/pages/windows/TabStrip.h"

#include <QApplication>
#include <QKeyEvent>

namespace zarfin {

namespace {

// Lets the user rearrange a mask by moving frames that stand in for its controls. Switching on
// lays a frame over the place of each element and hides the control; switching off turns the
// frames back into percentages in the element records, saves them and drops the frames. The caller
// sets GestaltenModus first, and GestaltenUmschalten takes its direction from it. rahmen_ runs
// parallel to the element records with slot 0 unused, so frames must go before the records are
// replaced. UntertabellenSperre is held while the mask is rebuilt.
QRect inTwips(const QRectF& pixel) {
    return {qRound(pixel.x() * TwipsProPixel), qRound(pixel.y() * TwipsProPixel),
            qRound(pixel.width() * TwipsProPixel), qRound(pixel.height() * TwipsProPixel)};
}

// Keeps the fraction: 1 twip becomes about 0.067 pixel and is not rounded away.
QRectF inPixel(const QRect& twips) {
    return {twips.x() / TwipsProPixel, twips.y() / TwipsProPixel, twips.width() / TwipsProPixel,
            twips.height() / TwipsProPixel};
}

int tastenCode(int taste) {
    switch (taste) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

// Percent of the page: the frame's twips against the page's size in twips.
float prozent(int twips, int seitePixel) {
    // 1500 twips on a page 400 pixels wide are 1500 * 100 / 6000 = 25 percent. A page without
    // extent gives 0 instead of a division by zero.
    return seitePixel > 0 ? float(twips * 100.0 / (seitePixel * TwipsProPixel)) : 0.f;
}

constexpr int kRandPixel = 5;

} // namespace

Positionsrahmen::Positionsrahmen(pages::ElasticPanel* seite, const QRect& lageTwips) : QLineEdit(seite), seite_(seite) {
    // A frame shows the element's whole place, also that of a one-line input.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setReadOnly(true);
    setFrame(true);
    setLage(lageTwips);
    connect(this, &QLineEdit::textChanged, this, [this] { deselect(); });
}

// lage_ is the true position and the widget only follows it; nothing is read back from the
// widget's geometry. Fifteen steps of 1 twip therefore add up to a whole pixel.
void Positionsrahmen::setLage(const QRect& twips) {
    // A width or height below zero is refused; the frame keeps its size.
    lage_ = QRect(twips.topLeft(), twips.width() < 0 || twips.height() < 0 ? lage_.size() : twips.size());
    if (seite_) seite_->place(this, inPixel(lage_));
}

void Positionsrahmen::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit Hilfe(QStringLiteral("Maskengestaltung Element: ") + text());
}

void Positionsrahmen::keyPressEvent(QKeyEvent* event) {
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    // The modifiers are passed as bits, 1 for Shift, 2 for Control and 4 for Alt, so Shift with
    // Control arrives as 3.
    const Rahmenschritt s = RahmenTaste(tastenCode(event->key()), shift);
    setLage(QRect(lage_.x() + s.Left, lage_.y() + s.Top, lage_.width() + s.Width, lage_.height() + s.Height));
    // Keys that RahmenTaste does not use up go to the line edit, which may select text or move the
    // cursor; the two calls below undo that.
    if (!s.Verbraucht) QLineEdit::keyPressEvent(event);
    deselect();
    setCursorPosition(0);
}

void Positionsrahmen::mousePressEvent(QMouseEvent* event) {
    // Any button drags; near the right or bottom border it sizes.
    if (seite_) seite_->setAutoSizeChildren(false);
    // Taken in screen coordinates, because the frame moves under the pointer and positions
    // relative to it would shift along.
    ziehStart_ = event->globalPosition().toPoint();
    ziehLage_ = lage_;
    const QPoint p = event->position().toPoint();
    // In a frame 100 pixels wide, a press at x = 95 or beyond sizes it, and one at 94 moves it
    // unless it is near the bottom border.
    größeZiehen_ = p.x() >= width() - kRandPixel || p.y() >= height() - kRandPixel;
    zieht_ = true;
    setFocus(Qt::MouseFocusReason);
}

void Positionsrahmen::mouseMoveEvent(QMouseEvent* event) {
    if (!zieht_) return;
    // The distance always counts from the press and is applied to the rectangle saved then, so
    // rounding cannot build up over many moves. 10 pixels make 150 twips.
    const QPoint d = (event->globalPosition().toPoint() - ziehStart_) * int(TwipsProPixel);
    // Sizes are held at 0 or more here, since setLage would refuse a negative one and keep the
    // last size instead of shrinking to the limit.
    if (größeZiehen_)
        setLage(QRect(ziehLage_.topLeft(), QSize(std::max(0, ziehLage_.width() + d.x()),
                                                 std::max(0, ziehLage_.height() + d.y()))));
    else
        setLage(ziehLage_.translated(d));
}

void Positionsrahmen::mouseReleaseEvent(QMouseEvent* event) {
    // Applies the final pointer position; zieht_ must still be true for this, so it is cleared
    // afterwards.
    mouseMoveEvent(event);
    zieht_ = false;
    deselect();
    if (seite_) seite_->setAutoSizeChildren(true);
}

Maskengestalter::Maskengestalter(Maskenbereich& bereich, QWidget* fenster)
    : QObject(fenster), bereich_(bereich), fenster_(fenster) {}

Maskengestalter::~Maskengestalter() = default;

Positionsrahmen* Maskengestalter::MaskenPosElement(int index) const {
    return index >= 1 && index < rahmen_.size() ? rahmen_[index].data() : nullptr;
}

void Maskengestalter::Einschalten() {
    MaskenFensterZustand& z = bereich_.zustand();
    z.UntertabellenSperre = true;
    GestaltenModus = true;
    GestaltenUmschalten();
    z.Maske.MaskengeneratorAktiv = true;
    z.UntertabellenSperre = false;
}

// With GestaltenModus true it builds the frames, with false it saves and removes them. It returns
// false only when saving fails.
bool Maskengestalter::GestaltenUmschalten() {
    if (GestaltenModus) {
        // Every page has to be shown once so that its controls have their real places when
        // rahmenAufbauen reads them.
        bereich_.KarteiseitenDurchlaufen();
        emit GestaltenUmgeschaltet(true);
        QCoreApplication::sendPostedEvents();
        // The mode reads false while the frames are made and the queued events are delivered, and
        // true again only when all of them stand.
        GestaltenModus = false;
        rahmenAufbauen();
        QCoreApplication::sendPostedEvents();
        GestaltenModus = true;
        return true;
    }
    if (KarteiPositionierModus) KarteiPositionieren();
    ElementPositionenÜbernehmen();
    // If saving fails, the mode goes back to true and the frames stay, so the user can go on and
    // try again. The records already hold the new percentages by then.
    if (!zarfin::MaskeSpeichern(bereich_.zustand().Maske, tabStreifenLage())) {
        GestaltenModus = true;
        return false;
    }
    GestaltungsrahmenEntladen();
    return true;
}

// The number in the object name is the size before appending and so equals the frame's index; this
// needs slot 0 to exist already.
Positionsrahmen* Maskengestalter::rahmenLaden(pages::ElasticPanel* seite, const QRect& lageTwips,
                                              const QString& text) {
    auto* r = new Positionsrahmen(seite, lageTwips);
    r->setObjectName(QStringLiteral("MaskenPosElement%1").arg(rahmen_.size()));
    r->setText(text);
    r->setToolTip(text);
    r->setCursorPosition(0);
    connect(r, &Positionsrahmen::Hilfe, this, &Maskengestalter::Hilfe);
    rahmen_.append(r);
    r->show();
    r->raise();
    return r;
}

// Makes exactly one frame per element, in order and without gaps, since the frame's index is later
// taken as the element number.
void Maskengestalter::rahmenAufbauen() {
    const MaskenZustand& m = bereich_.zustand().Maske;
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) {
        const MaskenElementSatz& element = m.MaskenElemente[e];
        pages::ElasticPanel* seite = bereich_.C1ElasticSeite(element.Seite);
        // An element whose page does not exist still gets a frame, on page 0; skipping it would
        // shift all later indices.
        if (!seite) seite = bereich_.C1ElasticSeite(0);
        QWidget* w = bereich_.ElementSteuerelement(e);
        // An element without a control stands where its percent place puts it.
        const QRectF pixel = w && w->parentWidget() == seite
                                 ? QRectF(seite->placeOf(w))
                                 : ProzentRechteck(QSizeF(seite->size()), element.Left, element.Top, element.Width,
                                                   element.Height);
        Positionsrahmen* r = rahmenLaden(seite, inTwips(pixel), RahmenText(element));
        if (w) {
            r->setProperty("Tag", w->property("Tag"));
            w->hide();
        }
    }
}

void Maskengestalter::ElementPositionenÜbernehmen() {
    MaskenZustand& m = bereich_.zustand().Maske;
    for (int e = 1; e <= m.MaskenElementAnzahl && e < rahmen_.size(); ++e) {
        const Positionsrahmen* r = rahmen_[e];
        // An element whose frame or page is gone keeps the percentages it had.
        if (!r || !r->seite()) continue;
        const QSize seite = r->seite()->size();
        MaskenElementSatz& element = m.MaskenElemente[e];
        element.Left = prozent(r->lage().x(), seite.width());
        element.Top = prozent(r->lage().y(), seite.height());
        element.Width = prozent(r->lage().width(), seite.width());
        element.Height = prozent(r->lage().height(), seite.height());
    }
}

void Maskengestalter::GestaltungsrahmenEntladen() {
    for (int i = 1; i < rahmen_.size(); ++i) delete rahmen_[i].data();
    // Slot 0 stays, so the next frame loaded gets index 1 again.
    rahmen_.resize(1);
}

TabStreifenLage Maskengestalter::tabStreifenLage() const {
    const MaskenKopfSatz& k = bereich_.zustand().Maske.MaskenKopf;
    pages::TabStrip* tab = bereich_.C1Tab1();
    // A hidden strip keeps the place stored in the mask header, so saving does not change it. A
    // visible one gives its shares times 100: 0.25 becomes 25.
    if (!tab->isVisibleTo(&bereich_)) return {k.TabLeft, k.TabTop, k.TabWidth, k.TabHeight};
    const QRectF f = bereich_.fractionsOf(tab);
    return {float(f.x() * 100), float(f.y() * 100), float(f.width() * 100), float(f.height() * 100)};
}

// Frames and controls go while the old records are still loaded, because unloading finds the
// controls through them; only then does MaskeLaden replace the records.
void Maskengestalter::MaskeNeuLadenUndAufbauen() {
    MaskenFensterZustand& z = bereich_.zustand();
    z.UntertabellenSperre = true;
    GestaltungsrahmenEntladen();
    KarteiPositionierModus = false;
    bereich_.MaskenSteuerelementeEntladen();
    MaskeLaden(z.Maske);
    bereich_.MaskeAufbauen(true, true);
    emit MaskeNeuAufgebaut();
    z.UntertabellenSperre = false;
}

bool Maskengestalter::GestaltenBeenden() {
    GestaltenModus = false;
    // When saving fails nothing is rebuilt and no signal is sent; design mode simply goes on.
    if (!GestaltenUmschalten()) return false;
    MaskeNeuLadenUndAufbauen();
    emit GestaltenUmgeschaltet(false);
    return true;
}

// Leaves design mode without GestaltenUmschalten, so the frame positions are neither taken over
// nor saved, and the mask comes back as loaded.
void Maskengestalter::MaskeNeuLaden() {
    GestaltenModus = false;
    bereich_.zustand().Maske.MaskengeneratorAktiv = false;
    MaskeNeuLadenUndAufbauen();
    emit GestaltenUmgeschaltet(false);
}

// Rebuilds from the records in memory without loading the mask again. The frames are dropped
// without taking over their positions, so a caller that wants to keep these must call
// ElementPositionenÜbernehmen first.
void Maskengestalter::neuAufbauen(const std::function<void()>& änderung) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MaskenFensterZustand& z = bereich_.zustand();
    z.UntertabellenSperre = true;
    GestaltenModus = false;
    GestaltungsrahmenEntladen();
    bereich_.MaskenSteuerelementeEntladen();
    // Runs when the old controls are gone and the new ones not yet made, so it may change the
    // element list without leaving a control or frame that belongs to an old number.
    if (änderung) änderung();
    bereich_.MaskeAufbauen(true, true);
    if (bereich_.C1Tab1()->isVisibleTo(&bereich_)) bereich_.C1Tab1()->setFocus();
    emit MaskeNeuAufgebaut();
    // Set again so that GestaltenUmschalten takes the branch that builds frames, now for the
    // changed elements.
    GestaltenModus = true;
    GestaltenUmschalten();
    z.UntertabellenSperre = false;
    QApplication::restoreOverrideCursor();
}

int Maskengestalter::KarteiseiteAuswählen(const QString& titel) {
    // Without a Popup function the choice counts as 0 and the result is -2. A choice of 2 gives 0
    // and 3 gives 1, so callers must expect negative results.
    const int wahl = Popup ? Popup(KarteiseitenAuswahl(titel, bereich_.C1Tab1()->caption()), false) : 0;
    return wahl - 2;
}

} // namespace zarfin
