/*
 * Runs the turnover statistics window: it builds the controls for data basis and display form,
 * fills them with defaults and stored choices, and recalculates when one of them changes.
 * Auswahl() gathers the control states into one plain structure, and SteuerelementeEinstellen()
 * enables the inputs that matter for the chosen combination. The flag Geladen holds back
 * recalculations while the form is still being filled. On unloading, basis, form and Top count are
 * saved for the next start. At the end the commands that open this window and the comparison
 * window are registered.
 */
#include "statistics/windows/Umsatzstatistik.h"
#include "statistics/windows/Umsatzvergleich.h"

#include "core/TextHilfen.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/MDIForm1.h"
#include "statistics/UmsatzVorgaben.h"
#include "ui/Befehlsregister.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kSymbolleistenDatei = QStringLiteral("MenuUmsatz.cb2");
// The first field of each entry is the tool name that ActiveBar21_ToolClick compares, so renaming
// a tool here needs the same change there.
const QString kWerkzeuge = QStringLiteral(
    "DruckenTabelle;Drucken&Tab;Drucken;Daten per Tabellendruck ausdrucken;Alt+T|"
    "Grafik;&Grafik;Grafik;Umsatzgrafik anzeigen;Alt+G|"
    "Export;&Export;;Allgemeinen Datenexport durchführen;Alt+E||"
    "Schließen;;;Arbeitsfenster schließen");
const QString kKundenBereich = QStringLiteral("\\2Von - Bis KundenNr");
const QString kArtikelBereich = QStringLiteral("\\2Von - Bis ArtikelNr");
const QString kBasisHilfe = QStringLiteral("Auswahl auf welcher Datenbasis die Umsätze ermittelt werden sollen");
const QString kFormHilfe = QStringLiteral("Auswahl auf welche Art die Umsätze angezeigt werden sollen");
const QString kBereichHilfe = QStringLiteral("Für welche Daten sollen die Umsätze ermittelt werden");
const QString kGridHilfe = QStringLiteral("Diese Umsätze sind ermittelt worden");
constexpr int kHilfeKontext = 360;

// The label beside an input shows its tag without the position code and names the input.
void Beschriften(QLabel* beschriftung, QWidget* feld, const QString& tag) {
    // The property keeps the complete tag while label and accessible name are derived from it:
    // "\2&Von Jahr" gives the label "&Von Jahr", whose mnemonic moves the focus to the buddy
    // field, and the accessible name "Von Jahr". Calling it again for the same pair simply
    // replaces the texts, which SteuerelementeEinstellen uses to swap the meaning of the ranges.
    feld->setProperty("Tag", tag);
    beschriftung->setBuddy(feld);
    QString text = tag;
    if (text.startsWith(QStringLiteral("\\2"))) text = text.mid(2);
    beschriftung->setText(text);
    feld->setAccessibleName(QString(text).remove(u'&'));
}

input::TDBNumber* Jahresfeld(QWidget* eltern, const QString& name, const QString& tip) {
    auto* feld = new input::TDBNumber(eltern);
    feld->setObjectName(name);
    feld->setToolTip(tip);
    // The lower bound of 1900 applies to every year input of the window, since all of them are
    // made here.
    feld->setRange(1900, 9999);
    feld->setDisplayFormat("0");
    feld->setEditFormat("0");
    // Four digits stay readable in a narrow panel and do not stretch in a wide one.
    feld->setFixedWidth(feld->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    return feld;
}

} // namespace

Umsatzstatistik::Umsatzstatistik(QWidget* parent) : StatistikFenster("Umsatzstatistik", kHilfeKontext, false, parent) {
    // The controls must exist before they are connected, because SteuerelementeVerbinden goes
    // through the member pointers without checking them.
    Aufbauen();
    SteuerelementeVerbinden();
}

Umsatzstatistik::~Umsatzstatistik() = default;

