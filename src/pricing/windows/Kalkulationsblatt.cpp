/*
 * Runs a price calculation on a sheet held in memory and writes the prices back to the
 * transaction's lines only on request. setDaten fills the sheet and ties both grids to its two
 * tables; edits in the grids then change those tables directly. A stored change leads to
 * KalkulationBerechnen, which recomputes the sheet and lets anzeigen reload the grids, the footers
 * and the state of the take-over button. Übernehmen hands the result to the lines through the
 * pointer kept by setDaten, and Drucken prints from the same sheet.
 */
#include "pricing/windows/Kalkulationsblatt.h"

#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Recordset.h"
#include "pricing/Kalkulationsdruck.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/DruckdialogListe.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/VorgangBerechnen.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDrucken.h"
#include "ui/windows/GridLayout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kHilfeKontext = 795;
constexpr qint64 kBlau = 0x0000FF;
namespace A = Artspalte;
namespace B = Blattspalte;

const QString kF6Hinweis = QStringLiteral("\r\n\r\nMit der F6-Taste kopieren Sie die Einstellungen der aktuellen\r\n"
                                          "Zeile auf alle Kalkulationsarten und veranlassen eine Neuberechnung.");

QString zeilenTipp(int spalte) {
    if (spalte == B::Kalkulationsart)
        return QStringLiteral("Diese Kalkulationsart gilt für die aktuelle Zeile.\r\n"
                              "Eine Änderung der Kalkulationsart erfolgt nur in\r\n"
                              "der Artikel- oder Textbausteinmaske.");
    if (spalte == B::Fix)
        return QStringLiteral("Hiermit kann jede Zeile als Fix gekennzeichnet werden.\r\n"
                              "Dadurch wird diese Zeile von Preisänderungen ausgeschlossen,\r\n"
                              "die markierte Zeile wird damit gesperrt.");
    return {};
}

QString artenTipp(int spalte) {
    if (spalte == A::Kalkulationsart)
        return QStringLiteral("Hier werden die Summen für die jeweilige Kalkulationsart\r\n"
                              "angezeigt. Die Einzelwerte ergeben sich aus der oberen Tabelle,\r\n"
                              "deren Werte hier gruppiert werden.");
    if (spalte == A::Rechenart)
        return QStringLiteral(
                   "Hier wird die Rechnenart für die vorzunehmenden Preisänderungen festgelegt.\r\n"
                   "Für jede der vorgegebenen Kalkulationsarten kann aus den folgenden\r\n"
                   "Rechenarten gewählt werden, die jeweils den VK-Preis ändern:\r\n\r\n"
                   "- Prozentual Basis VK\r\n"
                   "  ändert um einen Prozentwert auf Basis des vorhandenen VK's (VK = VK + X%)\r\n"
                   "- Prozentual Basis EK\r\n"
                   "  ändert um einen Prozentwert auf Basis des vorhandenen EK's (VK = EK + X%)\r\n"
                   "- Fix Basis VK\r\n"
                   "  ändert um einen festen Betrag auf Basis des vorhandenen VK's (VK = VK + X)\r\n"
                   "- Fix Basis EK\r\n"
                   "  ändert den um einen festen Betrag auf Basis des vorhandenen VK's (VK = EK + X)\r\n"
                   "- Zielwert VK\r\n"
                   "  ändert die Preise aller nicht fixierten Zeilen auf einen zu erzielenden VK ab\r\n"
                   "- Zielwert Gewinn\r\n"
                   "  ändert die Preise aller nicht fixierten Zeilen auf einen zu erzielenden Gewinn ab") +
               kF6Hinweis;
    if (spalte == A::Wert)
        return QStringLiteral("Hier geben Sie ein, mit welchem Wert, entweder Prozentsatz oder\r\n"
                              "Festbetrag, die jeweilige Kalkulationsart geändert werden soll.") +
               kF6Hinweis;
    return {};
}

// Blank, or a number as every input reads it.
bool wertLesbar(const QVariant& getippt) {
    // Only text is tested: a cell that already holds a number passes as it is.
    return getippt.typeId() != QMetaType::QString || input::isNumberText(getippt.toString());
}

