/*
 * Builds the dialog, binds its grid to the rate rows in Data1 and carries a change of main
 * currency from the input to the summary. The constructor creates and wires the controls, then
 * GridEinrichten opens Data1 and attaches the checks that accept or refuse cells and rows.
 * EingabePrüfen sets the state of the switch button after each change of name or rate. Umstellen
 * saves pending input, asks its questions, locks the controls through Sperren, runs
 * HauptwährungUmstellen and then brings rates, grid and label up to date. Closing passes through
 * done, which saves a pending grid edit before the rates are loaded again.
 */
#include "admin/windows/WährungEinstellen.h"

#include "admin/WährungUmstellen.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Preise.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/Fensterfortschritt.h"
#include "ui/windows/GridZelleBetreten.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

namespace {
constexpr int kWährungHilfeKontext = 800;
} // namespace

WährungEinstellen::WährungEinstellen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("WährungEinstellen"));
    setWindowTitle(QStringLiteral("Währungsangaben einstellen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    WechselkurseLaden();

    TDBGrid1 = Bezeichnet(new grid::TDBGrid, QStringLiteral("TDBGrid1"), QStringLiteral("Vorhandene Wechselkurse"));
    auto* gridRahmen = new QGroupBox(QStringLiteral("Vorhandene Wechselkurse"));
    (new QVBoxLayout(gridRahmen))->addWidget(TDBGrid1);

    // The label takes a copy of the text, so Umstellen has to set it again after a change-over.
    C1Label1 = Bezeichnet(new QLabel(AktuelleHauptwährung), QStringLiteral("C1Label1"));
    C1Label1->setFrameShape(QFrame::StyledPanel);
    C1Label2 = Bezeichnet(new QLabel(QStringLiteral("Hinweis! Die Umrechnung erfolgt für die Kunden- u. Artikel-Umsätze "
                                                      "sowie die Artikelpreise anhand des einzutragenden Kurses als Divisor "
                                                      "oder Multiplikator.\n\nNicht verbuchte Vorgänge sollten vor einer "
                                                      "Umstellung verbucht werden!")),
                            QStringLiteral("C1Label2"));
    C1Label2->setWordWrap(true);

    auto* VSElastic2 = new QGroupBox(QStringLiteral("Hauptwährung"));
    Text1 = Bezeichnet(new QLineEdit, QStringLiteral("Text1"), QStringLiteral("Neue Hauptwährung"));
    Text1->setMaxLength(5);
    MskZahl = Bezeichnet(new input::TDBNumber, QStringLiteral("MskZahl"),
                           QStringLiteral("Umrechnungskurs für die neue Hauptwährung"));
    ZahlfeldEinrichten(MskZahl, 0);
    MskZahl->setDisplayFormat(QStringLiteral("###,##0.00000000"));
    MskZahl->setEditFormat(QStringLiteral("###,##0.00000000"));
    MskZahl->setValue(0);
    Option1[0] = Bezeichnet(new QRadioButton(QStringLiteral("als Divisor")), QStringLiteral("Option1_0"));
    Option1[1] = Bezeichnet(new QRadioButton(QStringLiteral("als Multiplikator")), QStringLiteral("Option1_1"));
    // The two buttons exclude each other once the layout has put them under the same group box.
    // With one checked from the start, Umstellen needs to ask only Option1[0] for the direction.
    Option1[0]->setChecked(true);
    auto* raster = new QGridLayout(VSElastic2);
    raster->addWidget(new QLabel(QStringLiteral("Aktuell:")), 0, 0);
    raster->addWidget(C1Label1, 0, 1);
    auto* neu = new QLabel(QStringLiteral("&Neue Hauptwährung:"));
    // QLabel hands the shortcut of the letter after "&" to its buddy; without this line Alt+N
    // would lead nowhere.
    neu->setBuddy(Text1);
    raster->addWidget(neu, 1, 0);
    raster->addWidget(Text1, 1, 1);
    auto* kurs = new QLabel(QStringLiteral("&Umrechnungskurs:"));
    kurs->setBuddy(MskZahl);
    raster->addWidget(kurs, 2, 0);
    raster->addWidget(MskZahl, 2, 1);
    raster->addWidget(Option1[0], 3, 1);
    raster->addWidget(Option1[1], 4, 1);

    VSElastic4 = Bezeichnet(new QGroupBox, QStringLiteral("VSElastic4"));
    Fortschrittsbalken = Bezeichnet(new QProgressBar, QStringLiteral("Fortschritt"), QStringLiteral("Fortschritt"));
    Fortschrittsbalken->setRange(0, 100);
    (new QVBoxLayout(VSElastic4))->addWidget(Fortschrittsbalken);
    // Sperren shows this panel in the place of C1Label2 while a change-over runs.
    VSElastic4->hide();

    commask[0] = Bezeichnet(new QPushButton(QStringLiteral("Schließen")), QStringLiteral("commask_0"));
    commask[1] = Bezeichnet(new QPushButton(QStringLiteral("Auf neue Hauptwährung umstellen")), QStringLiteral("commask_1"));
    // No signal has reached EingabePrüfen yet, so the button's first state must be set by hand.
    commask[1]->setEnabled(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an input
    // could then click one of them. Here Enter is to move on to the next field, see eventFilter.
    for (QPushButton* k : commask) k->setAutoDefault(false);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(VSElastic2);
    rechts->addWidget(C1Label2);
    rechts->addWidget(VSElastic4);
    rechts->addStretch(1);
    rechts->addWidget(commask[1]);
    rechts->addWidget(commask[0]);
    auto* zeile = new QHBoxLayout(this);
    zeile->addWidget(gridRahmen, 3);
    zeile->addLayout(rechts, 2);

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, &WährungEinstellen::Umstellen);
    connect(Text1, &QLineEdit::textChanged, this, &WährungEinstellen::EingabePrüfen);
    connect(MskZahl, &QLineEdit::textChanged, this, &WährungEinstellen::EingabePrüfen);
    // The rate field is watched for both its text and its value. One change may therefore call
    // EingabePrüfen twice, which makes no difference because it only derives the button's state
    // from the present inputs.
    connect(MskZahl, &input::TDBNumber::valueChanged, this, &WährungEinstellen::EingabePrüfen);
    GridEinrichten();

    // This has to follow the layouts: findChildren sees descendants only, and the widgets get
    // their parent when the layouts are joined to the dialog. A focusable widget added later gets
    // neither the help text nor Enter as Tab.
    for (QWidget* feld : findChildren<QWidget*>())
        if (feld->focusPolicy() != Qt::NoFocus) feld->installEventFilter(this);
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 70);
}

