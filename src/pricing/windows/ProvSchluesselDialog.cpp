/*
 * Maintains the assignments of agents to commission keys and the rates of the keys, and collects
 * up to two keys and two agents for the caller. The first showEvent loads the agents and the rate
 * table and then sets up both grids. The assignments come from a recordset that the search text
 * reopens, while the rates live in SchlüsselTabelle and are saved together on take-over. The left
 * grid computes names and rates from these shared tables, so a change on either side has to
 * repaint it. Command1_Click copies the current row into the return fields, which the command
 * reads after the window has closed.
 */
#include "pricing/windows/ProvSchluesselDialog.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "database/Feldbereiche.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "pricing/Provisionsschluessel.h"
#include "pricing/windows/ProvisionsAuswahl.h"
#include "pricing/windows/Provisionsfenster.h"
#include "transactions/Provisionsaufruf.h"
#include "ui/Befehlsregister.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// Fields of the assignment query.
enum { FeldVertreter = 0, FeldSchlüssel = 1 };

QPushButton* knopf(const QString& text, const QString& tipp, QWidget* eltern) {
    auto* k = new QPushButton(text, eltern);
    // Without this, Enter in a field or grid could press a button, as push buttons in a QDialog
    // are auto-default.
    k->setAutoDefault(false);
    if (!tipp.isEmpty()) k->setToolTip(tipp);
    return k;
}

} // namespace

