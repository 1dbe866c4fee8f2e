/*
 * Carries what both direct-debit dialogs share: the payment database with its sender list, the
 * check of the inputs, the export and the closing. A derived constructor creates its fields and
 * calls rahmenAufbauen; daten then reads the invoice and has the derived class fill the fields,
 * before exec is called. Changes to inputs or sender lead to EingabenPrüfen, which colours the
 * fields and decides whether export is possible. The open database, path and sender number are
 * shared state that the derived classes use for loading and exporting.
 */
#include "banking/windows/DirektExportDialog.h"

#include "core/DateiHilfen.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/input/windows/InputLine.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zarfin {
namespace {

constexpr int kHilfeKontext = 1810; // the dialogs' topic in the help file
// Key of the dynamic property that statushilfe writes and the focus handler in the constructor
// reads.
const char* const kStatushilfe = "statushilfe";

// Starts from the parent's palette and not the field's own, so that a field which becomes valid
// loses the red again.
void färben(QWidget* feld, bool gültig) {
    QPalette farben = feld->parentWidget() ? feld->parentWidget()->palette() : QApplication::palette();
    if (!gültig) {
        farben.setColor(QPalette::Base, QColor(255, 0, 0));
        farben.setColor(QPalette::Text, QColor(255, 255, 255));
    }
    feld->setPalette(farben);
}

} // namespace

// Creates the common widgets but leaves the layout to rahmenAufbauen, because the derived fields
// do not exist yet. For the same reason no check runs here: a virtual call from this constructor
// would not reach the derived override.
DirektExportDialog::DirektExportDialog(Zahlungsprogramm programm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      programm_(programm) {
    const QString name = ProgrammName(programm);
    setWindowTitle("Export nach " + name);
    setWindowIcon(QIcon(QStringLiteral(":/Grafik/Export32.ico")));
    C1Elastic1 = new QGroupBox("Aktuell eingestellte " + name + "-Datenbank / Absender-Angaben", this);
    C1Elastic1->setObjectName(QStringLiteral("C1Elastic1_1"));
    DTADatenbank = new QLabel(C1Elastic1);
    DTADatenbank->setObjectName(QStringLiteral("DTADatenbank"));
    DTADatenbank->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DTADatenbank->setWordWrap(true);
    AbsenderNr = new QComboBox(C1Elastic1);
    AbsenderNr->setObjectName(QStringLiteral("AbsenderNr"));
    AbsenderNr->setAccessibleName(QStringLiteral("Eingestellter Absender"));
    AbsenderNr->setToolTip(QStringLiteral("Absender auswählen"));
    statushilfe(AbsenderNr, "Auswahl des Absenders aus " + name);
    const QString titel[] = {"Abbruch", "&Export durchführen", "Auswählen..."};
    const QString tipps[] = {"Abbruch ohne speichern", "Exportiert die Angaben nach " + name,
                             "Auswahl der " + name + "-Datenbank"};
    for (int i = 0; i < 3; ++i) {
        auto* knopf = new QPushButton(titel[i], this);
        knopf->setObjectName("Command1_" + QString::number(i));
        knopf->setToolTip(tipps[i]);
        // Otherwise QDialog would let Enter press a button while the user is in an input field;
        // keyPressEvent gives Enter its own meaning.
        knopf->setAutoDefault(false);
        statushilfe(knopf, tipps[i]);
        Command1[std::size_t(i)] = knopf;
    }
    msb = new QLabel(this);
    msb->setObjectName(QStringLiteral("msb"));
    msb->setFrameShape(QFrame::StyledPanel);
    msb->setAccessibleName(QStringLiteral("Statusleiste"));
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &DirektExportDialog::Exportieren);
    connect(Command1[2], &QPushButton::clicked, this, &DirektExportDialog::Auswählen);
    // activated fires on a choice by the user, not when code fills the box. With
    // currentIndexChanged, clear and addItem in AbsenderListeLaden would overwrite AbsenderNummer.
    connect(AbsenderNr, &QComboBox::activated, this, &DirektExportDialog::absenderGewählt);
    // The signal covers the whole application, hence the test that the new widget lies in this
    // dialog. A widget without the property clears the status line. Passing this as context ends
    // the connection with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
        if (neu && isAncestorOf(neu)) msb->setText(neu->property(kStatushilfe).toString());
    });
}

