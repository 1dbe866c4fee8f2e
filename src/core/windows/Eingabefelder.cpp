/*
 * Prepares date, text and number inputs alike and carries out what windows later ask of them. The
 * three set-up functions add their own formats or lengths to gemeinsamEinrichten, which connects
 * Enter to TabulatorWeiter and the entering of an input to EingabefeldFokus. Before an action
 * reads the inputs, EingabeÜbernehmen commits them and uses SeiteZeigen to bring a refused one
 * into view. Links between controls and data fields run through the dynamic properties "DataField"
 * and "Tag", so a control without them is passed over or gets less help.
 */
#include "core/windows/Eingabefelder.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/ZahlenFormate.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStackedWidget>
#include <QTabWidget>

namespace zarfin {
namespace {

// What all three kinds share: clear key, arrow keys, Enter as Tab, status help.
void gemeinsamEinrichten(input::InputLine* feld) {
    feld->setClearKey(Qt::Key_F8);
    // The option is read at this moment; a later change reaches an input only when it is set up
    // again.
    feld->setArrowExit(PfeiltastenVerlassen ? input::InputLine::ArrowsLeave : input::InputLine::ArrowsInside);
    feld->setEnterHandler(&TabulatorWeiter);
    // Set-up may run twice on one input; the status help is connected once.
    if (!feld->property("zarfinStatushilfe").toBool()) {
        feld->setProperty("zarfinStatushilfe", true);
        QObject::connect(feld, &input::InputLine::focusEntered, feld, [feld] { EingabefeldFokus(feld, QString()); });
    }
}

} // namespace

void DatumsfeldEinrichten(input::TDBDate* feld) {
    if (!feld) return;
    // Before the first database opened there is no format yet; the window's stays.
    if (!DatumsFormatLang.isEmpty()) {
        feld->setDisplayFormat(DatumsFormatLang);
        // Taken from the display format, so that a date keeps its form while it is edited.
        feld->setEditFormat(feld->displayFormat());
    }
    gemeinsamEinrichten(feld);
    feld->setCalendarKey(Qt::Key_F7);
    // Comes last, so that the set-up does not leave the input marked as changed.
    feld->setDataChanged(false);
}

void TextfeldEinrichten(input::TDBText* feld, int Feldgröße) {
    if (!feld) return;
    if (Feldgröße > 0) feld->setMaxLength(Feldgröße);
    gemeinsamEinrichten(feld);
}

void TextfeldEinrichten(const jet::Recordset& satz, input::TDBText* feld) {
    if (!feld) return;
    int größe = 0;
    try {
        const QString name = feld->property("DataField").toString();
        // An unknown or empty field name leaves the size at 0, which sets no maximum length; so
        // does an exception, which is logged. The shared set-up below happens in each case.
        if (satz.Fields().Contains(name)) größe = int(satz.Fields()[name].Size());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("TextfeldEinrichten"), fehler);
    }
    TextfeldEinrichten(feld, größe);
}

void SchriftAnwenden(QWidget* fenster) {
    if (!fenster) return;
    // The first call without a chosen font stores the application's font in the shared
    // BildschirmSchrift, so later calls find a name there and use the same font.
    if (BildschirmSchrift.name.isEmpty()) {
        const QFont vorgabe = QApplication::font();
        BildschirmSchrift = {vorgabe.family(), vorgabe.pointSizeF(), vorgabe.bold()};
    }
    QFont schrift(BildschirmSchrift.name);
    // pointSizeF() gives -1 for a font sized in pixels, and setPointSizeF must not be given that.
    if (BildschirmSchrift.punkte > 0) schrift.setPointSizeF(BildschirmSchrift.punkte);
    schrift.setBold(BildschirmSchrift.fett);
    // findChildren goes through all levels below the window but leaves out the window itself.
    for (QWidget* feld : fenster->findChildren<QWidget*>()) feld->setFont(schrift);
}

void ZahlfeldEinrichten(input::TDBNumber* feld, int FormatNr, const QString& Anzeigeformat) {
    if (!feld) return;
    gemeinsamEinrichten(feld);
    // The separators are those of the user's locale, which DezimalTrennzeichen
    // and TausenderTrennzeichen were taken from.
    feld->setNumberLocale(QLocale());
    // The range is tested before the list is indexed. An empty entry also leaves the edit format
    // as it is.
    if (FormatNr >= 0 && FormatNr < int(ZahlenFormate.size()) && !ZahlenFormate[FormatNr].isEmpty())
        feld->setEditFormat(ZahlenFormate[FormatNr]);
    if (!Anzeigeformat.isEmpty()) feld->setDisplayFormat(Anzeigeformat);
}

