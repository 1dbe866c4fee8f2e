#include "statistics/windows/Arbeitsfenster.h"

#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/bars/windows/BarView.h"
#include "platform/input/windows/InputLine.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace zarfin {

QCheckBox* StatistikSchalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip) {
    auto* box = new QCheckBox(text, eltern);
    box->setObjectName(name);
    box->setAccessibleName(name);
    box->setToolTip(tip);
    return box;
}

void WerkzeugeFreigeben(bars::Band* band, bars::BarView* ansicht, bool frei, bool alle) {
    if (!band) return;
    for (bars::Tool& tool : band->tools) {
        if (tool.name != u"Schließen") tool.enabled = frei || alle;
        if (alle) {
            tool.enabled = true;
            tool.visible = true;
        }
    }
    if (ansicht) ansicht->rebuild();
}

bool WerkzeugFrei(const bars::Band* band, const QString& name) {
    const bars::Tool* tool = band ? band->tool(name) : nullptr;
    return tool && tool->enabled && tool->visible;
}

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
        band->visible = !band->visible;
        if (ansicht) ansicht->rebuild();
    }
}

bool StatistikTasteGedrückt(QKeyEvent* taste, int hilfeKontext, bool schalter, const std::function<void()>& schließen) {
    const int k = taste->key();
    if (k == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, hilfeKontext);
        return true;
    }
    if (k == Qt::Key_Escape) {
        schließen();
        return true;
    }
    QWidget* fokus = QApplication::focusWidget();
    if ((qobject_cast<input::InputLine*>(fokus) || qobject_cast<QComboBox*>(fokus) ||
         qobject_cast<QRadioButton*>(fokus) || (schalter && qobject_cast<QCheckBox*>(fokus))) &&
        EnterAlsTab(fokus, taste))
        return true;
    return k == Qt::Key_F2;
}

bool StatistikTasteLosgelassen(QKeyEvent* taste, QWidget* fenster, const std::function<void()>& neu) {
    const int k = taste->key();
    if (k == Qt::Key_F2) {
        QWidget* fokus = QApplication::focusWidget();
        Rechner rechner(fenster);
        rechner.Übernahme(false);
        rechner.exec();
        if (fokus) fokus->setFocus();
    } else if (k == Qt::Key_F11) {
        NächstesFensterAktivieren(fenster);
    } else if (k == Qt::Key_R && taste->modifiers().testFlag(Qt::ControlModifier)) {
        neu();
    } else {
        return false;
    }
    return true;
}

} // namespace zarfin