ProvSchlüsselDialog::ProvSchlüsselDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProvSchlüsselDialog"));
    setWindowTitle(QStringLiteral("Provisionsschlüssel verwalten"));
    setSizeGripEnabled(true);
    for (int g = 0; g < 2; ++g) {
        TDBGrid1[g] = new grid::TDBGrid(this);
        TDBGrid1[g]->setObjectName(QStringLiteral("TDBGrid1_%1").arg(g));
    }
    TDBGrid1[0]->setAccessibleName(QStringLiteral("Zuordnungen Vertreterschlüssel"));
    TDBGrid1[1]->setAccessibleName(QStringLiteral("Provisionsschlüssel"));
    Volltextsuche = new QLineEdit(this);
    Volltextsuche->setObjectName(QStringLiteral("Volltextsuche"));
    Volltextsuche->setAccessibleName(QStringLiteral("Suche nach Vertreter"));
    auto* suchLabel = new QLabel(QStringLiteral("Suche nach &Vertreter"), this);
    suchLabel->setBuddy(Volltextsuche);

    auto* zeile = new QGroupBox(QStringLiteral("Rückgabewerte (-> Zeile)"), this);
    auto* zeileRaster = new QGridLayout(zeile);
    auto* vorgang = new QGroupBox(QStringLiteral("Rückgabewerte (-> Vorgang)"), this);
    auto* vorgangRaster = new QGridLayout(vorgang);
    const char* knopftexte[6] = {"Schließen", "Daten in Vorgang/Zeile übernehmen", "Als 1. Schlüssel einsetzen",
                                 "Als 2. Schlüssel einsetzen", "Als 1. Vertreter einsetzen", "Als 2. Vertreter einsetzen"};
    for (int i = 0; i < 6; ++i) {
        Command1[i] = knopf(QString::fromUtf8(knopftexte[i]), i < 2 ? QStringLiteral("Schließt das Fenster") : QString(), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        ProvSchlüssel[i] = new input::TDBNumber(zeile);
        ProvSchlüssel[i]->setObjectName(QStringLiteral("ProvSchluessel_%1").arg(i));
        const QString text = QStringLiteral("%1. Provisionsschlüssel").arg(i + 1);
        ProvSchlüssel[i]->setAccessibleName(text);
        // The keys are the numbers 0 to kProvisionsschlüssel - 1; the same numbers are the row
        // indexes of SchlüsselTabelle.
        ProvSchlüssel[i]->setRange(0, kProvisionsschlüssel - 1);
        ProvSchlüssel[i]->setEditFormat(QStringLiteral("0"));
        ProvSchlüssel[i]->setDisplayFormat(QStringLiteral("0"));
        ProvSchlüssel[i]->setEnterHandler([] { return TabulatorWeiter(); });
        auto* l = new QLabel(text, zeile);
        l->setBuddy(ProvSchlüssel[i]);
        zeileRaster->addWidget(l, i, 0);
        zeileRaster->addWidget(ProvSchlüssel[i], i, 1);
        // The buttons 2 and 3 belong to the two key fields, 4 and 5 to the two agent fields;
        // Command1_Click subtracts the same offsets to find the field.
        zeileRaster->addWidget(Command1[2 + i], i, 2);

        VertreterNr[i] = new QLineEdit(vorgang);
        VertreterNr[i]->setObjectName(QStringLiteral("VertreterNr_%1").arg(i));
        VertreterNr[i]->setAccessibleName(QStringLiteral("%1. Vertreter").arg(i + 1));
        VertreterNr[i]->setToolTip(QStringLiteral("VertreterNr auswählen (Suchliste F4/F5)"));
        VertreterNr[i]->setMaxLength(10);
        QAction* liste = VertreterNr[i]->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        connect(liste, &QAction::triggered, this, [this, i] { VertreterAuswählen(i); });
        // The filter gives the field F4 and F5 for the selection list and lets Enter move on.
        VertreterNr[i]->installEventFilter(this);
        auto* v = new QLabel(i == 0 ? QStringLiteral("&Vertreter") : QStringLiteral("2. Vertreter"), vorgang);
        v->setBuddy(VertreterNr[i]);
        vorgangRaster->addWidget(v, i, 0);
        vorgangRaster->addWidget(VertreterNr[i], i, 1);
        vorgangRaster->addWidget(Command1[4 + i], i, 2);
    }

    auto* oben = new QHBoxLayout;
    oben->addWidget(suchLabel);
    oben->addWidget(Volltextsuche, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(TDBGrid1[1], 1);
    auto* mitte = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addLayout(oben);
    links->addWidget(TDBGrid1[0], 1);
    mitte->addLayout(links, 3);
    mitte->addLayout(rechts, 2);
    auto* unten = new QHBoxLayout;
    unten->addWidget(zeile);
    unten->addWidget(vorgang);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(Command1[1]);
    knöpfe->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(mitte, 1);
    spalte->addLayout(unten);
    spalte->addLayout(knöpfe);

    connect(Volltextsuche, &QLineEdit::textChanged, this, &ProvSchlüsselDialog::Volltextsuche_Change);
    Volltextsuche->installEventFilter(this);
    for (int g = 0; g < 2; ++g)
        connect(TDBGrid1[g], &grid::TDBGrid::KeyDown, this, [this, g](int t, bool* v) { taste(g, t, v); });
    // A key or agent changed in a row shows its rate or name at once.
    connect(TDBGrid1[0], &grid::TDBGrid::AfterColUpdate, this, [this] { TDBGrid1[0]->view()->viewport()->update(); });
    connect(TDBGrid1[0], &grid::TDBGrid::ButtonClick, this, [this](int spalte) {
        if (spalte == SpVertreter) VertreterAuswählen(-1);
    });
    // Only a number read as every input reads it becomes a rate; an emptied cell keeps its rate.
    connect(TDBGrid1[1], &grid::TDBGrid::BeforeColUpdate, this, [this](int c, const QVariant& vorher, bool* abbrechen) {
        const QString getippt = TDBGrid1[1]->columnValue(c).toString();
        // Three ways out: a readable number passes, a blank gets the old rate back, and other text
        // cancels the change with a message. The columns other than the rate are not tested.
        if (c != 2 || input::readNumber(getippt)) return;
        if (getippt.trimmed().isEmpty()) {
            TDBGrid1[1]->setColumnValue(c, vorher);
            return;
        }
        *abbrechen = true;
        dialogs::message(input::notANumberMessage(getippt, QStringLiteral("Die Spalte \u201EProzentwert\u201C")),
                         dialogs::Icon::Warning);
        TDBGrid1[1]->refusalTold();
    });
    connect(TDBGrid1[1], &grid::TDBGrid::AfterColUpdate, this, [this] {
        // Waits until the grid has finished with the cell, then stores the row. The left grid is
        // repainted as well, because its percentages are read from this table.
        QTimer::singleShot(0, this, [this] {
            TDBGrid1[1]->update();
            TDBGrid1[0]->view()->viewport()->update();
        });
    });
    connect(TDBGrid1[1], &grid::TDBGrid::Error, this, [](int, int* antwort) { *antwort = 0; });
}

ProvSchlüsselDialog::~ProvSchlüsselDialog() {
    // The grids read this window's tables: they go first.
    qDeleteAll(findChildren<grid::TDBGrid*>());
}

void ProvSchlüsselDialog::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // A window can be shown more than once. Running the setup again would refill the rate table
    // and lose rates changed but not yet saved.
    if (aktiviert_) return;
    aktiviert_ = true;
    // Agents and rates are loaded before the grids are set up, because the cells of the left grid
    // look up both as soon as they are drawn. The column widths are also worked out only now, from
    // the size of the shown window.
    vertreter_ = ProvisionsfensterEinrichten(*this);
    SchlüsselTabelleFüllen(SchlüsselTabelle);
    zuordnungenEinrichten();
    schlüsselEinrichten();
    TDBGrid1[0]->view()->setFocus();
}

