// The selection panel: its controls with their labels, the standard kinds'
// set-up, and what the choices, ranges, switches, the saved-query picker and
// the extended-sort button do when the user works with them.
#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/Eingabefelder.h"
#include "database/FirmenEinstellungen.h"
#include "database/Feldbereiche.h"
#include "lists/Auswahlbedingungen.h"
#include "lists/Auswahlpanel.h"
#include "lists/Listenwerkzeuge.h"
#include "lists/Provisionsliste.h"
#include "lists/windows/StammTabellen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/input/windows/TDBText.h"
#include "reports/DruckAusgabeParameter.h"
#include "transactions/VorgangOptionen.h"
#include "ui/windows/Sortierung.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace zarfin {

namespace {
// First entry of the saved-query picker. It carries no query as item data, which is how Panelstand
// and Suchvorlage_Taste recognise that nothing is chosen; its length also sets the picker's width.
const QString kKeineSuchanfrage = QStringLiteral("Keine Suchanfrage ausgewählt");


// An input is read out by its label: the tag without the position code and the
// shortcut mark. A button keeps its own text; a blank label names nothing.
void nachBeschriftungBenennen(QWidget* eingabe, const QString& tag) {
    // The first two characters are the position code: "\2&Währung" gives "Währung", while "\2 "
    // gives an empty text and sets no name.
    const QString text = tag.mid(2).remove(u'&').trimmed();
    if (!text.isEmpty() && !qobject_cast<QAbstractButton*>(eingabe)) eingabe->setAccessibleName(text);
}
} // namespace

// The tag is stored even for a control without a label, because printing and the focus help read
// it from the property. Label text and accessible name follow only for controls that went through
// Gruppieren.
void StammTabellen::Beschriften(QWidget* eingabe, const QString& tag) {
    eingabe->setProperty("Tag", tag);
    if (QLabel* label = beschriftungen_.value(eingabe)) {
        label->setText(tag.mid(2));
        nachBeschriftungBenennen(eingabe, tag);
    }
}

// A control with its label above it, in a box that hides with it.
QWidget* StammTabellen::Gruppieren(QWidget* eingabe, const QString& tag) {
    // The box starts in C1Elastic2 and moves to whichever row layout the caller adds it to. The
    // caller must place it, since nothing here does.
    auto* box = new QWidget(C1Elastic2);
    auto* spalte = new QVBoxLayout(box);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(1);
    auto* label = new QLabel(tag.mid(2), box);
    // The buddy makes the label's "&" letter a shortcut that puts the focus into the input.
    label->setBuddy(eingabe);
    spalte->addWidget(label);
    spalte->addWidget(eingabe);
    eingabe->setParent(box);
    // Both maps are keyed by the input: this one lets Beschriften change the label later, and
    // gruppen_ lets PanelZeigen and PanelSichtbar work on the whole box.
    beschriftungen_.insert(eingabe, label);
    nachBeschriftungBenennen(eingabe, tag);
    gruppen_.insert(eingabe, box);
    eingabe->setProperty("Tag", tag);
    return box;
}

// Puts a list kind's own input where a standard one stands. It searches the box layouts of the
// panel for the box of vorbild, inserts the new box at that index and hides the old one, which
// stays in the row. With the old box at index 1 and stretch 2, the new one gets index 1 and
// stretch 2, and the old one moves to 2. If no row holds the old box, nothing is inserted.
void StammTabellen::AnStelleVon(QWidget* vorbild, QWidget* eingabe, const QString& tag) {
    QWidget* alt = gruppen_.value(vorbild);
    for (QBoxLayout* zeile : C1Elastic2->findChildren<QBoxLayout*>()) {
        const int stelle = zeile->indexOf(alt);
        if (stelle < 0) continue;
        zeile->insertWidget(stelle, Gruppieren(eingabe, tag), zeile->stretch(stelle));
        alt->hide();
        return;
    }
}

