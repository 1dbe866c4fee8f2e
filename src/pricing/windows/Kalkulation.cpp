/*
 * Takes one percentage and one of three rules and applies both to the unit prices of the caller's
 * lines. The lines have to be handed over with setDaten before the dialog is shown, because OK
 * writes straight into that vector. MskZahl_Change opens the OK button while the user types; OK
 * then reads the committed value, recalculates and clears the flag behind ActionFlag. A caller
 * that still reads true knows that no calculation was run.
 */
#include "pricing/windows/Kalkulation.h"

#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "transactions/VorgangBerechnen.h"
#include "platform/input/windows/TDBNumber.h"
#include "pricing/Einzelzeilen.h"
#include "transactions/Vorgangszeile.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

Kalkulation::Kalkulation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Kalkulation"));
    setWindowTitle(QStringLiteral("Kalkulation Einzelzeilen"));
    // A fixed dialog without system menu: Abbruch or Esc close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    auto* regeln = new QGroupBox(this);
    auto* regelSpalte = new QVBoxLayout(regeln);
    const char* texte[] = {"&VK = VK + Prozentsatz", "V&K = VK - Prozentsatz", "VK = &EK + Prozentsatz"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(texte[i]), regeln);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setAccessibleName(QString::fromUtf8(texte[i]).remove(u'&'));
        regelSpalte->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);

    MskZahl = new input::TDBNumber(this);
    MskZahl->setObjectName(QStringLiteral("MskZahl"));
    MskZahl->setToolTip(QStringLiteral("Prozentsatz für die Änderung"));
    MskZahl->setAccessibleName(QStringLiteral("Prozentsatz"));
    ZahlfeldEinrichten(MskZahl, 0, QStringLiteral("###,##0.00\\%"));
    MskZahl->setEnterHandler([] { return TabulatorWeiter(); });
    connect(MskZahl, &QLineEdit::textChanged, this, &Kalkulation::MskZahl_Change);
    connect(MskZahl, &input::TDBNumber::valueChanged, this, &Kalkulation::MskZahl_Change);

    commask[1] = new QPushButton(QStringLiteral("OK"), this);
    commask[1]->setObjectName(QStringLiteral("commask_1"));
    commask[1]->setDefault(true);
    commask[1]->setEnabled(false);
    commask[0] = new QPushButton(QStringLiteral("Abbruch"), this);
    commask[0]->setObjectName(QStringLiteral("commask_0"));
    connect(commask[1], &QPushButton::clicked, this, &Kalkulation::OK);
    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(MskZahl, 1);
    knöpfe->addWidget(commask[1]);
    knöpfe->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(regeln);
    spalte->addLayout(knöpfe);
    spalte->setSizeConstraint(QLayout::SetFixedSize);
}

// Follows the text as it is typed, whereas OK works with value() after the input was taken over.
// An empty field and a 0 both keep the button disabled.
void Kalkulation::MskZahl_Change() {
    const std::optional<double> p = MskZahl->typedValue();
    commask[1]->setEnabled(p && *p != 0);
}

void Kalkulation::keyPressEvent(QKeyEvent* ereignis) {
    // Enter moves on as Tab does; a focused button takes it as a click.
    if (EnterAlsTab(focusWidget(), ereignis, EnterAufKnopf::Drücken)) return;
    QDialog::keyPressEvent(ereignis);
}

void Kalkulation::OK() {
    // A percentage the input refuses changes no line.
    if (!EingabeÜbernehmen(this)) return;
    const std::optional<double> p = MskZahl->value();
    // Tested again on the committed value: with nothing or 0 the dialog stays open and the lines
    // keep their prices.
    if (!p || *p == 0) return;
    // The index of the checked button is the rule's number, so the order of the button texts has
    // to match Einzelzeilenregel. The loop stops at 2 without asking the third button, which makes
    // it the remaining case.
    int regel = 0;
    while (regel < 2 && !Option1[regel]->isChecked()) ++regel;
    // Without lines the dialog still closes as accepted, but the flag stays true.
    if (zeilen_) {
        const Berechnungseinstellungen einstellungen = AktuelleBerechnungseinstellungen();
        EinzelzeilenKalkulieren(*zeilen_, Einzelzeilenregel(regel), *p, einstellungen.BruttoModus,
                                einstellungen.Preisdezimalstellen);
        actionFlag_ = false;
    }
    accept();
}

} // namespace zarfin
