/*
 * Shows the audit log of one kind of master data and carries out the actions on it. Each recordset
 * in Data1 belongs to the grid with the same index, and ListeBinden replaces both together. Moving
 * in the first grid runs Data1_Reposition, which reopens the change list for that record; changing
 * the page runs SeiteEinrichten, which reads the deletions when first needed and adapts the action
 * button. Values come from the recordsets, not from the grids, so each action calls ZeileWählen
 * before it reads with Wert. Anzeigebereit holds Data1_Reposition back before the first showing
 * and while an action writes.
 */
#include "admin/windows/Protokollierung.h"

#include "admin/Protokollaktionen.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Grafikpopups.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDrucken.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kProtokollHilfeKontext = 930;
const QString kAktionÄndern = QStringLiteral("Auf den Stand der markierten Änderung zurücksetzen");
const QString kAktionLöschung = QStringLiteral("Die markierte Löschung als neuen Datensatz hinzufügen");
const char* const kGridTitel[] = {"Aktuell gespeicherte Daten", "Protokollierte Änderungen", "Protokollierte Löschungen"};

// Builds the icon path by toolbar size: "Export" becomes Export16.ICO in GrafikOrdner when
// IconFensterToolbarKlein is set, otherwise Export32.ICO.
QString knopfbild(const QString& name) {
    return GrafikOrdner + name + (IconFensterToolbarKlein ? QStringLiteral("16") : QStringLiteral("32")) + QStringLiteral(".ICO");
}

} // namespace