void Umsatzstatistik::Aufbauen() {
    QVBoxLayout* spalte = FlächeAufbauen("Datenbasis", 1, "Anzeigeform", 1);
    // The chart takes a range of columns chosen by their headings.
    TDBGrid1->setColumnSelection(true);
    TDBGrid2 = new grid::TDBGrid(C1Elastic1[0]);
    TDBGrid2->setObjectName("TDBGrid2");
    TDBGrid2->setVisible(false);
    spalte->insertWidget(1, TDBGrid2, 1);
    QWidget* basis = C1Elastic1[1];
    QWidget* form = C1Elastic1[2];

    const char* beschriftungen[7] = {"&Kunden (Vorgang)", "Kunden (&Rechnung)", "&Artikel", "Gruppierung",
                                     "Summierung", "Monatsgruppierung", "TopX-Umsatz"};
    const char* tips[7] = {"Umsatz nach Vorgängen (RG + GS)", "Umsatz nach Rechnungsbuch",
                           "Artikelumsatz nach Vorgangszeilen (RG + GS)", "Gruppiert nach Einzeldaten",
                           "Gesamtumsatz summiert", "Einzelumsatz nach Monaten gruppiert", "Jahresumsatz für TopX"};
    // The index carries meaning: 0 to 2 are the data bases and 3 to 6 the display forms, in the
    // order of the enums Datenbasis and Anzeigeform. basis(), form() and Form_Load convert by this
    // position, so a new option must be placed to match. Radio buttons exclude each other within
    // one parent, so the two parents give two independent choices.
    for (int i = 0; i < 7; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(beschriftungen[i]), i <= 2 ? basis : form);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setToolTip(QString::fromUtf8(tips[i]));
    }

    auto* b = new QGridLayout(basis);
    NrVonBis = new input::TDBText(basis);
    NrVonBis->setObjectName("NrVonBis");
    NrVonBisArtikel = new input::TDBText(basis);
    NrVonBisArtikel->setObjectName("NrVonBisArtikel");
    for (input::TDBText* feld : {NrVonBis, NrVonBisArtikel}) {
        // The ranges give way first when the window is narrow.
        feld->setMinimumWidth(60);
        feld->setToolTip(kBereichHilfe);
    }
    // These two labels are members, unlike the other ones, because their texts change later with
    // the chosen basis.
    NrVonBisBeschriftung = new QLabel(basis);
    NrVonBisArtikelBeschriftung = new QLabel(basis);
    Beschriften(NrVonBisBeschriftung, NrVonBis, kKundenBereich);
    Beschriften(NrVonBisArtikelBeschriftung, NrVonBisArtikel, kArtikelBereich);
    ArtikelalsMenge = StatistikSchalter(basis, "ArtikelalsMenge", "als Liefermenge", "Artikelumsatz als Liefermenge statt Nettopreis");
    ArtikelalsWarengruppe =
        StatistikSchalter(basis, "ArtikelalsWarengruppe", "als Warengruppe",
                 "Artikelumsatz gruppiert nach Warengruppe statt Artikelnummer (Gruppierung oder Monatsgruppierung)");
    JahrVon = Jahresfeld(basis, "JahrVon", "Ab welchem Jahr sollen Umsätze ermittelt werden");
    JahrBis = Jahresfeld(basis, "JahrBis", "Bis zu welchem Jahr sollen Umsätze ermittelt werden");
    auto* vonJahr = new QLabel(basis);
    auto* bisJahr = new QLabel(basis);
    Beschriften(vonJahr, JahrVon, "\\2&Von Jahr");
    Beschriften(bisJahr, JahrBis, "\\2&Bis Jahr");
    // Two columns: the options and the first range's label, then per row what
    // stands beside them, so that no label widens another row and the panel fits
    // the program's normal size.
    auto* zweiterBereich = new QHBoxLayout;
    zweiterBereich->addWidget(NrVonBisArtikelBeschriftung);
    zweiterBereich->addWidget(NrVonBisArtikel, 1);
    auto* artikelSchalter = new QVBoxLayout;
    artikelSchalter->addWidget(ArtikelalsMenge);
    artikelSchalter->addWidget(ArtikelalsWarengruppe);
    auto* bereichUndJahre = new QHBoxLayout;
    bereichUndJahre->addWidget(NrVonBis, 1);
    bereichUndJahre->addWidget(vonJahr);
    bereichUndJahre->addWidget(JahrVon);
    bereichUndJahre->addWidget(bisJahr);
    bereichUndJahre->addWidget(JahrBis);
    b->addWidget(Option1[0], 0, 0);
    b->addLayout(zweiterBereich, 0, 1);
    b->addWidget(Option1[1], 1, 0);
    b->addWidget(Option1[2], 2, 0);
    b->addLayout(artikelSchalter, 2, 1);
    b->addWidget(NrVonBisBeschriftung, 3, 0);
    b->addLayout(bereichUndJahre, 3, 1);
    b->setColumnStretch(1, 1);

    auto* f = new QGridLayout(form);
    TDBCombo2 = new QComboBox(form);
    TDBCombo2->setObjectName("TDBCombo2");
    TDBCombo2->setToolTip("Gruppierungsform auswählen");
    SummierungohneMonatswerte = StatistikSchalter(form, "SummierungohneMonatswerte", "ohne Monatswerte", "Monatswerte ausblenden ");
    GruppierungohneMonatswerte = StatistikSchalter(form, "GruppierungohneMonatswerte", "ohne Monatswerte", "Monatswerte ausblenden ");
    JahrMonatsgruppierung =
        Jahresfeld(form, "JahrMonatsgruppierung", "Welches Jahr soll als Monatsgruppierung angezeigt werden");
    auto* monatsJahr = new QLabel(form);
    Beschriften(monatsJahr, JahrMonatsgruppierung, "\\2Jahr");
    TopX = new input::TDBNumber(form);
    TopX->setObjectName("TopX");
    TopX->setToolTip("Wieviele Umsatzzahlen sollen ermittelt werden, beginnend mit dem höchsten Umsatz?");
    TopX->setRange(0, 999);
    TopX->setDisplayFormat("Top ##0;; ");
    TopX->setEditFormat("0");
    Vorjahresvergleich = StatistikSchalter(form, "Vorjahresvergleich", "Vorjahresvergleich", QString());
    TDBCombo1 = new QComboBox(form);
    TDBCombo1->setObjectName("TDBCombo1");
    TDBCombo1->setToolTip("Jahreszeitraum für den Vorjahresvergleich auswählen");
    auto* zeitraum = new QLabel(form);
    Beschriften(zeitraum, TDBCombo1, "\\2Zeitraum");
    Vorjahr = Jahresfeld(form, "Vorjahr", "Welches Jahr soll mit dem Vorjahr verglichen werden");
    auto* vorjahr = new QLabel(form);
    Beschriften(vorjahr, Vorjahr, "\\2Jahr");
    // The grouping form has no label of its own; it is read by its tip.
    TDBCombo2->setAccessibleName(TDBCombo2->toolTip());
    // The count has no label of its own; a refused entry names it by its option.
    TopX->setAccessibleName(Option1[6]->text());
    f->addWidget(Option1[3], 0, 0);
    f->addWidget(TDBCombo2, 0, 1);
    f->addWidget(Option1[4], 1, 0);
    f->addWidget(SummierungohneMonatswerte, 1, 1);
    f->addWidget(Option1[5], 2, 0);
    f->addWidget(GruppierungohneMonatswerte, 2, 1);
    f->addWidget(monatsJahr, 2, 2);
    f->addWidget(JahrMonatsgruppierung, 2, 3);
    f->addWidget(Option1[6], 3, 0);
    f->addWidget(TopX, 3, 1);
    f->addWidget(Vorjahresvergleich, 4, 0);
    auto* vergleich = new QHBoxLayout;
    vergleich->addWidget(zeitraum);
    vergleich->addWidget(TDBCombo1, 1);
    f->addLayout(vergleich, 4, 1);
    f->addWidget(vorjahr, 4, 2);
    f->addWidget(Vorjahr, 4, 3);
    // The inputs keep their size in a wider window; the room stays at the right.
    f->setColumnStretch(4, 1);
}

