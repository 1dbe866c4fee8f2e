/*
 * Lets the user build a sort list from the sortable columns of a recordset. Einstellung has to run
 * first, because it creates auswahl_, the model behind both lists; until then the buttons and keys
 * do nothing of their own. Each change goes to auswahl_ first, and ListenZeigen then rebuilds both
 * lists from it. ErweiterteSortierung picks the old or the new text by sortAbbruch_, which only
 * "&OK" sets to false.
 */
#include "ui/windows/Sortierung.h"

#include "core/windows/FensterPosition.h"
#include "ui/windows/Statushilfen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace zarfin {

Sortierung::Sortierung(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Sortierung"));
    setWindowTitle(QStringLiteral("Erweiterte Sortierung"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (int i = 0; i < 2; ++i) {
        List1[i] = new QListWidget(this);
        List1[i]->setObjectName(QStringLiteral("List1_%1").arg(i));
        // Both lists send their keys through eventFilter, which adds on Enter and removes on
        // Delete.
        List1[i]->installEventFilter(this);
    }
    Option1[0] = new QRadioButton(QStringLiteral("Aufsteigend"), this);
    Option1[1] = new QRadioButton(QStringLiteral("Absteigend"), this);
    Option1[0]->setChecked(true);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    // The position in this array is the index that Command1_Click switches on, so the order here
    // and the cases there belong together.
    const QString titel[] = {QStringLiteral("Abbruch"), QStringLiteral("&OK"), QStringLiteral("&Löschen"), QStringLiteral("&Hinzufügen")};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(titel[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
        // them.
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    msb = new QLabel(this);
    msb->setObjectName(QStringLiteral("msb"));
    msb->setFrameShape(QFrame::StyledPanel);
    connect(List1[0], &QListWidget::itemDoubleClicked, this, &Sortierung::FeldHinzufügen);

    auto* richtung = new QVBoxLayout;
    richtung->addWidget(Option1[0]);
    richtung->addWidget(Option1[1]);
    richtung->addStretch();
    richtung->addWidget(Command1[3]);
    richtung->addWidget(Command1[2]);
    auto* listen = new QHBoxLayout;
    listen->addWidget(List1[0], 1);
    listen->addLayout(richtung);
    listen->addWidget(List1[1], 1);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(Command1[1]);
    knöpfe->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(listen, 1);
    spalte->addLayout(knöpfe);
    spalte->addWidget(msb);

    // Help texts go to this dialog's own label msb instead of the main window, through the target
    // passed as the last argument.
    StatushilfenAnmelden(this,
                         {{List1[0], QStringLiteral("Datenfeld für die Sortierung auswählen <ENTER>")},
                          {List1[1], QStringLiteral("Momentane Sortierung, Zeile löschen<ENTF>")},
                          {Option1[0], QStringLiteral("Aufsteigende Sortierung einstellen")},
                          {Option1[1], QStringLiteral("Absteigende Sortierung einstellen")},
                          {Command1[0], QStringLiteral("Abbruch ohne Sortierung zu ändern")},
                          {Command1[1], QStringLiteral("Sortierung durchführen")},
                          {Command1[2], QStringLiteral("Aktuelle Sortierung löschen")},
                          {Command1[3], QStringLiteral("Gewähltes Datenfeld der Sortierung hinzufügen")}},
                         [this](const QString& text) { msb->setText(text); });
}

void Sortierung::Einstellung(const jet::Recordset& RecSet, const QFont& AktFnt, const QString& AktSortierung) {
    // Counts as cancelled from the start, so the old sort list is returned unless "&OK" is
    // pressed.
    sortAbbruch_ = true;
    setFont(AktFnt);
    FensterPosition(this, false, false, 60);
    alteSortierung_ = neueSortierung_ = AktSortierung;
    // Replaces the selection of an earlier call, so the dialog can be set up again with another
    // recordset.
    auswahl_.emplace(SortierbareSpalten(RecSet), AktSortierung);
    ListenZeigen(0, 0);
}

QString Sortierung::ErweiterteSortierung() const { return (sortAbbruch_ ? alteSortierung_ : neueSortierung_).trimmed(); }

// Rebuilds both lists and selects the wanted rows. A row past the end becomes the last one: row 3
// wanted in a list of 3 entries selects row 2. An empty list gets no selection.
void Sortierung::ListenZeigen(int verfügbarZeile, int sortierZeile) {
    const QStringList* inhalte[] = {&auswahl_->Verfügbar(), &auswahl_->Sortierung()};
    const int zeilen[] = {verfügbarZeile, sortierZeile};
    for (int i = 0; i < 2; ++i) {
        List1[i]->clear();
        List1[i]->addItems(*inhalte[i]);
        if (List1[i]->count() > 0) List1[i]->setCurrentRow(std::min(zeilen[i], List1[i]->count() - 1));
    }
}

void Sortierung::FeldHinzufügen() {
    const int zeile = List1[0]->currentRow();
    if (!auswahl_ || !auswahl_->Hinzufügen(zeile, Option1[0]->isChecked())) return;
    // The count is taken before the rebuild and so is the index of an appended entry: with 2
    // entries before, row 2 is the third. ListenZeigen limits it if the list did not grow.
    ListenZeigen(zeile, List1[1]->count());
}

void Sortierung::Command1_Click(int index) {
    if (!auswahl_) return;
    switch (index) {
    case 0: reject(); break;
    case 1:
        // The text is taken over only here; adding and removing fields before that leaves
        // neueSortierung_ as it was.
        neueSortierung_ = auswahl_->Text();
        sortAbbruch_ = false;
        FensterPosition(this, true, false, 0);
        accept();
        break;
    case 2:
        auswahl_->Löschen();
        ListenZeigen(0, 0);
        break;
    case 3: FeldHinzufügen(); break;
    default: break;
    }
}

// QDialog sends Escape here as well, so the key and the button "Abbruch" share one path that marks
// the cancel and handles the window position before closing.
void Sortierung::reject() {
    sortAbbruch_ = true;
    FensterPosition(this, true, false, 0);
    QDialog::reject();
}

bool Sortierung::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Keys are handled only once Einstellung has created the selection; everything else takes the
    // normal dialog path.
    if (ereignis->type() != QEvent::KeyPress || !auswahl_) return QDialog::eventFilter(objekt, ereignis);
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    if (objekt == List1[0] && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
        FeldHinzufügen();
        // Returning true consumes the key, so neither the list nor the dialog reacts to Enter
        // again.
        return true;
    }
    if (objekt == List1[1] && taste == Qt::Key_Delete) {
        const int zeile = List1[1]->currentRow();
        auswahl_->Entfernen(zeile);
        // Keeps the same row number selected, so repeated Delete works down the list; after the
        // last entry is removed the selection moves up.
        ListenZeigen(List1[0]->currentRow(), zeile);
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace zarfin