// Creates the widgets, then binds the lists and connects the signals last, so that filling the
// grids sets off none of the handlers. aufruf_ is a reference, so the caller's object has to
// outlive the window.
Protokollierung::Protokollierung(ProtokollAufruf& aufruf, QWidget* parent)
    : QDialog(parent), aufruf_(aufruf), art_(ProtokollartVon(aufruf.Art)) {
    setObjectName(QStringLiteral("Protokollierung"));
    setWindowTitle(QStringLiteral("Protokollierung ") + art_.Stammtabelle);
    setWindowIcon(QIcon(GrafikOrdner + "Protokoll32.ico"));
    // The caller's font is used only if its text can be parsed; otherwise the default font stays.
    if (QFont schrift; !aufruf.Schrift.isEmpty() && schrift.fromString(aufruf.Schrift)) setFont(schrift);

    C1Tab1 = new QTabWidget;
    C1Tab1->setObjectName(QStringLiteral("C1Tab1"));
    C1Tab1->setAccessibleName(QStringLiteral("Protokollseiten"));
    for (int i = 0; i < 3; ++i) {
        TDBGrid1[std::size_t(i)] = new grid::TDBGrid;
        Benennen(TDBGrid1[std::size_t(i)], QString::fromUtf8(kGridTitel[i]));
        TDBGrid1[std::size_t(i)]->setObjectName(QStringLiteral("TDBGrid1_%1").arg(i));
    }
    Check1 = new QCheckBox(QStringLiteral("Synchron scrollen"));
    Benennen(Check1, QStringLiteral("Synchron scrollen"));
    // Each entry holds icon name, caption and tooltip. The second is empty because SeiteEinrichten
    // gives that button its icon and text according to the page.
    const char* const knöpfe[][3] = {
        {"Schließen", "Schließen", "Schließt das Fenster"},
        {"", "", ""},
        {"Export", "Export (DSGVO)",
         "Exportiert die gespeicherten Daten inklusive der protokollierten Änderungen in eine CSV-Datei zur Weitergabe nach DSGVO"},
        {"Löschen", "Löschen (DSGVO)",
         "Löscht die gelöschten Daten aus den Protokolldaten, z.B. um der Löschpflicht nach DSGVO nachzukommen"}};
    for (int i = 0; i < 4; ++i) {
        const auto& k = knöpfe[i];
        auto* knopf = Command1[std::size_t(i)] = new QPushButton(QString::fromUtf8(k[1]));
        if (*k[0]) knopf->setIcon(QIcon(knopfbild(QString::fromUtf8(k[0]))));
        Benennen(knopf, i == 1 ? QStringLiteral("Aktion") : QString::fromUtf8(k[1]), QString::fromUtf8(k[2]));
        knopf->setObjectName(QStringLiteral("Command1_%1").arg(i));
    }

    auto* änderungen = new QWidget;
    auto* teiler = new QSplitter(Qt::Vertical);
    teiler->addWidget(TDBGrid1[0]);
    teiler->addWidget(TDBGrid1[1]);
    teiler->setStretchFactor(0, 1);
    teiler->setStretchFactor(1, 3);
    auto* änderungenUnten = new QHBoxLayout;
    änderungenUnten->addWidget(Check1);
    änderungenUnten->addStretch(1);
    änderungenUnten->addWidget(Command1[2]);
    auto* änderungenSpalte = new QVBoxLayout(änderungen);
    änderungenSpalte->addWidget(teiler, 1);
    änderungenSpalte->addLayout(änderungenUnten);
    auto* löschungen = new QWidget;
    auto* löschungenUnten = new QHBoxLayout;
    löschungenUnten->addStretch(1);
    löschungenUnten->addWidget(Command1[3]);
    auto* löschungenSpalte = new QVBoxLayout(löschungen);
    löschungenSpalte->addWidget(TDBGrid1[2], 1);
    löschungenSpalte->addLayout(löschungenUnten);
    C1Tab1->addTab(änderungen, QIcon(GrafikOrdner + "Ändern32.ico"), QStringLiteral("&1-Änderungen"));
    C1Tab1->addTab(löschungen, QIcon(GrafikOrdner + "Löschen32.ico"), QStringLiteral("&2-Löschungen"));
    auto* unten = new QHBoxLayout;
    unten->addWidget(Command1[1], 3);
    unten->addStretch(1);
    unten->addWidget(Command1[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(C1Tab1, 1);
    spalte->addLayout(unten);
    // Buttons in a QDialog are auto-default at first, so Enter would press one. Here Enter is
    // meant to move the focus, see keyPressEvent.
    for (QPushButton* k : Command1) k->setAutoDefault(false);
    // Export and purge are offered for kind 2 only; for other kinds the buttons exist but stay
    // hidden.
    Command1[2]->setVisible(art_.art == 2);
    Command1[3]->setVisible(art_.art == 2);

    // Without a stored setting the default "1" applies, so scrolling together is on unless "0" was
    // saved.
    Check1->setChecked(EinstellungLesen(kSynchronScrollenEinstellung, QStringLiteral("1")) != u"0");

    try {
        // A clone has its own current record, so searching and moving here does not shift the
        // position in the master-data window.
        Data1[0] = aufruf.Daten.Clone();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
    }
    // Also runs after a failed clone, when Data1[0] is still unopened. Zeilenzahl and ZeileWählen
    // test for that and return 0 and false.
    ListeBinden(0, Data1[0]);
    // Until the first showing the change list is the whole audit table. With a record to look
    // for, the first showing puts that record's rows there before anything is painted, so they
    // stand in from the start and the whole table is never read for nothing.
    if (aufruf.SuchVorgabe.isEmpty()) GanzeTabelleBinden();
    else ÄnderungslisteBinden(aufruf.SuchVorgabe);
    // The deletion list is read when its page is first opened.
    ListeBinden(2, {});
    // The deletion list has no fields yet, so LöschlisteLesen sets up its columns after reading
    // it.
    for (int i = 0; i < 2; ++i) SpaltenEinrichten(i);

    for (int i = 0; i < 2; ++i)
        connect(TDBGrid1[std::size_t(i)]->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this, i] { Synchronisieren(i); });
    connect(TDBGrid1[0], &grid::TDBGrid::RowColChange, this, &Protokollierung::Data1_Reposition);
    for (int i = 1; i < 3; ++i)
        connect(TDBGrid1[std::size_t(i)], &grid::TDBGrid::MouseUp, this,
                [this, i](Qt::MouseButton taste, const QPoint&) { TabellenPopup(i, taste); });
    connect(C1Tab1, &QTabWidget::currentChanged, this, &Protokollierung::SeiteEinrichten);
    for (int i = 0; i < 4; ++i) connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    FensterPosition(this, false, false, 90);
}

Protokollierung::~Protokollierung() = default;

// Recordset and grid are exchanged in one place because ZeileWählen applies the grid's bookmark to
// the recordset, which works only if both show the same data. An empty recordset clears the list.
void Protokollierung::ListeBinden(int liste, jet::Recordset satz) {
    Data1[std::size_t(liste)] = std::move(satz);
    TDBGrid1[std::size_t(liste)]->setRecordset(Data1[std::size_t(liste)]);
}

void Protokollierung::GanzeTabelleBinden() {
    try {
        ListeBinden(1, HauptDatenbank.OpenRecordset(art_.Protokolltabelle, jet::dbOpenTable));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        ListeBinden(1, {});
    }
    // Set after a failed opening as well, so that showEvent does not try the same table again.
    ganzeTabelle_ = true;
}

// Replaces the change list by the rows logged for one key. It runs anew for each record the user
// moves to, and on an error the list is left empty instead of showing another record's changes.
void Protokollierung::ÄnderungslisteBinden(const QString& schlüssel) {
    try {
        ListeBinden(1, HauptDatenbank.OpenRecordset(ÄnderungslisteAbfrage(art_, schlüssel), jet::dbOpenDynaset,
                                                   jet::dbSeeChanges, SperrModus));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        ListeBinden(1, {});
    }
    ganzeTabelle_ = false;
}

void Protokollierung::LöschlisteLesen() {
    if (löschlisteGelesen_) return;
    // Set before the attempt, so a failed read is logged once and not repeated at each page
    // change. The list then stays empty until the window is opened again.
    löschlisteGelesen_ = true;
    try {
        ListeBinden(2, HauptDatenbank.OpenRecordset(LöschlisteAbfrage(art_), jet::dbOpenDynaset, jet::dbReadOnly));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        ListeBinden(2, {});
    }
    SpaltenEinrichten(2);
}

// Adapts the columns the grid derived from its recordset: order, widths, formats and visibility.
// An unopened recordset offers no fields, so nothing is changed then.
void Protokollierung::SpaltenEinrichten(int liste) {
    grid::TDBGrid* g = TDBGrid1[std::size_t(liste)];
    const jet::Recordset& satz = Data1[std::size_t(liste)];
    if (!satz.isOpen()) return;
    // Lists 1 and 2 come from the audit table and carry its extra columns, while list 0 is the
    // master data itself.
    const bool protokoll = liste > 0;
    QHash<QString, int> typen;
    for (const jet::Field& feld : satz.Fields()) typen.insert(feld.Name(), feld.Type());
    QStringList namen;
    for (const grid::Column& c : g->columnSet().columns) namen << c.dataField;
    const QStringList folge = ProtokollSpaltenfolge(namen, art_.Schlüsselfeld, protokoll);
    const QString titel = QString::fromUtf8(kGridTitel[liste]);
    // Wide enough for the heading, and a date column for a date with its time: the stamps tell changes apart.
    const double twips = 1440.0 / std::max(1, g->logicalDpiX());
    const QFontMetrics kopf = g->view()->horizontalHeader()->fontMetrics();
    const int datumsbreite = int((g->view()->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 12) * twips);
    g->changeColumns([&](grid::ColumnSet& s) {
        s.caption = titel;
        s.alternatingRows = !OhneZebramuster;
        for (grid::Column& c : s.columns) {
            c.order = int(folge.indexOf(c.dataField));
            // The width is only ever raised, so a column that is already wider keeps its size.
            c.width = std::max(c.width, int((kopf.horizontalAdvance(c.caption) + 12) * twips));
            // The type is looked up by field name; for a name not among the fields the hash
            // returns 0, and the column keeps its plain format.
            const int typ = typen.value(c.dataField);
            if (typ == jet::dbCurrency) c.numberFormat = ZahlenFormate[0];
            if (typ == jet::dbDate) {
                c.alignment = grid::AlignLeft;
                c.width = std::max(c.width, datumsbreite);
            }
            if (typ == jet::dbBoolean) {
                c.checkBox = true;
                c.alignment = grid::AlignCenter;
            }
            // Hidden, not removed: the actions read LfdNr from the recordset to name the log row
            // they work on.
            if (protokoll && c.dataField.compare(QStringLiteral("LfdNr"), Qt::CaseInsensitive) == 0) c.visible = false;
            // The deletion time is shown in the deletion list alone and hidden in the other two.
            if (c.dataField.compare(QStringLiteral("Gelöscht_am"), Qt::CaseInsensitive) == 0) c.visible = liste == 2;
        }
    });
}

// Returns 0 for an unopened list and after an error too, so callers can enable a button by testing
// for more than 0.
qint64 Protokollierung::Zeilenzahl(int liste) const {
    const jet::Recordset& satz = Data1[std::size_t(liste)];
    try {
        return satz.isOpen() ? satz.RecordCount() : 0;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        return 0;
    }
}

// Moves the recordset to the grid's current row by its bookmark. The two positions are separate,
// so reading with Wert without this step could return another row's values. A false result also
// covers a bookmark the recordset rejects.
bool Protokollierung::ZeileWählen(int liste) {
    const QByteArray zeichen = TDBGrid1[std::size_t(liste)]->bookmark();
    if (zeichen.isEmpty() || !Data1[std::size_t(liste)].isOpen()) return false;
    try {
        Data1[std::size_t(liste)].setBookmark(zeichen);
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        return false;
    }
}

// Reads from the recordset's current record, so ZeileWählen has to come first. After an error the
// result is empty and looks the same as an empty field.
QString Protokollierung::Wert(int liste, const QString& feld) const {
    try {
        return WertAlsText(Data1[std::size_t(liste)].value(feld));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
        return {};
    }
}

void Protokollierung::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // A window can receive several show events; the record searched for is selected only at the
    // first, so that a later one does not undo the user's choice.
    if (aktiviert_) return;
    aktiviert_ = true;
    // Has to be set before the call of Data1_Reposition below, which returns at once without it.
    Anzeigebereit = true;
    SeiteEinrichten(C1Tab1->currentIndex());
    // Without a key to look for, the whole audit table stays in the change list until the user
    // moves in the first grid.
    if (aufruf_.SuchVorgabe.isEmpty()) return;
    if (Zeilenzahl(0) > 0) {
        try {
            Data1[0].FindFirst(SchlüsselKriterium(art_, aufruf_.SuchVorgabe));
            // If the key is not found, the first record is shown instead.
            if (Data1[0].NoMatch()) Data1[0].MoveFirst();
            // By position: the grid reads the same keys, so no bookmark has to be looked up among them.
            if (!Data1[0].Eof()) TDBGrid1[0]->setCurrentRow(Data1[0].AbsolutePosition());
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Protokollierung"), fehler);
        }
    }
    // Called directly, so the change list fits the record whether or not setting the row reported
    // a change.
    Data1_Reposition();
    // Without a current record the change list stays the whole audit table.
    if (!ganzeTabelle_ && !ZeileWählen(0)) {
        GanzeTabelleBinden();
        // The button's state was worked out from the earlier change list, so it is set again for
        // the new one.
        SeiteEinrichten(C1Tab1->currentIndex());
    }
}

