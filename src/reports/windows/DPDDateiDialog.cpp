/*
 * Asks whether parcel lines are to be written for DPD and into which file. The constructor fills
 * the controls from the shared DruckAusgabeParameter, and only übernehmen writes them back and
 * saves them. The file choice changes nothing but the text in the input line, so leaving with
 * "Abbruch" keeps the earlier settings.
 */
#include "reports/windows/DPDDateiDialog.h"

#include "core/DateiHilfen.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "reports/DPDDatei.h"
#include "reports/DruckAusgabeParameter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

DPDDatei::DPDDatei(QWidget* parent) : QDialog(parent) {
    setObjectName("DPDDatei");
    setWindowTitle(QStringLiteral("DPD-Dateiausgaben"));
    // Index 0 stands for on and 1 for off; the preset below and übernehmen rely on this. Both
    // buttons share the dialog as parent, so checking one clears the other.
    Option1[0] = new QRadioButton(QStringLiteral("Ein"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Aus"), this);
    Exportdatei = new QLineEdit(this);
    Exportdatei->setObjectName("Exportdatei");
    Exportdatei->setAccessibleName(QStringLiteral("Dateiname inkl. Pfad"));
    Exportdatei->setToolTip(QStringLiteral("Dateinamen für einen Dateiexport nach DPD"));
    // The order fixes the meaning of the indexes: the connections at the end tie 0 to cancelling,
    // 1 to accepting and 2 to the file choice. A new order here must be followed there and in the
    // layout.
    const char* texte[] = {"Abbruch", "OK", "..."};
    const char* tipps[] = {"Druckausgabe abbrechen", "Ausgabe durchführen", "Dateiauswahldialog aufrufen"};
    for (int i = 0; i < 3; ++i) {
        commask[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        commask[i]->setToolTip(QString::fromUtf8(tipps[i]));
    }
    for (int i = 0; i < 2; ++i) Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    // Enter in the input line thus accepts the dialog.
    commask[1]->setDefault(true);

    auto* raster = new QGridLayout;
    raster->addWidget(new QLabel(QStringLiteral("Dateiausgabe durchführen:"), this), 0, 0);
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(Option1[0]);
    optionen->addWidget(Option1[1]);
    optionen->addStretch();
    raster->addLayout(optionen, 0, 1, 1, 2);
    raster->addWidget(new QLabel(QStringLiteral("Dateiname inkl. Pfad:"), this), 1, 0);
    raster->addWidget(Exportdatei, 1, 1);
    raster->addWidget(commask[2], 1, 2);
    raster->setColumnStretch(1, 1);
    auto* leiste = new QHBoxLayout;
    leiste->addStretch();
    leiste->addWidget(commask[1]);
    leiste->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(raster);
    spalte->addStretch();
    spalte->addLayout(leiste);
    resize(520, 140);

    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    Exportdatei->setText(p.DPDDateiPfad);
    Option1[p.DPDAusgabe ? 0 : 1]->setChecked(true);

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, &DPDDatei::übernehmen);
    connect(commask[2], &QPushButton::clicked, this, &DPDDatei::dateiWählen);
}

void DPDDatei::übernehmen() {
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // The settings are filled before DPDVorgabenSpeichern, which is given no values of its own.
    // The path is taken as typed, even when it is empty or the output is switched off.
    p.DPDDateiPfad = Exportdatei->text();
    p.DPDAusgabe = Option1[0]->isChecked();
    DPDVorgabenSpeichern();
    accept();
}

void DPDDatei::dateiWählen() {
    const QString name = Exportdatei->text();
    // With an empty input line the choice starts in the folder of the database. Otherwise the
    // typed name is suggested: "dpd" becomes "dpd.txt", while "dpd.TXT" stays as it is.
    QString vorschlag = OrdnerVonPfad(DatenbankPfad);
    if (!name.isEmpty()) vorschlag = name.contains(".txt", Qt::CaseInsensitive) ? name : name + ".txt";
    // The lines are appended to an existing file: there is nothing to replace.
    const auto gewählt = dialogs::current().saveFile(QStringLiteral("Dateiexport nach DPD"), vorschlag,
                                                     QStringLiteral("Text-Dateien (*.txt)"), false);
    // A cancelled choice leaves the typed name standing.
    if (gewählt) Exportdatei->setText(*gewählt);
}

} // namespace zarfin