WährungEinstellen::~WährungEinstellen() = default;

// A failed opening is logged and ends the set-up early: the grid then has no recordset and none of
// the handlers below, but the dialog still appears.
void WährungEinstellen::GridEinrichten() {
    try {
        Data1 = WechselkurseÖffnen();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("WährungEinstellen"), fehler);
        return;
    }
    TDBGrid1->setRecordset(Data1);
    TDBGrid1->clearFields();
    // Text columns get the size of their database field as input width, so a field of size 5
    // yields dataWidth 5. Columns of other types are not in the hash and get 0.
    QHash<QString, int> längen;
    for (const jet::Field& feld : Data1.Fields())
        if (feld.Type() == jet::dbText) längen.insert(feld.Name(), int(feld.Size()));
    TDBGrid1->changeColumns([&](grid::ColumnSet& spalten) {
        spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = true;
        spalten.alternatingRows = !OhneZebramuster;
        for (grid::Column& c : spalten.columns) {
            // Being invisible also exempts this column from the check for empty cells in
            // BeforeUpdate.
            if (c.dataField == u"LfdNr") c.visible = false;
            c.dataWidth = längen.value(c.dataField, 0);
        }
    });
    // Cells of number fields take numbers of the field's type only, without a message.
    connect(TDBGrid1, &grid::TDBGrid::BeforeColUpdate, this, [this](int spalte, const QVariant&, bool* abbruch) {
        const QString feld = TDBGrid1->columnSet().columns.value(spalte).dataField;
        // If the field's type can't be read, the cell is treated as text, and its entry is not
        // replaced by a converted value.
        int typ = jet::dbText;
        try {
            typ = Data1.Fields()[feld].Type();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("WährungEinstellen.Spalte"), fehler);
        }
        // No result means that the entry is refused and the cell's update is cancelled. For a
        // field that isn't text the converted value replaces the typed text; text stays as it was
        // entered.
        const std::optional<QVariant> wert = WechselkursZelle(typ, TDBGrid1->columnText(spalte));
        if (!wert) *abbruch = true;
        else if (typ != jet::dbText) TDBGrid1->setColumnValue(spalte, *wert);
    });
    // A row is saved only when each visible cell holds more than spaces. The first empty one
    // brings the message and cancels, and the return keeps a row with several gaps from bringing
    // several messages.
    connect(TDBGrid1, &grid::TDBGrid::BeforeUpdate, this, [this](bool* abbruch) {
        const grid::ColumnSet& spalten = TDBGrid1->columnSet();
        for (int i = 0; i < spalten.columns.size(); ++i) {
            if (!spalten.columns[i].visible || !TDBGrid1->columnText(i).trimmed().isEmpty()) continue;
            dialogs::message(LeerspaltenMeldung);
            *abbruch = true;
            return;
        }
    });
    connect(TDBGrid1, &grid::TDBGrid::Error, this, [](int, int* antwort) { *antwort = 0; });
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) {
        if (PfeilInZelle(TDBGrid1, taste)) *verbraucht = true;
    });
}

