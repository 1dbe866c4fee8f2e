/*
 * Compares the sales of customers for up to nine articles over several years and shows them in a
 * grid. A change to an input goes through Neuberechnen to VergleichBerechnen, which gathers the
 * inputs, computes Ergebnis and has ErgebnisZeigen turn it into columns; the customer search calls
 * VergleichBerechnen directly. Ergebnis is shared: the grid displays its table by address, and the
 * chart and the toolbar state read it too. Form_Load restores the saved settings before computing
 * is allowed, and Entladen writes them back.
 */
#include "statistics/windows/Umsatzvergleich.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Nachschlagen.h"
#include "core/TextHilfen.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "database/HauptDatenbank.h"
#include "exchange/Datenexport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/log/ErrorLog.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/MDIForm1.h"
#include "statistics/VergleichGrafik.h"
#include "statistics/VergleichVorgaben.h"
#include "statistics/windows/Grafik1.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDrucken.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kVergleichLeistenDatei = QStringLiteral("MenuUmsatzVergleich.cb2");
// Tools are separated by "|" and their parts by ";". The first part is the name that
// ActiveBar21_ToolClick compares, so a name has to be changed in both places.
const QString kVergleichWerkzeuge = QStringLiteral(
    "DruckenTabelle;Drucken&Tab;Drucken;Daten per Tabellendruck ausdrucken;Alt+T|"
    "Suchen;Kundensuche;;Datensuche für Kundendaten aufrufen;F3|"
    "Grafik;&Grafik;Grafik;Umsatzgrafik anzeigen;Alt+G|"
    "Export;&Export;;Allgemeinen Datenexport durchführen;Alt+E||"
    "Schließen;;;Arbeitsfenster schließen;");
const QString kKundenHilfe = QStringLiteral("Auswahl, wie die Kundenzeilen angezeigt werden sollen");
const QString kArtikelHilfe = QStringLiteral("Auswahl, wie die Artikelspalten angezeigt werden sollen");
constexpr int kVergleichHilfeKontext = 380;
constexpr qint64 kVergleichFußFarbe = 0xFFFF00;
constexpr qint64 kVergleichMarkiert = 0x008080;
constexpr qint64 kVergleichBlau = 0x0000FF;
constexpr int kTwipsJePixel = 15;
// In twips, the unit of the column widths, this is 420 * 15 = 6300.
constexpr int kKundenBreiteHöchstens = 420;  // pixels

} // namespace

// The controls must exist before their signals are connected. Their values are set later, in
// Form_Load.
Umsatzvergleich::Umsatzvergleich(QWidget* parent) : StatistikFenster("Umsatzvergleich", kVergleichHilfeKontext, true, parent) {
    Aufbauen();
    SteuerelementeVerbinden();
}

Umsatzvergleich::~Umsatzvergleich() = default;