// Hides or shows the box, so that the label goes with its input. Controls that were not grouped,
// such as the switches, have no box and are set directly.
void StammTabellen::PanelZeigen(QWidget* eingabe, bool sichtbar) {
    if (QWidget* box = gruppen_.value(eingabe)) box->setVisible(sichtbar);
    else eingabe->setVisible(sichtbar);
}

// Asks for visibility relative to this window, so the answer also holds while the window itself is
// not yet shown or is hidden.
bool StammTabellen::PanelSichtbar(QWidget* eingabe) const {
    const QWidget* box = gruppen_.value(eingabe);
    return (box ? box : eingabe)->isVisibleTo(this);
}

// Creates the controls and puts them into their rows, but connects nothing. It has to run before
// PanelEinrichten, PanelVerbinden and Panelstand, which use the pointers and the box map filled
// here.
void StammTabellen::PanelAufbauen() {
    auto* fläche = new QVBoxLayout(C1Elastic1);
    fläche->setContentsMargins(4, 4, 4, 4);
    C1Elastic2 = Bezeichnet(new QGroupBox("Allgemeine Optionen", C1Elastic1), "C1Elastic2");
    fläche->addWidget(C1Elastic2);
    auto* zeilen = new QVBoxLayout(C1Elastic2);
    // Two rows of choices, so that a window of ordinary width shows them whole.
    auto* oben = new QHBoxLayout;
    zeilen->addLayout(oben);
    auto* mitte = new QHBoxLayout;
    zeilen->addLayout(mitte);
    // The payment row is a widget and not a bare layout so that it can be hidden as a whole;
    // PanelEinrichten shows it when the kind has payment inputs.
    Zusatzzeile = new QWidget(C1Elastic2);
    Zusatzzeile->setObjectName("Zusatzzeile");
    auto* unten = new QHBoxLayout(Zusatzzeile);
    unten->setContentsMargins(0, 0, 0, 0);
    zeilen->addWidget(Zusatzzeile);
    Zusatzzeile->hide();

    // The stretch shares out the width of the row: an input with 2 gets about twice the spare
    // width of one with the default 1.
    const auto gruppe = [this](QHBoxLayout* zeile, QWidget* eingabe, const QString& tag, int streckung = 1) {
        zeile->addWidget(Gruppieren(eingabe, tag), streckung);
    };

    Combo1[0] = Bezeichnet(new QComboBox, "Combo1_0", "Allgemeine Selektion auswählen");
    Combo1[1] = Bezeichnet(new QComboBox, "Combo1_1", "Spezielle Selektion auswählen");
    Combo1[2] = Bezeichnet(new QComboBox, "Combo1_2");
    gruppe(oben, Combo1[0], "\\2&Allg. Selektion", 2);
    gruppe(oben, Combo1[1], "\\2Spe&zielle Selektion", 2);
    gruppe(oben, Combo1[2], "\\2&Währung");
    NrVonBis = Bezeichnet(new input::TDBText, "NrVonBis", "Von-Bis-Selektion");
    gruppe(oben, NrVonBis, "\\2&Von - Bis ArtikelNr", 2);
    VonBisDatum[0] = Bezeichnet(new input::TDBDate, "VonBisDatum_0");
    VonBisDatum[1] = Bezeichnet(new input::TDBDate, "VonBisDatum_1");
    // Measured with one digit more than a full date plus a margin, so that the date is not cut off
    // when the row gets narrow.
    for (input::TDBDate* datum : VonBisDatum)
        datum->setMinimumWidth(datum->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    gruppe(mitte, VonBisDatum[0], "\\2Von-Datum");
    gruppe(mitte, VonBisDatum[1], "\\2Bis-Datum");
    NrSuchvorlage = Bezeichnet(new QComboBox, "NrSuchvorlage", "Aufruf einer gespeicherten Suchanfrage");
    gruppe(mitte, NrSuchvorlage, "\\2&Gespeicherte Suchanfrage", 2);
    // The width follows the fixed first entry and not the longest saved name, so a long name
    // cannot widen the panel.
    NrSuchvorlage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    NrSuchvorlage->setMinimumContentsLength(int(kKeineSuchanfrage.size()));

    auto* schalter = new QWidget(C1Elastic2);
    auto* schalterSpalte = new QVBoxLayout(schalter);
    schalterSpalte->setContentsMargins(0, 0, 0, 0);
    schalterSpalte->setSpacing(0);
    Vertreter2 = Bezeichnet(new QCheckBox("für 2. Vertreter", schalter), "Vertreter2",
                         "Die Auswertung auf eventuell vorhandene Angaben für einen 2. Vertreter ausführen");
    ProvisionKontrolle = Bezeichnet(new QCheckBox("Kontroll-Liste", schalter), "ProvisionKontrolle",
                                 "Kontroll-Liste mit Einzelprovisonen anzeigen");
    // The serial-letter list's switch stands in the number-range row, above "Selektiv-Druck".
    SerienEmail = Bezeichnet(new QCheckBox("Serien-Email", schalter), "SerienEmail", "Serien-Email per BCC durchführen");
    SelektivDruck = Bezeichnet(new QCheckBox("&Selektiv-Druck", schalter), "SelektivDruck",
                            "Umschalten zwischen Einzel- u. Seriendruck");
    MahnstufeErhöhen = Bezeichnet(new QCheckBox("Mahnstufe erhöhen", schalter), "MahnstufeErhöhen",
                               "Nach Drucken die Mahnstufen bei Kunden u. Rechnungen erhöhen");
    // The order of this list is the order from top to bottom. The casts give its elements one
    // common type, which the loop over a braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(Vertreter2), static_cast<QWidget*>(ProvisionKontrolle),
                       static_cast<QWidget*>(SerienEmail), static_cast<QWidget*>(SelektivDruck),
                       static_cast<QWidget*>(MahnstufeErhöhen)})
        schalterSpalte->addWidget(w);
    // These four stay hidden until a list kind asks for them. SelektivDruck starts visible, and
    // PanelEinrichten decides about it for the standard kinds.
    Vertreter2->hide();
    ProvisionKontrolle->hide();
    SerienEmail->hide();
    MahnstufeErhöhen->hide();
    mitte->addWidget(schalter);
    SortErweiterung = Bezeichnet(new QPushButton(C1Elastic2), "SortErweiterung",
                              "Erweiterte Sortierung Ein/Aus durch Links-Click, festlegen durch Rechts-Click");
    SortErweiterung->setText("Erweiterte Sortierung: Aus\n<nicht festgelegt>");
    // Limits the button to 24 widths of "M", so that a long sort description cannot push the other
    // inputs of the row aside.
    SortErweiterung->setMaximumWidth(SortErweiterung->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24);
    mitte->addWidget(SortErweiterung);
    mitte->addStretch(1);

    RgFällig = Bezeichnet(new input::TDBDate, "RgFällig", "Fälligkeitsdatum");
    gruppe(unten, RgFällig, "\\2Fällig");
    Mahnsperre = Bezeichnet(new QCheckBox("Mahnsperre"), "Mahnsperre", "Diese Rechnung nicht anmahnen ein/aus");
    // The blank label keeps the check box level with the inputs beside it, which have their labels
    // above them. The accessible name is left alone, because a blank label names nothing.
    gruppe(unten, Mahnsperre, "\\2 ");
    Mahnstufe = Bezeichnet(new input::TDBNumber, "Mahnstufe", "Aktuelle Mahnstufe");
    gruppe(unten, Mahnstufe, "\\2&Mahnstufe");
    Zahlung = Bezeichnet(new input::TDBNumber, "Zahlung", "Aktuelle Zahlung für diese Rechnung");
    gruppe(unten, Zahlung, "\\2&Zahlung");
    ZahlungBuchen = Bezeichnet(new QPushButton("Zahlung verbuchen"), "ZahlungBuchen", "Aktuelle Zahlung verbuchen");
    gruppe(unten, ZahlungBuchen, "\\2 ");
    unten->addStretch(3);

    TDBGrid1 = Bezeichnet(new grid::TDBGrid(C1Elastic1), "TDBGrid1");
    TDBGrid1->setAccessibleName("Liste");
    // The grid alone has a stretch, so it takes the height that the panel above and the navigator
    // below leave over.
    fläche->addWidget(TDBGrid1, 1);
    SSDBData1 = Bezeichnet(new input::RecordNavigator(C1Elastic1), "SSDBData1");
    SSDBData1->setAccessibleName("Datensatznavigator");
    fläche->addWidget(SSDBData1);
}

