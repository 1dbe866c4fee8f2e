/*
 * Shows whether the current database is linked to a Belvan database and lets the user make or
 * remove that link. The constructor reads the present connection and the export file name, and
 * zustandZeigen then enables the controls that fit the state. Command1_Click sends each button to
 * its action by index; connecting and disconnecting ask first, call the posting functions under a
 * wait cursor and report a failure in a message. An event filter on buttons and text fields feeds
 * the main window's status help and handles F1.
 */
#include "posting/windows/BelvanVerbindung.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/windows/Eingabefelder.h"
#include "database/DatenbankZustand.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Schema.h"
#include "posting/Belvanverbindung.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zarfin {
namespace {

// Shared by the label under the path field and the message for a file that does not exist, so both
// describe the same naming pattern.
const QString kDateiname = QStringLiteral("<Laufwerk>:\\<Verzeichnis>\\BELV<MandantNr mit führenden Nullen>.MDB");

void hilfe(const QString& text) {
    // Without a main window the text is simply dropped.
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(text);
}

} // namespace

BelvanVerbindung::BelvanVerbindung(QWidget* parent) : QDialog(parent) {
    setObjectName("BelvanVerbindung");
    setWindowTitle(QStringLiteral("Belvan-Verbindungsdaten"));
    // CustomizeWindowHint switches off the default title bar buttons, leaving a bare title. The
    // dialog closes through its own button or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QStringList texte = {"Schließen", "Verbindung herstellen", "Durchsuchen", "bestehende Verbindung aufheben"};
    const QStringList tipps = {"", "Verbindung nach Belvan aufbauen", "Suchen nach einer Belvan-Datenbank",
                               "Verbindung nach Belvan aufheben"};
    const QStringList hilfen = {"Verbindungseinstellung schließen", "Verbindung mit angegebener Datenbank herstellen",
                                "Nach einer Belvan-Datenbank suchen", "Verbindung mit angegebener Datenbank aufheben"};
    // The position in the three lists is the button's index in Command1_Click as well, so texts,
    // tips, help lines and the switch there must keep the same order.
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(texte[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(tipps[i]);
        // Push buttons in a QDialog are auto-default otherwise, and Enter in a text field would
        // then click one of them.
        Command1[i]->setAutoDefault(false);
        // eventFilter reads this property when the button gets the focus.
        Command1[i]->setProperty("Statushilfe", hilfen[i]);
        Command1[i]->installEventFilter(this);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new input::TDBText(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->installEventFilter(this);
        C1Label1[i] = new QLabel(this);
        C1Label1[i]->setObjectName(QStringLiteral("C1Label1_%1").arg(i));
    }
    // The Tag texts must be set before the layout is built, because the heading labels take their
    // text from them.
    Text1[0]->setProperty("Tag", QStringLiteral("Kundendaten aus dieser Belvan-Datenbank verwenden"));
    Text1[0]->setToolTip(QStringLiteral("Angabe einer Belvan-Datenbank"));
    Text1[0]->setAccessibleName(QStringLiteral("Belvan-Datenbank"));
    Text1[1]->setProperty("Tag", QStringLiteral("Rechnungsexport in diese Zarfin-Datenbank im 16-Bit-Format durchführen"));
    Text1[1]->setAccessibleName(QStringLiteral("Exportdatei"));

    auto* raster = new QGridLayout(this);
    raster->addWidget(new QLabel(Text1[0]->property("Tag").toString(), this), 0, 0, 1, 2);
    raster->addWidget(Text1[0], 1, 0);
    raster->addWidget(Command1[2], 1, 1);
    raster->addWidget(C1Label1[0], 2, 0, 1, 2);
    raster->addWidget(Command1[1], 3, 0);
    raster->addWidget(Command1[3], 3, 1);
    raster->addWidget(new QLabel(Text1[1]->property("Tag").toString(), this), 4, 0, 1, 2);
    raster->addWidget(Text1[1], 5, 0, 1, 2);
    raster->addWidget(C1Label1[1], 6, 0, 1, 2);
    raster->addWidget(Command1[0], 7, 1);
    raster->setColumnStretch(0, 1);
    // Sized for the caption of the disconnect button plus 40 pixels of margin, so the second
    // column does not shrink below it.
    raster->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(Command1[3]->text()) + 40);

    C1Label1[0]->setText("Der Dateiname ist wie folgt aufgebaut:\n" + kDateiname +
                         "\nBei Änderung der Verbindung werden die Kunden-Protokolldaten neu aufgebaut.");
    C1Label1[1]->setText(QStringLiteral("Der Dateiname ist wie folgt aufgebaut:\nZARFIN<2 beliebige Zeichen>.MDB"));
    const QString connect = BelvanConnect();
    // An empty connect string means there is no link; the path shown is cut out of the same
    // string.
    verbunden_ = !connect.isEmpty();
    Text1[0]->setText(jet::connectFile(connect));
    Text1[1]->setText(EinstellungLesen("ExportDateiBelvan:"));
    zustandZeigen();
    resize(sizeHint().width() * 5 / 4, sizeHint().height());
}

// An existing link has to be removed before another can be made: while connected, path, browse and
// connect are locked and just the disconnect button is open. The export file name stays editable
// in both states.
void BelvanVerbindung::zustandZeigen() {
    Command1[3]->setEnabled(verbunden_);
    // The casts give the braced list one common element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(Command1[1]), static_cast<QWidget*>(Command1[2]), static_cast<QWidget*>(Text1[0])})
        w->setEnabled(!verbunden_);
}

void BelvanVerbindung::Command1_Click(int index) {
    switch (index) {
    case 0: reject(); break;
    case 1: verbinden(); break;
    case 2: durchsuchen(); break;
    case 3: trennen(); break;
    default: break;
    }
}

void BelvanVerbindung::durchsuchen() {
    const QString belvan = QStringLiteral("C:\\BELVWIN\\");
    // Browsing starts in Belvan's usual folder if the program is found there, otherwise beside the
    // current database.
    const QString start = DateiVorhanden(belvan + "BELVAN.EXE") ? belvan : OrdnerVonPfad(DatenbankPfad);
    const std::optional<QString> datei = dialogs::current().openFile(
        QStringLiteral("Verbindung zu Belvan. Bitte wählen Sie die Belvan-Datenbank aus"), start,
        QStringLiteral("Belvan-Mandanten (BELV*.MDB)"));
    // Fills in the path and links nothing yet. A cancelled dialog leaves the typed path untouched.
    if (datei && !datei->isEmpty()) Text1[0]->setText(*datei);
}

void BelvanVerbindung::verbinden() {
    const QString pfad = Text1[0]->text();
    // An empty path ends the action without a message.
    if (pfad.isEmpty()) return;
    if (!DateiVorhanden(pfad)) {
        dialogs::message("Die angegebene Belvan-Datenbank ist leider nicht vorhanden!\r\r"
                         "Bitte geben Sie eine vorhandene Belvan-Datenbank in dieser Form an:\r\r" + kDateiname);
        return;
    }
    if (!dialogs::askYesNo("Möchten Sie für die aktuelle Datenbank:\r\r" + DatenbankPfad +
                               "\r\reine Verbindung zu dieser Belvan-Datenbank: \r\r" + pfad + "\r\raufbauen?",
                           false))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export file name is handed over together with the path.
    const Ergebnis ergebnis = BelvanVerbinden(pfad, Text1[1]->text());
    // Restored before the result is examined, so a failure message does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!ergebnis.istErledigt()) {
        dialogs::message(ergebnis.meldung());
        // The dialog stays open with its input, so the user can correct the path and try again.
        return;
    }
    accept();
}