void Umsatzvergleich::Aufbauen() {
    // Has to come first: it creates the two frames that the controls below take as parents.
    FlächeAufbauen("Kundendaten", 0, "Artikeldaten", 1);
    QWidget* kunden = C1Elastic1[1];
    QWidget* artikel = C1Elastic1[2];

    const char* texte[4] = {"&Einzelkunden", "&Nur Gesamtsumme", "&Artikel hintereinander", "&Monate hintereinander"};
    const char* tips[4] = {"Umsatz nach Vorgängen (RG + GS)", "Umsatz nach Rechnungsbuch", "Gruppiert nach Einzeldaten",
                           "Gesamtumsatz summiert"};
    for (int i = 0; i < 4; ++i) {
        // The parent does the grouping: radio buttons with the same parent exclude each other, so
        // 0 and 1 form one pair and 2 and 3 another, independent of the first.
        Option1[i] = new QRadioButton(QString::fromUtf8(texte[i]), i < 2 ? kunden : artikel);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setToolTip(QString::fromUtf8(tips[i]));
    }
    auto* k = new QVBoxLayout(kunden);
    k->addWidget(Option1[0]);
    k->addWidget(Option1[1]);
    k->addStretch(1);

    const char* jahrTips[2] = {"Welches Jahr soll mit Vorjahren verglichen werden",
                               "Wieviele Jahre sollen mit dem Auswertungsjahr verglichen werden"};
    const char* jahrTexte[2] = {"Jahr", "Vorjahre"};
    auto* a = new QGridLayout(artikel);
    QLabel* beschriftung[2];
    for (int i = 0; i < 2; ++i) {
        Vorjahr[i] = new input::TDBNumber(artikel);
        Vorjahr[i]->setObjectName(QStringLiteral("Vorjahr_%1").arg(i));
        Vorjahr[i]->setAccessibleName(QString::fromUtf8(jahrTexte[i]));
        Vorjahr[i]->setToolTip(QString::fromUtf8(jahrTips[i]));
        Vorjahr[i]->setDisplayFormat("0");
        Vorjahr[i]->setEditFormat("0");
        // Room for five digits and a margin, which fits the largest year, 9999.
        Vorjahr[i]->setFixedWidth(Vorjahr[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        beschriftung[i] = new QLabel(QString::fromUtf8(jahrTexte[i]), artikel);
        beschriftung[i]->setBuddy(Vorjahr[i]);
    }
    Vorjahr[0]->setRange(1900, 9999);
    Vorjahr[1]->setRange(0, 99);
    ArtikelalsMenge = StatistikSchalter(artikel, "ArtikelalsMenge", "als Liefermenge", "Artikelumsatz als Liefermenge statt Nettopreis");
    Spaltensummen = StatistikSchalter(artikel, "Spaltensummen", "Spaltensummen", "Spaltensummen anzeigen");
    TDBGrid2 = new grid::TDBGrid(artikel);
    TDBGrid2->setObjectName("TDBGrid2");
    TDBGrid2->setAccessibleName("Zu vergleichende Artikel");
    // Two lines of inputs above the article row, so that the window fits a screen of 1,000 pixels.
    a->addWidget(Option1[2], 0, 0);
    a->addWidget(Option1[3], 0, 1);
    a->addWidget(ArtikelalsMenge, 0, 2);
    a->addWidget(Spaltensummen, 0, 3);
    auto* jahre = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        jahre->addWidget(beschriftung[i]);
        jahre->addWidget(Vorjahr[i]);
        jahre->addSpacing(12);
    }
    jahre->addStretch(1);
    a->addLayout(jahre, 1, 0, 1, 4);
    a->addWidget(TDBGrid2, 2, 0, 1, 5);
    // The empty fifth column takes up the spare width, so the inputs stay together on the left
    // while the article grid spans the full width.
    a->setColumnStretch(4, 1);
}

// Sets defaults and shows an empty table, then overlays the saved settings. Setting the values
// here starts no computation: setChecked emits no clicked signal, and Neuberechnen ignores changed
// numbers until Geladen is set.
void Umsatzvergleich::Form_Load() {
    Vorjahr[0]->setValue(QDate::currentDate().year());
    Option1[0]->setChecked(true);
    Option1[2]->setChecked(true);
    ErgebnisZeigen();

    const VergleichVorgaben v = VergleichVorgabenLesen();
    // Checking one button of a pair unchecks the other, so the default set above needs no reset.
    Option1[v.NurGesamtsumme ? 1 : 0]->setChecked(true);
    Option1[v.MonateHintereinander ? 3 : 2]->setChecked(true);
    // An empty setting clears the input, which is not the same as the valid entry 0.
    if (v.Vorjahre.isEmpty()) Vorjahr[1]->clearValue();
    else Vorjahr[1]->setValue(v.Vorjahre.toDouble());
    // The articles lie in array columns 1 to 9, while the settings count from 0; Entladen reverses
    // the shift.
    for (int i = 0; i < 9; ++i) ArtikelArray.setValue(0, i + 1, v.Artikel[std::size_t(i)]);
    ArtikelalsMenge->setChecked(v.ArtikelalsMenge);
    Spaltensummen->setChecked(v.Spaltensummen);

    grid::ColumnSet artikel;
    const int artikelBreite = (TDBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("9. ArtikelNr")) + 16) * kTwipsJePixel;
    for (int i = 1; i <= 9; ++i) {
        grid::Column c;
        c.caption = QString::number(i) + ". ArtikelNr";
        c.width = artikelBreite;
        c.button = true;  // opens the article list, as F4/F5 do
        artikel.columns << c;
    }
    artikel.allowUpdate = true;
    artikel.recordSelectors = false;
    artikel.alternatingRows = false;
    TDBGrid2->setColumnSet(artikel);
    TDBGrid2->setArray(&ArtikelArray);
    TDBGrid2->setFixedHeight(TDBGrid2->sizeHint().height());
    // Stands at the end so that the saved values are already in the controls when loading is
    // completed.
    LadenAbschließen(kVergleichLeistenDatei, kVergleichWerkzeuge);
}

