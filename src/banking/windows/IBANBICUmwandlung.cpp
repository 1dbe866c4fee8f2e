/*
 * Runs one conversion of bank code and account number in a modal window whose fields hold both the
 * input and the result. The constructor only builds the widgets, and `daten` fills the first two
 * fields. The first showing then finds the bank-code file, reads it and the rule tables and
 * converts at once. "Neu umwandeln" and a new choice of file run the same conversion again.
 * Results are read back from the fields, so what the user changed there by hand reaches the caller
 * too.
 */
#include "banking/windows/IBANBICUmwandlung.h"

#include "banking/BLZDatei.h"
#include "banking/IbanRegeln.h"
#include "core/DateiHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace zarfin {

namespace {
const QString kKeineDatei = QStringLiteral("Noch nicht festgelegt, bitte zuerst auswählen");
} // namespace

// Custom hints with only the title set give a title bar without a close button; Esc still arrives
// through `reject`.
IBANBICUmwandlung::IBANBICUmwandlung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("IBANBICUmwandlung");
    setWindowTitle("Automatische BIC/IBAN-Umwandlung");
    auto* raster = new QGridLayout(this);
    // The position here is at once the grid row, the number in the object name and the index in
    // `MskText`. The other methods address the fields by that index, so a changed order would mix
    // up inputs and results.
    const char* beschriftungen[] = {"BLZ", "Konto-Nr", "BIC", "IBAN", "Konvertierungshinweis"};
    for (int i = 0; i < 5; ++i) {
        auto* feld = new QLineEdit(this);
        feld->setObjectName("MskText_" + QString::number(i));
        feld->setAccessibleName(beschriftungen[i]);
        auto* text = new QLabel(beschriftungen[i], this);
        text->setBuddy(feld);
        raster->addWidget(text, i, 0);
        raster->addWidget(feld, i, 1);
        MskText[std::size_t(i)] = feld;
    }
    // The limits also cut text set by the program. A German IBAN has 22 characters, or 27 with
    // blanks between groups of four, and fits either way.
    MskText[2]->setMaxLength(11);
    MskText[3]->setMaxLength(34);

    // The index, not the order of creation, decides a button's role. All four must exist before
    // the `connect` calls below, which take them from `Command1`.
    const auto knopf = [this](int i, const QString& text, const QString& tipp) {
        auto* k = new QPushButton(text, this);
        k->setObjectName("Command1_" + QString::number(i));
        k->setToolTip(tipp);
        Command1[std::size_t(i)] = k;
        return k;
    };
    C1Elastic1 = new QGroupBox("Aktuell eingestellte Quenta-Bankleitzahlendatei", this);
    C1Elastic1->setObjectName("C1Elastic1_1");
    auto* rahmen = new QHBoxLayout(C1Elastic1);
    BLZDatei = new QLabel(C1Elastic1);
    BLZDatei->setObjectName("BLZDatei");
    BLZDatei->setWordWrap(true);
    BLZDatei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rahmen->addWidget(BLZDatei, 1);
    rahmen->addWidget(knopf(2, "Auswählen...", "Auswahl der Quenta-Bankleitzahlendatei"));
    raster->addWidget(C1Elastic1, 5, 0, 1, 2);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(knopf(3, "Neu umwandeln", "Führt die Umwandlunbg erneut durch"));
    knöpfe->addStretch();
    knöpfe->addWidget(knopf(1, "Daten übernehmen", "Übernimmt BIC / IBAN in die Kundenmaske"));
    knöpfe->addWidget(knopf(0, "Abbruch", "Abbruch ohne speichern"));
    raster->addLayout(knöpfe, 6, 0, 1, 2);
    raster->setColumnStretch(1, 1);
    raster->setRowStretch(7, 1);

    connect(Command1[0], &QPushButton::clicked, this, [this] { verlassen(true); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { verlassen(false); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { auswählen(); });
    connect(Command1[3], &QPushButton::clicked, this, [this] { UmwandlungDurchführen(); });
}

IBANBICUmwandlung::~IBANBICUmwandlung() = default;

// Only fills the fields; the conversion follows when the window is first shown.
void IBANBICUmwandlung::daten(const QString& mBLZ, const QString& mKontoNr) {
    MskText[0]->setText(mBLZ);
    MskText[1]->setText(mKontoNr);
}

// Until the window has been left there is no outcome, and the answer is false.
bool IBANBICUmwandlung::RückAbbruch() const { return WurdeAbgebrochen.value_or(false); }
QString IBANBICUmwandlung::RückBIC() const { return MskText[2]->text(); }
QString IBANBICUmwandlung::RückIBAN() const { return MskText[3]->text(); }
QString IBANBICUmwandlung::RückKonvertHinweis() const { return MskText[4]->text(); }

// The preparation runs once; showing the window again keeps the fields as they are. Tables and
// bank-code file must be read before the conversion at the end, which uses both. Without a file it
// still runs, with an empty bank table.
void IBANBICUmwandlung::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FormAktiviert) return;
    FormAktiviert = true;
    BLZDateiPfad = BLZDateiPfadErmitteln();
    BLZDateiVorhanden = !BLZDateiPfad.isEmpty();
    dateiAnzeigen();
    SchriftAnwenden(this);
    // The longest hint fits without scrolling.
    const QFontMetrics maß = MskText[4]->fontMetrics();
    int breite = 0;
    for (int nummer : {1, 2, 3, 4, 5, 6, 7, 8, 101, 102, 103})
        breite = std::max(breite, maß.horizontalAdvance(IbanHinweis(nummer, QStringLiteral("000000"))));
    // The style adds the frame of a line edit to the text's width: a hint 400 pixels wide asks for
    // 408 plus that frame.
    QStyleOptionFrame rahmen;
    rahmen.initFrom(MskText[4]);
    MskText[4]->setMinimumWidth(
        style()->sizeFromContents(QStyle::CT_LineEdit, &rahmen, QSize(breite + 8, maß.height()), MskText[4]).width());
    regeln_ = IbanRegelTabellenLesen(IbanRegelDateiPfad());
    if (BLZDateiVorhanden) dateiLesen();
    UmwandlungDurchführen();
}

