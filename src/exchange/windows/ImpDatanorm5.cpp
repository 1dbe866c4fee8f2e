/*
 * Lets the user choose a folder, tick the Datanorm files found in it and pass them in list order
 * to one import run. A click on a folder, a data kind or the file name option ends in
 * DateilisteFüllen, which rebuilds the list; a tick then enables the import button. Until the
 * window is first shown, setOrdner just stores the folder, so the constructor can restore the
 * saved choices without reading the directory for files. One parser object serves all runs of the
 * window and reports its header text and percentage back into the dialog's own widgets. The
 * choices are written back in done.
 */
#include "exchange/windows/ImpDatanorm5.h"
#include "exchange/windows/Ordnerbaum.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/FirmenEinstellungen.h"
#include "exchange/Datanorm5Import.h"
#include "exchange/DatanormParser.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/Statushilfen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zarfin {

namespace {
// The position is the index into Option1, and gewählteArt and the stored kind rely on the same
// order, so a reordering here must be followed there.
const char* const kOptionen[] = {"Artikelstammdaten", "Preisänderungen", "Textbausteine"};
// The position is the index into commask: 0 closes, 1 imports, 2 shows the info text. The row on
// screen runs the other way, with 0 at the far right.
const char* const kKnöpfe[] = {"Abbruch", "Import durchführen", "Infotext anzeigen"};
} // namespace