// Collects the inputs for one computation. An empty number input leaves the default of
// VergleichEingaben in place instead of becoming 0.
VergleichEingaben Umsatzvergleich::Eingaben() const {
    VergleichEingaben e;
    e.NurGesamtsumme = Option1[1]->isChecked();
    e.MonateHintereinander = Option1[3]->isChecked();
    e.ArtikelalsMenge = ArtikelalsMenge->isChecked();
    e.Spaltensummen = Spaltensummen->isChecked();
    if (Vorjahr[0]->value()) e.Auswertungsjahr = int(*Vorjahr[0]->value());
    if (Vorjahr[1]->value()) e.Vorjahre = int(*Vorjahr[1]->value());
    // The article row as the grid holds it, a cell still in edit included.
    for (int i = 0; i < 9; ++i) e.Artikel[std::size_t(i)] = WertAlsText(TDBGrid2->columnValue(i));
    e.Kunden = KundenListe;
    return e;
}

// The guard keeps signals raised while the window is being loaded from starting computations with
// half-restored inputs.
void Umsatzvergleich::Neuberechnen() {
    if (Geladen) VergleichBerechnen();
}

void Umsatzvergleich::SteuerelementeVerbinden() {
    // clicked reacts to the user alone. toggled would also fire when Form_Load sets the buttons,
    // and twice for each change within a pair.
    for (QRadioButton* knopf : Option1) connect(knopf, &QRadioButton::clicked, this, &Umsatzvergleich::Neuberechnen);
    for (QCheckBox* box : {ArtikelalsMenge, Spaltensummen})
        connect(box, &QCheckBox::clicked, this, &Umsatzvergleich::Neuberechnen);
    for (input::TDBNumber* feld : Vorjahr)
        connect(feld, &input::TDBNumber::valueChanged, this, &Umsatzvergleich::Neuberechnen);
    // An unknown article number cancels the update before the cell accepts it; AfterColUpdate then
    // deals with accepted entries.
    connect(TDBGrid2, &grid::TDBGrid::BeforeColUpdate, this,
            [this](int spalte, const QVariant&, bool* abbruch) { *abbruch = !ArtikelPrüfen(spalte); });
    connect(TDBGrid2, &grid::TDBGrid::AfterColUpdate, this, [this](int spalte) {
        const QString text = WertAlsText(TDBGrid2->columnValue(spalte));
        // The check ignores surrounding blanks, so " 4711 " passes and is stored here as "4711"
        // before the computation reads it.
        if (text.trimmed() != text) TDBGrid2->setColumnValue(spalte, text.trimmed());
        Neuberechnen();
    });
    connect(TDBGrid2, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) {
        if (taste != Qt::Key_F4 && taste != Qt::Key_F5) return;
        *verbraucht = true;
        ArtikelAuswählen();
    });
    connect(TDBGrid2, &grid::TDBGrid::ButtonClick, this, [this](int) { ArtikelAuswählen(); });
    // The arrow keys scroll the result by whole columns.
    connect(TDBGrid1, &grid::TDBGrid::KeyDown, this, [this](int taste, bool*) {
        if (taste == Qt::Key_Right) TDBGrid1->scrollColumns(1);
        else if (taste == Qt::Key_Left) TDBGrid1->scrollColumns(-1);
    });
    connect(TDBGrid1, &grid::TDBGrid::FetchScrollTips, this, [this](int, qint64 zeile, QString* text) {
        *text = "Kunde: " + TDBGrid1->model()->displayText(zeile, 0);
    });
}