// Supplies the cells that are computed and not stored. The values passed in are the fields of the
// assignment query, not the grid's columns, hence the separate Feld indexes. Apart from the name
// column, a column that asks for its text gets the rate, found by using the key as the row number
// in SchlüsselTabelle.
QString ProvSchlüsselDialog::zelltext(int spalte, const QVariantList& werte) const {
    if (spalte == SpSuchname) return VertreterSuchname(vertreter_, werte.value(FeldVertreter));
    return SchlüsselProzent(werte.value(FeldSchlüssel), [this](int n) { return SchlüsselTabelle.Value(n, 2); });
}

void ProvSchlüsselDialog::zuordnungenEinrichten() {
    grid::ColumnSet spalten =
        Zuordnungsspalten(std::max(300, TDBGrid1[0]->width()) * 15, QStringLiteral("Zuordnungen Vertreterschlüssel"));
    spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = true;
    spalten.columns[SpVertreter].button = true;
    TDBGrid1[0]->setColumnSet(spalten);
    schlüsselListeEinrichten();
    TDBGrid1[0]->model()->setFormatText(
        [this](int spalte, const QVariant&, const QVariantList& werte) { return zelltext(spalte, werte); });
    // Also serves as the first load: it opens the assignments for the current search text and
    // binds them to the grid.
    Volltextsuche_Change();
}

void ProvSchlüsselDialog::schlüsselListeEinrichten() {
    // One column whose row n holds the key n, so the list offers just the keys that the rate table
    // has.
    schlüsselListe_.ReDim(0, kProvisionsschlüssel - 1, 0, 0);
    schlüsselListe_.setColumnType(0, grid::DatenArray::Zahl);
    schlüsselListe_.setColumnNames({QStringLiteral("Schlüssel")});
    for (int n = 0; n < kProvisionsschlüssel; ++n) schlüsselListe_.setValue(n, 0, n);
    schlüsselDrop_ = new grid::TDBDropDown(this);
    schlüsselDrop_->setObjectName(QStringLiteral("Schluesselliste"));
    grid::ColumnSet liste = grid::plainColumns({QStringLiteral("Schlüssel")});
    liste.recordSelectors = false;
    liste.extendRightColumn = true;
    liste.columns[0].alignment = grid::AlignRight;
    schlüsselDrop_->setColumnSet(liste);
    schlüsselDrop_->setArray(&schlüsselListe_);
    schlüsselDrop_->view()->horizontalHeader()->hide();
    schlüsselDrop_->setDataField(QStringLiteral("Schlüssel"));
    TDBGrid1[0]->setColumnDropDown(QStringLiteral("Schlüssel"), schlüsselDrop_);
}

void ProvSchlüsselDialog::schlüsselEinrichten() {
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2"});
    const char* titel[3] = {"Bemerkung", "Schlüssel", "Prozentwert"};
    // Shares of a width of at least 200: at that minimum 3000 is split into 900, 600 and 1200. The
    // remaining tenth goes to the rate column, as the last column is extended to the edge.
    const int breite = std::max(200, TDBGrid1[1]->width()) * 15;
    const double anteil[3] = {0.3, 0.2, 0.4};
    for (int c = 0; c < 3; ++c) {
        spalten.columns[c].caption = QString::fromUtf8(titel[c]);
        spalten.columns[c].width = int(breite * anteil[c]);
    }
    // The key must stay equal to its row index, because the rates are looked up by row; an edited
    // key would point to another row's rate.
    spalten.columns[1].locked = true;
    spalten.columns[2].numberFormat = QStringLiteral("General Number");
    // Limits the input to what the database field can hold.
    spalten.columns[2].range = FeldbereichVon(ProvisionsProzentFeld, jet::dbSingle).zahlen();
    spalten.caption = QStringLiteral("Provisionsschlüssel");
    spalten.alternatingRows = !OhneZebramuster;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    TDBGrid1[1]->setColumnSet(spalten);
    TDBGrid1[1]->setArray(&SchlüsselTabelle);
}

