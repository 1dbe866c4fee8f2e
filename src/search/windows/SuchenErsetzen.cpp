/*
 * Runs the dialog that collects new field contents and passes them, with the keys of the records,
 * to SuchenErsetzenAusführen. SuchInit must come before the window is shown, since the first
 * showEvent loads both grids from the cloned recordset. The arrays datentabelle_ (found records)
 * and feldtabelle_ (changeable fields and typed contents) are the shared state: the grids show
 * them, and Ausführen reads keys and contents from them. Ausführen checks the input, asks for
 * confirmation and fills the order, whose callbacks move the counters and ask about single
 * records. Closing through done stores the two check boxes.
 */
#include "search/windows/SuchenErsetzen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DatensatzHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Hinweisnotiz.h"
#include "database/FirmenEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/RowSource.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui_SuchenErsetzen.h"

#include <QApplication>
#include <QTimer>

namespace zarfin {

namespace {

// Columns of feldtabelle_ and so of TDBGrid2. The last two are hidden from the user and carry what
// the check and the conversion of a content need.
enum Feldspalte { FeldName = 0, FeldInhalt = 1, FeldTyp = 2, FeldGröße = 3 };
// Zähler uses the first three values as an index into its label array, so their order must match
// that array; the last one stands for the progress bar.
enum Zählernummer { GesamtZähler = 0, LesefehlerZähler = 1, StammdatenfehlerZähler = 2, ZuÄnderndZähler = 3 };

// A twip is 1/1440 inch, which makes 15 of them a pixel at 96 dpi.
constexpr int kErsetzenTwipsJePixel = 15;
constexpr qint64 kMarkiertFarbe = 0x008080;  // dark cyan

QString zahl(qint64 wert) { return QLocale().toString(wert); }

const QString kNotizEinzelabfrage = QStringLiteral(
    "Über diese Option wird gesteuert, ob jede einzelne Änderung separat abgefragt\r"
    "werden soll. Bei Ausschaltung werden die gesamten Änderungen nur einmal zu\r"
    "Beginn der Änderung abgefragt.");
const QString kNotizMarkierung = QStringLiteral(
    "Über diese Option wird gesteuert, ob die Änderungen für alle angezeigten oder nur auf die\r"
    "einzeln zu markierenden Datensätze durchgeführt werden sollen. Bei Einschaltung müssen\r"
    "Sie jeden zu ändernden Datensatz durch einen Mausklick auf den linken Tabellenrand markieren.\r"
    "Einen Zeilenbereich markieren Sie durch einen Mausklick und gedrückter Tasten Strg oder Shift.");

} // namespace

SuchenErsetzen::SuchenErsetzen(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SuchenErsetzen>()) {
    ui->setupUi(this);
    connect(ui->commask_0, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->commask_1, &QPushButton::clicked, this, &SuchenErsetzen::Ausführen);
    // Push buttons in a QDialog are auto-default, so Enter would click one of them; here Enter is
    // left to EnterAlsTab in eventFilter.
    for (QPushButton* knopf : {ui->commask_0, ui->commask_1}) knopf->setAutoDefault(false);
    connect(ui->SelektivDruck, &QCheckBox::toggled, this, &SuchenErsetzen::SelektivDruck_Click);
    connect(ui->TDBGrid1, &grid::TDBGrid::RowColChange, this, &SuchenErsetzen::ZuÄnderndeAnzahlAnzeigen);
    connect(ui->TDBGrid1, &grid::TDBGrid::SelChange, this, &SuchenErsetzen::ZuÄnderndeAnzahlAnzeigen);
    connect(ui->TDBGrid2, &grid::TDBGrid::BeforeColUpdate, this, &SuchenErsetzen::TDBGrid2_BeforeColUpdate);
    installEventFilter(this);
}

SuchenErsetzen::~SuchenErsetzen() = default;

void SuchenErsetzen::SuchInit(const QFont& mfnt, const QString& pVerbundFeldname, const QString& pStammtabellenName,
                              const jet::Recordset& SuchRecset) {
    setFont(mfnt);
    verbundFeldname_ = pVerbundFeldname;
    stammtabelle_ = pStammtabellenName;
    // A DAO clone has a current record of its own, so walking through the records here does not
    // move the caller's position.
    suchkopie_ = SuchRecset.Clone();
}

void SuchenErsetzen::showEvent(QShowEvent* ereignis) {
    if (!geladen_) Laden();
    QDialog::showEvent(ereignis);
    // The zero timer fires once the event loop runs again after the show. Until then aktiviert_ is
    // false and SelektivDruck_Click returns at once; this call then applies the restored check box
    // to the grid.
    if (!aktiviert_) QTimer::singleShot(0, this, [this] {
        aktiviert_ = true;
        SelektivDruck_Click();
    });
}

void SuchenErsetzen::Laden() {
    geladen_ = true;
    const QString bild = GrafikOrdner + QStringLiteral("Suchen32.ico");
    if (QFileInfo::exists(bild)) setWindowIcon(QIcon(bild));
    // The check box is restored before DatentabelleFüllen, because the counter shown there depends
    // on it.
    ui->SelektivDruck->setChecked(EinstellungLesen(QStringLiteral("SuchenErsetzenEinzelMarkierung"), QStringLiteral("0")) == u"1");
    ui->Check1->setChecked(EinstellungLesen(QStringLiteral("SuchenErsetzenEinzelAbfrage"), QStringLiteral("0")) == u"1");
    ui->C1Elastic3_1->hide();
    ui->C1Elastic3_2->hide();
    ui->LesefehlerBeschriftung->hide();
    ui->StammdatenfehlerBeschriftung->hide();
    DatentabelleFüllen();

    QList<ErsetzenFeld> felder;
    // If the fields cannot be read, the error is logged and the window still opens, with an empty
    // field list.
    try {
        felder = ErsetzenFelder(suchkopie_, verbundFeldname_);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SuchenErsetzen.Laden"), fehler);
    }
    // The bounds are inclusive: 12 fields give rows 0 to 11, and no fields give the upper bound
    // -1, an empty table.
    feldtabelle_ = grid::DatenArray(0, felder.size() - 1, 0, 3);
    for (int k = 0; k < felder.size(); ++k) {
        feldtabelle_.setValue(k, FeldName, felder[k].Name);
        feldtabelle_.setValue(k, FeldInhalt, QString());
        feldtabelle_.setValue(k, FeldTyp, felder[k].Typ);
        feldtabelle_.setValue(k, FeldGröße, qint64(felder[k].Größe));
    }
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3"});
    spalten.caption = QStringLiteral("Inhalte");
    spalten.columns[FeldName].caption = QStringLiteral("Datenfeld");
    spalten.columns[FeldName].locked = true;
    spalten.columns[FeldInhalt].caption = QStringLiteral("zu ändern in");
    spalten.columns[FeldTyp].visible = false;
    spalten.columns[FeldGröße].visible = false;
    spalten.alternatingRows = !OhneZebramuster;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    spalten.springMode = true;
    // Widths are in twips: a grid 600 pixels wide gives 9000, of which the name takes 3600 and the
    // content 180. The content column can be set this narrow because extendRightColumn stretches
    // the last visible column over the rest. A grid narrower than 400 pixels is reckoned as 400.
    const int breite = std::max(ui->TDBGrid2->width(), 400) * kErsetzenTwipsJePixel;
    spalten.columns[FeldName].width = breite * 40 / 100;
    spalten.columns[FeldInhalt].width = breite * 2 / 100;
    ui->TDBGrid2->setColumnSet(spalten);
    ui->TDBGrid2->setArray(&feldtabelle_);

    ui->Check1->setToolTip(Hinweisnotiz(kNotizEinzelabfrage));
    ui->SelektivDruck->setToolTip(Hinweisnotiz(kNotizMarkierung));
    FensterPosition(this, false, false, 90);
}

// Copies the found records into an array and shows that, so the grid works on values as they were
// when the window was loaded. On an error the log gets the message and the grid shows what was
// copied up to then.
void SuchenErsetzen::DatentabelleFüllen() {
    QStringList namen;
    qint64 n = 0;
    try {
        for (const jet::Field& feld : suchkopie_.Fields()) namen << feld.Name();
        // RecordCount of a DAO dynaset covers just the records visited so far, so the counting
        // must come before it is read. MoveFirst below then brings the position back to the start
        // for the copy.
        DatensätzeZählen(suchkopie_);
        n = suchkopie_.RecordCount();
        datentabelle_ = grid::DatenArray(0, n - 1, 0, int(namen.size()) - 1);
        qint64 zeile = 0;
        if (n > 0) suchkopie_.MoveFirst();
        // Both limits are needed: zeile keeps the writes inside the array sized from n, and Eof
        // ends the copy if fewer records turn up than were counted.
        for (; zeile < n && !suchkopie_.Eof(); suchkopie_.MoveNext(), ++zeile)
            for (int c = 0; c < namen.size(); ++c) datentabelle_.setValue(zeile, c, suchkopie_.value(c));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("DatentabelleFüllen"), fehler);
    }
    grid::ColumnSet spalten;
    schlüsselspalte_ = 0;
    for (int c = 0; c < namen.size(); ++c) {
        grid::Column spalte;
        spalte.dataField = QString::number(c);
        spalte.caption = namen[c];
        spalten.columns.append(spalte);
        // Jet field names ignore case, so the key column is matched the same way. Ausführen takes
        // the keys from this column.
        if (namen[c].compare(verbundFeldname_, Qt::CaseInsensitive) == 0) schlüsselspalte_ = c;
    }
    spalten.alternatingRows = !OhneZebramuster;
    spalten.caption = QStringLiteral("Stammdaten: ") + stammtabelle_ + QStringLiteral("  Aktuell selektierte Datensätze: ") + QString::number(n);
    ui->TDBGrid1->setColumnSet(spalten);
    ui->TDBGrid1->setArray(&datentabelle_);
    ui->C1Elastic3_0->setText(zahl(n));
    ZuÄnderndeAnzahlAnzeigen();
}

