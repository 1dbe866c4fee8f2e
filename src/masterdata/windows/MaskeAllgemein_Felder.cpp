// The inputs of the mask show the current record: each control with a bound
// field ("DataField") takes that field's value, by its kind of control.
#include "core/TextHilfen.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/OptionSet.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/LogError.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace zarfin {

namespace {

void wertZeigen(QWidget* w, const QVariant& wert) {
    if (auto* zahl = qobject_cast<input::TDBNumber*>(w)) zahl->setVariantValue(wert);
    else if (auto* datum = qobject_cast<input::TDBDate*>(w)) datum->setVariantValue(wert);
    else if (auto* text = qobject_cast<QLineEdit*>(w)) {
        text->setText(WertAlsText(wert));
        // A value wider than its input shows its start, as it is read.
        text->setCursorPosition(0);
    }
    else if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(w)) mehrzeilig->setPlainText(WertAlsText(wert));
    else if (auto* schalter = qobject_cast<QCheckBox*>(w)) schalter->setChecked(!wert.isNull() && wert.toDouble() != 0);
    else if (auto* combo = qobject_cast<grid::TDBCombo*>(w)) combo->showValue(wert);
    else if (auto* optionen = qobject_cast<input::OptionSet*>(w)) optionen->setValue(wert);
    else return;
    w->setProperty("DataChanged", false);
}

} // namespace

void MaskeAllgemein::GebundeneEingabenLaden(const QStringList& nurFelder) {
    const bool daten = hatDatensätze();
    for (QWidget* w : Maskenfläche->findChildren<QWidget*>()) {
        const QString feld = w->property("DataField").toString();
        if (feld.isEmpty() || (!nurFelder.isEmpty() && !nurFelder.contains(feld, Qt::CaseInsensitive))) continue;
        QVariant wert;
        try {
            if (daten && Data1.Fields().Contains(feld)) wert = Data1.value(feld);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("MaskeAllgemein.Eingaben"), fehler);
        }
        wertZeigen(w, wert);
    }
}

} // namespace zarfin