void Umsatzstatistik::Form_Load() {
    // The range starts as last year to this year; the comparison and the monthly grouping start
    // with this year.
    const int jahr = QDate::currentDate().year();
    JahrVon->setValue(jahr - 1);
    JahrBis->setValue(jahr);
    Vorjahr->setValue(jahr);
    JahrMonatsgruppierung->setValue(jahr);
    NrVonBisArtikel->setVisible(true);
    // The position in this list is what Auswahl() passes on as Zeitraum: 0 is the whole year, 1 to
    // 12 the months, 13 to 16 the quarters and 17 to 18 the half years. "3. Quartal" is therefore
    // 15, and inserting or reordering entries shifts these numbers.
    TDBCombo1->addItem("Jahr");
    for (int m = 1; m <= 12; ++m) TDBCombo1->addItem(Monatsname(m));
    for (int q = 1; q <= 4; ++q) TDBCombo1->addItem(QString::number(q) + ". Quartal");
    for (int h = 1; h <= 2; ++h) TDBCombo1->addItem(QString::number(h) + ". Halbjahr");
    TDBCombo1->setCurrentIndex(0);
    // "1. Halbjahr" and "September" show whole in a narrow panel.
    TDBCombo1->setMinimumWidth(TDBCombo1->sizeHint().width());
    // Here too the position is passed on, as Periode, from 0 for yearly to 4 for daily.
    TDBCombo2->addItems({"Jährlich", "Quartalsweise", "Monatlich", "Wöchentlich", "Täglich"});
    TDBCombo2->setCurrentIndex(0);
    VorjahresGridEinrichten();

    // One button in each group is checked before the stored choices are applied. setChecked does
    // not emit clicked, so neither step starts a calculation through the option buttons.
    Option1[0]->setChecked(true);
    Option1[3]->setChecked(true);
    TopX->setValue(10);
    const UmsatzVorgaben vorgaben = UmsatzVorgabenLesen();
    Option1[int(vorgaben.basis)]->setChecked(true);
    // The display forms begin at button 3, so form value 2 checks Option1[5]; form() subtracts the
    // same 3 when reading.
    Option1[int(vorgaben.form) + 3]->setChecked(true);
    // A stored choice without a count empties the field and does not leave the 10 set above, so an
    // intentionally empty input survives a restart.
    if (vorgaben.TopX) TopX->setValue(*vorgaben.TopX);
    else TopX->clearValue();
    LadenAbschließen(kSymbolleistenDatei, kWerkzeuge);
}