// With marking on, the marked rows count, otherwise the whole table. The number is written as the
// format text of the progress bar, which thus doubles as a counter; Ausführen reads this text back
// for its question.
void SuchenErsetzen::ZuÄnderndeAnzahlAnzeigen() {
    const qint64 anzahl = ui->SelektivDruck->isChecked() ? ui->TDBGrid1->selectedCount() : datentabelle_.Count(1);
    ui->C1Elastic3_3->setValue(0);
    ui->C1Elastic3_3->setFormat(zahl(anzahl));
}

void SuchenErsetzen::SelektivDruck_Click() {
    if (!aktiviert_) return;
    const bool an = ui->SelektivDruck->isChecked();
    ui->TDBGrid1->changeColumns([an](grid::ColumnSet& s) {
        s.multiSelect = an;
        s.ensureStyle(grid::styles::HighlightRow).backColor = an ? kMarkiertFarbe : grid::kNoColour;
    });
    // Marks from before the switch are dropped and the current row, if there is one, is marked
    // afresh. With marking on, the count therefore starts at 1 when a row is current.
    ui->TDBGrid1->clearSelectedRows();
    if (!ui->TDBGrid1->bookmark().isEmpty()) ui->TDBGrid1->addSelectedRow(ui->TDBGrid1->bookmark());
    ZuÄnderndeAnzahlAnzeigen();
}