// Every kind gets the reset; a kind that StandardPanelArt does not accept leaves after it and
// builds on that neutral state. For the others, StandardPanel delivers entries, labels, fields and
// visibilities as one value, which is then carried over to the controls and to z.
void StammTabellen::PanelEinrichten() {
    // The common state, then the standard kinds' own set-up.
    for (QComboBox* combo : Combo1) {
        combo->clear();
        combo->addItem("Alle");
        combo->setCurrentIndex(0);
    }
    // The currency choice belongs only to kinds with WährungZeigen, which show it again below.
    gruppen_.value(Combo1[2])->hide();
    for (input::TDBDate* datum : VonBisDatum) {
        datum->clearValue();
        gruppen_.value(datum)->hide();
    }
    Beschriften(NrVonBis, "\\2&Von - Bis ArtikelNr");
    // The second row holds the journal's payment inputs or a kind's own inputs.
    const QList<QWidget*> zahlungseingaben{RgFällig, Mahnsperre, Mahnstufe, Zahlung, ZahlungBuchen};
    for (QWidget* eingabe : zahlungseingaben) PanelZeigen(eingabe, false);
    // The neutral state above has to be complete by here, since the other kinds get nothing more
    // from this method.
    if (!StandardPanelArt(z.Listenart)) return;

    const PanelEinrichtung p = StandardPanel(z.Listenart, VorgangsartAnzeigetexte(), Optionen.ProvisionslisteMitAufträgen,
                                             ReportDatum);
    for (int i = 0; i < 2; ++i) {
        QComboBox* combo = Combo1[std::size_t(i)];
        // Removes the "Alle" of the reset as well, so the entries of the set-up must bring their
        // own first choice and the index refers to them alone.
        combo->clear();
        combo->addItems(p.Combo1[std::size_t(i)]);
        combo->setCurrentIndex(p.Combo1Index[std::size_t(i)]);
        Beschriften(combo, p.Combo1Beschriftung[std::size_t(i)]);
    }
    if (p.WährungZeigen) {
        // The currencies are added behind the "Alle" from the reset: two currencies give three
        // entries, with "Alle" at 0.
        Combo1[2]->addItems(ListenWährungen());
        const int haupt = Combo1[2]->findText(AktuelleHauptwährung);
        // findText gives -1 when the main currency is not in the list. Passing that on would leave
        // the choice empty, so "Alle" stays selected instead.
        if (haupt >= 0) Combo1[2]->setCurrentIndex(haupt);
        gruppen_.value(Combo1[2])->show();
    }
    Beschriften(NrVonBis, p.NrVonBisBeschriftung);
    gruppen_.value(NrVonBis)->setVisible(p.NrVonBisZeigen);
    z.NrVonBisFeld = p.NrVonBisFeld;
    for (int i = 0; i < 2; ++i) {
        input::TDBDate* datum = VonBisDatum[std::size_t(i)];
        // The field is set up before it gets its value, and this also happens when the dates stay
        // hidden; Panelstand leaves hidden dates out.
        DatumsfeldEinrichten(datum);
        datum->setValue(p.Datum[std::size_t(i)]);
        gruppen_.value(datum)->setVisible(p.DatumZeigen);
    }
    z.DatumVonBisFeld = p.DatumVonBisFeld;
    SelektivDruck->setVisible(p.SelektivDruckZeigen);
    SerienEmail->setVisible(p.SerienEmailZeigen);
    Vertreter2->setVisible(p.ProvisionsSchalter);
    ProvisionKontrolle->setVisible(p.ProvisionsSchalter);
    if (p.Zahlungseingabe) {
        for (QWidget* eingabe : zahlungseingaben) PanelZeigen(eingabe, true);
        DatumsfeldEinrichten(RgFällig);
        FeldBinden(RgFällig, "FälligDatum");
        FeldBinden(Mahnsperre, "Mahnsperre");
        ZahlfeldEinrichten(Mahnstufe, 1);
        // The limits come from the field range of an integer column and are set before binding, so
        // that the input has its range by the time it shows a record's value.
        const Feldbereich stufen = FeldbereichVon(QStringLiteral("Mahnstufe"), jet::dbInteger);
        Mahnstufe->setRange(stufen.min, stufen.max);
        FeldBinden(Mahnstufe, "Mahnstufe");
        // Unlike the three inputs above, the amount is not bound to a field of the record. It
        // stays a plain entry until "Zahlung verbuchen" is used.
        ZahlfeldEinrichten(Zahlung, 0);
        // The inputs were made visible one by one above, but they appear only when the row that
        // holds them is shown too.
        Zusatzzeile->show();
        C1Elastic2->setTitle(C1Elastic2->title() + " / Eingabe der Zahlungsdaten");
    }
}