DirektExportDialog::~DirektExportDialog() {
    // Covers a dialog destroyed without passing through done, which otherwise has closed the
    // database already.
    if (ZahlungsDatenbank.isOpen()) ZahlungsDatenbank.Close();
}

// Called once by the derived constructor with its finished grid. The layouts take ownership of
// what is added, and the selection button, created as a child of the dialog, moves into the group
// box.
void DirektExportDialog::rahmenAufbauen(QLayout* inhalt) {
    auto* rahmen = new QGridLayout(C1Elastic1);
    rahmen->addWidget(DTADatenbank, 0, 0);
    rahmen->addWidget(Command1[2], 0, 1);
    rahmen->addWidget(AbsenderNr, 1, 0, 1, 2);
    rahmen->setColumnStretch(0, 1);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(Command1[1]);
    knöpfe->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(inhalt);
    spalte->addWidget(C1Elastic1);
    spalte->addStretch();
    spalte->addLayout(knöpfe);
    spalte->addWidget(msb);
}

void DirektExportDialog::statushilfe(QWidget* feld, const QString& text) {
    // Ampersands are stripped because they mark shortcut letters in captions and have no use in a
    // status text.
    feld->setProperty(kStatushilfe, QString(text).remove(u'&'));
}

// Widgets that are not line edits are passed over without notice; a derived dialog has to connect
// their change signal itself.
void DirektExportDialog::prüfenBeiÄnderung(QWidget* feld) {
    if (auto* zeile = qobject_cast<QLineEdit*>(feld))
        connect(zeile, &QLineEdit::textChanged, this, [this] { EingabenPrüfen(false); });
}

// Must run before exec. A failed read is logged and the dialog continues with the invoice data it
// was constructed with, so the user can still see it and choose a database.
void DirektExportDialog::daten(qint32 vorgang) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rechnung_ = RechnungLesen(vorgang);
    } catch (const std::exception& fehler) {
        // Without the invoice the amount stays empty and the export is not enabled.
        jet::logError(QStringLiteral("Rechnung für den Lastschrift-Export"), fehler);
    }
    KundenNummer = rechnung_.kundenNr;
    eingabenLaden(rechnung_);
    if (rechnung_.fälligInBelegwährung) {
        // The order is in euros: the amount says what it was converted from.
        const QString hinweis = "Einzugsbetrag in €: " +
                                format::formatNumber(rechnung_.fälligInBelegwährung->toDouble(), ZahlenFormate[0]) + " " +
                                rechnung_.währung + " der Rechnung zu ihrem Kurs umgerechnet";
        // The amount field is a member of the derived classes, so it is found by object name; if
        // no child has that name, the hint is left out.
        if (auto* betrag = findChild<QWidget*>(QStringLiteral("MskZahl"))) {
            betrag->setToolTip(hinweis);
            betrag->setAccessibleDescription(hinweis);
            statushilfe(betrag, hinweis);
        }
    }
    SchriftAnwenden(this);
    FensterPosition(this, false, false, 70);
    QApplication::restoreOverrideCursor();
}

void DirektExportDialog::AbsenderListeLaden() {
    // The previous file is closed before another is opened, so choosing the same database again
    // does not open it twice.
    if (ZahlungsDatenbank.isOpen()) ZahlungsDatenbank.Close();
    // The qualifier is needed: this method has the same name as the free function and hides it.
    const Absenderliste liste = zarfin::AbsenderListeLaden(ZahlungsDatenbankPfad, AbsenderNummer, programm_);
    ZahlungsDatenbank = liste.datenbank;
    DTADatenbank->setText(liste.beschriftung);
    AbsenderNr->clear();
    // The sender number is stored as item data, from which absenderGewählt reads it back; the hint
    // row brings -1.
    for (const Absenderzeile& zeile : liste.zeilen) AbsenderNr->addItem(zeile.text, zeile.nummer);
    AbsenderNr->setCurrentIndex(liste.auswahl);
    AbsenderNr->setEnabled(ZahlungsDatenbank.isOpen());
    EingabenFreigeben();
}

void DirektExportDialog::absenderGewählt(int zeile) {
    AbsenderNummer = AbsenderNr->itemData(zeile).toInt();
    EingabenFreigeben();
}

void DirektExportDialog::EingabenFreigeben() {
    // Enabling comes before the check, because the check gives the focus to enabled fields alone.
    // A negative number, as from the hint row, locks the inputs.
    for (QWidget* feld : eingabefelder()) feld->setEnabled(AbsenderNummer >= 0);
    EingabenPrüfen(true);
}