// Turns the checked button back into the enum, for example button 6 into value 3. If none is
// checked, plain grouping is assumed.
Anzeigeform Umsatzstatistik::form() const {
    for (int i = 3; i <= 6; ++i)
        if (Option1[i]->isChecked()) return Anzeigeform(i - 3);
    return Anzeigeform::Gruppierung;
}

Datenbasis Umsatzstatistik::basis() const {
    for (int i = 0; i <= 2; ++i)
        if (Option1[i]->isChecked()) return Datenbasis(i);
    return Datenbasis::KundenVorgang;
}

// An empty field stays an empty optional and does not become 0, so the receiver can tell "no
// entry" from a number. Decimals are cut off.
std::optional<int> Umsatzstatistik::Ganzzahl(const input::TDBNumber* feld) {
    if (!feld->value()) return std::nullopt;
    return int(*feld->value());
}

// Copies the controls as they stand, including those that are disabled for the current form.
// Whoever evaluates the result has to decide by basis, form and Vorjahresvergleich which values
// count.
UmsatzAuswahl Umsatzstatistik::Auswahl() const {
    UmsatzAuswahl a;
    a.basis = basis();
    a.form = form();
    a.ArtikelalsMenge = ArtikelalsMenge->isChecked();
    a.ArtikelalsWarengruppe = ArtikelalsWarengruppe->isChecked();
    a.NrVonBis = NrVonBis->text();
    a.NrVonBisArtikel = NrVonBisArtikel->text();
    a.JahrVon = Ganzzahl(JahrVon);
    a.JahrBis = Ganzzahl(JahrBis);
    a.Vorjahresvergleich = Vorjahresvergleich->isChecked();
    a.Vorjahr = Ganzzahl(Vorjahr);
    a.Zeitraum = TDBCombo1->currentIndex();
    a.Periode = TDBCombo2->currentIndex();
    a.JahrMonatsgruppierung = Ganzzahl(JahrMonatsgruppierung);
    a.TopX = Ganzzahl(TopX);
    return a;
}

void Umsatzstatistik::Neuberechnen() {
    // Filling lists and number fields in Form_Load can emit change signals too; until Geladen is
    // set they end here and do not start a calculation with half-filled inputs.
    if (Geladen) UmsätzeErmitteln();
}