// The rule of a typed or chosen cell: 0 for empty, none for anything outside the list.
std::optional<int> regelNummer(const QVariant& getippt) {
    const QString text = getippt.toString().trimmed();
    if (text.isEmpty()) return 0;
    // The typed text is escaped and tied to both ends, so it has to be a whole name, in upper or
    // lower case, and characters such as brackets have no special meaning. The list counts from 0
    // and the rules from 1: the second name is found at 1 and gives rule 2.
    const qsizetype name = Rechenartnamen().indexOf(QRegularExpression(
        "^" + QRegularExpression::escape(text) + "$", QRegularExpression::CaseInsensitiveOption));
    if (name >= 0) return int(name) + 1;
    bool ok = false;
    const int nummer = text.toInt(&ok);
    // A typed 0 is refused here, although 0 is also the result for an empty cell; the two must not
    // be mixed up, since an empty cell is accepted and clears the rule.
    if (ok && nummer >= 1 && nummer <= Rechenartnamen().size()) return nummer;
    return std::nullopt;
}

} // namespace

Kalkulationsblatt::Kalkulationsblatt(QWidget* parent)
    : QDialog(parent), blatt(AktuelleBerechnungseinstellungen().Preisdezimalstellen,
                             AktuelleBerechnungseinstellungen().Betragsdezimalstellen) {
    setObjectName(QStringLiteral("Kalkulationsblatt"));
    setWindowTitle(QStringLiteral("Kalkulation"));
    // CustomizeWindowHint switches off the default title bar, so just the buttons named here
    // appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("Rechner"), QStringLiteral("32.ico"))));

    for (int i = 0; i < 2; ++i) {
        TDBGrid1[i] = new grid::TDBGrid(this);
        TDBGrid1[i]->setObjectName(QStringLiteral("TDBGrid1_%1").arg(i));
    }
    TDBGrid1[0]->setAccessibleName(QStringLiteral("Kalkulationszeilen"));
    TDBGrid1[1]->setAccessibleName(QStringLiteral("Kalkulationsarten"));
    const char* texte[] = {"Schließen", "Neu berechnete Werte in den Vorgang einsetzen und schließen", "Drucken"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // In a QDialog push buttons are auto-default, and Enter pressed in a grid could otherwise
        // set one off.
        Command1[i]->setAutoDefault(false);
    }
    // Stays disabled until anzeigen finds the sheet marked as changed.
    Command1[1]->setEnabled(false);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[1], &QPushButton::clicked, this, &Kalkulationsblatt::Übernehmen);
    connect(Command1[2], &QPushButton::clicked, this, &Kalkulationsblatt::Drucken);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(Command1[2]);
    knöpfe->addStretch();
    knöpfe->addWidget(Command1[1]);
    knöpfe->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(TDBGrid1[0], 3);
    spalte->addWidget(TDBGrid1[1], 2);
    spalte->addLayout(knöpfe);

    using G = grid::TDBGrid;
    connect(TDBGrid1[0], &G::FetchCellTips, this, [](int c, int, QString* text) { *text = zeilenTipp(c); });
    connect(TDBGrid1[1], &G::FetchCellTips, this, [](int c, int, QString* text) { *text = artenTipp(c); });
    // A switched Fix mark counts at once.
    connect(TDBGrid1[0], &G::AfterColUpdate, this, [this](int c) {
        // The signal comes while the grid is still busy with the cell. The timer lets it finish
        // first; then the row is stored and the sheet recomputed, which reloads this same grid.
        if (c == B::Fix) QTimer::singleShot(0, this, [this] {
                TDBGrid1[0]->update();
                KalkulationBerechnen();
            });
    });
    connect(TDBGrid1[0], &G::MouseUp, this, [this](Qt::MouseButton knopf, const QPoint&) { zeilenPopup(knopf); });
    connect(TDBGrid1[1], &G::BeforeColUpdate, this, [this](int c, const QVariant&, bool* abbrechen) {
        if (c == A::Wert && !wertLesbar(TDBGrid1[1]->columnValue(c))) {
            *abbrechen = true;
            dialogs::message(input::notANumberMessage(TDBGrid1[1]->columnValue(c).toString(),
                                                      QStringLiteral("Die Spalte \u201EWert\u201C")),
                             dialogs::Icon::Warning);
            TDBGrid1[1]->refusalTold();
        }
        if (c != A::Rechenart) return;
        // Only a rule of the list: its number, or its name as typed.
        const std::optional<int> regel = regelNummer(TDBGrid1[1]->columnValue(c));
        if (!regel) *abbrechen = true;
        else TDBGrid1[1]->setColumnValue(c, *regel ? QVariant(*regel) : QVariant());
    });
    // Another rule starts without value.
    connect(TDBGrid1[1], &G::AfterColUpdate, this, [this](int c) {
        // A value means something else under another rule: 5 entered as a percentage would
        // otherwise stay behind as a fixed amount of 5.
        if (c == A::Rechenart) TDBGrid1[1]->setColumnValue(A::Wert, QVariant());
    });
    // Put off until the grid has finished storing the row, since the recalculation reloads the
    // grid that sends this signal.
    connect(TDBGrid1[1], &G::AfterUpdate, this, [this] { QTimer::singleShot(0, this, [this] { KalkulationBerechnen(); }); });
    connect(TDBGrid1[1], &G::KeyDown, this, &Kalkulationsblatt::artenTaste);
    connect(TDBGrid1[1], &G::Error, this, [](int, int* antwort) { *antwort = 0; });
}

