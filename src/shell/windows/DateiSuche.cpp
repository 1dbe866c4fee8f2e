/*
 * Finds company databases on a chosen volume and makes one of them the open database. The
 * constructor builds the whole window and fills the drive list; the buttons go through
 * commask_Click() to their methods. A search runs in the GUI thread: the walk calls melden(),
 * which lets waiting events through, and asks abbruchGewünscht(), so sucheLäuft_ is both the
 * running flag and the stop signal. Hits gather in trefferliste_, which the grid shows. Marked
 * hit, file dialog and recent list all end in wechseln(), which switches the database and closes
 * with Accepted.
 */
#include "shell/windows/DateiSuche.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/system/windows/EventPump.h"
#include "shell/windows/Historie.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>

namespace zarfin {

namespace {

QPushButton* knopf(QWidget* fenster, int index, const QString& text, const QString& tipp) {
    auto* b = new QPushButton(text, fenster);
    b->setObjectName(QStringLiteral("commask_%1").arg(index));
    b->setToolTip(tipp);
    // Buttons in a QDialog are auto-default unless told otherwise; Enter in an input field could
    // then press one of them instead of just moving on.
    b->setAutoDefault(false);
    return b;
}

// Linux has no drive letters: the mounted volumes stand for the drives, shown
// by their root folder and volume name.
QList<DateiSuche::Laufwerk> eingehängteLaufwerke(int& aktuell) {
    QList<DateiSuche::Laufwerk> laufwerke;
    const QString hier = QStorageInfo(QDir::current()).rootPath();
    aktuell = 0;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        // Taken before the append, so the size is the index this volume is about to get: with two
        // usable volumes already listed it is 2. Skipped volumes do not count, which keeps the
        // index in step with the list.
        if (v.rootPath() == hier) aktuell = int(laufwerke.size());
        const QString name = v.name();
        laufwerke.append({v.rootPath(), name.isEmpty() ? v.rootPath() : v.rootPath() + " [" + name + "]"});
    }
    return laufwerke;
}

} // namespace

