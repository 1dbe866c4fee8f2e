// The area, its single controls and the builder that carries out the plan of
// MaskePlanen: one widget per planned control, placed in percent of its page.
#include "masks/windows/Maskenbereich.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/Preise.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "database/Feldbeschriftungen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/bars/Band.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/PicturePanel.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBMask.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "platform/pages/windows/TabStrip.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>

namespace zarfin {

namespace {

// The place of a template control and of the tab strip as the window's design
// has them; elements and headers with a width of 0 keep it.
const QRect vorlagenLage(0, 0, 120, 21);
// Left, top, width and height in percent of the area, in the order ProzentRechteck takes them. At
// the constructor's 760 by 520 the strip starts at 15.2/52 and is 729.6 wide and 426.4 high.
constexpr float tabStreifenLage[] = {2, 10, 96, 82};

// A button's picture ("Email32.ico") names an icon and its size; the icon
// folder has it, or the icon theme does.
QString knopfbild(const QString& bild) {
    // The first group is lazy, so a size right before ".ico" falls into the second group:
    // "Email32.ico" gives "Email" and "32.ico", "Haus.ico" gives "Haus" and ".ico". The expression
    // is static and thus compiled once.
    static const QRegularExpression teile(QStringLiteral("^(.*?)((16|32)?\\.ico)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = teile.match(bild);
    // A name that does not end in ".ico" is taken as a file name in GrafikOrdner, unchanged.
    return m.hasMatch() ? bars::iconFile(GrafikOrdner, m.captured(1), m.captured(2)) : GrafikOrdner + bild;
}

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own QRgb order: 0x0000FF
// is red, 0xFF0000 is blue. Passing such a number straight to QColor would swap the two.
QColor rgbFarbe(long wert) {
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

// A stored 0 means "not set" and selects the default, so black written as 0 comes out as the
// default colour too. Other values go through SystemfarbeUmrechnen before they are split into
// bytes. The caller passes in the page colour, as this function does not know the page.
QColor farbe(qint32 wert, Standardfarbe vorgabe, const QColor& seite) {
    if (wert != 0) return rgbFarbe(SystemfarbeUmrechnen(wert));
    const QPalette p = QApplication::palette();
    switch (vorgabe) {
    case Standardfarbe::Fenstertext: return p.color(QPalette::Text);
    case Standardfarbe::Fensterhintergrund: return p.color(QPalette::Base);
    case Standardfarbe::Seite: return seite;
    case Standardfarbe::Titeltext: return p.color(QPalette::HighlightedText);
    case Standardfarbe::Blau: return QColor(0, 0, 255);
    }
    // A default outside the listed cases yields an invalid QColor.
    return {};
}

// Starts from the widget's own palette, so roles other than the two given stay as they are.
// QPalette::setColor without a group sets the role for the active, inactive and disabled state
// alike, so a disabled widget shows the same two colours.
void farbenSetzen(QWidget* w, QPalette::ColorRole text, const QColor& vorne, QPalette::ColorRole grund,
                  const QColor& hinten) {
    QPalette p = w->palette();
    p.setColor(text, vorne);
    p.setColor(grund, hinten);
    w->setPalette(p);
}

// 1 is right, 2 is centred, and other numbers, 0 included, are left. The text is centred
// vertically in each case.
Qt::Alignment ausrichtung(int wert) {
    return (wert == 1 ? Qt::AlignRight : wert == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Without a tab stop the widget is skipped by the Tab key but still takes the focus on a mouse
// click.
void tabStopSetzen(QWidget* w, bool tabStop) {
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// With one column an entry stays whole, semicolons included; otherwise "Text;T" becomes the two
// cells "Text" and "T". The cells must come in the order of the columns from cbSpalten.
QList<QStringList> zeilenAus(const QStringList& einträge, bool einspaltig) {
    QList<QStringList> zeilen;
    for (const QString& e : einträge) zeilen.append(einspaltig ? QStringList{e} : e.split(';'));
    return zeilen;
}

// The columns the window's design gives the single combos.
QStringList cbSpalten(int nummer) {
    // The order matters: eigenschaftenSetzen lists the first column and binds the second. Numbers
    // that fall to the default have one column only.
    switch (nummer) {
    case 0: return {"Einheit", "Währung", "Kurs"};
    case 3: return {"Adressart", "Kürzel"};
    case 4: return {"Kalkulationsart", "Kürzel"};
    case 6: return {"Text", "Kürzel"};
    default: return {"Text"};
    }
}

} // namespace

Maskenbereich::Maskenbereich(MaskenFensterZustand& zustand, QWidget* parent)
    : ElasticPanel(parent), zustand_(zustand), tab_(new pages::TabStrip(this)),
      grafik_(new input::PicturePanel(this)), grafikDatei_(new input::PicturePanel(this)),
      navigator_(new input::RecordNavigator(this)) {
    setObjectName(QStringLiteral("C1ElasticSeite0"));
    // The size must stand before the tab strip is placed below, since its place is worked out in
    // percent of it.
    resize(760, 520);
    referenzschrift_ = font();
    // Entry 0 of seiten_ is the area itself and entry n is page n of the tab strip. Page numbers
    // elsewhere in this class rely on this.
    seiten_.append(this);
    tab_->setObjectName(QStringLiteral("C1Tab1"));
    tab_->setCaption(QStringLiteral("Seite 1"));
    place(tab_, ProzentRechteck(QSizeF(size()), tabStreifenLage[0], tabStreifenLage[1], tabStreifenLage[2],
                                tabStreifenLage[3]));
    // Page 1 belongs to the window's design; further pages are loaded by the builder.
    seiten_.append(neueSeite(1));
    // The strip counts its tabs from 0, seiten_ counts its pages from 1, hence the shift by one
    // here and in MaskeAufbauen.
    tab_->setPage(0, seiten_[1]);
    // These combos, like the grids, pictures and navigator below, are created once and stay hidden
    // until a plan names them. The loop limit must match the range check in MskCB; that of the
    // grids must match MskGrid.
    for (int i = 0; i < 7; ++i) {
        cb_[size_t(i)] = new grid::TDBCombo(this);
        cb_[size_t(i)]->setObjectName(QStringLiteral("MskCB%1").arg(i));
        cb_[size_t(i)]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cb_[size_t(i)]->hide();
    }
    for (int i = 0; i < 8; ++i) {
        grids_[size_t(i)] = new grid::TDBGrid(this);
        grids_[size_t(i)]->setObjectName(QStringLiteral("MskGrid%1").arg(i));
        grids_[size_t(i)]->hide();
    }
    grafik_->setObjectName(QStringLiteral("MskGrafik"));
    grafikDatei_->setObjectName(QStringLiteral("MskGrafikDatei"));
    navigator_->setObjectName(QStringLiteral("SSDBData1"));
    for (QWidget* w : std::initializer_list<QWidget*>{grafik_, grafikDatei_, navigator_}) w->hide();

    // The lock is read at the moment of the click, so code that switches tabs can set it
    // beforehand to keep the subtables from loading.
    connect(tab_, &pages::TabStrip::Click, this, [this] {
        if (!zustand_.UntertabellenSperre) emit UntertabellenLaden();
    });
    connect(tab_, &pages::TabStrip::GotFocus, this, [] {
        if (StatushilfeZiel) StatushilfeZiel(QStringLiteral("Auswahl der Karteiseite"));
    });
    EnterAlsTabFür(tab_);
    // Right clicks report page numbers as seiten_ counts them: the current tab plus one for the
    // strip, 0 for the area itself, and the page's own number from neueSeite.
    connect(tab_, &pages::TabStrip::MouseUp, this, [this](Qt::MouseButton button, const QPoint&) {
        if (button == Qt::RightButton) emit RechtsklickAufSeite(tab_->currentTab() + 1);
    });
    connect(this, &ElasticPanel::MouseUp, this, [this](Qt::MouseButton button, const QPoint&) {
        if (button == Qt::RightButton) emit RechtsklickAufSeite(0);
    });
    connect(this, &ElasticPanel::RealignFrame, this, [this] { seiteAusgerichtet(0); });
    connect(this, &ElasticPanel::ResizeChildren, this, [this] { seiteGeändert(0); });
}

Maskenbereich::~Maskenbereich() = default;

// Creates the panel and wires its signals to its fixed number. It does not enter the panel in
// seiten_; the caller must append it at exactly that index and hand it to the strip, or the
// signals would report a different page than C1ElasticSeite returns.
pages::ElasticPanel* Maskenbereich::neueSeite(int nummer) {
    auto* seite = new pages::ElasticPanel(tab_);
    seite->setObjectName(QStringLiteral("C1ElasticSeite%1").arg(nummer));
    seite->setGeometry(tab_->clientRect());
    connect(seite, &ElasticPanel::MouseUp, this, [this, nummer](Qt::MouseButton button, const QPoint&) {
        if (button == Qt::RightButton) emit RechtsklickAufSeite(nummer);
    });
    connect(seite, &ElasticPanel::RealignFrame, this, [this, nummer] { seiteAusgerichtet(nummer); });
    connect(seite, &ElasticPanel::ResizeChildren, this, [this, nummer] { seiteGeändert(nummer); });
    return seite;
}

// Gives null for a number outside the list, which MaskeAufbauen uses to skip controls planned for
// a page that does not exist.
pages::ElasticPanel* Maskenbereich::C1ElasticSeite(int seite) const {
    return seite >= 0 && seite < seiten_.size() ? seiten_[seite].data() : nullptr;
}

// The fixed controls come from their members, the loaded ones from the array of their kind.
// Callers must expect null: for Keins, for an index out of range and for a gap in an array.
QWidget* Maskenbereich::Steuerelement(zarfin::Steuerelement art, int index) const {
    switch (art) {
    case Steuerelement::MskCB: return MskCB(index);
    case Steuerelement::MskGrid: return MskGrid(index);
    case Steuerelement::MskGrafik: return grafik_;
    case Steuerelement::MskGrafikDatei: return grafikDatei_;
    case Steuerelement::SSDBData1: return navigator_;
    case Steuerelement::Keins: return nullptr;
    default: {
        // Loaded controls count from 1. Slot 0 exists only because the index is used directly as
        // the position, and it is not handed out.
        const auto& array = arrays_[size_t(art)];
        return index >= 1 && index < array.size() ? array[index].data() : nullptr;
    }
    }
}

grid::TDBCombo* Maskenbereich::MskCB(int nummer) const {
    return nummer >= 0 && nummer < 7 ? cb_[size_t(nummer)] : nullptr;
}

grid::TDBGrid* Maskenbereich::MskGrid(int nummer) const {
    return nummer >= 0 && nummer < 8 ? grids_[size_t(nummer)] : nullptr;
}

// An array of size 4 gives 3; an empty one gives 0, not -1. A loop from 1 to this value therefore
// does nothing when none is loaded, but it may meet null in gaps.
int Maskenbereich::HöchsterIndex(zarfin::Steuerelement art) const {
    return std::max(0, int(arrays_[size_t(art)].size()) - 1);
}

// The pages are gone through with the new font first, and only then is the minimum size asked for
// and set.
void Maskenbereich::setReferenzschrift(const QFont& schrift) {
    referenzschrift_ = schrift;
    for (int i = 0; i < seiten_.size(); ++i)
        if (seiten_[i]) seiteGeändert(i);
    setMinimumSize(Mindestgröße());
}

// Fixed kinds are looked up, not created. For a loaded kind each call creates a new widget and
// puts it in the slot of its index, so MaskeAufbauen calls this for loaded kinds only when it
// reloads. The widget has no parent yet; MaskeAufbauen hands it to its page through place.
QWidget* Maskenbereich::steuerelementLaden(const GeplantesSteuerelement& s) {
    if (!WirdGeladen(s.Art)) return Steuerelement(s.Art, s.Index);
    QWidget* w = nullptr;
    switch (s.Art) {
    case Steuerelement::MskInp: w = new input::TDBText; break;
    case Steuerelement::MskText: w = new QPlainTextEdit; break;
    case Steuerelement::MskZahl: w = new input::TDBNumber; break;
    case Steuerelement::MskDate: w = new input::TDBDate; break;
    case Steuerelement::MskMask: w = new input::TDBMask; break;
    case Steuerelement::MskCheck: w = new QCheckBox; break;
    case Steuerelement::MskInpComboFix:
    case Steuerelement::MskInpComboVariabel: w = new grid::TDBCombo; break;
    case Steuerelement::MskLabel: w = new pages::ElasticPanel; break;
    case Steuerelement::MskDBOptSet: w = new input::OptionSet; break;
    case Steuerelement::MskCommand: w = new QPushButton; break;
    default: return nullptr;
    }
    // Indexed by the number of the kind, so the entries must keep the order of the Steuerelement
    // enum. A kind added there needs its entry here as well as its case above.
    static const char* const namen[] = {"",        "MskInp",     "MskText",        "MskZahl",
                                        "MskDate", "MskMask",    "MskCheck",       "MskInpComboFix",
                                        "MskInpComboVariabel",   "MskLabel",       "MskDBOptSet",
                                        "MskCommand"};
    w->setObjectName(QString::fromUtf8(namen[int(s.Art)]) + QString::number(s.Index));
    // The starting place, which the control keeps when MaskeAufbauen is not to position it.
    w->setGeometry(vorlagenLage);
    // One-line inputs stay one text line high on their page; buttons fill their place.
    if (s.Art == Steuerelement::MskCommand) w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    else if (s.Art != Steuerelement::MskText && s.Art != Steuerelement::MskLabel && s.Art != Steuerelement::MskDBOptSet)
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto& array = arrays_[size_t(s.Art)];
    // The array only grows. Loading index 3 into an empty one makes it 4 long and leaves slots 0
    // to 2 null until they are filled.
    if (array.size() <= s.Index) array.resize(s.Index + 1);
    array[s.Index] = w;
    return w;
}

// MaskeAufbauen calls this before it touches the controls, because eigenschaftenSetzen reads the
// page's window colour for controls that take the colour of their page.
void Maskenbereich::seiteEinrichten(pages::ElasticPanel* seite, const SeitenDarstellung& d) {
    seite->setCaptionPosition(d.Beschriftungsposition);
    seite->setCaptionAlignment(d.Beschriftungsausrichtung);
    seite->setElementEffect(d.Effekt);
    seite->setAppearance(1);
    // As with the controls, 0 means no colour of its own; the page then gets the button colour of
    // the application's palette.
    seite->setBackColor(d.Farbe != 0 ? rgbFarbe(SystemfarbeUmrechnen(d.Farbe))
                                     : QApplication::palette().color(QPalette::Button));
}

// NeuLaden sets up the strip and pages and creates the loaded controls anew; without it the
// existing widgets are found by kind and index and only get their properties again. Positionieren
// decides whether places are worked out from the percentages or kept. The order is fixed: pages,
// controls, tab order, minimum size, and last what needs a loaded window.
void Maskenbereich::MaskeAufbauen(bool Positionieren, bool NeuLaden) {
    MaskenZustand& maske = zustand_.Maske;
    const Maskenplan plan = MaskePlanen(maske, zustand_.Tabellendefinition, zustand_.Sonderelemente, BruttoModus);
    const MaskenKopfSatz& kopf = maske.MaskenKopf;

    // The tab strip and its pages.
    if (NeuLaden) {
        if (plan.TabStreifenSichtbar) {
            if (Positionieren && plan.TabStreifenPositionieren)
                place(tab_, ProzentRechteck(QSizeF(size()), kopf.TabLeft, kopf.TabTop, kopf.TabWidth, kopf.TabHeight));
            // The titles go in before tabCount is read, so that the count below belongs to this
            // mask and not to the previous one.
            tab_->setCaption(kopf.SeitenTitel);
            const int n = tab_->tabCount();
            // Starts at 2, as page 1 comes from the constructor. Pages from an earlier, larger
            // mask stay in seiten_ and are used again: with two entries there and three tabs,
            // pages 2 and 3 are created; on the next build none is.
            for (int i = 2; i <= n; ++i) {
                if (i >= seiten_.size()) seiten_.append(neueSeite(i));
                tab_->setPage(i - 1, seiten_[i]);
            }
            tab_->setMultiRow(plan.Mehrzeilig, plan.SeitenProZeile);
            // Runs from 0 to include the area itself, and stops early if the plan describes fewer
            // pages than there are tabs.
            for (int i = 0; i <= n && i < plan.Seiten.size(); ++i) seiteEinrichten(seiten_[i], plan.Seiten[i]);
            tab_->show();
        } else {
            tab_->hide();
            // Without a strip the area is the only page, so the plan must hold at least its entry
            // 0.
            seiteEinrichten(this, plan.Seiten[0]);
        }
    }
    tab_->setProperty("TabIndex", plan.TabStreifenTabIndex);

    // The controls.
    QList<std::pair<int, QWidget*>> reihenfolge{{plan.TabStreifenTabIndex, tab_}};
    for (const GeplantesSteuerelement& s : plan.Steuerelemente) {
        // Fixed kinds take the first branch even without NeuLaden, which is harmless to them
        // because steuerelementLaden merely looks them up.
        QWidget* w = NeuLaden || !WirdGeladen(s.Art) ? steuerelementLaden(s) : Steuerelement(s.Art, s.Index);
        pages::ElasticPanel* seite = C1ElasticSeite(s.Seite);
        // A control without a widget or a page is left out, and so it does not enter the tab order
        // either.
        if (!w || !seite) continue;
        // Percentages refer to the control's own page: Left 10 on a page 760 wide is 76. When not
        // positioned, a control already on this page keeps its place. One that comes from another
        // parent gets the template's place, since its old coordinates were relative to that
        // parent.
        const QRectF lage = Positionieren && s.Positionieren
                                ? ProzentRechteck(QSizeF(seite->size()), s.Left, s.Top, s.Width, s.Height)
                                : QRectF(w->parentWidget() == seite ? w->geometry() : vorlagenLage);
        seite->place(w, lage);
        // Needed for the fixed controls, which the constructor hides, and after a change of
        // parent, which hides a widget in Qt.
        w->show();
        eigenschaftenSetzen(w, s, s.Seite);
        reihenfolge.append({s.TabIndex, w});
    }
    // Stable, so controls with the same TabIndex keep the order of the plan, and the strip,
    // entered first, comes before a control with the same number.
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // setTabOrder only links two neighbours, so the pairs must be set from first to last to form
    // one chain.
    for (int i = 1; i < reihenfolge.size(); ++i) setTabOrder(reihenfolge[i - 1].second, reihenfolge[i].second);
    setMinimumSize(Mindestgröße());

    // What only a loaded window does.
    if (!zustand_.FormGeladen) return;
    const SonderelementZustand& sonder = zustand_.Sonderelemente;
    QImage bild;
    // The picture is read only when there is a current record. Otherwise the image stays null and
    // setPicture below replaces the one shown before.
    if (sonder.HatGrafikanzeige && zustand_.Data1.isOpen() && !zustand_.Data1.Eof() && !zustand_.Data1.Bof()) {
        try {
            bild = QImage::fromData(zustand_.Data1.value(QStringLiteral("Grafik")).toByteArray());
        } catch (const std::exception& fehler) {
            // A record without its picture shows none.
            jet::logIgnored(QStringLiteral("Maskenbereich::MaskeAufbauen"), fehler);
        }
    }
    grafik_->setPicture(bild);
    GrafikDateiAnzeigen();
    // The new mask may have fewer pages than the last: with 3 pages, a current tab of 3 or more
    // goes back to index 2. isVisibleTo asks whether the strip is shown within the area, which
    // holds even while the window itself is not yet visible.
    if (tab_->isVisibleTo(this) && tab_->currentTab() >= maske.SeitenAnzahl)
        tab_->setCurrentTab(maske.SeitenAnzahl - 1);
    if (maske.StammArt == 1 && sonder.HatWährungsElement) {
        // Without a stored currency the main currency is taken. The signal is sent by hand so that
        // its listeners act on the text just set.
        cb_[0]->setText(EinstellungLesen(QStringLiteral("ArtikelMaskeAlternativWährung"), AktuelleHauptwährung));
        emit cb_[0]->ItemChange();
    }
}

// The page must exist, as its palette is read unchecked; MaskeAufbauen makes sure of it. The first
// switch sets what the text inputs share, the second what belongs to one kind. The casts are
// unchecked too and rely on steuerelementLaden having created the class that matches s.Art.
void Maskenbereich::eigenschaftenSetzen(QWidget* w, const GeplantesSteuerelement& s, int seitenNummer) {
    const QColor seite = C1ElasticSeite(seitenNummer)->palette().color(QPalette::Window);
    const QColor vorne = farbe(s.Textfarbe, s.TextVorgabe, seite);
    const QColor hinten = farbe(s.Hintergrundfarbe, s.HintergrundVorgabe, seite);
    w->setProperty("Tag", s.Tag);
    w->setProperty("TabIndex", s.TabIndex);
    w->setToolTip(s.ToolTip);
    // The fixed combos outlive a rebuild, so an empty field is written as well to clear that of
    // the previous mask. For other kinds an empty field leaves the property untouched.
    if (!s.DataField.isEmpty() || s.Art == Steuerelement::MskCB) w->setProperty("DataField", s.DataField);
    // Assistive tools read an input by the caption the page draws for it, else by
    // its field's German caption. A button with a picture only is read by its tool tip.
    const int art = zustand_.Maske.StammArt;
    const QString tabelle = art == 1 ? QStringLiteral("Artikel") : art == 4 ? QStringLiteral("Textbausteine") : QStringLiteral("Kunden");
    // The first text that is not empty wins, so the field caption is looked up only when both tag
    // and caption are missing. The ampersand marks a shortcut key and would disturb the reading:
    // "&Name" becomes "Name".
    const QString name = QString(!s.Tag.isEmpty()       ? s.Tag
                                 : !s.Caption.isEmpty() ? s.Caption
                                 : !s.DataField.isEmpty() ? Feldbeschriftung(tabelle, s.DataField)
                                                          : s.ToolTip)
                             .remove('&');
    w->setAccessibleName(name);
    // The editor is a widget of its own and would otherwise have no name.
    if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) combo->editor()->setAccessibleName(name);

    switch (s.Art) {
    case Steuerelement::MskInp:
    case Steuerelement::MskZahl:
    case Steuerelement::MskDate:
    case Steuerelement::MskMask: {
        auto* line = static_cast<input::InputLine*>(w);
        farbenSetzen(line, QPalette::Text, vorne, QPalette::Base, hinten);
        line->setReadOnly(s.Gesperrt);
        tabStopSetzen(line, s.TabStop);
        line->setAlignment(ausrichtung(s.Ausrichtung));
        break;
    }
    case Steuerelement::MskText: {
        auto* text = static_cast<QPlainTextEdit*>(w);
        // Tab goes on to the next input; a tab stored in a text would travel into prints and exports.
        text->setTabChangesFocus(true);
        farbenSetzen(text, QPalette::Text, vorne, QPalette::Base, hinten);
        text->setReadOnly(s.Gesperrt);
        tabStopSetzen(text, s.TabStop);
        // QPlainTextEdit has no length limit of its own. The property only records the number;
        // whoever wants it kept must read it.
        text->setProperty("MaxLength", s.MaxLänge);
        break;
    }
    default: break;
    }

    switch (s.Art) {
    case Steuerelement::MskInp: {
        auto* text = static_cast<input::TDBText*>(w);
        // A length of 0 leaves the limit of the input as it is.
        if (s.MaxLänge > 0) text->setMaxLength(s.MaxLänge);
        text->setFormat(s.Format);
        break;
    }
    case Steuerelement::MskZahl: {
        auto* zahl = static_cast<input::TDBNumber*>(w);
        zahl->setEditFormat(s.Format);
        // Without a display format the number looks the same with and without the focus.
        zahl->setDisplayFormat(s.Anzeigeformat.isEmpty() ? s.Format : s.Anzeigeformat);
        zahl->setRange(s.MinWert, s.MaxWert);
        zahl->setProperty("NegativeColor",
                          s.Negativfarbe != 0 ? rgbFarbe(SystemfarbeUmrechnen(s.Negativfarbe)) : QColor(Qt::red));
        zahl->setButtons(s.Spin, s.DropDown);
        break;
    }
    case Steuerelement::MskDate: {
        auto* datum = static_cast<input::TDBDate*>(w);
        // Both formats hang on the edit format: if it is empty, the input keeps its own two.
        // Unlike for numbers, an empty display format is passed on as it is.
        if (!s.Format.isEmpty()) {
            datum->setEditFormat(s.Format);
            datum->setDisplayFormat(s.Anzeigeformat);
        }
        datum->setRange(s.MinDatum, s.MaxDatum);
        datum->setButtons(s.Spin, s.DropDown);
        break;
    }
    case Steuerelement::MskMask: {
        auto* maske = static_cast<input::TDBMask*>(w);
        maske->setLookup(QStringLiteral("A-Z,0-9"), true);
        maske->setAllowSpace(false);
        maske->setMask(s.Format);
        // The option is read when the mask is built, so a later change reaches this input only
        // when its properties are set again.
        maske->setArrowExit(PfeiltastenVerlassen ? input::InputLine::ArrowsLeave : input::InputLine::ArrowsInside);
        break;
    }
    case Steuerelement::MskCheck: {
        auto* box = static_cast<QCheckBox*>(w);
        box->setText(s.Caption);
        // Without this Qt would not fill the box with the window colour, and the background set
        // next would not show. The option set below needs it for the same reason.
        box->setAutoFillBackground(true);
        farbenSetzen(box, QPalette::WindowText, vorne, QPalette::Window, hinten);
        break;
    }
    case Steuerelement::MskLabel: {
        auto* label = static_cast<pages::ElasticPanel*>(w);
        label->setCaption(s.Caption);
        label->setWordWrap(s.WordWrap);
        label->setCaptionPos(s.CaptionPos);
        label->setAppearance(s.Appearance);
        farbenSetzen(label, QPalette::WindowText, vorne, QPalette::Window, hinten);
        label->setEnabled(true);
        break;
    }
    case Steuerelement::MskGrafik:
    case Steuerelement::MskGrafikDatei:
        static_cast<input::PicturePanel*>(w)->setPicturePos(Grafikanzeige);
        w->setEnabled(true);
        break;
    case Steuerelement::SSDBData1:
        navigator_->setColours(vorne, hinten);
        navigator_->setEnabled(true);
        break;
    case Steuerelement::MskGrid: {
        auto* grid = static_cast<grid::TDBGrid*>(w);
        // Only values the mask sets are changed; an empty caption or a colour of 0 keeps what the
        // grid has. The colours stay numbers here, so rgbFarbe is not applied.
        grid->changeColumns([&](grid::ColumnSet& set) {
            if (!s.Caption.isEmpty()) set.caption = s.Caption;
            if (s.Textfarbe != 0) set.foreColor = SystemfarbeUmrechnen(s.Textfarbe);
            if (s.Hintergrundfarbe != 0) set.backColor = SystemfarbeUmrechnen(s.Hintergrundfarbe);
        });
        // Its caption names the grid for a screen reader as well.
        grid->view()->setAccessibleName(grid->columnSet().caption);
        tabStopSetzen(grid, s.TabStop);
        break;
    }
    case Steuerelement::MskDBOptSet: {
        auto* optionen = static_cast<input::OptionSet*>(w);
        // Options are added once only, so setting the properties again does not double them. The
        // part before the first semicolon is the first argument, all the rest the second: "1;Ja;x"
        // gives "1" and "Ja;x".
        if (optionen->count() == 0) {
            for (const QString& e : s.Einträge) optionen->addOption(e.section(';', 0, 0), e.section(';', 1));
            optionen->setColumns(2);
        }
        optionen->setAutoFillBackground(true);
        farbenSetzen(optionen, QPalette::WindowText, vorne, QPalette::Window, hinten);
        break;
    }
    case Steuerelement::MskCommand: {
        auto* knopf = static_cast<QPushButton*>(w);
        knopf->setText(s.Caption);
        if (!s.Bild.isEmpty()) knopf->setIcon(QIcon(knopfbild(s.Bild)));
        knopf->setEnabled(true);
        break;
    }
    case Steuerelement::MskCB:
    case Steuerelement::MskInpComboFix:
    case Steuerelement::MskInpComboVariabel: {
        auto* combo = static_cast<grid::TDBCombo*>(w);
        // The colours go to the editor, the part of the combo that holds the text.
        farbenSetzen(combo->editor(), QPalette::Text, vorne, QPalette::Base, hinten);
        combo->list()->changeColumns([](grid::ColumnSet& set) {
            set.extendRightColumn = false;
            set.alternatingRows = !OhneZebramuster;
            set.allowColSelect = false;
        });
        if (s.Art == Steuerelement::MskCB) {
            if (!s.ListField.isEmpty()) combo->setListField(s.ListField);
            // Entries fill the columns of cbSpalten. For combo 3 an entry "Text;T" lists "Text"
            // under Adressart and binds "T" from Kürzel; with one column only, the same column is
            // listed and bound. Entries also replace a ListField set just before, and the planned
            // BoundColumn counts only when there are none.
            QStringList spalten = cbSpalten(s.Index);
            if (s.Einspaltig) spalten = spalten.mid(0, 1);
            if (!s.Einträge.isEmpty()) {
                combo->setBoundColumn(s.Einspaltig ? spalten.first() : spalten.value(1));
                combo->setListField(spalten.first());
                combo->setItems(spalten, zeilenAus(s.Einträge, s.Einspaltig));
            } else if (!s.BoundColumn.isEmpty()) {
                combo->setBoundColumn(s.BoundColumn);
            }
            // Comes after the entries and replaces them, so the rows of the rate list must fit the
            // columns chosen above.
            if (s.Währungsliste) combo->setItems(spalten, WechselkursListe());
            if (s.DropDownZeilen > 0) combo->MaxComboItems = s.DropDownZeilen;
            combo->setEnabled(true);
        }
        // Applies to the loaded combos as well, and runs last, when the columns and items are in
        // place.
        if (s.Textvorgaben) ComboTextvorgabenLaden(combo);
        break;
    }
    default: break;
    }
}

} // namespace zarfin
