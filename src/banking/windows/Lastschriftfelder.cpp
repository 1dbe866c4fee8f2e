/*
 * Lays out inputs row by row in a grid owned by the calling dialog. `reihe` is the next free row
 * and moves on with each input, so the order of calls is the order on screen. The two static
 * readers need no builder and serve checks that run while the user is still typing.
 */
#include "banking/windows/Lastschriftfelder.h"

#include "banking/windows/DirektExportDialog.h"
#include "core/windows/Eingabefelder.h"
#include "platform/input/DateText.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace zarfin {

// With `länge` 0 the input keeps its own limit.
input::TDBText* Lastschriftfelder::text(int index, const QString& beschriftung, int länge, const QString& format) {
    auto* feld = new input::TDBText(dialog);
    feld->setObjectName("MskText_" + QString::number(index));
    if (länge > 0) feld->setMaxLength(länge);
    feld->setFormat(format);
    zeile(feld, beschriftung, "Eingabefeld: " + beschriftung);
    return feld;
}

void Lastschriftfelder::zeile(QWidget* feld, const QString& beschriftung, const QString& status) {
    auto* label = new QLabel(beschriftung, dialog);
    // The buddy makes the label's access key work: "Einzugs&betrag" focuses the input on Alt+B,
    // while its accessible name becomes "Einzugsbetrag".
    label->setBuddy(feld);
    feld->setAccessibleName(QString(beschriftung).remove(u'&'));
    DirektExportDialog::statushilfe(feld, status);
    raster->addWidget(label, reihe, 0);
    raster->addWidget(feld, reihe, 1);
    raster->setColumnStretch(1, 1);
    ++reihe;
}

input::TDBNumber* Lastschriftfelder::betrag() {
    auto* feld = new input::TDBNumber(dialog);
    feld->setObjectName(QStringLiteral("MskZahl"));
    ZahlfeldEinrichten(feld, 0);
    feld->setToolTip(QStringLiteral("Einzugsbetrag"));
    zeile(feld, QStringLiteral("Einzugs&betrag"), QStringLiteral("Eingabefeld: Einzugsbetrag"));
    return feld;
}

QCheckBox* Lastschriftfelder::schalter(const QString& name, const QString& text, const QString& tipp) {
    auto* feld = new QCheckBox(text, dialog);
    feld->setObjectName(name);
    feld->setToolTip(tipp);
    DirektExportDialog::statushilfe(feld, tipp);
    // A check box carries its own text and therefore spans both columns.
    raster->addWidget(feld, reihe++, 0, 1, 2);
    return feld;
}

std::optional<jet::Currency> Lastschriftfelder::betragVon(const input::TDBNumber* feld) {
    std::optional<double> wert = feld->value();
    // While typing, the typed amount replaces the held one even when it is empty, so a cleared
    // input gives no amount.
    if (feld->hasFocus()) wert = feld->typedValue();
    if (!wert) return std::nullopt;
    return jet::Currency::fromDouble(*wert);
}

std::optional<QDate> Lastschriftfelder::datumVon(const input::TDBDate* feld) {
    if (!feld->hasFocus()) return feld->value();
    bool gültig = true;
    const std::optional<QDate> getippt = input::parseDate(feld->text(), QDate::currentDate(), &gültig);
    // Unlike the amount, a typed date that can't be read falls back to the one the input holds.
    return gültig ? getippt : feld->value();
}

} // namespace zarfin