void WährungEinstellen::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // A fifth of the grid's width per column, once the dialog has its size; never
    // narrower than the column's heading.
    const double twips = 1440.0 / std::max(1, TDBGrid1->logicalDpiX());
    // Column widths are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so a grid of
    // 600 pixels gives 600 * 15 * 0.2 = 1800 per column. A heading of 130 pixels needs (130 + 12)
    // * 15 = 2130 and wins over that.
    const int breite = int(TDBGrid1->width() * twips * 0.2);
    const QFontMetrics schrift = TDBGrid1->view()->horizontalHeader()->fontMetrics();
    TDBGrid1->changeColumns([&](grid::ColumnSet& spalten) {
        for (grid::Column& c : spalten.columns)
            if (c.visible) c.width = std::max(breite, int((schrift.horizontalAdvance(c.caption) + 12) * twips));
    });
    commask[0]->setFocus();
}

// The close button and Escape arrive here through reject, so a refused row doesn't hold them back.
// The update is tried only when an edit is pending, and it stands before the test of the result so
// that it runs for either way of closing.
void WährungEinstellen::done(int ergebnis) {
    // OK stays at a rate the grid refused; closing otherwise keeps the stored one.
    if ((TDBGrid1->editActive() || TDBGrid1->DataChanged()) && TDBGrid1->update() != grid::Outcome::Done &&
        ergebnis == Accepted)
        return;
    // Comes after the grid's update so that a row saved just now is included.
    WechselkurseLaden();
    DatenbankStatusAnzeigen(true);
    HilfeZeigen(QString());
    QDialog::done(ergebnis);
}

bool WährungEinstellen::eventFilter(QObject* objekt, QEvent* ereignis) {
    auto* feld = qobject_cast<QWidget*>(objekt);
    if (feld && ereignis->type() == QEvent::FocusIn) {
        // The tooltip is the fallback for widgets without a case below, such as MskZahl. For the
        // radio buttons the text is composed, for example "Umrechnungskurs als Divisor auffassen".
        // The grid is tested with isAncestorOf because the focus goes to a widget inside it.
        QString hilfe = feld->toolTip();
        if (feld == commask[0]) hilfe = QStringLiteral("Fenster schließen");
        else if (feld == commask[1]) hilfe = QStringLiteral("Umsatz- und Preisangaben auf neue Hauptwährung einstellen");
        else if (feld == Text1) hilfe = QStringLiteral("Bezeichnung der neuen Hauptwährung eingeben");
        else if (feld == Option1[0] || feld == Option1[1])
            hilfe = "Umrechnungskurs " + static_cast<QRadioButton*>(feld)->text() + " auffassen";
        else if (TDBGrid1->isAncestorOf(feld)) hilfe = QStringLiteral("Wechselkurse bearbeiten");
        EingabefeldFokus(feld, hilfe);
    }
    // Only the four input widgets treat Enter as Tab; the grid and the buttons keep their own
    // handling of the key.
    if ((feld == Text1 || feld == MskZahl || feld == Option1[0] || feld == Option1[1]) && EnterAlsTab(feld, ereignis))
        return true;
    return QDialog::eventFilter(objekt, ereignis);
}