void Protokollierung::Data1_Reposition() {
    if (!Anzeigebereit) return;
    if (!ZeileWählen(0)) return;
    ÄnderungslisteBinden(Wert(0, art_.Schlüsselfeld));
    // On the second page this button belongs to the deletions, so the number of changes must not
    // affect it there.
    if (C1Tab1->currentIndex() == 0) Command1[1]->setEnabled(Zeilenzahl(1) > 0);
}

void Protokollierung::SeiteEinrichten(int seite) {
    const bool änderungen = seite == 0;
    // Has to precede the counts below, which would otherwise find the deletion list unread and
    // disable both buttons.
    if (!änderungen) LöschlisteLesen();
    Command1[1]->setIcon(QIcon(GrafikOrdner + (änderungen ? "Ändern16.ico" : "Neu16.ico")));
    Command1[1]->setText(änderungen ? kAktionÄndern : kAktionLöschung);
    Command1[1]->setToolTip(Command1[1]->text());
    Command1[1]->setEnabled(Zeilenzahl(änderungen ? 1 : 2) > 0);
    Command1[3]->setEnabled(Zeilenzahl(2) > 0);
}

void Protokollierung::Synchronisieren(int liste) {
    // Moving the other scroll bar sends its own signal, which calls this method again with the
    // lists swapped. synchronisiert_ ends that second call, so the grids do not push each other
    // back and forth.
    if (!Check1->isChecked() || synchronisiert_) return;
    const int andere = liste == 0 ? 1 : 0;
    synchronisiert_ = true;
    // The scroll bar of a grid scrolling by whole columns counts them, hidden ones too.
    const int spalte = TDBGrid1[std::size_t(liste)]->view()->horizontalScrollBar()->value();
    // The column number is converted because the audit list has other columns than the master
    // data; the flag tells which of the two lists it comes from.
    TDBGrid1[std::size_t(andere)]->view()->horizontalScrollBar()->setValue(SynchronSpalte(spalte, liste == 0));
    synchronisiert_ = false;
}