// Call this once, after PanelAufbauen: a second call would connect everything twice and run each
// query twice. The combo boxes use activated and the check boxes clicked, which Qt does not emit
// for setCurrentIndex or setChecked, so setting up the panel in code starts no query.
void StammTabellen::PanelVerbinden() {
    for (int i = 0; i < 3; ++i)
        connect(Combo1[std::size_t(i)], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    connect(NrSuchvorlage, &QComboBox::activated, this, [this] {
        // Before the window is activated a choice is only kept; the list is not queried for it.
        if (z.Aktiviert) ListeAbfragen();
    });
    connect(Vertreter2, &QCheckBox::clicked, this, [this] { ProvisionSchalter_Click(false); });
    connect(ProvisionKontrolle, &QCheckBox::clicked, this, [this] { ProvisionSchalter_Click(true); });
    connect(SelektivDruck, &QCheckBox::clicked, this, [this] { SelektivDruck_Click(); });
    connect(SerienEmail, &QCheckBox::clicked, this, [this] { SerienEmail_Click(); });
    // Follows the accepted value; the next connection follows the text while it is still being
    // typed. Both ask ZahlungBuchenFrei, so the button obeys one rule.
    connect(Zahlung, &input::TDBNumber::valueChanged, this,
            [this] { ZahlungBuchen->setEnabled(ZahlungBuchenFrei(Zahlung->variantValue(), hatDatensätze())); });
    // While the amount is typed, so that the button can be clicked right after it.
    connect(Zahlung, &QLineEdit::textEdited, this, [this] {
        const std::optional<double> betrag = Zahlung->typedValue();
        // Text that yields no amount is passed as an invalid QVariant and not as 0, so that
        // ZahlungBuchenFrei can tell the two apart.
        ZahlungBuchen->setEnabled(ZahlungBuchenFrei(betrag ? QVariant(*betrag) : QVariant(), hatDatensätze()));
    });
    // Takes the same way as the toolbar command, so both post the payment through one place.
    connect(ZahlungBuchen, &QPushButton::clicked, this, [this] { ActiveBar21_ToolClick("ZahlungBuchen"); });
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, [this] { ZeileGewechselt(); });
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) { GridTaste(taste, verbraucht); });
    connect(SSDBData1, &input::RecordNavigator::Move, this, [this](int, int schritt) {
        // An empty list must leave here: the upper bound of the clamp below would be -1 and lie
        // under the lower bound 0.
        if (!hatDatensätze()) return;
        const qint64 anzahl = Data1.RecordCount();
        const qint64 jetzt = std::max<qint64>(TDBGrid1->currentRow(), 0);
        // Steps past an end stop at that end: with 10 records, row 8 and a step of 5 the sum 13
        // becomes 9. A grid without a current row counts as row 0.
        TDBGrid1->setCurrentRow(std::clamp<qint64>(jetzt + schritt, 0, anzahl - 1));
    });
    // One filter on the application sees every key first (key preview) and the panel's events.
    qApp->installEventFilter(this);
}