void SuchenErsetzen::TDBGrid2_BeforeColUpdate(int spalte, const QVariant&, bool* abbrechen) {
    const qint64 zeile = ui->TDBGrid2->currentRow();
    const QString inhalt = ui->TDBGrid2->columnValue(spalte).toString();
    // Name, type and size come from the row being edited, the last two from its hidden columns. A
    // returned message means refusal: abbrechen then stops the update, so the content does not
    // reach feldtabelle_.
    const std::optional<QString> fehler =
        ErsetzenInhaltPrüfen(feldtabelle_.Value(zeile, FeldName).toString(), inhalt, feldtabelle_.Value(zeile, FeldTyp).toInt(),
                             long(feldtabelle_.Value(zeile, FeldGröße).toLongLong()));
    if (!fehler) return;
    dialogs::message(*fehler);
    *abbrechen = true;
    ui->TDBGrid2->refusalTold();
}

// Numbers 0 to 2 go to the labels in array order. ZuÄnderndZähler changes the text on the progress
// bar and leaves its fill alone, which the caller sets separately.
void SuchenErsetzen::Zähler(int nummer, const QString& text) {
    QLabel* zähler[] = {ui->C1Elastic3_0, ui->C1Elastic3_1, ui->C1Elastic3_2};
    if (nummer < ZuÄnderndZähler) zähler[nummer]->setText(text);
    else ui->C1Elastic3_3->setFormat(text);
}