Kalkulationsblatt::~Kalkulationsblatt() {
    // The grids and the list read the tables of this window: they go first.
    if (regelDrop_) regelDrop_->disconnect(this);
    // Left to the base class, the grids would be deleted after the members blatt and regelListe_,
    // whose tables they point to. Only direct children are taken, since a grid nested in another
    // goes with its parent and must not be deleted twice.
    qDeleteAll(findChildren<grid::TDBGrid*>(Qt::FindDirectChildrenOnly));
}

// The order matters: the sheet is filled before the grids are tied to its tables, and the columns
// have to exist before anzeigen writes footers into them. The vector is kept by address for
// Übernehmen, so the caller may not destroy it while the window is open.
void Kalkulationsblatt::setDaten(std::vector<Vorgangszeile>& zeilen, qint32 vorgangNr, const QString& Hinweistext) {
    zeilen_ = &zeilen;
    vorgangNr_ = vorgangNr;
    blatt.Füllen(BlattzeilenLesen(zeilen));
    zeilenGridEinrichten(BlattHinweis(Hinweistext));
    artenGridEinrichten();
    anzeigen();
    FensterPosition(this, false, false, 85);
}

void Kalkulationsblatt::zeilenGridEinrichten(const QString& hinweis) {
    // The nine names give the columns 0 to 8, and the loop below indexes them up to B::Spanne,
    // which therefore may not go beyond 8.
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    for (int c = 0; c <= B::Spanne; ++c) {
        grid::Column& s = spalten.columns[c];
        s.caption = Blattüberschriften()[c];
        s.locked = c != B::Fix;
        // Relies on the order of the columns: from B::Menge to the end they are numbers,
        // right-aligned and red when negative. A text column added behind B::Menge would be
        // treated as a number too.
        s.redNegatives = c >= B::Menge;
        if (c >= B::Menge) s.alignment = grid::AlignRight;
    }
    spalten.columns[B::Fix].checkBox = true;
    spalten.columns[B::Fix].width = 500;
    spalten.columns[B::Text].width = 2800;
    spalten.columns[B::Menge].numberFormat = ZahlenFormate[3];
    spalten.columns[B::VKEinzel].numberFormat = ZahlenFormate[2];
    for (int c : {B::VKGesamt, B::EK, B::Gewinn}) spalten.columns[c].numberFormat = ZahlenFormate[0];
    spalten.columns[B::Spanne].numberFormat = Spannenformat;
    spalten.caption = hinweis;
    spalten.headLines = 2;
    spalten.columnFooters = true;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    TDBGrid1[0]->setColumnSet(spalten);
    TDBGrid1[0]->setArray(&blatt.Zeilen);
}