// Takes a snapshot of the controls as plain values. Visibility is part of it, so that a choice the
// user cannot see is recognisable as such.
ListenAuswahl StammTabellen::Panelstand() const {
    ListenAuswahl p;
    for (int i = 0; i < 3; ++i) {
        QComboBox* combo = Combo1[std::size_t(i)];
        p.Combo1[std::size_t(i)] = {combo->currentIndex(), combo->currentText(),
                                    gruppen_.value(combo)->isVisibleTo(this)};
    }
    // A hidden range gives an empty text once the window is activated. Before that its text is
    // taken even when hidden.
    p.NrVonBis = gruppen_.value(NrVonBis)->isVisibleTo(this) || !z.Aktiviert ? NrVonBis->text() : QString();
    for (int i = 0; i < 2; ++i)
        if (input::TDBDate* datum = VonBisDatum[std::size_t(i)]; gruppen_.value(datum)->isVisibleTo(this))
            p.VonBisDatum[std::size_t(i)] = datum->value();
    // The item data of the chosen entry is its SQL text; the first entry has none and gives an
    // empty string.
    p.Suchvorlage = NrSuchvorlage->currentData().toString();
    p.ProvisionMitAufträgen = Optionen.ProvisionslisteMitAufträgen;
    return p;
}

// Reads the saved queries for the current table name and rebuilds the picker. The entry at
// position n belongs to Suchvorlagen[n - 1], because position 0 is the entry for no query.
void StammTabellen::SuchvorlagenLaden() {
    Suchvorlagen = SuchanfragenLesen(z.Tabellenname);
    NrSuchvorlage->clear();
    NrSuchvorlage->addItem(kKeineSuchanfrage);
    for (const Suchanfrage& anfrage : Suchvorlagen) NrSuchvorlage->addItem(anfrage.Suchname, anfrage.SQLBefehl);
    // Five queries need six lines. SuchlistenZeilen caps the number, and the outer max keeps at
    // least one line even if that setting is 0.
    NrSuchvorlage->setMaxVisibleItems(std::max(1, int(std::min<qsizetype>(Suchvorlagen.size() + 1, SuchlistenZeilen))));
    NrSuchvorlage->setCurrentIndex(0);
}