// Each source is tried only while the text is still empty: without help text and tool tip, a "Tag"
// of 12 gives "Eingabefeld 12", whatever "DataField" holds. When nothing is found, StatushilfeZiel
// is not called at all.
void EingabefeldFokus(QWidget* feld, const QString& Hilfetext) {
    if (!feld) return;
    const QString tag = feld->property("Tag").toString();
    const QString datenfeld = feld->property("DataField").toString();
    QString hilfe = Hilfetext;
    if (hilfe.isEmpty()) hilfe = feld->toolTip();
    if (hilfe.isEmpty() && !tag.isEmpty()) hilfe = QStringLiteral("Eingabefeld ") + tag;
    if (hilfe.isEmpty() && !datenfeld.isEmpty()) hilfe = QStringLiteral("Eingabefeld ") + datenfeld;
    if (!hilfe.isEmpty() && StatushilfeZiel) StatushilfeZiel(hilfe);
    if (auto* zeile = qobject_cast<QLineEdit*>(feld)) zeile->selectAll();
}

void Benennen(QWidget* feld, const QString& name, const QString& tipp) {
    feld->setObjectName(name);
    feld->setAccessibleName(name);
    if (!tipp.isEmpty()) feld->setToolTip(tipp);
}

void Bezeichnen(QWidget* feld, const QString& objektname, const QString& tipp) {
    feld->setObjectName(objektname);
    if (tipp.isEmpty()) return;
    feld->setToolTip(tipp);
    if (!qobject_cast<QAbstractButton*>(feld)) feld->setAccessibleName(tipp);
}

int TabulatorWeiter() {
    if (QWidget* ziel = QApplication::focusWidget()) {
        // Posted rather than sent, so the Tab is handled after the key event now running. The
        // target is the control focused at this moment, and the event queue owns and deletes both
        // events, which is why they are created with new.
        QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::postEvent(ziel, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
    }
    return 0;
}

bool EingabeOffen(const QWidget* fenster) {
    auto* zeile = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // isModified() becomes true through typing and false again through setText, so a value set by
    // the program does not count as open.
    return zeile && fenster->isAncestorOf(zeile) && zeile->isModified();
}

// Goes through the inputs twice, first for a refusal that has already happened, then to commit. It
// stops at the first refusal; inputs committed before that one stay committed.
bool EingabeÜbernehmen(const QWidget* fenster) {
    const QList<input::InputLine*> felder = fenster->findChildren<input::InputLine*>();
    const auto anhalten = [](input::InputLine* feld) {
        // The page comes first, since an input on a hidden page cannot take the focus at once.
        SeiteZeigen(feld);
        feld->setFocus(Qt::OtherFocusReason);
        feld->selectAll();
        return false;
    };
    // Refused as the click that runs this took the focus from it: the user has been told.
    for (input::InputLine* feld : felder)
        if (feld->refusedJustNow()) return anhalten(feld);
    // Typed into, or holding the focus, as a save by key finds the input it leaves open.
    QWidget* fokus = QApplication::focusWidget();
    for (input::InputLine* feld : felder)
        if ((feld->isModified() || feld == fokus) && !feld->commit()) return anhalten(feld);
    return true;
}

// Climbs from the control to the top and switches each stack on the way, so nested pages all come
// into view. A QTabWidget keeps its pages in an inner QStackedWidget; there the tab widget itself
// is switched, which keeps the tab bar in step with the page.
void SeiteZeigen(QWidget* feld) {
    for (QWidget* w = feld; w; w = w->parentWidget()) {
        auto* stapel = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stapel) continue;
        if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(w);
        else stapel->setCurrentWidget(w);
    }
}

void DatenfelderSperren(QWidget* fenster, bool Sperren) {
    if (!fenster) return;
    // A control without the property yields an empty text and keeps its state.
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (!w->property("DataField").toString().isEmpty()) w->setEnabled(!Sperren);
}

long SystemfarbeUmrechnen(long farbe) {
    // Unsigned, so that the masks also work on a negative value: -2147483643 has the low 32 bits
    // 0x80000005, system colour 5.
    const unsigned long f = static_cast<unsigned long>(farbe);
    // With an empty top byte the value is already a plain colour and goes back unchanged.
    if ((f & 0xFF000000UL) == 0) return farbe;
    if ((f & 0xFF000000UL) != 0x80000000UL) return 0;
    // Windows system colour indexes and the palette roles that stand for them.
    const QPalette p = QApplication::palette();
    QColor c;
    // Only the lowest byte picks the colour. An index not listed gives 0, which callers cannot
    // tell from black.
    switch (f & 0xFF) {
    case 1: case 4: case 15: case 22: c = p.color(QPalette::Window); break;    // desktop, menu, button face
    case 5: c = p.color(QPalette::Base); break;                               // window background
    case 6: case 16: c = p.color(QPalette::Dark); break;                      // frame, button shadow
    case 7: case 8: c = p.color(QPalette::WindowText); break;                 // menu and window text
    case 12: c = p.color(QPalette::Mid); break;                               // MDI background
    case 13: c = p.color(QPalette::Highlight); break;
    case 14: c = p.color(QPalette::HighlightedText); break;
    case 17: c = p.color(QPalette::Disabled, QPalette::Text); break;          // grey text
    case 18: c = p.color(QPalette::ButtonText); break;
    case 20: c = p.color(QPalette::Light); break;                              // button highlight
    case 21: c = p.color(QPalette::Shadow); break;
    case 23: c = p.color(QPalette::ToolTipText); break;
    case 24: c = p.color(QPalette::ToolTipBase); break;
    default: return 0;
    }
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

} // namespace zarfin