// Decides whether an article number may stay in its cell. An empty cell is accepted, which is how
// an article is removed from the comparison. If the search itself fails, the error is logged and
// the number is refused as if it did not exist.
bool Umsatzvergleich::ArtikelPrüfen(int spalte) {
    const QString text = TDBGrid2->columnValue(spalte).toString().trimmed();
    if (text.isEmpty()) return true;
    try {
        // Seek works through the current index of a table-type recordset, so ArtikelSatz must be
        // open with its index set.
        ArtikelSatz.Seek("=", {text});
        if (!ArtikelSatz.NoMatch()) return true;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzvergleich.ArtikelPrüfen"), fehler);
    }
    dialogs::message("Der Artikel " + text + " ist leider nicht vorhanden.");
    TDBGrid2->refusalTold();
    return false;
}

void Umsatzvergleich::ArtikelAuswählen() {
    // The column is noted before the list opens, so the choice lands in the cell it was called
    // from. Without a current cell the value -1 becomes column 0.
    const int spalte = std::max(0, TDBGrid2->currentColumn());
    SuchlisteAnfrage anfrage;
    try {
        anfrage.RecSet = VergleichArtikelÖffnen(HauptDatenbank);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzvergleich.Artikelauswahl"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Öffnen der Artikelliste."), fehler));
        return;
    }
    anfrage.Suchfeld = "Nummer";
    anfrage.SQLText = VergleichArtikelSQL;
    anfrage.ft = C1Elastic1[0]->font();
    anfrage.VorgabeSuchRec = TDBGrid2->currentCellText();
    anfrage.Videofeld = "Suchname";
    anfrage.StammArt = 1;
    const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage);
    // Closing the list without a choice changes nothing and starts no computation.
    if (!zeichen) return;
    try {
        // The returned bookmark belongs to the recordset handed over in the request, so the
        // article is read from that one.
        anfrage.RecSet.setBookmark(*zeichen);
        TDBGrid2->setCurrentColumn(spalte);
        TDBGrid2->setColumnValue(spalte, WertAlsText(anfrage.RecSet.value("Nummer")).trimmed());
        TDBGrid2->update();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzvergleich.Artikelauswahl"), fehler);
        return;
    }
    Neuberechnen();
    // Focus goes back to the article row last, after messages that the computation may have shown.
    TDBGrid2->setFocus();
}

void Umsatzvergleich::KundenSuchen() {
    // Noted before the dialog, which receives Suchzustand and can change it.
    const QString alteSuchSQL = Suchzustand.suchsql;
    jet::Recordset felder;
    try {
        felder = VergleichKundenÖffnen(HauptDatenbank);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzvergleich.Kundensuche"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kundendaten."), fehler));
        return;
    }
    bool suchenErsetzen = false;
    SuchDialogAufrufen(Suchzustand, felder, this, C1Elastic1[0]->font(), suchenErsetzen);
    if (Suchzustand.SuchArt == -1) KundenListe.clear();
    // An unchanged search statement ends the command here, without a new computation.
    if (Suchzustand.suchsql == alteSuchSQL) return;
    KundenListe.clear();
    if (!Suchzustand.suchsql.isEmpty()) {
        try {
            KundenListe = VergleichKundenNummern(HauptDatenbank, Suchzustand.suchsql);
            // A search that finds nobody is reset along with its state, so the dialog does not
            // open again with conditions that are no longer in force.
            if (KundenListe.isEmpty()) {
                dialogs::message("Es konnten keine Kundendaten für die Suchangaben ermittelt werden!\r\n"
                                 "Die Suche wird daher wieder ausgeschaltet.");
                SuchZustandLeeren(Suchzustand);
            }
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Umsatzvergleich.Kundensuche"), fehler);
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Ermitteln der Kundendaten."), fehler));
        }
    }
    VergleichBerechnen();
}

void Umsatzvergleich::VergleichBerechnen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++Berechnungen;
    // The namespace picks the free function rather than this method. The current year is passed in
    // addition to the inputs, whose evaluation year may be empty or a different one.
    Ergebnis = zarfin::VergleichBerechnen(HauptDatenbank, Eingaben(), QDate::currentDate().year());
    for (const QString& meldung : std::as_const(Ergebnis.Meldungen)) dialogs::message(meldung);
    // Must follow each new Ergebnis: the grid points at its table, and the columns have to match
    // the new contents.
    ErgebnisZeigen();
    // Without articles the window keeps the caption of the last table it showed.
    if (!Ergebnis.Titel.isEmpty()) setWindowTitle(Ergebnis.Titel);
    SymbolleisteFreigeben(false);
    QApplication::restoreOverrideCursor();
}