void BelvanVerbindung::trennen() {
    // Read anew so that the question shows the link as it stands now.
    const QString connect = BelvanConnect();
    if (!dialogs::askYesNo("Möchten Sie für die aktuelle Datenbank:\r\r\t" + DatenbankPfad +
                               "\r\rdie Verbindung zur Belvan-Datenbank aufheben?\r\rMomentane Verbindungs-Information:\r" +
                               connect,
                           false))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Ergebnis ergebnis = BelvanTrennen();
    QApplication::restoreOverrideCursor();
    if (!ergebnis.istErledigt()) {
        dialogs::message(ergebnis.meldung());
        return;
    }
    // Unlike a successful connect, this keeps the dialog open: the path is emptied and the fields
    // are released, so another database can be linked straight away.
    verbunden_ = false;
    Text1[0]->clear();
    zustandZeigen();
}

bool BelvanVerbindung::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Text fields go through the shared focus routine, buttons show their stored help line.
        // The focus event is then passed on, as the widget still has to process it.
        if (watched == Text1[0] || watched == Text1[1]) EingabefeldFokus(static_cast<QWidget*>(watched), QString());
        else if (const QVariant text = watched->property("Statushilfe"); text.isValid()) hilfe(text.toString());
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema);
        // Returning true consumes F1, so the focused control does not see the key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and Escape all pass through done, which makes it the one place to clear the
// status help before the dialog closes.
void BelvanVerbindung::done(int result) {
    hilfe(QString());
    QDialog::done(result);
}

} // namespace zarfin