void Protokollierung::TabellenPopup(int liste, Qt::MouseButton taste) {
    if (taste != Qt::RightButton) return;
    // Answer 1 is the print entry; with any other answer nothing happens.
    const int wahl = PopupAuswahl(QStringLiteral("Tabellen-Funktionen"),
                                  {QStringLiteral("Tabelle ausdrucken;Drucken"), QString(), QStringLiteral("Abbruch;Ende")});
    grid::TDBGrid* g = TDBGrid1[std::size_t(liste)];
    if (wahl == 1) GridDrucken(g, g->columnSet().caption);
}

void Protokollierung::Command1_Click(int index) {
    switch (index) {
    case 0: accept(); break;
    case 1:
        if (C1Tab1->currentIndex() == 0) ÄnderungUmsetzen();
        else LöschungZurücknehmen();
        break;
    case 2: Exportieren(); break;
    case 3: LöschungHerausnehmen(); break;
    default: break;
    }
}

void Protokollierung::ÄnderungUmsetzen() {
    if (!ZeileWählen(0) || !ZeileWählen(1)) return;
    // The time for the question is taken as the grid displays it. If the column is missing, the
    // question is asked with an empty time.
    const int spalte = TDBGrid1[1]->columnSet().indexOf(QStringLiteral("Geändert_am"));
    const QString schlüssel = Wert(0, art_.Schlüsselfeld);
    if (!dialogs::askYesNo(ZurücksetzenFrage(art_, schlüssel, Wert(0, QStringLiteral("Suchname")),
                                             spalte >= 0 ? TDBGrid1[1]->columnText(spalte) : QString(),
                                             Wert(1, QStringLiteral("Geändert_durch"))),
                           false))
        return;
    const qint64 zeile = TDBGrid1[0]->currentRow();
    // Keeps a row change during the write from rebinding the change list that the action was
    // chosen from.
    Anzeigebereit = false;
    const Protokollergebnis e = ÄnderungZurücksetzen(HauptDatenbank, art_, schlüssel, Wert(1, QStringLiteral("LfdNr")).toLongLong());
    Anzeigebereit = true;
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung);
    // The record and its change list as they are now stored. Re-reading puts the grid on its
    // first row: it goes back to the record, so that the next action is not another one's.
    TDBGrid1[0]->reload();
    TDBGrid1[0]->setCurrentRow(zeile);
    Data1_Reposition();
}