// Both loops stop at the shorter of the two lists, so a missing flag leaves a field untouched. The
// first pass colours the fields, the second sets the focus to the first invalid one.
void DirektExportDialog::EingabenPrüfen(bool MitFokus) {
    const Eingabeprüfung p = prüfen();
    const QList<QWidget*> felder = prüffelder();
    for (int i = 0; i < felder.size() && i < p.gültig.size(); ++i)
        if (felder[i]) färben(felder[i], p.gültig[i]);
    // Once an order is committed, a second press would write a second one.
    Command1[1]->setEnabled(p.exportFreigegeben && !übertragen_);
    // While the user types the check runs with false, otherwise the focus would jump to an invalid
    // field in the middle of an entry.
    if (!MitFokus) return;
    for (int i = 0; i < felder.size() && i < p.gültig.size(); ++i) {
        if (felder[i] && !p.gültig[i] && felder[i]->isEnabled()) {
            felder[i]->setFocus();
            return;
        }
    }
    if (Command1[1]->isEnabled()) Command1[1]->setFocus();
}

void DirektExportDialog::Auswählen() {
    const QString name = ProgrammName(programm_);
    const QString datei = programm_ == Zahlungsprogramm::Pelmox ? "PELMOX.MDB" : "TOLVU.MDB";
    const QString vorgabe =
        programm_ == Zahlungsprogramm::Pelmox
            ? PfadMitSchrägstrich(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
                  "Pelmox für Windows\\PELMOX.MDB"
            : QStringLiteral("C:\\Programme\\Tolvu für Windows\\TOLVU.MDB");
    // The file dialog starts at the database in use if it exists, else at the program's usual
    // location, else in the folder of DatenbankPfad.
    QString start = OrdnerVonPfad(DatenbankPfad);
    if (DateiVorhanden(ZahlungsDatenbankPfad))
        start = ZahlungsDatenbankPfad;
    else if (DateiVorhanden(vorgabe))
        start = vorgabe;
    const std::optional<QString> gewählt = dialogs::current().openFile(
        "Verbindung zu " + name + ". Bitte wählen Sie die " + name + "-Datenbank aus", start,
        name + "-Datenbank (" + datei + ")");
    // Cancelling keeps the current path, list and open database.
    if (!gewählt || gewählt->isEmpty()) return;
    ZahlungsDatenbankPfad = *gewählt;
    AbsenderListeLaden();
}

void DirektExportDialog::Exportieren() {
    if (!Command1[1]->isEnabled()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LastschriftErgebnis ergebnis = ausführen();
    QApplication::restoreOverrideCursor();
    // An order can be stored although the result is not erledigt. The dialog then stays open with
    // the message, but export is locked, and übertragen_ keeps later checks from enabling it
    // again.
    if (ergebnis.übertragen) {
        übertragen_ = true;
        Command1[1]->setEnabled(false);
    }
    if (ergebnis.erledigt()) {
        accept();
        return;
    }
    dialogs::message(ergebnis.meldung());
    if (ergebnis.fokusBank && bankfeld()) bankfeld()->setFocus();
}

void DirektExportDialog::keyPressEvent(QKeyEvent* event) {
    // Enter is offered to this helper first; if it handles the key, neither the help key nor
    // QDialog sees the event.
    if (EnterAlsTab(QApplication::focusWidget(), event, EnterAufKnopf::Drücken)) return;
    switch (event->key()) {
    case Qt::Key_F1:
        HilfeAufrufen(HilfeThema, kHilfeKontext);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void DirektExportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A locked sender box means that no payment database is open, so the focus goes to the button
    // for choosing one.
    if (!AbsenderNr->isEnabled()) Command1[2]->setFocus();
}

// Accept and reject both end here, so cancelling also saves the settings. The flag makes the
// closing steps run once even if done is called again. They belong here and not in the destructor,
// where the derived override of einstellungenSchreiben and its fields would be gone.
void DirektExportDialog::done(int ergebnis) {
    if (!geschlossen_) {
        geschlossen_ = true;
        if (ZahlungsDatenbank.isOpen()) ZahlungsDatenbank.Close();
        einstellungenSchreiben();
        FensterPosition(this, true);
    }
    QDialog::done(ergebnis);
}

} // namespace zarfin