void Umsatzstatistik::SteuerelementeVerbinden() {
    // clicked fires once per user action, whereas toggled would also fire for the button losing
    // its check and for setChecked in code.
    for (int i = 0; i < 7; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] {
            if (!Geladen) return;
            // Choosing a basis empties the first range, since its numbers may mean customers under
            // one basis and articles under another. The second range is emptied for buttons 0 and
            // 2, where its meaning swaps as well; button 1 leaves it alone, as it is disabled for
            // that basis. The display forms, 3 to 6, keep both ranges.
            if (i <= 2) NrVonBis->clear();
            if (i == 0 || i == 2) NrVonBisArtikel->clear();
            UmsätzeErmitteln();
        });
    for (QCheckBox* box : {ArtikelalsMenge, ArtikelalsWarengruppe, GruppierungohneMonatswerte, SummierungohneMonatswerte,
                           Vorjahresvergleich})
        connect(box, &QCheckBox::clicked, this, &Umsatzstatistik::Neuberechnen);
    for (input::TDBNumber* feld : {JahrVon, JahrBis, JahrMonatsgruppierung, Vorjahr, TopX})
        connect(feld, &input::TDBNumber::valueChanged, this, &Umsatzstatistik::Neuberechnen);
    for (QComboBox* liste : {TDBCombo1, TDBCombo2})
        connect(liste, &QComboBox::currentIndexChanged, this, &Umsatzstatistik::Neuberechnen);
    connect(TDBGrid1, &grid::TDBGrid::FetchScrollTips, this, [this](int, qint64 zeile, QString* text) {
        // The tip shows heading and value of the column displayed first, which need not be column
        // 0 once the columns have been moved. With no column displayed the text is left untouched.
        const grid::ColumnSet& spalten = TDBGrid1->columnSet();
        const QList<int> folge = spalten.displayOrder();
        if (folge.isEmpty()) return;
        *text = spalten.columns.at(folge.first()).caption + ": " + TDBGrid1->model()->displayText(zeile, folge.first());
    });
    for (grid::TDBGrid* g : {TDBGrid1, TDBGrid2})
        connect(g, &grid::TDBGrid::KeyDown, this, [g](int taste, bool*) {
            // The left and right keys scroll the grid by one column in either direction.
            if (taste == Qt::Key_Right) g->scrollColumns(1);
            else if (taste == Qt::Key_Left) g->scrollColumns(-1);
        });
}

bool Umsatzstatistik::hatErgebnis() const {
    try {
        // Asking an open recordset for its count may throw; the error is logged and treated as no
        // result, so callers need no handling of their own.
        return Data1.isOpen() && Data1.RecordCount() > 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzstatistik"), fehler);
        return false;
    }
}

void Umsatzstatistik::ActiveBar21_ToolClick(const QString& werkzeug) {
    // The base class decides first whether the tool may run; a refusal ends the click before any
    // name is compared.
    if (!Werkzeug(werkzeug)) return;
    if (werkzeug == u"Schließen") close();
    else if (werkzeug == u"DruckenTabelle") TabelleDrucken();
    else if (werkzeug == u"Grafik") GrafikZeigen();
    else if (werkzeug == u"Export") Exportieren();
}

// Derives all enabled states from basis, form and comparison switch, so it has to run after each
// change of them. For example, monthly grouping enables its own year and switches off the year
// range, the comparison and the period list.
void Umsatzstatistik::SteuerelementeEinstellen() {
    const Anzeigeform f = form();
    const Datenbasis b = basis();
    const bool vergleich = Vorjahresvergleich->isChecked();
    const bool monate = f == Anzeigeform::Monatsgruppierung;
    // The first range always belongs to the chosen basis: article numbers for Artikel, customer
    // numbers for the two customer bases.
    Beschriften(NrVonBisBeschriftung, NrVonBis, b == Datenbasis::Artikel ? kArtikelBereich : kKundenBereich);
    TDBCombo2->setEnabled(f == Anzeigeform::Gruppierung && !vergleich);
    JahrMonatsgruppierung->setEnabled(monate);
    Vorjahresvergleich->setEnabled(!monate && f != Anzeigeform::TopX);
    SummierungohneMonatswerte->setEnabled(f == Anzeigeform::Summierung);
    GruppierungohneMonatswerte->setEnabled(monate);
    TopX->setEnabled(f == Anzeigeform::TopX);
    TDBCombo1->setEnabled(vergleich && !monate && f != Anzeigeform::Summierung);
    Vorjahr->setEnabled(vergleich && !monate);
    JahrVon->setEnabled(!vergleich && !monate);
    JahrBis->setEnabled(!vergleich && !monate);
    ArtikelalsMenge->setEnabled(b == Datenbasis::Artikel);
    ArtikelalsWarengruppe->setEnabled(b == Datenbasis::Artikel);
    // The second range narrows by the other kind of number, and is offered for grouping and
    // monthly grouping unless the basis is the invoice book.
    NrVonBisArtikel->setEnabled(b != Datenbasis::KundenRechnung && (f == Anzeigeform::Gruppierung || monate));
    // With Artikel the first range reads ArtikelNr and this one KundenNr; with Kunden (Vorgang) it
    // is the reverse. While disabled, the label keeps its last text.
    if (NrVonBisArtikel->isEnabled())
        Beschriften(NrVonBisArtikelBeschriftung, NrVonBisArtikel,
                    b == Datenbasis::KundenVorgang ? kArtikelBereich : kKundenBereich);
}