void ProvSchlüsselDialog::Volltextsuche_Change() {
    try {
        // Runs with each change of the search text. If opening fails, the assignment to Data1
        // doesn't take place, so the grid and the recordset used for deleting still belong
        // together.
        Data1 = HauptDatenbank.OpenRecordset(ZuordnungenSQL(Volltextsuche->text()), jet::dbOpenDynaset);
        TDBGrid1[0]->setRecordset(Data1);
    } catch (const std::exception& fehler) {
        // The grid keeps the rows it showed.
        jet::logError(QStringLiteral("ProvSchlüsselDialog.Volltextsuche"), fehler);
    }
}

// One selection for three targets: -1 is the agent cell of the current assignment row, 0 and 1 are
// the two return fields. The present content of the target is passed on as the starting value.
void ProvSchlüsselDialog::VertreterAuswählen(int ziel) {
    grid::TDBGrid* g = TDBGrid1[0];
    const QString vorgabe = ziel < 0 ? g->currentCellText() : VertreterNr[ziel]->text();
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(VertreterSQL(),
                                                           jet::dbOpenDynaset, jet::dbReadOnly);
        // Without agents there is nothing to choose from, and the list isn't opened.
        if (satz.Eof()) return;
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = satz;
        anfrage.Suchfeld = QStringLiteral("OPKontoNr");
        anfrage.SQLText = KontenSQL();
        anfrage.ft = font();
        anfrage.VorgabeSuchRec = vorgabe;
        anfrage.AufrufSuchVorgabe = VertreterBedingung();
        anfrage.Videofeld = QStringLiteral("Suchname");
        anfrage.StammArt = 2;
        anfrage.SonderTitel = QStringLiteral("Vertreter");
        if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
            // The returned bookmark is applied to the recordset that was given to the list;
            // bookmarks are not valid for a recordset opened separately. If the list returns
            // nothing, the target keeps its value.
            satz.setBookmark(*zeichen);
            const QString nummer = WertAlsText(satz.value(QStringLiteral("OPKontoNr")));
            if (ziel < 0) {
                // Changes only the cell; the row is stored when the grid updates it. The repaint
                // shows the agent's name, which is computed.
                g->setColumnValue(SpVertreter, nummer);
                g->view()->viewport()->update();
            } else {
                VertreterNr[ziel]->setText(nummer);
            }
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ProvSchlüsselDialog.VertreterAuswählen"), fehler);
    }
    if (ziel < 0) g->view()->setFocus();
    else VertreterNr[ziel]->setFocus();
}

