/*
 * Lets the user choose a folder and one of two kinds of Datanorm 3 file, shows what is found there
 * and imports it with a progress display. Folder and kind lead through DatanormDateiPrüfen to
 * datanormDatei_, the path that importieren uses, so a change to either must be followed by that
 * check. The constructor restores the last choices and done stores them.
 */
#include "exchange/windows/ImpDatanorm3.h"
#include "exchange/windows/Ordnerbaum.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "exchange/Datanorm3Import.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/Statushilfen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zarfin {

// Builds the window, connects it and then restores the stored choices. The check of the folder
// comes last, when the controls it reads and writes exist and are set.
ImpDatanorm3::ImpDatanorm3(QWidget* parent) : QDialog(parent) {
    setObjectName("ImpDatanorm3");
    setWindowTitle("Datanorm 3-Import");
    setWindowIcon(QIcon(GrafikOrdner + "Import32.ico"));
    setSizeGripEnabled(true);
    auto* raster = new QGridLayout(this);

    Dir1 = new Ordnerbaum(this);
    Dir1->setObjectName("Dir1");
    raster->addWidget(Dir1, 0, 0, 2, 1);

    auto* art = new QGroupBox("Datei", this);
    auto* artLayout = new QGridLayout(art);
    Option1[0] = new QRadioButton("Hauptsätze 1 A und 2 B mit Kennzeichnung für Neuanlage und Änderung", art);
    Option1[1] = new QRadioButton("Preisdiskette mit Preisänderungssatz P", art);
    Check1 = new QCheckBox("Preis als EK-Preis auffassen", art);
    Option1[0]->setObjectName("Option1_0");
    Option1[1]->setObjectName("Option1_1");
    Check1->setObjectName("Check1");
    Option1[0]->setChecked(true);
    artLayout->addWidget(Option1[0], 0, 0, 1, 2);
    artLayout->addWidget(Option1[1], 1, 0);
    artLayout->addWidget(Check1, 1, 1);
    raster->addWidget(art, 0, 1, 1, 2);

    auto* datei = new QGroupBox("Datanorm-Datei", this);
    auto* dateiLayout = new QVBoxLayout(datei);
    C1Label1 = new QLabel(datei);
    C1Label1->setObjectName("C1Label1");
    C1Label1->setWordWrap(true);
    C1Label2 = new QLabel(datei);
    C1Label2->setObjectName("C1Label2");
    C1Label2->setWordWrap(true);
    C1Label2->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Keeps room for five lines of text even while the label is short or empty.
    C1Label2->setMinimumHeight(C1Label2->fontMetrics().lineSpacing() * 5);
    dateiLayout->addWidget(C1Label1);
    dateiLayout->addWidget(C1Label2, 1);
    raster->addWidget(datei, 1, 1, 1, 2);

    VSElastic4 = new QLabel(this);
    VSElastic4->setObjectName("VSElastic4");
    Fortschrittsbalken = new QProgressBar(this);
    Fortschrittsbalken->setObjectName("Fortschrittsbalken");
    Fortschrittsbalken->setRange(0, 100);
    Fortschrittsbalken->setValue(0);
    raster->addWidget(VSElastic4, 2, 0, 1, 3);
    raster->addWidget(Fortschrittsbalken, 3, 0, 1, 3);

    C1Label3 = new QLabel(this);
    C1Label3->setObjectName("C1Label3");
    commask[0] = new QPushButton("Abbruch", this);
    commask[1] = new QPushButton("Import durchführen", this);
    commask[0]->setObjectName("commask_0");
    commask[1]->setObjectName("commask_1");
    // Keeps Enter from pressing a button, and so from starting an import unintentionally.
    for (QPushButton* k : commask) k->setAutoDefault(false);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(C1Label3, 1);
    leiste->addWidget(commask[1]);
    leiste->addWidget(commask[0]);
    raster->addLayout(leiste, 4, 0, 1, 3);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(1, 1);
    raster->setRowStretch(1, 1);

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, [this] { importieren(); });
    // clicked is sent for the user's click but not for setChecked, so restoring the choice below
    // causes no check of its own.
    for (QRadioButton* o : Option1) connect(o, &QRadioButton::clicked, this, [this] { DatanormDateiPrüfen(); });
    connect(Dir1, &Ordnerbaum::ordnerAngeklickt, this, [this](const QString& ordner) { setOrdner(ordner); });

    StatushilfenAnmelden(this, {{Dir1, "Auswahl des Verzeichnisses, wo sich die Datanorm-Diskette befindet"},
                                {Option1[0], "Einstellung, daß die Datei DATANORM gelesen wird"},
                                {Option1[1], "Einstellung, daß die Datei DATPREIS gelesen wird"},
                                {Check1, "Einstellung, daß die Preise als EK-Preise aufgefaßt werden sollen"},
                                {commask[0], "Importfenster schließen"},
                                {commask[1], "Gewählte Datanorm-Datei importieren"}});

    // The home folder serves when nothing is stored or the stored folder no longer exists, as with
    // a removed disk.
    ordner_ = QDir::homePath();
    if (const std::optional<Datanorm3Einstellung> e = Datanorm3EinstellungLesen()) {
        if (QDir(DateisystemPfad(e->Ordner)).exists()) ordner_ = e->Ordner;
        // The buttons share one parent and exclude each other, so checking the second clears the
        // first, which was set as default.
        Option1[e->Datanorm ? 0 : 1]->setChecked(true);
        Check1->setChecked(e->PreisAlsEK);
    }
    // Has to follow the restored options: the check inside asks Option1[0] which kind of file to
    // look for.
    setOrdner(ordner_);
    FensterPosition(this, false, false, 60);
}