// Adds the selected deleted record back, then re-reads all three lists, because both the current
// data and the log may have changed. If the call reports failure, the lists are left as they are.
void Protokollierung::LöschungZurücknehmen() {
    if (!ZeileWählen(2)) return;
    const QString schlüssel = Wert(2, art_.Schlüsselfeld);
    if (!dialogs::askYesNo(ZurücknahmeFrage(art_, schlüssel, Wert(2, QStringLiteral("Suchname"))), false)) return;
    // A bookmark is kept here instead of the row number, since the record added back can shift the
    // rows.
    const QByteArray aktuell = TDBGrid1[0]->bookmark();
    Anzeigebereit = false;
    // The namespace is needed: inside the class the plain name would find this method and not the
    // function it has to call.
    const Protokollergebnis e = zarfin::LöschungZurücknehmen(HauptDatenbank, art_, Wert(2, QStringLiteral("LfdNr")).toLongLong());
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung);
    if (e.erledigt) {
        try {
            for (jet::Recordset& satz : Data1)
                if (satz.isOpen()) satz.Requery();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("Protokollierung"), fehler);
        }
        for (grid::TDBGrid* g : TDBGrid1) g->reload();
        // Re-read, the grid stands on its first row; it goes back to its record.
        if (!aktuell.isEmpty()) TDBGrid1[0]->setBookmark(aktuell);
        aufruf_.LöschAktion = true;
    }
    // Has to be true again before the next line, because Data1_Reposition does nothing otherwise.
    Anzeigebereit = true;
    // The change list follows the record shown again.
    if (e.erledigt) Data1_Reposition();
    // Runs after a failure too and sets the buttons by the current counts: once the last deletion
    // has been taken back, nothing is left for them to act on.
    SeiteEinrichten(C1Tab1->currentIndex());
}