void Umsatzvergleich::ErgebnisZeigen() {
    // The customer column as wide as its longest label, within bounds.
    const QFontMetrics maß = TDBGrid1->fontMetrics();
    int kundenBreite = 2800;
    // The width starts at 2800 twips and grows with the labels: one of 300 pixels gives (300 + 16)
    // * 15 = 4740. One of 420 pixels would give 6540 and is cut to 6300 below. Measuring stops as
    // soon as the limit is reached, which saves time on long customer lists.
    for (qint64 z = 0; z < Ergebnis.Tabelle.Count(1) && kundenBreite < kKundenBreiteHöchstens * kTwipsJePixel; ++z)
        kundenBreite = std::max(kundenBreite, (maß.horizontalAdvance(WertAlsText(Ergebnis.Tabelle.Value(z, 0))) + 16) * kTwipsJePixel);
    kundenBreite = std::min(kundenBreite, kKundenBreiteHöchstens * kTwipsJePixel);
    grid::ColumnSet s;
    s.caption = Ergebnis.Titel;
    s.headLines = 2;
    s.alternatingRows = !OhneZebramuster;
    s.multiSelect = true;
    s.allowColMove = false;
    s.ensureStyle(grid::styles::HighlightRow).backColor = kVergleichMarkiert;
    // Footers need both the option and at least one article; without articles there is nothing to
    // add up.
    s.columnFooters = Eingaben().Spaltensummen && !Ergebnis.Artikel.isEmpty();
    for (int i = 0; i < Ergebnis.Spalten.size(); ++i) {
        const VergleichSpalte& v = Ergebnis.Spalten.at(i);
        grid::Column c;
        c.caption = v.Titel;
        c.dataField = QString::number(i);
        if (i > 0) {
            c.numberFormat = Ergebnis.Zahlenformat;
            c.alignment = grid::AlignRight;
            c.backColor = v.Farbe;
            // Black figures on the year sums' blue could hardly be read.
            if (v.Farbe == kVergleichBlau) c.foreColor = 0xFFFFFF;
            c.redNegatives = true;
        } else {
            c.width = kundenBreite;
        }
        c.footerBackColor = kVergleichFußFarbe;
        // value returns an empty text where no footer exists for the column, so a shorter list
        // does no harm.
        c.footerText = Ergebnis.Fußtexte.value(i);
        s.columns << c;
    }
    // The fixed pane is removed while the columns are exchanged and set up again afterwards for
    // the customer column.
    TDBGrid1->setFixedColumns(0);
    TDBGrid1->setColumnSet(s);
    // The grid reads straight from this member, so Ergebnis has to live as long as the grid shows
    // it.
    TDBGrid1->setArray(&Ergebnis.Tabelle);
    TDBGrid1->setFixedColumns(1);
    // Bookmarks in this grid are row numbers, so an old selection would now mark different
    // customers.
    TDBGrid1->clearSelectedRows();
}

bool Umsatzvergleich::hatErgebnis() const { return Ergebnis.Tabelle.Count(1) > 0; }

// True for an empty table and also for a single row, where hatErgebnis already reports a result.
bool Umsatzvergleich::AlleWerkzeugeBeimSchließen() const { return Ergebnis.Tabelle.Count(1) < 2; }

void Umsatzvergleich::ActiveBar21_ToolClick(const QString& werkzeug) {
    if (!Werkzeug(werkzeug)) return;
    // Remembers the focus before the command runs. Closing and the chart return early and leave it
    // alone; the other commands give it back at the end.
    const FokusMerken fokus;
    if (werkzeug == u"Schließen") {
        close();
        return;
    }
    if (werkzeug == u"Grafik") {
        // The new chart stays in front: focusing a control here would bring this window back over it.
        GrafikAnzeigen(GrafikDatenErmitteln());
        return;
    }
    if (werkzeug == u"Suchen") KundenSuchen();
    else if (werkzeug == u"DruckenTabelle") GridDrucken(TDBGrid1, windowTitle());
    else if (werkzeug == u"Export") Exportieren();
    fokus.zurückgeben();
}