ImpDatanorm3::~ImpDatanorm3() = default;

// The one way to change the folder, for the start and for a click in the tree. ordner_ is set
// first because the check reads it and not the tree.
void ImpDatanorm3::setOrdner(const QString& ordner) {
    ordner_ = ordner;
    Dir1->setOrdner(ordner);
    DatanormDateiPrüfen();
}

void ImpDatanorm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Repeats the constructor's check, since the folder's content may have changed before the
    // window is shown.
    DatanormDateiPrüfen();
}

void ImpDatanorm3::DatanormDateiPrüfen() {
    // The qualification calls the free function of the same name; without it the method would find
    // itself. True asks for the main file, false for the price file.
    const Datanorm3Datei d = zarfin::DatanormDateiPrüfen(ordner_, Option1[0]->isChecked());
    datanormDatei_ = d.Pfad;
    C1Label1->setText(d.Label1);
    C1Label2->setText(d.Label2);
}

void ImpDatanorm3::bedienbar(bool an) {
    // The casts give the list one common element type; pointers to different widget classes could
    // not be deduced together.
    for (QWidget* w : {static_cast<QWidget*>(commask[0]), static_cast<QWidget*>(commask[1]),
                       static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1]),
                       static_cast<QWidget*>(Check1), static_cast<QWidget*>(Dir1)})
        w->setEnabled(an);
}

// Runs the import of the file last found by the check. The labels can be overwritten during the
// run and are not reset here; the next check fills them again.
void ImpDatanorm3::importieren() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Locks folder, options and buttons, so that the choices cannot change and no second run can
    // be started by a click.
    bedienbar(false);
    Datanorm3Anzeige anzeige;
    // The four functions carry the import's messages into this window's labels, so the import
    // itself needs to know no widgets.
    anzeige.Status = [this](const QString& text) { VSElastic4->setText(text); };
    anzeige.Label1 = [this](const QString& text) { C1Label1->setText(text); };
    anzeige.Label2 = [this](const QString& text) { C1Label2->setText(text); };
    anzeige.Verarbeitet = [this](qint64 n) { C1Label3->setText(QString::number(n)); };
    Datanorm3Ergebnis ergebnis;
    Fortschrittsbalken->setValue(0);
    {
        // Lives just for this block, so the progress object is gone before the status text is
        // cleared and the controls are released. Escape is the key that stops the run.
        Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Escape);
        fortschritt.balken(Fortschrittsbalken);
        fortschritt.melden();
        ergebnis = Datanorm3Importieren(datanormDatei_, Check1->isChecked(), anzeige, fortschritt);
    }
    HilfeZeigen(QString());
    // The bar keeps the share reached, so that a short run is seen to have finished.
    VSElastic4->setText(Datanorm3Zählung(ergebnis));
    QApplication::restoreOverrideCursor();
    bedienbar(true);
    // Disabling the buttons took the focus away from them. It can be given back only after
    // bedienbar(true), since a disabled widget does not accept it.
    commask[0]->setFocus();
    // A run with 0 records is still reported. A negative count without an error text ends
    // silently, with just the count text in the status line.
    if (ergebnis.Datensätze >= 0 || !ergebnis.Fehlermeldung.isEmpty())
        dialogs::message(Datanorm3Meldung(ergebnis),
                         ergebnis.Fehlermeldung.isEmpty() ? dialogs::Icon::Information : dialogs::Icon::Critical);
}

// Reached through accept and reject alike, so folder and options are remembered even when nothing
// was imported.
void ImpDatanorm3::done(int result) {
    Datanorm3EinstellungSchreiben({ordner_, Option1[0]->isChecked(), Check1->isChecked()});
    HilfeZeigen(QString());
    QDialog::done(result);
}

// Escape must not reach QDialog, which would reject the dialog; the other keys go there when
// EnterAlsTab has no use for them.
void ImpDatanorm3::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema); return;
    // Escape stops a run, never closes the window.
    case Qt::Key_Escape: return;
    default:
        if (!EnterAlsTab(this, event)) QDialog::keyPressEvent(event);
    }
}

} // namespace zarfin