// The inputs and the info text sit in two panels of their own so that bedienbar can lock each with
// a single call. Stored choices are applied after the widgets exist and are connected, and the
// parser gets its callbacks last.
ImpDatanorm5::ImpDatanorm5(QWidget* parent) : QDialog(parent), parser_(std::make_unique<DatanormParser>()) {
    setObjectName("ImpDatanorm5");
    setWindowTitle("Import Datanorm 4.0/5.0");
    setWindowIcon(QIcon(GrafikOrdner + "Import32.ico"));
    setSizeGripEnabled(true);
    auto* raster = new QGridLayout(this);

    auswahlTafel_ = new QWidget(this);
    auto* auswahl = new QGridLayout(auswahlTafel_);
    auswahl->setContentsMargins(0, 0, 0, 0);
    Dir1 = new Ordnerbaum(auswahlTafel_);
    Dir1->setObjectName("Dir1");
    List1 = new QListWidget(auswahlTafel_);
    List1->setObjectName("List1");
    List1->setAccessibleName("Dateien");
    auto* arten = new QGroupBox("Datenart", auswahlTafel_);
    auto* artenLayout = new QVBoxLayout(arten);
    for (std::size_t i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(kOptionen[i]), arten);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        artenLayout->addWidget(Option1[i]);
        // `clicked` comes from the user and not from setChecked, so restoring the stored kind
        // further down does not trigger a refill.
        connect(Option1[i], &QRadioButton::clicked, this, [this] { DateilisteFüllen(); });
    }
    Option1[0]->setChecked(true);
    Kurztext1Zuweisen = new QCheckBox("Kurztext1 als Suchname zuweisen", auswahlTafel_);
    Kurztext1Zuweisen->setObjectName("Kurztext1Zuweisen");
    DimTextSpeichern =
        new QCheckBox("Dimensionstext (freier Text) nicht zusätzlich als Textbaustein speichern", auswahlTafel_);
    DimTextSpeichern->setObjectName("DimTextSpeichern");
    BeliebigeDateinamenZulassen = new QCheckBox("Beliebige Dateinamen zulassen", auswahlTafel_);
    BeliebigeDateinamenZulassen->setObjectName("BeliebigeDateinamenZulassen");
    auswahl->addWidget(Dir1, 0, 0, 5, 1);
    auswahl->addWidget(List1, 0, 1);
    auswahl->addWidget(arten, 1, 1);
    auswahl->addWidget(Kurztext1Zuweisen, 2, 1);
    auswahl->addWidget(DimTextSpeichern, 3, 1);
    auswahl->addWidget(BeliebigeDateinamenZulassen, 4, 1);
    auswahl->setColumnStretch(0, 1);
    auswahl->setColumnStretch(1, 1);
    raster->addWidget(auswahlTafel_, 0, 0, 1, 4);

    infoTafel_ = new QWidget(this);
    auto* info = new QVBoxLayout(infoTafel_);
    info->setContentsMargins(0, 0, 0, 0);
    Vorlaufinfo = new QPlainTextEdit(infoTafel_);
    Vorlaufinfo->setObjectName("Vorlaufinfo");
    Vorlaufinfo->setAccessibleName("Infotext");
    Vorlaufinfo->setReadOnly(true);
    Vorlaufinfo->setTabChangesFocus(true);
    Vorlaufinfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Vorlaufinfo->setBackgroundRole(QPalette::Window);
    info->addWidget(Vorlaufinfo);
    raster->addWidget(infoTafel_, 1, 0, 1, 4);
    raster->setRowStretch(0, 1);
    raster->setRowStretch(1, 1);

    StatusAnzeige = new QProgressBar(this);
    StatusAnzeige->setObjectName("StatusAnzeige");
    StatusAnzeige->setRange(0, 100);
    StatusAnzeige->setValue(0);
    raster->addWidget(StatusAnzeige, 2, 0);
    raster->setColumnStretch(0, 1);
    for (std::size_t i = 0; i < 3; ++i) {
        commask[i] = new QPushButton(QString::fromUtf8(kKnöpfe[i]), this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        // Push buttons in a QDialog are auto-default, and Enter would press one of them. With that
        // off, Enter is left to EnterAlsTab in keyPressEvent.
        commask[i]->setAutoDefault(false);
    }
    raster->addWidget(commask[2], 2, 1);
    raster->addWidget(commask[1], 2, 2);
    raster->addWidget(commask[0], 2, 3);
    // Both wait for a reason to be usable: the import for a ticked file, the info text for a
    // folder in which DatainfoPfad finds something.
    commask[1]->setEnabled(false);
    commask[2]->setEnabled(false);

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, [this] { importieren(); });
    connect(commask[2], &QPushButton::clicked, this, [this] { infotextAnzeigen(); });
    connect(List1, &QListWidget::itemChanged, this, [this] { auswahlGeändert(); });
    connect(Dir1, &Ordnerbaum::ordnerAngeklickt, this, [this](const QString& ordner) { setOrdner(ordner); });
    connect(BeliebigeDateinamenZulassen, &QCheckBox::clicked, this, [this] {
        if (FormAktiviert_) DateilisteFüllen();
    });

    StatushilfenAnmelden(this, {{Dir1, "Auswahl des Verzeichnisses, wo sich die Datanorm-Daten befinden"},
                                {Option1[0], "Einstellung, welche Datenart übernommen werden soll"},
                                {Option1[1], "Einstellung, welche Datenart übernommen werden soll"},
                                {Option1[2], "Einstellung, welche Datenart übernommen werden soll"},
                                {commask[0], "Importfenster schließen"},
                                {commask[1], "Gewählte Datanorm-Datei(en) importieren"},
                                {commask[2], "Datei DATAINFO.TXT anzeigen"}});

    // Loading: the stored choices; a folder that is gone leaves the current one.
    setOrdner(QDir::homePath());
    // With nothing stored, the home folder, the first kind and the unticked boxes stay. The three
    // tick options can also be absent one by one, and an absent one leaves its box as built.
    if (const std::optional<Datanorm5Einstellung> e = Datanorm5EinstellungLesen()) {
        if (QDir(DateisystemPfad(e->Ordner)).exists()) setOrdner(e->Ordner);
        Option1[std::size_t(e->Art)]->setChecked(true);
        if (e->Kurztext1Zuweisen) Kurztext1Zuweisen->setChecked(*e->Kurztext1Zuweisen);
        if (e->DimTextSpeichern) DimTextSpeichern->setChecked(*e->DimTextSpeichern);
        if (e->BeliebigeDateinamenZulassen) BeliebigeDateinamenZulassen->setChecked(*e->BeliebigeDateinamenZulassen);
    }
    // The number of decimals is taken once, here; a later change of the setting does not reach a
    // dialog that is already open.
    preisFormat_ = DatanormPreisFormat(PreisDezimalstellen);
    parser_->PreisDezimalstellen = PreisDezimalstellen;
    // Both callbacks capture `this` and write to child widgets. That holds because parser_ is a
    // member and is destroyed before the QWidget base deletes the children.
    parser_->Vorlaufinfo = [this](const QString& text) { Vorlaufinfo->setPlainText(text); };
    parser_->Prozent = [this](int prozent) { StatusAnzeige->setValue(prozent); };
    FensterPosition(this, false, false, 70);
}

// Defaulted here and not in the header, where DatanormParser is merely declared: the unique_ptr
// needs the complete type to delete it.
ImpDatanorm5::~ImpDatanorm5() = default;