void StammTabellen::Combo1_Click(int index) {
    // With fewer than two entries there is no other choice, so a click changes nothing and needs
    // no query.
    if (Combo1[std::size_t(index)]->count() < 2 || !z.Aktiviert) return;
    // A new special selection drops the remembered sort field before the list is queried.
    if (index == 1) z.AltesSortFeld.clear();
    // For these kinds the first combo box selects a sublist, and ListeAbfragen has to find the
    // flag already set.
    if (index == 0 && (z.Listenart == 300 || z.Listenart == 400 || z.Listenart == 700)) z.Sonderliste = true;
    ListeAbfragen();
}

// Called by the event filter when a range input loses the focus. It compares the value with
// fokusWert_, which the filter stored on entry, and queries only after a real change, so that
// tabbing through the inputs costs nothing.
void StammTabellen::BereichVerlassen(QWidget* eingabe) {
    QVariant jetzt;
    if (auto* datum = qobject_cast<input::TDBDate*>(eingabe)) {
        // Turns typed text into the date value first; otherwise the comparison would still see the
        // old date.
        datum->commit();
        jetzt = datum->variantValue();
    } else {
        jetzt = NrVonBis->text();
    }
    if (!z.Aktiviert || jetzt == fokusWert_) return;
    // Remembers the queried value, so that leaving the field again with the same content starts no
    // second query.
    fokusWert_ = jetzt;
    ListeAbfragen();
}