void ProvSchlüsselDialog::taste(int g, int taste, bool* verbraucht) {
    grid::TDBGrid* raster = TDBGrid1[g];
    const int spalte = raster->currentColumn();
    const Qt::KeyboardModifiers tasten = QApplication::keyboardModifiers();
    // Deleting a whole assignment needs Delete together with Shift, Ctrl or Alt. Delete alone is
    // left to the grid, so a slip while editing a cell doesn't remove a row.
    if (taste == Qt::Key_Delete && g == 0 && (tasten & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // The row being added isn't in the recordset yet, so there is nothing to delete.
        if (raster->model()->editRow() == raster->model()->addNewRow() && raster->model()->addNewRow() >= 0) return;
        const QByteArray marke = raster->bookmark();
        if (marke.isEmpty()) return;
        try {
            // An open edit is dropped first, so that the grid doesn't try to store a row that is
            // about to go. Data1 is then moved to the grid's row by its bookmark, because Delete
            // acts on the recordset's current record.
            raster->cancelUpdate();
            Data1.setBookmark(marke);
            Data1.Delete();
        } catch (const std::exception& fehler) {
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Löschen der Zuordnung!"), fehler));
        }
        // Also after a failed delete, so the grid shows what the table really holds.
        raster->reload();
        *verbraucht = true;
    } else if ((taste == Qt::Key_F4 || taste == Qt::Key_F5) && g == 0 && spalte == SpVertreter) {
        VertreterAuswählen(-1);
        *verbraucht = true;
    } else if (taste == Qt::Key_F6) {
        const qint64 zeile = raster->currentRow();
        // Copies the cell from the row above: in row 3 it takes the value of row 2. Row 0 has none
        // above it and keeps its value, though the key still counts as used.
        if (zeile > 0) raster->setColumnValue(spalte, raster->model()->value(zeile - 1, spalte));
        raster->view()->viewport()->update();
        // The copied value is offered for change at once: the cell's list or selection opens once the key is done.
        if (raster->columnButton(spalte)) QTimer::singleShot(0, raster, [raster] { raster->pressColumnButton(); });
        *verbraucht = true;
    }
}

bool ProvSchlüsselDialog::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress) {
        const int t = static_cast<QKeyEvent*>(ereignis)->key();
        for (int i = 0; i < 2; ++i)
            if (objekt == VertreterNr[i] && (t == Qt::Key_F4 || t == Qt::Key_F5)) {
                // The index of the field is also the target number for the selection. Returning
                // true keeps the key from reaching the field.
                VertreterAuswählen(i);
                return true;
            }
        if ((objekt == Volltextsuche || objekt == VertreterNr[0] || objekt == VertreterNr[1]) &&
            EnterAlsTab(objekt, ereignis))
            return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

int ProvSchlüsselDialog::prov(int i) const {
    const std::optional<double> wert = ProvSchlüssel[i]->value();
    // -1 stands for an empty field, because 0 is a valid key and must stay distinguishable from no
    // choice.
    return wert ? int(*wert) : -1;
}

QString ProvSchlüsselDialog::RückgabeVertreter1() const { return VertreterNr[0]->text().trimmed(); }
QString ProvSchlüsselDialog::RückgabeVertreter2() const { return VertreterNr[1]->text().trimmed(); }

// The index is the button's position in the constructor's text list. 0 closes, 1 saves and takes
// over, 2 to 5 copy from the current assignment row into a return field and leave the window open.
void ProvSchlüsselDialog::Command1_Click(int Index) {
    grid::TDBGrid* g = TDBGrid1[0];
    switch (Index) {
    case 0: reject(); break;
    case 1:
        // A key, rate or assignment refused as typed keeps the dialog open; nothing is stored.
        if (!EingabeÜbernehmen(this) || TDBGrid1[1]->update() != grid::Outcome::Done ||
            TDBGrid1[0]->update() != grid::Outcome::Done)
            return;
        // The inputs are committed before this, so the table holds the latest rates. ok_ is set
        // only after a successful save; after a failure the dialog stays open and the user can try
        // again or close.
        if (!ProvisionsschlüsselSpeichern(SchlüsselTabelle)) {
            dialogs::message(QStringLiteral("Fehler beim Speichern der Provisionsschlüssel!\rEs wurde nichts geändert."));
            return;
        }
        ok_ = true;
        accept();
        break;
    case 2:
    case 3: {
        const QVariant schlüssel = g->columnValue(SpSchlüssel);
        // An assignment without key empties the field, so the caller gets -1 for it and not key 0.
        ProvSchlüssel[Index - 2]->setVariantValue(schlüssel.isNull() ? QVariant() : QVariant(schlüssel.toDouble()));
        break;
    }
    case 4:
    case 5: VertreterNr[Index - 4]->setText(WertAlsText(g->columnValue(SpVertreter))); break;
    default: break;
    }
}

void ProvSchlüsselDialog::done(int ergebnis) {
    // A row still in edit is stored as leaving it would.
    if (TDBGrid1[0]->DataChanged()) TDBGrid1[0]->update();
    // Reached by accept and reject alike, so the window's place is kept in both cases.
    FensterPosition(this, true);
    QDialog::done(ergebnis);
}

// Registers the two commission commands. Both windows live on the stack for one call, and their
// results are copied into the return structure after exec. The OK result has to be looked at
// first: the return fields are read even when the window was cancelled. The selection window needs
// its search name before it is shown.
void ProvisionsBefehleRegistrieren() {
    BefehlRegistrieren<ProvSchlüsselergebnis, ProvSchlüsselaufruf>(ProvSchlüsselDialogBefehl, [](const ProvSchlüsselaufruf&) {
        ProvSchlüsselDialog fenster(QApplication::activeWindow());
        fenster.exec();
        return ProvSchlüsselergebnis{fenster.RückgabeOK(), fenster.RückgabeProv1(), fenster.RückgabeProv2(),
                                     fenster.RückgabeVertreter1(), fenster.RückgabeVertreter2()};
    });
    BefehlRegistrieren<ProvisionsAuswahlergebnis, ProvisionsAuswahlaufruf>(
        ProvisionsAuswahlBefehl, [](const ProvisionsAuswahlaufruf& aufruf) {
            ProvisionsAuswahl fenster(QApplication::activeWindow());
            fenster.SucheVertreter(aufruf.VertreterName);
            fenster.exec();
            return ProvisionsAuswahlergebnis{fenster.RückgabeOK(), fenster.RückgabeProvision(),
                                             fenster.RückgabeVertreter1(), fenster.RückgabeVertreter2()};
        });
}

} // namespace zarfin