void Kalkulationsblatt::artenGridEinrichten() {
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3", "4", "5", "6"});
    for (int c = 0; c <= A::Spanne; ++c) {
        grid::Column& s = spalten.columns[c];
        s.caption = Artüberschriften()[c];
        s.locked = c != A::Rechenart && c != A::Wert;
        s.redNegatives = c >= A::Wert;
        if (c >= A::Wert) s.alignment = grid::AlignRight;
    }
    grid::Column& regel = spalten.columns[A::Rechenart];
    regel.width = 2600;
    regel.alignment = grid::AlignLeft;
    regel.translate = true;
    // The cell stores the number and shows the name. The number is the list position plus 1, as in
    // regelNummer; both places have to count alike.
    for (int i = 0; i < Rechenartnamen().size(); ++i) regel.valueItems.append({QString::number(i + 1), Rechenartnamen()[i]});
    // This column has no fixed format, as a row's value may be a percentage or an amount; the
    // function set below formats it.
    spalten.columns[A::Wert].numberFormat = grid::kFormatTextEvent;
    spalten.columns[A::Wert].foreColor = kBlau;
    for (int c : {A::VKNetto, A::EK, A::Gewinn}) spalten.columns[c].numberFormat = ZahlenFormate[0];
    spalten.columns[A::Spanne].numberFormat = Spannenformat;
    spalten.caption = QStringLiteral("Wie sollen welche Zeilen neu kalkuliert werden");
    spalten.columnFooters = true;
    spalten.allowUpdate = true;
    spalten.extendRightColumn = true;
    TDBGrid1[1]->setColumnSet(spalten);
    TDBGrid1[1]->setArray(&blatt.Arten);
    // Takes the rule from the same row to choose the format. An empty value stays blank, so that
    // it can't be taken for an entered 0.
    TDBGrid1[1]->model()->setFormatText([](int, const QVariant& wert, const QVariantList& zeile) {
        if (wert.isNull() || !wert.isValid()) return QString();
        return format::formatNumber(wert.toDouble(), Wertformat(zeile.value(A::Rechenart), ZahlenFormate[0]));
    });

    regelListe_ = grid::DatenArray(0, Rechenartnamen().size() - 1, 0, 1);
    regelListe_.setColumnNames({QStringLiteral("Nummer"), QStringLiteral("Rechenart")});
    for (int i = 0; i < Rechenartnamen().size(); ++i) {
        regelListe_.setValue(i, 0, i + 1);
        regelListe_.setValue(i, 1, Rechenartnamen()[i]);
    }
    regelDrop_ = new grid::TDBDropDown(this);
    regelDrop_->setObjectName(QStringLiteral("Rechenartliste"));
    grid::ColumnSet liste = grid::plainColumns({QStringLiteral("Nummer"), QStringLiteral("Rechenart")});
    // The user sees names only, while the hidden number is the field that a choice puts into the
    // cell.
    liste.columns[0].visible = false;
    liste.recordSelectors = false;
    liste.extendRightColumn = true;
    regelDrop_->setColumnSet(liste);
    regelDrop_->setArray(&regelListe_);
    regelDrop_->view()->horizontalHeader()->hide();
    regelDrop_->setDataField(QStringLiteral("Nummer"));
    // High enough to show the rules without scrolling: the frame at top and bottom, 2 pixels to
    // spare and one row height per rule. With 6 rules, rows of 24 and a frame of 1 that is 2 + 2 +
    // 144 = 148. The header is hidden and takes no room.
    regelDrop_->resize(220, 2 * regelDrop_->view()->frameWidth() + 2 +
                                regelDrop_->view()->verticalHeader()->defaultSectionSize() * int(regelListe_.Count(1)));
    // The column is addressed by its name from plainColumns, here "1"; this text has to be changed
    // along with A::Rechenart if the columns move.
    TDBGrid1[1]->setColumnDropDown(QStringLiteral("1"), regelDrop_);
}

// Brings the window in line with the sheet after it was filled, recomputed or copied into. The
// footer texts are made once for both grids and then set column by column, as far as both the
// column and its text exist. It computes no prices itself.
void Kalkulationsblatt::anzeigen() {
    const Blattfuß fuß = BlattfußTexte(blatt, ZahlenFormate[0], ZahlenFormate[2]);
    for (int i = 0; i < 2; ++i) {
        const QStringList& texte = i == 0 ? fuß.Zeilen : fuß.Arten;
        TDBGrid1[i]->reload();
        TDBGrid1[i]->changeColumns([&texte](grid::ColumnSet& spalten) {
            for (int c = 0; c < spalten.columns.size() && c < texte.size(); ++c) spalten.columns[c].footerText = texte[c];
        });
        TDBGrid1[i]->refreshFooters();
    }
    Command1[1]->setEnabled(blatt.Geändert);
}

void Kalkulationsblatt::KalkulationBerechnen() {
    // Two cases stop the recalculation: the sheet is marked busy by the F6 key, or the upper grid
    // refuses its open row. Storing that row first makes a Fix mark just set count in this run.
    if (blatt.Beschäftigt || TDBGrid1[0]->update() != grid::Outcome::Done) return;
    blatt.Berechnen();
    anzeigen();
}