void Protokollierung::Exportieren() {
    // The record selected in the first list decides whose data is exported, not a row of the
    // change list. Without one nothing is written.
    if (!ZeileWählen(0)) return;
    const Protokollergebnis e = DSGVOExportieren(HauptDatenbank, art_, Wert(0, art_.Schlüsselfeld),
                                                 Wert(0, QStringLiteral("Suchname")), OrdnerVonPfad(DatenbankPfad));
    dialogs::message(e.meldung);
}

void Protokollierung::LöschungHerausnehmen() {
    if (!ZeileWählen(2)) return;
    const QString schlüssel = Wert(2, art_.Schlüsselfeld);
    if (!dialogs::askYesNo(HerausnahmeFrage(art_, schlüssel, Wert(2, QStringLiteral("Suchname"))), false)) return;
    // Passes the record's key, whereas adding a deletion back passes the LfdNr of a single log
    // row. The qualified name again selects the free function over the method.
    const Protokollergebnis e = zarfin::LöschungHerausnehmen(HauptDatenbank, art_, schlüssel);
    if (!e.meldung.isEmpty()) dialogs::message(e.meldung);
    try {
        if (Data1[2].isOpen()) Data1[2].Requery();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Protokollierung"), fehler);
    }
    // The grid is reloaded after the requery, since before it the recordset would still deliver
    // the old rows.
    TDBGrid1[2]->reload();
    // An emptied list leaves nothing to act on.
    SeiteEinrichten(C1Tab1->currentIndex());
}

void Protokollierung::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1 && ereignis->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kProtokollHilfeKontext);
        return;
    }
    // Has to come before the base class, where QDialog treats Enter as a press of the default
    // button. A true result means the key has been dealt with.
    if (EnterAlsTab(focusWidget(), ereignis, EnterAufKnopf::Weiter)) return;
    QDialog::keyPressEvent(ereignis);
}

// QDialog passes through here on accept as well as on reject, so the scroll setting is saved
// however the window is closed.
void Protokollierung::done(int ergebnis) {
    EinstellungSchreiben(kSynchronScrollenEinstellung, Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The grids give up their recordsets while grids and recordsets both still exist; the members
    // are destroyed before the child widgets.
    for (grid::TDBGrid* g : TDBGrid1) g->setRecordset({});
    QDialog::done(ergebnis);
}

void ProtokollBefehlRegistrieren() {
    // The master-data window has checked the setting and the right to the history.
    BefehlRegistrieren(ProtokollBefehl, [](const Befehlsaufruf& befehl) {
        // The payload is a pointer inside a std::any. The cast gives null for another payload
        // type, and the second test catches a stored null pointer.
        auto* const* aufruf = std::any_cast<ProtokollAufruf*>(&befehl.nutzlast);
        if (!aufruf || !*aufruf) return;
        Protokollierung fenster(**aufruf, QApplication::activeWindow() ? QApplication::activeWindow() : Hauptfenster);
        // exec returns only when the window is closed, so the caller's object stays valid for as
        // long as the window refers to it.
        fenster.exec();
    });
}

} // namespace zarfin
