/*
 * Fills a dialog from a layout text and turns its inputs back into one. The caller runs daten()
 * before showing it, because that sets both the settings key and the values on screen; speichern()
 * then builds a fresh VarioLayout from the widgets alone. Cancelling writes nothing.
 */
#include "masterdata/windows/MaskeKundenVarTab.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "masterdata/KundenVario.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {

MaskeKundenVarTab::MaskeKundenVarTab(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Layout Kunden-Variotabelle");
    setWindowIcon(QIcon(GrafikOrdner + "Generator32.ico"));
    auto* raster = new QGridLayout(this);
    for (int i = 0; i < 7; ++i) {
        auto* text = new QLineEdit(this);
        text->setObjectName("MskText_" + QString::number(i));
        text->setMaxLength(i == 0 ? 100 : 50);
        text->setToolTip(i == 0 ? QStringLiteral("Titelzeile der Tabelle") : "Spaltentitel für Variofeld " + QString::number(i));
        text->installEventFilter(this);
        MskText[std::size_t(i)] = text;
        raster->addWidget(new QLabel(i == 0 ? QStringLiteral("Titel") : "Variofeld " + QString::number(i), this), i, 0);
        // The title spans the dialog's width above the captions.
        raster->addWidget(text, i, 1, 1, i == 0 ? 2 : 1);
        // The title row has no hide box, so box indexes lag the rows by one: row 1 owns Check1[0],
        // row 6 owns Check1[5].
        if (i == 0) continue;
        auto* aus = new QCheckBox("Ausblenden", this);
        aus->setObjectName("Check1_" + QString::number(i - 1));
        aus->setToolTip("Spalte ausblenden");
        aus->installEventFilter(this);
        Check1[std::size_t(i - 1)] = aus;
        raster->addWidget(aus, i, 2);
    }
    auto* speichern = new QPushButton("Speichern", this);
    speichern->setObjectName("Command1_1");
    auto* abbruch = new QPushButton("Abbruch", this);
    abbruch->setObjectName("Command1_0");
    // QDialog makes its push buttons auto-default, so Enter in an input would otherwise click one
    // of them.
    for (QPushButton* knopf : {speichern, abbruch}) knopf->setAutoDefault(false);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(speichern);
    knöpfe->addWidget(abbruch);
    raster->addLayout(knöpfe, 7, 0, 1, 3);
    // The explicit this-> is needed because the local button pointer hides the method of the same
    // name.
    connect(speichern, &QPushButton::clicked, this, [this] { this->speichern(); });
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
}

void MaskeKundenVarTab::daten(const QString& Speichertext, const QString& AktTexte) {
    speichertext_ = Speichertext;
    const VarioLayout l = VarioLayoutZerlegen(AktTexte);
    MskText[0]->setText(l.titel);
    for (std::size_t i = 0; i < 6; ++i) {
        MskText[i + 1]->setText(l.spalten[i]);
        // A column without a stored hide flag shows as unticked; saving then writes a definite
        // false for it.
        Check1[i]->setChecked(l.ausblenden[i].value_or(false));
    }
}

void MaskeKundenVarTab::speichern() {
    VarioLayout l;
    l.titel = MskText[0]->text();
    for (std::size_t i = 0; i < 6; ++i) {
        l.spalten[i] = MskText[i + 1]->text();
        l.ausblenden[i] = Check1[i]->isChecked();
    }
    // Written before accept(), so the new layout is already stored when the caller sees the dialog
    // accepted.
    EinstellungSchreiben(speichertext_, VarioLayoutText(l), true);
    accept();
}

bool MaskeKundenVarTab::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes F1, so neither the input nor the Enter handling below receives it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema);
        return true;
    }
    return EnterAlsTab(watched, event) || QDialog::eventFilter(watched, event);
}

} // namespace zarfin