void Kalkulationsblatt::artenTaste(int taste, bool* verbraucht) {
    grid::TDBGrid* g = TDBGrid1[1];
    const int spalte = g->currentColumn();
    // Row 3 is the last of the four kinds. Elsewhere Enter is left to the grid, because verbraucht
    // stays untouched.
    if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && spalte == A::Wert && g->currentRow() == 3) {
        // The cursor stays in the table: back to the first row's rule.
        *verbraucht = true;
        // A value the cell refuses keeps the cursor at it.
        if (g->update() != grid::Outcome::Done) return;
        g->setCurrentColumn(A::Rechenart);
        g->setCurrentRow(0);
    } else if (taste == Qt::Key_F4 && spalte == A::Rechenart) {
        *verbraucht = true;
        g->openDropDown();
    } else if (taste == Qt::Key_F6) {
        *verbraucht = true;
        // While the mark is set, KalkulationBerechnen returns at once, so the sheet isn't
        // recomputed in the middle of storing the row. A recalculation queued by AfterUpdate
        // normally runs after this key is done, when the mark is off again.
        blatt.Beschäftigt = true;
        const bool übernommen = g->update() == grid::Outcome::Done;
        const qint64 zeile = g->currentRow();
        blatt.Beschäftigt = false;
        // Copies only a stored row that is one of the four kinds, 0 to 3. After a refused value,
        // or without a current row, nothing is copied, but the display is still refreshed.
        if (übernommen && zeile >= 0 && zeile < 4) blatt.AufAlleArtenKopieren(int(zeile));
        anzeigen();
    }
}

void Kalkulationsblatt::zeilenPopup(Qt::MouseButton knopf) {
    if (knopf != Qt::RightButton) return;
    const int wahl = GridPopupZeigen({QStringLiteral("Tabelle ausdrucken;Drucken"), QString(), QStringLiteral("Abbruch;Ende")},
                                     QStringLiteral("Tabellen-Funktionen"));
    // The choice counts from 1, so 1 is the print entry; cancelling or closing the menu does
    // nothing.
    if (wahl == 1) GridDrucken(TDBGrid1[0], QStringLiteral("Kalkulationsdaten"));
}

void Kalkulationsblatt::Übernehmen() {
    // A refused value keeps the window open with the lines unchanged. The flag is cleared only
    // after the prices were handed over, so ActionFlag stays true if no lines were set.
    if (TDBGrid1[1]->update() != grid::Outcome::Done) return;
    if (zeilen_) {
        BlattpreiseÜbernehmen(*zeilen_, blatt, AktuelleBerechnungseinstellungen());
        actionFlag_ = false;
    }
    QDialog::accept();
}

void Kalkulationsblatt::Drucken() {
    const FokusMerken fokus(focusWidget());
    if (TDBGrid1[1]->update() != grid::Outcome::Done) return;
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    // Runs again as long as the dialog leaves design mode on, so that a layout can be edited and
    // then printed without calling the command anew. It ends after an output without design mode,
    // or when the dialog is cancelled or not available.
    do {
        AusgabeVariablen variablen = KalkulationsVariablen(vorgangNr_, blatt);
        p.AlleProjektArten = false;
        p.ProjektArtNeu = 2;
        // Three outcomes: no value means the command could not be called and is reported, true
        // means cancelled, false goes on to the output. The choices are then read from the shared
        // DruckAusgabeParameter.
        const std::optional<bool> abgebrochen = BefehlAufrufen<bool>(
            DruckdialogListeBefehl, DruckdialogListeAufruf{QStringLiteral("VGKalkulation"), this});
        if (!abgebrochen) NichtVerfügbar(QStringLiteral("Drucken"));
        if (!abgebrochen || *abgebrochen) break;
        // The sheet's line table is the list's source.
        const ReportGrid liste = KalkulationsReportGrid(blatt, ZahlenFormate);
        // The output call wants a recordset, but the rows come from the sheet; an empty one takes
        // its place.
        jet::Recordset keine;
        ReportAusgeben(keine, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                       p.KopienAnzahl, {this, windowTitle(), {}}, &liste, QString());
    } while (p.Designmodus);
    fokus.zurückgeben();
}

void Kalkulationsblatt::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, kHilfeKontext);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void Kalkulationsblatt::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    TDBGrid1[1]->view()->setFocus();
}

// accept and reject both end here, so the window's place is kept however it is closed. It is taken
// before the base class hides the window.
void Kalkulationsblatt::done(int ergebnis) {
    FensterPosition(this, true);
    QDialog::done(ergebnis);
}

} // namespace zarfin