DateiSuche::DateiSuche(QWidget* parent) : QDialog(parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName("DateiSuche");
    setWindowTitle(QStringLiteral("Dateisuche"));
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Suchen", "32.ico")));

    auto* direkt = new QGroupBox(QStringLiteral("Direkteinstellung"), this);
    direkt->setObjectName("C1Elastic1_1");
    auto* aktuell = new QGroupBox(QStringLiteral("Aktuelle Zarfin-Datenbank"), direkt);
    aktuell->setObjectName("C1Elastic1_2");
    AltesVerzeichnis = new QLabel(DatenbankPfad, aktuell);
    AltesVerzeichnis->setObjectName("AltesVerzeichnis");
    AltesVerzeichnis->setToolTip(QStringLiteral("Diese Datei ist als Zarfin-Datenbank aktuell eingestellt"));
    (new QVBoxLayout(aktuell))->addWidget(AltesVerzeichnis);

    commask[0] = knopf(this, 0, QStringLiteral("Schließen"), {});
    commask[1] = knopf(this, 1, QStringLiteral("Suchen"),
                       QStringLiteral("Im eingestellten Suchlaufwerk nach Zarfin-Datenbanken suchen"));
    commask[2] = knopf(direkt, 2, QStringLiteral("Auswählen..."),
                       QStringLiteral("Zarfin-Datenbank per Windows-Dateidialog auswählen"));
    commask[3] = knopf(this, 3, QStringLiteral("Die markierte Datenbank im angegebenen Ordner aktivieren"),
                       QStringLiteral("Übernimmt die aktuell markierte Zarfin-Datenbank als aktive Datenbank"));
    commask[4] = knopf(direkt, 4, QStringLiteral("Historie..."),
                       QStringLiteral("Übernimmt aus der Historie der geöffneten Dateien die aktuelle Zarfin-Datenbank"));
    auto* direktRaster = new QGridLayout(direkt);
    direktRaster->addWidget(aktuell, 0, 0, 1, 2);
    direktRaster->addWidget(commask[4], 1, 0);
    direktRaster->addWidget(commask[2], 1, 1);

    auto* suche = new QGroupBox(QStringLiteral("Datensuche"), this);
    suche->setObjectName("C1Elastic1_3");
    Option1[0] = new QRadioButton(QStringLiteral("Dateimaske: Zarfin*.MDB"), suche);
    Option1[0]->setObjectName("Option1_0");
    Option1[0]->setToolTip(QStringLiteral("Gesucht wird nach Dateinamen, die mit Zarfin beginnen"));
    Option1[0]->setChecked(true);
    Option1[1] = new QRadioButton(QStringLiteral("Dateimaske: *.MDB"), suche);
    Option1[1]->setObjectName("Option1_1");
    Option1[1]->setToolTip(QStringLiteral("Gesucht wird nach allen Dateien mit der Endung .MDB"));
    SuchtextDateiname = new input::TDBText(suche);
    SuchtextDateiname->setObjectName("SuchtextDateiname");
    SuchtextDateiname->setToolTip(
        QStringLiteral("Suchtext für den Dateinamen, der an beliebiger Stelle im Namen gesucht wird"));
    SuchtextDateiname->setEnterHandler(TabulatorWeiter);
    Drive1 = new QComboBox(suche);
    Drive1->setObjectName("Drive1");
    Drive1->setToolTip(QStringLiteral("Dieses Laufwerk wird für alle vorhandenen Ordner durchsucht"));
    auto* sucheRaster = new QGridLayout(suche);
    sucheRaster->addWidget(Option1[0], 0, 0, 1, 2);
    sucheRaster->addWidget(Option1[1], 1, 0, 1, 2);
    sucheRaster->addWidget(new QLabel(QStringLiteral("Suchtext:"), suche), 2, 0);
    sucheRaster->addWidget(SuchtextDateiname, 2, 1);
    sucheRaster->addWidget(new QLabel(QStringLiteral("Zu durchsuchendes Laufwerk:"), suche), 3, 0);
    sucheRaster->addWidget(Drive1, 3, 1);
    sucheRaster->addWidget(commask[1], 4, 1);
    setTabOrder(SuchtextDateiname, Drive1);

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    grid::ColumnSet spalten = grid::plainColumns({"Datenbank", "Im Ordner", "zuletzt geändert"});
    spalten.alternatingRows = !OhneZebramuster;
    spalten.columns[0].width = 2400;
    spalten.columns[1].width = 3600;
    spalten.columns[2].width = 2600;
    spalten.extendRightColumn = true;
    TDBGrid1->setColumnSet(spalten);
    TrefferlisteLeeren(trefferliste_);
    // The grid is handed the member's address, so suchen() and TDBGrid1_HeadClick() change the
    // list in place and then reload the grid.
    TDBGrid1->setArray(&trefferliste_);
    commask[3]->setEnabled(false);

    auto* raster = new QGridLayout(this);
    raster->addWidget(direkt, 0, 0);
    raster->addWidget(suche, 0, 1);
    raster->addWidget(TDBGrid1, 1, 0, 1, 2);
    raster->addWidget(commask[3], 2, 0);
    raster->addWidget(commask[0], 2, 1);
    raster->setRowStretch(1, 1);

    for (int i = 0; i < 5; ++i) connect(commask[i], &QPushButton::clicked, this, [this, i] { commask_Click(i); });
    connect(TDBGrid1, &grid::TDBGrid::HeadClick, this, &DateiSuche::TDBGrid1_HeadClick);

    int jetzt = 0;
    const QList<Laufwerk> laufwerke = eingehängteLaufwerke(jetzt);
    LaufwerkeSetzen(laufwerke, jetzt);

    SchriftAnwenden(this);
    FensterPosition(this, false, false, 80);
    QApplication::restoreOverrideCursor();
}

DateiSuche::~DateiSuche() {
    if (sucheLäuft_) qApp->removeEventFilter(this);
}

void DateiSuche::LaufwerkeSetzen(const QList<Laufwerk>& laufwerke, int aktuell) {
    laufwerke_ = laufwerke;
    Drive1->clear();
    // The combo box and laufwerke_ keep the same order, because suchen() uses the combo box's
    // index to find the root folder.
    for (const Laufwerk& l : laufwerke) Drive1->addItem(l.text);
    Drive1->setCurrentIndex(aktuell);
}

void DateiSuche::commask_Click(int Index) {
    // During a search every command only stops it; "Schließen" closes once it has stopped.
    if (sucheLäuft_) {
        // Clearing the flag makes abbruchGewünscht() true; suchen() does the cleaning up once the
        // walk has returned.
        sucheLäuft_ = false;
        schließenNachSuche_ = schließenNachSuche_ || Index == 0;
        return;
    }
    switch (Index) {
    case 0: done(Rejected); break;
    case 1: suchen(); break;
    case 2: auswählen(); break;
    case 3: aktivieren(); break;
    case 4: historie(); break;
    default: break;
    }
}

void DateiSuche::trefferZeigen(const QString& titel) {
    TDBGrid1->changeColumns([&titel](grid::ColumnSet& s) { s.caption = titel; });
    TDBGrid1->reload();
}

