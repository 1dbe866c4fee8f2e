/*
 * Lists the fields of the database's tables in a grid where length and default value can be
 * edited, and applies the edited list to the database. The constructor opens the file into
 * öffnung_ and copies the fields into StrukturFelder, the array behind the grid; Felder turns that
 * array back into records for StrukturenÄndern. Sperren follows the current row and unlocks the
 * length for text fields only. The registered command closes the main database first and reopens
 * it afterwards, so the dialog's own connection has to be closed in between, which done and the
 * destructor see to.
 */
#include "admin/windows/Strukturen.h"

#include "admin/StandardUStSchlüssel.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

namespace {
constexpr int kStrukturenHilfeKontext = 198;
// The order is shared by the grid's columns, the second dimension of StrukturFelder and the values
// listed in the constructor and in Felder. A change here has to be made in each of them.
enum Spalte { Tabelle, Datenfeld, Art, Länge, Vorgabewert };

// Does nothing on a closed database, so done and the destructor may both call it. Errors are
// caught and logged because an exception leaving a destructor would end the program.
void schließen(jet::Database& db) {
    if (!db.isOpen()) return;
    try {
        db.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Strukturen.Schließen"), fehler);
    }
}
} // namespace

Strukturen::Strukturen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Strukturen"));
    setWindowTitle(StrukturTitel);
    setWindowIcon(QIcon(GrafikOrdner + "Reparatur32.ico"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* C1Elastic1 = new QWidget(this);
    C1Elastic1->setObjectName(QStringLiteral("C1Elastic1"));
    Label1 = new QLabel(StrukturHinweis, C1Elastic1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4"});
    const QString titel[] = {QStringLiteral("Tabelle"), QStringLiteral("Datenfeld"), QStringLiteral("Art"),
                             QStringLiteral("Länge"), QStringLiteral("Vorgabewert")};
    const int breiten[] = {1800, 2800, 900, 900, 3000};
    for (int s = 0; s < 5; ++s) {
        spalten.columns[s].caption = titel[s];
        spalten.columns[s].width = breiten[s];
    }
    // Table, field and type only identify the row. The length is locked row by row in Sperren, and
    // the default value stays editable throughout.
    for (int s : {Tabelle, Datenfeld, Art}) spalten.columns[s].locked = true;
    spalten.columns[Länge].alignment = grid::AlignRight;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    spalten.alternatingRows = !OhneZebramuster;
    TDBGrid1 = new grid::TDBGrid(C1Elastic1);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setAccessibleName(QStringLiteral("Datenfelder"));
    TDBGrid1->setColumnSet(spalten);

    const char* knöpfe[] = {"Schließen", "Strukturen ändern..", "Standard-Umsatzsteuerschlüssel ändern"};
    const char* tipps[] = {"Fenster schließen ohne speichern", "Speichern der geänderten Datenstrukturen",
                           "Standard-Umsatzsteuerschlüssel ändern"};
    auto* knopfZeile = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        commask[std::size_t(i)] = new QPushButton(QString::fromUtf8(knöpfe[i]), C1Elastic1);
        commask[std::size_t(i)]->setObjectName(QStringLiteral("commask_%1").arg(i));
        commask[std::size_t(i)]->setToolTip(QString::fromUtf8(tipps[i]));
        // Keeps Enter, pressed while working in the grid, from triggering one of the buttons.
        commask[std::size_t(i)]->setAutoDefault(false);
    }
    knopfZeile->addWidget(commask[1]);
    knopfZeile->addWidget(commask[2]);
    knopfZeile->addStretch(1);
    knopfZeile->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(C1Elastic1);
    spalte->addWidget(Label1);
    spalte->addWidget(TDBGrid1, 1);
    spalte->addLayout(knopfZeile);
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    rahmen->addWidget(C1Elastic1);

    // If opening fails, the window is still built, with an empty list. The caller has to ask
    // Öffnungsfehler before showing it.
    öffnung_ = StrukturDatenbankÖffnen(DatenbankPfad);
    const QList<Strukturfeld> felder = öffnung_.db.isOpen() ? StrukturFelderLesen(öffnung_.db) : QList<Strukturfeld>();
    StrukturFelder.ReDim(0, qint64(felder.size()) - 1, 0, 4);
    for (int i = 0; i < felder.size(); ++i) {
        const Strukturfeld& f = felder[i];
        const QString werte[] = {f.tabelle, f.feld, f.art, f.länge, f.vorgabe};
        for (int s = 0; s < 5; ++s) StrukturFelder.setValue(i, s, werte[s]);
    }
    TDBGrid1->setArray(&StrukturFelder);
    // The longest field name shows whole.
    const QFontMetrics schrift = TDBGrid1->view()->fontMetrics();
    int namensbreite = 0;
    for (const Strukturfeld& f : felder) namensbreite = std::max(namensbreite, schrift.horizontalAdvance(f.feld));
    // Converts pixels to twips, 1440 to the inch. At 96 dpi a name of 200 pixels plus 48 gives
    // 3720 and widens the column from 2800; one of 100 pixels gives 2220, and 2800 stays.
    const int twips = int((namensbreite + 48) * 1440.0 / std::max(1, TDBGrid1->logicalDpiX()));
    TDBGrid1->changeColumns([twips](grid::ColumnSet& s) { s.columns[Datenfeld].width = std::max(s.columns[Datenfeld].width, twips); });

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, &Strukturen::StrukturenSpeichern);
    connect(commask[2], &QPushButton::clicked, this, &Strukturen::UStSchlüsselÄndern);
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, &Strukturen::Sperren);
    // Setting *abbruch rejects the entry before it reaches the array, so an invalid length does
    // not get into Felder. Other columns are not checked.
    connect(TDBGrid1, &grid::TDBGrid::BeforeColUpdate, this, [this](int spalte, const QVariant&, bool* abbruch) {
        if (spalte == Länge && !StrukturLängeGültig(TDBGrid1->columnText(spalte))) *abbruch = true;
    });
    // The signal was connected after the array was bound, so the first row needs this direct call
    // to get its lock.
    Sperren();

    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 90);
}