// Charts the result from Ergebnis rather than from the grid's texts. A limit setting that is not a
// number is passed on as 0.
GrafikDaten Umsatzvergleich::GrafikDatenErmitteln() const {
    bool zahl = false;
    const int höchstens = IniLesen("Window State", "GrafikMaximalDaten", "50").toInt(&zahl);
    std::optional<qint64> zeile;
    const QList<QByteArray> gewählt = TDBGrid1->selectedBookmarks();
    // The bookmark is the row number as text, so "4" means row 4. With several rows selected the
    // first one counts; with none, zeile stays empty.
    if (!gewählt.isEmpty()) zeile = gewählt.first().toLongLong();
    return VergleichGrafikDaten(Ergebnis, Option1[1]->isChecked(), Option1[3]->isChecked(), zeile, zahl ? höchstens : 0,
                                [](const QString& nummer) { return ArtikelSuchname(nummer); });
}

// The table is computed in memory and has no statement or recordset behind it, so the grid itself
// is handed to the export.
void Umsatzvergleich::Exportieren() {
    if (!BefehlAufrufen<bool>(DatenexportBefehl,
                              DatenexportAufruf{this, QStringLiteral("Umsatzvergleich"), QString(), nullptr,
                                                TDBGrid1, std::nullopt}))
        NichtVerfügbar(QStringLiteral("Export"));
}

// Shows a help text in the main window when a control gains the focus. The event is passed on to
// the base class in every case, so watching it does not change how the controls behave.
bool Umsatzvergleich::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    if (typ == QEvent::FocusIn) {
        if (MDIForm1* haupt = MDIForm1::Instanz()) {
            auto* w = qobject_cast<QWidget*>(watched);
            QString text;
            if (watched == Option1[0] || watched == Option1[1]) text = kKundenHilfe;
            else if (watched == Option1[2] || watched == Option1[3]) text = kArtikelHilfe;
            else if (watched == ArtikelalsMenge)
                text = "Einstellung, ob der Artikelumsatz als Liefermenge oder Nettopreis ermittelt werden soll";
            else if (watched == Spaltensummen)
                text = "Einstellung, ob für jede Spalte Summen als Fusszeile angezeigt werden sollen";
            else if (w && TDBGrid1->isAncestorOf(w)) text = "Diese Umsätze sind ermittelt worden";
            else if (w && TDBGrid2->isAncestorOf(w))
                text = "Nach diesen Artikeln soll verglichen werden. Artikelauswahl per F4/F5-Taste.";
            else if (watched == Vorjahr[0] || watched == Vorjahr[1]) text = w->toolTip();
            if (!text.isEmpty()) haupt->Hilfe(text);
        }
    }
    return StatistikFenster::eventFilter(watched, event);
}

// Saves the settings that Form_Load restores. The evaluation year and the customer selection are
// not among them: a new window begins with the current year.
void Umsatzvergleich::Entladen() {
    TDBGrid2->update();
    VergleichVorgaben v;
    v.NurGesamtsumme = Option1[1]->isChecked();
    v.MonateHintereinander = Option1[3]->isChecked();
    // An empty input is stored as an empty text and 0 as "0", which lets Form_Load tell the two
    // apart.
    v.Vorjahre = Vorjahr[1]->value() ? QString::number(qint64(*Vorjahr[1]->value())) : QString();
    for (int i = 0; i < 9; ++i) v.Artikel[std::size_t(i)] = WertAlsText(ArtikelArray.Value(0, i + 1));
    v.ArtikelalsMenge = ArtikelalsMenge->isChecked();
    v.Spaltensummen = Spaltensummen->isChecked();
    // A failed save is only recorded in the error log and does not keep the window from closing.
    if (!VergleichVorgabenSchreiben(v))
        errorlog::record(QStringLiteral("Umsatzvergleich.Form_Unload"), 0, "Vorgaben nicht gespeichert");
}

} // namespace zarfin
