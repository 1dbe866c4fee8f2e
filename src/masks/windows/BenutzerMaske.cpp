/*
 * Lets the user pick or type a file name and ends with that name or a cancel flag. daten has to
 * come before the first show, because showEvent loads the list and adapts the controls once from
 * the stored mode, kind and preset. Selecting a row fills the name parts, from which ok builds the
 * name when saving. The buttons, a double click and Esc end in beenden, which stores the result
 * before it closes the dialog.
 */
#include "masks/windows/BenutzerMaske.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "masks/Maskengestaltung.h"
#include "platform/dialogs/Dialogs.h"
#include "ui_BenutzerMaske.h"


namespace zarfin {

BenutzerMaske::BenutzerMaske(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(new Ui::BenutzerMaske) {
    ui_->setupUi(this);
    connect(ui_->List1, &QListWidget::currentRowChanged, this, [this] { eintragGewählt(); });
    connect(ui_->List1, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(ui_->Command1_1, &QPushButton::clicked, this, [this] { ok(); });
    connect(ui_->Command1_0, &QPushButton::clicked, this, [this] { beenden(true, QString()); });
    connect(ui_->Command1_2, &QPushButton::clicked, this, [this] { beenden(false, neuerName_); });
    ui_->List1->installEventFilter(this);
    ui_->Text1->installEventFilter(this);
}

BenutzerMaske::~BenutzerMaske() = default;

// Only stores the values; once the dialog has been shown, a further call no longer changes its
// list or title.
void BenutzerMaske::daten(int modus, const QString& stammName, const QString& vorgabe) {
    modus_ = modus;
    stammName_ = stammName;
    vorgabe_ = vorgabe;
}

void BenutzerMaske::showEvent(QShowEvent* event) {
    if (!geladen_) laden();
    QDialog::showEvent(event);
}

void BenutzerMaske::laden() {
    geladen_ = true;
    ui_->List1->addItems(Maskendateien(stammName_));
    if (!vorgabe_.isEmpty()) {
        // Compares whole names without regard to case. Selecting the hit runs eintragGewählt,
        // which puts its name part into Text1.
        const auto treffer = ui_->List1->findItems(vorgabe_, Qt::MatchFixedString);
        if (!treffer.isEmpty()) ui_->List1->setCurrentItem(treffer.first());
    }
    if (modus_ == Auswahl) {
        setWindowTitle(windowTitle() + QStringLiteral(" einstellen"));
        ui_->C1Label1_0->hide();
        ui_->Text1->hide();
        ui_->C1Label1_1->hide();
        // Fetched once, so the tooltip and the name Command1_2 returns agree.
        neuerName_ = NeuerMaskenname(stammName_);
        ui_->Command1_2->setToolTip(QStringLiteral("Neue Maske erzeugen: ") + neuerName_);
    } else {
        setWindowTitle(windowTitle() + QStringLiteral(" speichern unter"));
        ui_->Command1_2->hide();
        // Needed even with no row selected, since ok reads the start of the file name from this
        // label.
        ui_->C1Label1_0->setText(QStringLiteral("Maske") + stammName_);
    }
}

void BenutzerMaske::eintragGewählt() {
    const QListWidgetItem* eintrag = ui_->List1->currentItem();
    if (!eintrag) return;
    ui_->C1Label1_0->setText(QStringLiteral("Maske") + stammName_);
    ui_->Text1->setText(MaskenNamensteil(eintrag->text(), stammName_));
}

void BenutzerMaske::ok() {
    if (modus_ == Auswahl) {
        const QListWidgetItem* eintrag = ui_->List1->currentItem();
        // With no row selected the name is empty but Abbruch is false, so the caller must expect
        // an empty name after OK.
        beenden(false, eintrag ? eintrag->text() : QString());
        return;
    }
    // The labels are part of the file name, so changing their texts changes the file that is
    // meant.
    const QString name = ui_->C1Label1_0->text() + ui_->Text1->text() + ui_->C1Label1_1->text();
    // A colleague's link under the name (also one leading nowhere) is asked about and named.
    const QString hinweis = FremderNameHinweis(GlobalerOrdner + name);
    // An answer other than Yes leaves the dialog open with the typed name kept.
    if ((DateiVorhanden(GlobalerOrdner + name) || !hinweis.isEmpty()) &&
        dialogs::current().messageBox("Die angegebene Datei ist bereits vorhanden!\r" +
                                          (hinweis.isEmpty() ? QString() : hinweis + "\r") +
                                          "Möchten Sie die vorhandene Datei überschreiben?",
                                      windowTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                                      dialogs::Answer::No) != dialogs::Answer::Yes)
        return;
    beenden(false, name);
}

void BenutzerMaske::beenden(bool abbruch, const QString& dateiname) {
    abbruch_ = abbruch;
    dateiname_ = dateiname;
    done(abbruch ? Rejected : Accepted);
}

// Esc is "Abbruch".
void BenutzerMaske::reject() { beenden(true, QString()); }

bool BenutzerMaske::eventFilter(QObject* watched, QEvent* event) {
    return EnterAlsTab(watched, event) || QDialog::eventFilter(watched, event);
}

} // namespace zarfin