void IBANBICUmwandlung::dateiAnzeigen() { BLZDatei->setText(BLZDateiVorhanden ? BLZDateiPfad : kKeineDatei); }

void IBANBICUmwandlung::dateiLesen() {
    // Override cursors are stacked, so each set needs its restore; an early return in between
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BLZDateiLesen(BLZDateiPfad, BLZTabelle);
    QApplication::restoreOverrideCursor();
}

// Passes the input through a table of one row: bank code in column 2 and account number in column
// 3 go in, BIC, IBAN and hint come back in columns 4 to 6. All three result fields are
// overwritten, including what was typed there.
void IBANBICUmwandlung::UmwandlungDurchführen() {
    Umwandlungsdaten.ReDim(0, 0, 0, 7);
    Umwandlungsdaten.setValue(0, 2, MskText[0]->text());
    Umwandlungsdaten.setValue(0, 3, MskText[1]->text());
    IbanRegelnAnwenden(Umwandlungsdaten, BLZTabelle, regeln_);
    MskText[2]->setText(Umwandlungsdaten.Value(0, 4).toString());
    MskText[3]->setText(Umwandlungsdaten.Value(0, 5).toString());
    MskText[4]->setText(Umwandlungsdaten.Value(0, 6).toString());
    // Setting text leaves the cursor at its end; moving it back shows a long hint from its
    // beginning.
    MskText[4]->setCursorPosition(0);
    const bool mitIban = !MskText[3]->text().isEmpty();
    // Enabling comes before the focus, since a disabled button can't take it. Without an IBAN the
    // user is sent back to the bank code.
    Command1[1]->setEnabled(mitIban);
    if (mitIban)
        Command1[1]->setFocus();
    else
        MskText[0]->setFocus();
}

void IBANBICUmwandlung::auswählen() {
    const std::optional<QString> gewählt = dialogs::current().openFile(
        "Verbindung zu Quenta. Bitte wählen Sie die Bankleitzahlendatei aus",
        BLZDateiPfad.isEmpty() ? OrdnerVonPfad(DatenbankPfad) : BLZDateiPfad, "Bankleitzahlen (Quenta*.Txt)");
    // A cancelled choice keeps the former path, which then goes through the same steps as a new
    // one.
    if (gewählt && !gewählt->isEmpty()) BLZDateiPfad = *gewählt;
    BLZDateiVorhanden = BLZDateiFestlegen(BLZDateiPfad);
    dateiAnzeigen();
    Command1[3]->setEnabled(BLZDateiVorhanden);
    Command1[1]->setEnabled(BLZDateiVorhanden);
    if (BLZDateiVorhanden) dateiLesen();
    UmwandlungDurchführen();
}

// The outcome is stored before the dialog closes, so the caller finds it as soon as the modal call
// returns. `QDialog::reject` must be named in full: the class's own `reject` calls this method and
// would recurse without end.
void IBANBICUmwandlung::verlassen(bool abgebrochen) {
    WurdeAbgebrochen = abgebrochen;
    if (abgebrochen)
        QDialog::reject();
    else
        accept();
}

// Esc and any close other than the two buttons count as "Abbruch".
void IBANBICUmwandlung::reject() { verlassen(true); }

// Consuming Enter in an input also keeps it from `QDialog`, which would press the default button.
void IBANBICUmwandlung::keyPressEvent(QKeyEvent* event) {
    // Enter in an input moves on like Tab.
    if (std::find(MskText.begin(), MskText.end(), focusWidget()) != MskText.end() && EnterAlsTab(focusWidget(), event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace zarfin