bool Umsatzstatistik::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    // The text at focus-in is remembered so that leaving the field recalculates if it was edited,
    // and merely tabbing through does not. One variable serves both fields because just one of
    // them can have the focus.
    if ((watched == NrVonBis || watched == NrVonBisArtikel) && typ == QEvent::FocusIn)
        NrBereichAlt = static_cast<QLineEdit*>(watched)->text();
    if ((watched == NrVonBis || watched == NrVonBisArtikel) && typ == QEvent::FocusOut &&
        static_cast<QLineEdit*>(watched)->text() != NrBereichAlt) {
        // The new text is remembered before calculating, so another focus-out with the same text,
        // even during the calculation, does not start it again.
        NrBereichAlt = static_cast<QLineEdit*>(watched)->text();
        UmsätzeErmitteln();
    }
    if (typ == QEvent::FocusIn) {
        if (MDIForm1* haupt = MDIForm1::Instanz()) {
            auto* w = qobject_cast<QWidget*>(watched);
            QString text;
            // The help text is chosen from specific to general: fixed texts for option buttons and
            // some switches, one text for anything inside the grids, and otherwise the control's
            // own tooltip. Without a main window, or with an empty text, the help stays unchanged.
            for (int i = 0; i < 7; ++i)
                if (watched == Option1[i]) text = i <= 2 ? kBasisHilfe : kFormHilfe;
            if (watched == ArtikelalsMenge)
                text = "Einstellung, ob der Artikelumsatz als Liefermenge oder Nettopreis ermittelt werden soll";
            else if (watched == ArtikelalsWarengruppe)
                text = "Einstellung, ob der Artikelumsatz nach der Warengruppe oder nach der Artikelnummer gruppiert "
                       "werden soll (Gruppierung oder Monatsgruppierung)";
            else if (watched == Vorjahresvergleich) text = "Einstellung, ob ein Vorjahresvergleich gemacht werden soll";
            else if (TDBGrid1->isAncestorOf(w) || TDBGrid2->isAncestorOf(w)) text = kGridHilfe;
            else if (text.isEmpty() && w) text = w->toolTip();
            if (!text.isEmpty()) haupt->Hilfe(text);
        }
    }
    // Nothing above consumes the event; the base class sees it in every case.
    return StatistikFenster::eventFilter(watched, event);
}

void Umsatzstatistik::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The column widths depend on the window's size, so they are refitted after the base handling
    // of each resize.
    SpaltenbreitenAnpassen();
}

void Umsatzstatistik::Entladen() {
    // Basis, form and Top count are kept between sessions; years, ranges and switches are not, and
    // start from Form_Load's values again. A failed write is logged and does not stop the
    // unloading.
    UmsatzVorgaben vorgaben;
    vorgaben.basis = basis();
    vorgaben.form = form();
    vorgaben.TopX = Ganzzahl(TopX);
    if (!UmsatzVorgabenSchreiben(vorgaben))
        errorlog::record(QStringLiteral("Umsatzstatistik.Form_Unload"), 0, "ZARFIN.INI nicht geschrieben");
    // Assigning an empty recordset lets go of the result this window held.
    ErgebnisSatz = jet::Recordset();
}

void StatistikBefehleRegistrieren() {
    BefehlRegistrieren("Umsatzstatistik", [](const Befehlsaufruf&) {
        // Each call creates a new window without a parent and passes it to ArbeitsfensterZeigen.
        // The callback holds the bare pointer, so it may run only while that window exists.
        auto* fenster = new Umsatzstatistik;
        ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
    });
    BefehlRegistrieren("Umsatzvergleich", [](const Befehlsaufruf&) {
        auto* fenster = new Umsatzvergleich;
        ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
    });
}

} // namespace zarfin