// Covers a dialog that was built but not shown, for which done does not run.
Strukturen::~Strukturen() { schließen(öffnung_.db); }

// Returns each row, changed or not, as the array now holds it. Dimension 1 counts the rows and
// dimension 2 the columns.
QList<Strukturfeld> Strukturen::Felder() const {
    QList<Strukturfeld> felder;
    for (qint64 i = StrukturFelder.LowerBound(1); i <= StrukturFelder.UpperBound(1); ++i) {
        auto wert = [&](int s) { return StrukturFelder.Value(i, s).toString(); };
        felder.append({wert(Tabelle), wert(Datenfeld), wert(Art), wert(Länge), wert(Vorgabewert)});
    }
    return felder;
}

void Strukturen::Sperren() {
    const qint64 zeile = TDBGrid1->currentRow();
    const bool text = StrukturFelder.Value(zeile, Art).toString() == u"Text";
    // Leaves the grid alone if the lock already fits. Moving from one text field to another
    // changes nothing; moving on to a field of another type locks the column.
    if (TDBGrid1->columnSet().columns[Länge].locked == !text) return;
    TDBGrid1->changeColumns([text](grid::ColumnSet& spalten) { spalten.columns[Länge].locked = !text; });
}

void Strukturen::StrukturenSpeichern() {
    // Felder reads the array, not the open editor, so a pending entry has to be taken over first.
    // If that fails, for instance because the length was rejected, the change is not even offered.
    if ((TDBGrid1->editActive() || TDBGrid1->DataChanged()) && TDBGrid1->update() != grid::Outcome::Done) return;
    if (dialogs::current().messageBox(StrukturFrage, dialogs::programTitle(), dialogs::Buttons::OkCancel,
                                      dialogs::Icon::Question, dialogs::Answer::Cancel) != dialogs::Answer::Ok)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Strukturänderung änderung = StrukturenÄndern(öffnung_.db, Felder());
    QApplication::restoreOverrideCursor();
    dialogs::message(StrukturZusammenfassung(änderung), dialogs::Icon::Information, StrukturTitel);
    // The window closes after the run whatever the summary reports, so a further change starts
    // from a freshly read list.
    accept();
}

void Strukturen::UStSchlüsselÄndern() {
    const UStSchlüsselVorgaben vorgaben = UStSchlüsselVorgabenLesen(öffnung_.db);
    if (!dialogs::askYesNo(UStSchlüsselFrage(vorgaben), false)) return;
    // The present value for articles is the suggested answer. Cancelling or clearing the input
    // ends the action with nothing written.
    const std::optional<QString> antwort = dialogs::input(UStSchlüsselEingabe, UStSchlüsselTitel, QString::number(vorgaben.artikel));
    if (!antwort || antwort->isEmpty()) return;
    const std::optional<int> schlüssel = UStSchlüsselLesen(*antwort);
    // No value means the input was not an acceptable key. The message appears and the user has to
    // start the action again.
    if (!schlüssel) {
        dialogs::message(UStSchlüsselBereichMeldung);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Writes to the database directly and leaves the grid as it is: the window stays open, and
    // edits not yet applied remain there.
    const QString meldung = UStSchlüsselSetzen(öffnung_.db, *schlüssel);
    QApplication::restoreOverrideCursor();
    dialogs::message(meldung);
}

void Strukturen::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1 && ereignis->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kStrukturenHilfeKontext);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void Strukturen::done(int ergebnis) {
    // Closed before the dialog ends, so the file is released by the time the command opens the
    // main database again.
    schließen(öffnung_.db);
    FensterPosition(this, true);
    HilfeZeigen(QString());
    QDialog::done(ergebnis);
}

void StrukturenBefehlRegistrieren() {
    // The dispatcher has checked right 3 and closed the other windows.
    BefehlRegistrieren(QStringLiteral("Strukturen"), [](const Befehlsaufruf&) {
        DatenbankSchließen();
        // A closing that failed has said so; the dialog could not have the file.
        if (HauptDatenbank.isOpen()) return;
        {
            // The block ends the dialog's life before DatenbankÖffnen runs. Its destructor closes
            // the connection even if the dialog was not shown, so the two do not hold the file at
            // once.
            Strukturen dialog(Hauptfenster);
            if (dialog.Öffnungsfehler().isEmpty()) dialog.exec();
            else dialogs::message(dialog.Öffnungsfehler(), dialogs::Icon::Critical, StrukturTitel);
        }
        // Runs after an opening error as well as after normal use, so the program gets its main
        // database back either way.
        DatenbankÖffnen(false);
    });
}

} // namespace zarfin