void DateiSuche::suchen() {
    const int laufwerk = Drive1->currentIndex();
    if (laufwerk < 0 || laufwerk >= laufwerke_.size()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sucheLäuft_ = true;
    schließenNachSuche_ = false;
    // Installed on the application, since a key press goes to the focused child widget and not to
    // the dialog itself.
    qApp->installEventFilter(this);
    TrefferlisteLeeren(trefferliste_);
    trefferZeigen(QStringLiteral("Suchvorgang läuft..."));
    commask[3]->setEnabled(false);

    const QString maske = DateimaskeBilden(Option1[0]->isChecked(), SuchtextDateiname->text());
    // The window passes itself as the Fortschritt: the walk reports to melden() and asks
    // abbruchGewünscht(). The private base allows this conversion only inside the class.
    const qint64 anzahl = DateienSuchen(laufwerke_[laufwerk].wurzel, maske, trefferliste_, *this);
    if (anzahl > 0) trefferliste_.Sort(SpalteDatenbank, true);
    trefferZeigen(QString::number(anzahl) + QStringLiteral(" gefundene Datenbanken in ") + Drive1->currentText());

    // The list is new, so the order remembered from an earlier heading click no longer holds.
    sortierung_ = {};
    qApp->removeEventFilter(this);
    // Has to come before done(): with the flag still set, done() would only note the wish to close
    // and return, and the window would stay open.
    sucheLäuft_ = false;
    QApplication::restoreOverrideCursor();
    commask[3]->setEnabled(trefferliste_.Count(1) > 0);
    if (schließenNachSuche_) done(Rejected);
}

void DateiSuche::melden(const QString&) {
    // The caption keeps saying that the search runs. While it does, every
    // button and key of this window only stops it and closing waits for the
    // walk; input to other windows is dropped, so nothing re-enters it.
    if (system::pumpEvents(true, this)) sucheLäuft_ = false;
}

bool DateiSuche::eventFilter(QObject* watched, QEvent* event) {
    if (sucheLäuft_ && event->type() == QEvent::KeyPress) {
        // Qt offers a key press to the filter for the native QWindow first; that is no widget, so
        // the cast gives null and the event goes on to the widget it is meant for.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            sucheLäuft_ = false;
            // Swallowed, so the key that stops the search does nothing else: Esc does not also
            // close the window, a letter does not land in the search text.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DateiSuche::TDBGrid1_HeadClick(int ColIndex) {
    if (ColIndex < SpalteDatenbank || ColIndex > SpalteGeändert) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TrefferSortieren(trefferliste_, ColIndex, sortierung_);
    TDBGrid1->reload();
    QApplication::restoreOverrideCursor();
}

void DateiSuche::aktivieren() {
    const qint64 zeile = TDBGrid1->currentRow();
    if (zeile < 0 || zeile >= trefferliste_.Count(1)) return;
    const QString name = trefferliste_.Value(zeile, SpalteDatenbank).toString();
    const QString ordner = trefferliste_.Value(zeile, SpalteOrdner).toString();
    if (!dialogs::askYesNo(WechselFrage(name, ordner))) return;
    wechseln(PfadMitSchrägstrich(ordner) + name);
}

void DateiSuche::auswählen() {
    const std::optional<QString> datei = dialogs::current().openFile(
        QStringLiteral("Zarfin-Datenbank öffnen"), DatenbankPfad.isEmpty() ? ProgrammOrdner : DatenbankPfad, {});
    if (!datei || datei->isEmpty()) return;
    // Choosing the database that is already open, compared without regard to upper and lower case,
    // leaves it open and closes the window with Rejected, so the caller sees no switch.
    if (datei->compare(DatenbankPfad, Qt::CaseInsensitive) == 0) {
        done(Rejected);
        return;
    }
    wechseln(*datei);
}

void DateiSuche::historie() {
    QString wahl;
    {
        // The inner block destroys the recent-list window before a message or the switch follows;
        // only the chosen path outlives it.
        Historie fenster(this);
        fenster.Einstellung(font());
        fenster.exec();
        wahl = fenster.DateiZurück();
    }
    if (wahl.isEmpty()) return;
    // The recent list can name a file that has since been moved or deleted.
    if (!DateiVorhanden(wahl)) {
        dialogs::message(QStringLiteral("Die Zarfin-Datenbank aus der Historie ist leider nicht vorhanden!"));
        return;
    }
    wechseln(wahl);
}

// Accepted is given nowhere else, so it tells the caller of exec() that a switch was made;
// closing, Esc and choosing the open database give Rejected.
void DateiSuche::wechseln(const QString& pfad) {
    DatenbankWechseln(pfad);
    done(Accepted);
}

// QDialog sends Esc and the title bar's close button through reject() to this method too, so they
// also wait for a running search. The dialog stays visible when this returns early, and QDialog
// then ignores the close event.
void DateiSuche::done(int result) {
    // A running walk must end before the window goes; it closes when it has stopped.
    if (sucheLäuft_) {
        sucheLäuft_ = false;
        schließenNachSuche_ = true;
        return;
    }
    QDialog::done(result);
}

} // namespace zarfin