// Also the handler for a click in the tree. Dir1->setOrdner emits no ordnerAngeklickt, so passing
// the folder back to the tree does not call this again.
void ImpDatanorm5::setOrdner(const QString& ordner) {
    ordner_ = ordner;
    Dir1->setOrdner(ordner);
    if (FormAktiviert_) DateilisteFüllen();
}

// Show events can come more than once. The flag limits the first fill to the first of them, so
// hiding and showing the window again keeps the list and its ticks.
void ImpDatanorm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FormAktiviert_) return;
    FormAktiviert_ = true;
    DateilisteFüllen();
}

// Rebuilds the list from the folder, the kind and the file name option as they stand now. Ticks
// are not carried over: each entry found starts unticked, even if the same name was ticked before.
void ImpDatanorm5::DateilisteFüllen() {
    commask[2]->setEnabled(!DatainfoPfad(ordner_).isEmpty());
    const Datenart art = gewählteArt();
    const QSignalBlocker sperre(List1);
    List1->clear();
    for (const QString& name : DatanormDateien(ordner_, art, BeliebigeDateinamenZulassen->isChecked())) {
        auto* eintrag = new QListWidgetItem(name, List1);
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(Qt::Unchecked);
    }
}

// Looks at the whole list and not just at the changed entry: with two files ticked, clearing one
// must leave the import button enabled.
void ImpDatanorm5::auswahlGeändert() {
    bool angehakt = false;
    for (int i = 0; i < List1->count(); ++i) angehakt = angehakt || List1->item(i)->checkState() == Qt::Checked;
    commask[1]->setEnabled(angehakt);
}

// The parser's Vorlaufinfo callback fills the same field, so whichever comes later replaces the
// text of the other.
void ImpDatanorm5::infotextAnzeigen() { Vorlaufinfo->setPlainText(DatainfoLesen(ordner_)); }

void ImpDatanorm5::importieren() {
    // The parser outlives a run, so both options are copied at each start; otherwise a box changed
    // between two runs would have no effect.
    parser_->Kurztext1AlsSuchname = Kurztext1Zuweisen->isChecked();
    parser_->DimTextSpeichern = DimTextSpeichern->isChecked();
    QStringList pfade;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) pfade << PfadMitSchrägstrich(ordner_) + List1->item(i)->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bedienbar(false);
    {
        // The inner block ends the life of the progress object before the cursor is restored and
        // the controls are unlocked.
        Fensterfortschritt fortschritt;
        fortschritt.melden();
        DatanormDateienImportieren(pfade, *parser_, fortschritt);
    }
    QApplication::restoreOverrideCursor();
    bedienbar(true);
    // Disabling the buttons takes the focus from the one just clicked, so it is placed on the
    // close button after the run.
    commask[0]->setFocus();
}

// The first kind is the fallback: it is returned whenever neither of the other two buttons is
// checked.
Datenart ImpDatanorm5::gewählteArt() const {
    if (Option1[1]->isChecked()) return Datenart::Preisänderungen;
    if (Option1[2]->isChecked()) return Datenart::Textbausteine;
    return Datenart::Artikelstammdaten;
}

// The run keeps every choice and the buttons out of reach; "Infotext anzeigen" stays as it is.
void ImpDatanorm5::bedienbar(bool an) {
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it. Locking infoTafel_ does not stop the parser from setting the text in it.
    for (QWidget* w : {static_cast<QWidget*>(commask[0]), static_cast<QWidget*>(commask[1]), auswahlTafel_, infoTafel_})
        w->setEnabled(an);
}

// Accepting, rejecting and closing the visible window all pass through here, so the choices are
// kept even when the user leaves with "Abbruch".
void ImpDatanorm5::done(int result) {
    Datanorm5EinstellungSchreiben(ordner_, gewählteArt(), Kurztext1Zuweisen->isChecked(), DimTextSpeichern->isChecked(),
                                  BeliebigeDateinamenZulassen->isChecked());
    HilfeZeigen(QString());
    QDialog::done(result);
}

// F1 is taken first, then EnterAlsTab may consume the key. What it declines goes to QDialog, where
// Escape rejects the dialog and so reaches done.
void ImpDatanorm5::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema); return;
    default:
        if (!EnterAlsTab(this, event)) QDialog::keyPressEvent(event);
    }
}

} // namespace zarfin