void WährungEinstellen::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1 && ereignis->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kWährungHilfeKontext);
        return;
    }
    // The base class must get the remaining keys, since it is what closes the dialog on Escape.
    QDialog::keyPressEvent(ereignis);
}

void WährungEinstellen::EingabePrüfen() {
    // Read as typed: the rate is taken over when the input is left or the change-over starts.
    const std::optional<double> kurs = MskZahl->typedValue();
    // A missing rate is passed on as a null QVariant, which keeps it distinct from a typed 0.
    commask[1]->setEnabled(WährungsumstellungFrei(Text1->text(), kurs ? QVariant(*kurs) : QVariant()));
}

// Called in pairs around the change-over. Unlocking enables the switch button whatever the inputs
// hold, so EingabePrüfen has to run afterwards.
void WährungEinstellen::Sperren(bool umstellung) {
    for (QWidget* w : {static_cast<QWidget*>(TDBGrid1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(MskZahl),
                       static_cast<QWidget*>(commask[0]), static_cast<QWidget*>(commask[1]),
                       static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1])})
        w->setEnabled(!umstellung);
    C1Label2->setVisible(!umstellung);
    VSElastic4->setVisible(umstellung);
    Fortschrittsbalken->setValue(0);
}

void WährungEinstellen::Umstellen() {
    // A rate the input or the grid refuses stops here, before any question.
    if (!EingabeÜbernehmen(this) || TDBGrid1->update() != grid::Outcome::Done) return;
    // Read only after EingabeÜbernehmen, so this is the value taken over and not the text being
    // typed. An empty or zero rate ends the method without a message.
    const QVariant kurs = MskZahl->variantValue();
    if (kurs.isNull() || kurs.toDouble() == 0) return;
    const Währungsumstellung u{Text1->text().trimmed(), kurs.toDouble(), Option1[0]->isChecked()};
    // A rate of 1 leaves amounts as they are, whether divided or multiplied, so both questions are
    // skipped.
    if (u.kurs != 1) {
        if (!dialogs::askYesNo(UmstellungFrage, true, windowTitle())) return;
        bool offen = false;
        try {
            offen = UnverbuchteRechnungenVorhanden();
        } catch (const jet::JetError& fehler) {
            jet::logError(QStringLiteral("WährungEinstellen"), fehler);
        }
        if (offen && !dialogs::askYesNo(UnverbuchteRechnungenFrage, false)) return;
    }
    // Locking waits until the last question is answered, so the early returns above need no
    // unlocking.
    Sperren(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Umstellungsergebnis e;
    {
        Fensterfortschritt fortschritt;
        // Lies outside the bar's range of 0 to 100, so the first report sets the bar even when it
        // is 0.
        int gezeigt = -1;
        e = HauptwährungUmstellen(
            u,
            [this, &gezeigt](const QString& status, int prozent) {
                if (VSElastic4->title() != status) VSElastic4->setTitle(status);
                // The bar repaints only when its value moves, at most a hundred times per table.
                if (prozent != gezeigt) Fortschrittsbalken->setValue(gezeigt = prozent);
            },
            fortschritt);
    }
    // Qt stacks override cursors, so each one set needs its own restore. It comes before the
    // message, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    HilfeZeigen(QString());
    dialogs::message(e.meldung);
    Sperren(false);
    WechselkurseLaden();
    try {
        // The recordset is queried again before the grid reloads, so that the grid shows the rows
        // as the change-over left them.
        Data1.Requery();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("WährungEinstellen"), fehler);
    }
    TDBGrid1->reload();
    C1Label1->setText(AktuelleHauptwährung);
    DatenbankStatusAnzeigen(true);
    // After a failed change-over the name stays in the field for another attempt.
    if (e.umgestellt) Text1->clear();
    EingabePrüfen();
    commask[0]->setFocus();
}

void WährungBefehlRegistrieren() {
    // The dispatcher has checked right 10 and closed the other windows.
    BefehlRegistrieren(QStringLiteral("Währung"), [](const Befehlsaufruf&) {
        // The dialog lives on the stack and exec returns when it closes, so each call builds a new
        // one with freshly loaded rates.
        WährungEinstellen dialog(Hauptfenster);
        dialog.exec();
    });
}

} // namespace zarfin