// The checks run before the question, and an early return leaves the window open and the records
// untouched. After the run the window closes as accepted, also when the user broke it off at a
// single question.
void SuchenErsetzen::Ausführen() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->C1Elastic3_1, ui->C1Elastic3_2, ui->LesefehlerBeschriftung,
                                                      ui->StammdatenfehlerBeschriftung})
        w->show();
    Zähler(LesefehlerZähler, QString());
    Zähler(StammdatenfehlerZähler, QString());
    ui->C1Elastic2->repaint();
    if (datentabelle_.Count(1) == 0) {
        dialogs::message(QStringLiteral("Es sind keine Datensätze für die durchzuführenden Änderungen vorhanden.\r"
                                        "Bitte ändern Sie in der Stammdaten-Maske die Suchangaben (F3-Suche)."));
        ui->commask_0->setFocus();
        return;
    }
    // A content the grid refused replaces nothing: the run stops at its cell.
    if (ui->TDBGrid2->update() != grid::Outcome::Done) return;
    QList<ErsetzenÄnderung> änderungen;
    // An empty content means that the field stays as it is and is left out of the order; to empty
    // a field the user types NULL. The reading has to follow the grid's update above, which takes
    // over a cell still being edited.
    for (qint64 k = feldtabelle_.LowerBound(1); k <= feldtabelle_.UpperBound(1); ++k) {
        const QString inhalt = feldtabelle_.Value(k, FeldInhalt).toString();
        if (!inhalt.isEmpty()) änderungen.append({feldtabelle_.Value(k, FeldName).toString(), inhalt, feldtabelle_.Value(k, FeldTyp).toInt()});
    }
    if (änderungen.isEmpty()) {
        dialogs::message(QStringLiteral("Es sind noch keine Inhalte für die durchzuführenden Änderungen eingetragen.\r"
                                        "Bitte geben Sie in die Spalte 'zu ändern in' mindestens einen Inhalt ein."));
        ui->TDBGrid2->setFocus();
        return;
    }
    const bool markiert = ui->SelektivDruck->isChecked();
    if (markiert && ui->TDBGrid1->selectedCount() == 0) {
        dialogs::message(QStringLiteral("Es sind noch keine Datensätze für die durchzuführenden Änderungen markiert.\r"
                                        "Bitte markieren Sie in der Datentabelle die entsprechenden Datensätze.\r\r"
                                        "Bitte klicken Sie dazu in der Zeile des zu ändernden Datensatz per Mausklick auf\r"
                                        "den linken Tabellenrand zur Markierung.\r"
                                        "Einen Zeilenbereich markieren Sie durch einen Mausklick und gedrückter Tasten Strg oder Shift."));
        ui->TDBGrid1->setFocus();
        return;
    }
    ErsetzenAuftrag auftrag;
    // The audit table is opened before the question, so a failure ends the matter before the user
    // has agreed to anything. With the option off Protokoll stays closed, which the run takes as
    // no audit.
    if (StammdatenProtokollAktiv) {
        try {
            auftrag.Protokoll = ProtokollÖffnen(stammtabelle_);
        } catch (const jet::JetError& fehler) {
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Öffnen der Protokoll-Tabelle!"), fehler));
            return;
        }
    }
    const bool einzeln = ui->Check1->isChecked();
    const QString frage = QStringLiteral("Möchten Sie jetzt das Suchen und Ersetzen mit den angegebenen\rInhalten durchführen?\r\r"
                                         "Aktuell stehen ") +
                          ui->C1Elastic3_3->format() + QStringLiteral(" Datensätze zur Änderung zur Verfügung,\rdie Änderungen werden ") +
                          (einzeln ? QStringLiteral("für jeden Datensatz separat abgefragt.") : QStringLiteral("ohne weitere Abfragen durchgeführt."));
    if (dialogs::current().messageBox(frage, windowTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Question, dialogs::Answer::No) !=
        dialogs::Answer::Yes)
        return;

    auftrag.Verbundfeld = verbundFeldname_;
    auftrag.Suchkopie = suchkopie_;
    auftrag.Änderungen = änderungen;
    if (markiert) {
        // A bookmark of the array grid is the row number as text: "7" leads to row 7 of
        // datentabelle_, whose key goes into the order. The run is given keys, not positions, and
        // finds the records by them.
        for (const QByteArray& zeichen : ui->TDBGrid1->selectedBookmarks())
            auftrag.Schlüssel << datentabelle_.Value(zeichen.toLongLong(), schlüsselspalte_);
    } else {
        for (qint64 k = datentabelle_.LowerBound(1); k <= datentabelle_.UpperBound(1); ++k)
            auftrag.Schlüssel << datentabelle_.Value(k, schlüsselspalte_);
    }
    const qint64 n = auftrag.Schlüssel.size();
    ui->C1Elastic3_3->setValue(0);
    Zähler(ZuÄnderndZähler, QStringLiteral("0 von ") + QString::number(n));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Fensterfortschritt fortschritt;
    // c counts from 0 and the text from 1: at c = 4 of 10 it reads "5 von 10". A run of one record
    // yields no per cent, so the bar stays at the 0 set above. The lambda refers to the local
    // fortschritt and must not outlive this method.
    auftrag.Fortschritt = [this, &fortschritt](qint64 c, qint64 anzahl) {
        if (const std::optional<int> prozent = ErsetzenFortschritt(c, anzahl)) ui->C1Elastic3_3->setValue(*prozent);
        Zähler(ZuÄnderndZähler, QString::number(c + 1) + QStringLiteral(" von ") + QString::number(anzahl));
        fortschritt.melden();
    };
    auftrag.Fehlerzähler = [this](qint64 lesefehler, qint64 stammdatenfehler) {
        Zähler(LesefehlerZähler, zahl(lesefehler));
        Zähler(StammdatenfehlerZähler, zahl(stammdatenfehler));
    };
    if (einzeln) {
        auftrag.Einzelabfrage = [this](const QString& schlüssel) {
            // The wait cursor is lifted while the question stands and set again after it.
            // Overrides form a stack in Qt, so the two calls must pair up for the restore after
            // the run to bring back the normal cursor.
            QApplication::restoreOverrideCursor();
            const dialogs::Answer antwort =
                dialogs::askYesNoCancel(QStringLiteral("Soll dieser aktuelle Datensatz geändert werden?\r\r") + verbundFeldname_ +
                                            QStringLiteral(": ") + schlüssel,
                                        dialogs::Answer::Yes, windowTitle());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // An answer other than Yes or No counts as Abbrechen and ends the run.
            return antwort == dialogs::Answer::Yes ? EinzelAntwort::Ja
                   : antwort == dialogs::Answer::No ? EinzelAntwort::Nein
                                                     : EinzelAntwort::Abbrechen;
        };
    }
    const ErsetzenErgebnis ergebnis = SuchenErsetzenAusführen(auftrag);
    ui->C1Elastic3_3->setValue(0);
    Zähler(ZuÄnderndZähler, ergebnis.Endtext());
    // This method opened the audit table and so closes it; with auditing off there is nothing to
    // close.
    if (auftrag.Protokoll.isOpen()) auftrag.Protokoll.Close();
    QApplication::restoreOverrideCursor();
    dialogs::message(QStringLiteral("Die Funktion Suchen und Ersetzen wurde beendet.\r\r") + ergebnis.Endtext() + u'\r' +
                     (ergebnis.Fehlerliste.isEmpty() ? QStringLiteral("Fehler wurden nicht festgestellt.") : ergebnis.Fehlerliste));
    done(QDialog::Accepted);
}

// The cancel button, Escape and the end of the run lead through here, so the check boxes are
// stored whether or not records were changed.
void SuchenErsetzen::done(int ergebnis) {
    EinstellungSchreiben(QStringLiteral("SuchenErsetzenEinzelMarkierung"), ui->SelektivDruck->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    EinstellungSchreiben(QStringLiteral("SuchenErsetzenEinzelAbfrage"), ui->Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(ergebnis);
}

bool SuchenErsetzen::eventFilter(QObject* objekt, QEvent* ereignis) {
    // While a cell of TDBGrid2 is being edited, Enter belongs to the cell's editor, so EnterAlsTab
    // is not asked; the event then goes on to QDialog.
    return (!ui->TDBGrid2->editActive() && EnterAlsTab(objekt, ereignis)) || QDialog::eventFilter(objekt, ereignis);
}

} // namespace zarfin