// Both commission switches end here, and kontrolle tells which one was clicked. The view depends
// on the state of both, so either click replaces query, print context, sort, conditions and range
// label together; title and Sonderliste change only with the control switch.
void StammTabellen::ProvisionSchalter_Click(bool kontrolle) {
    if (!z.Aktiviert) return;
    if (kontrolle) z.Sonderliste = true;
    // The old filter was made for the view that is being replaced.
    z.FilterBedingung.clear();
    const Provisionsansicht a = ProvisionsansichtFür(Vertreter2->isChecked(), ProvisionKontrolle->isChecked());
    if (kontrolle) {
        z.ListenTitel = a.ListenTitel;
        setWindowTitle(z.ListenTitel);
    }
    z.GrundSQL = a.GrundSQL;
    z.Druckkontext = a.Druckkontext;
    // Range and sort use the same field here, and the label set below has to match it.
    z.SortFeld = z.NrVonBisFeld = a.SortFeld;
    z.FestBedingung = a.FestBedingung;
    z.FestSortierung = a.FestSortierung;
    Beschriften(NrVonBis, a.NrVonBisBeschriftung);
    ListeAbfragen();
}

// Switches the grid between single and multiple marking. Druckdurchlauf later reads the check box
// and the marked rows from here.
void StammTabellen::SelektivDruck_Click() {
    const bool an = SelektivDruck->isChecked();
    TDBGrid1->changeColumns([an](grid::ColumnSet& spalten) {
        spalten.multiSelect = an;
        grid::Style& stil = spalten.ensureStyle(grid::styles::HighlightRow);
        // While the switch is on, the current row has its own background colour; kNoColour takes
        // it away again.
        stil.backColor = an ? 0x008080 : grid::kNoColour;
    });
    TDBGrid1->clearSelectedRows();
    // After the marks are cleared the current row is marked again, so a selective print starts
    // with one row and not with none. A grid without a current row has an empty bookmark and stays
    // unmarked.
    if (const QByteArray zeile = TDBGrid1->bookmark(); !zeile.isEmpty()) TDBGrid1->addSelectedRow(zeile);
}

// Also before the first activation: the list shows at once whom a serial mail reaches.
void StammTabellen::SerienEmail_Click() {
    // Replaces the fixed condition as a whole, in both directions, so unchecking needs no separate
    // undo.
    z.FestBedingung = SerienEmailFestBedingung(SerienEmail->isChecked());
    ListeAbfragen();
}

// A right click opens the sort dialog, and so does a left click while no extended sort is defined.
// Once there is one, a left click only switches it on or off and keeps the definition.
void StammTabellen::SortErweiterung_Klick(Qt::MouseButton taste) {
    if (taste == Qt::RightButton || (taste == Qt::LeftButton && z.ZusatzSortierung.isEmpty())) {
        // The dialog is given the open recordset, so without one there is nothing to choose from.
        if (!Data1.isOpen()) return;
        Sortierung dialog(this);
        dialog.Einstellung(Data1, C1Elastic1->font(), z.ZusatzSortierung);
        dialog.exec();
        const bool abbruch = dialog.SortAbbruch();
        // The dialog's sort is taken over in either case; a cancel only means that it is not
        // switched on here and that the list is not queried again.
        z.ZusatzSortierung = dialog.ErweiterteSortierung();
        if (abbruch) return;
        z.ZusatzSortierungAktiv = true;
        ListeAbfragen();
    } else if (taste == Qt::LeftButton) {
        z.ZusatzSortierungAktiv = !z.ZusatzSortierungAktiv;
        ListeAbfragen();
    }
}

// The event filter calls this before the window's general keys, and true means that the key is
// used up. Delete goes back to the first entry and queries without a saved query.
bool StammTabellen::Suchvorlage_Taste(int taste) {
    if (taste == Qt::Key_Delete) {
        // An open drop-down list is closed first, so that it does not stay open over the changed
        // choice.
        NrSuchvorlage->hidePopup();
        NrSuchvorlage->setCurrentIndex(0);
        ListeAbfragen();
        return true;
    }
    // Down opens the list only while no query is chosen. With a query chosen, the key goes on to
    // the combo box.
    if (taste == Qt::Key_Down && NrSuchvorlage->currentData().toString().isEmpty()) {
        NrSuchvorlage->showPopup();
        return true;
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        TabulatorWeiter();
        return true;
    }
    return false;
}

} // namespace zarfin
