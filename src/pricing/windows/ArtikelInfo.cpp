/*
 * Builds the article window: an article list on the left, six pages on the right with prices,
 * backorders and other rows for the current article, and a small margin calculator. The caller
 * passes its wishes through SuchArtikel before showing the window; the first show event then loads
 * settings and data and activates the handlers. From then on a row change in the article list
 * refills the number fields and the price page, and queries the visible page if it is another one;
 * hidden pages are queried when their tab is chosen. Two flags steer this: mAktiviert keeps
 * handlers quiet until loading is done, and binden_ while code itself fills a grid. Taking over
 * stores a result matching the visible page and closes the window, and closing saves layout and
 * position once.
 */
#include "pricing/windows/ArtikelInfo.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DatensatzHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/RechtPrüfen.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/windows/BarView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/NumberText.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "pricing/ArtikelInfoDaten.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/ArtikelInfoaufruf.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"
#include "ui/windows/clsGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

namespace {

constexpr int kArtikelInfoHilfe = 790;
// Grid column widths are kept in twips, 1440 to the inch, which makes 15 per pixel at 96 dpi.
constexpr int kTwipsProPixel = 15;
const QString kÜbernehmen = QStringLiteral("Daten übernehmen");
// Entries are separated by |, their fields by semicolons. The first field is the tool's name and
// must stay equal to kÜbernehmen, because the tool is looked up and compared by that name.
const QString kSymbolleiste = QStringLiteral("Daten übernehmen;&Daten übernehmen;Ändern;Markierten Preis/Daten "
                                             "übernehmen;Alt+D|Schließen;;;Arbeitsfenster schließen");

// The number inputs: label and format (2 price, 3 quantity).
struct Zahlfeld {
    const char* beschriftung;
    int format;
};
// The position here is the index into MskZahl, and code throughout the window addresses the fields
// by that number, so entries must not be reordered. Entry 3 carries -1 because Form_Load hands it
// a percent mask of its own.
const Zahlfeld kZahlfelder[11] = {
    {"Preiseinheit", 3}, {"EK", 2},        {"Ziel-Spanne %", 2},     {"Spanne %", -1},
    {"Gewinn", 2},       {"VK-Aktuell", 2}, {"VK-Normal", 2},         {"Bestand", 3},
    {"aktueller Bestand", 3}, {"offene Bestellungen", 3}, {"zu erwartender Bestand", 3}};

// A list column: field, share of the width in percent (0 for the rest, -1 hidden),
// format (2 price, 3 quantity, 9 short date, -1 none), alignment.
struct Listenspalte {
    QString feld;
    int anteil;
    int format;
    int ausrichtung;
};

// The field names must match those of the page's recordset, except on the price page, whose two
// columns show the columns 0 and 1 of preise_. Each page has exactly one column with share 0, its
// last, which spaltenbreitenSetzen relies on to fill the width. VorgangNr and ZeilenNr are hidden
// but stay listed, since together they identify a backorder row on takeover.
QList<Listenspalte> listenspalten(int seite) {
    // The price column's name follows the gross or net mode. ActiveBar21_ToolClick picks the same
    // name when it reads a price from the history page, so both places must change together.
    const QString preis = BruttoModus ? QStringLiteral("Brutto") : QStringLiteral("Netto");
    using grid::AlignGeneral, grid::AlignLeft, grid::AlignRight;
    switch (seite) {
    case SeitePreise: return {{"Preisart", 70, -1, AlignGeneral}, {"Preis", 0, 2, AlignRight}};
    case SeiteRückstände:
        return {{"ArtikelNr", 30, -1, AlignGeneral}, {"Vom", 20, 9, AlignLeft},   {"VorgangNr", -1, -1, AlignGeneral},
                {"ZeilenNr", -1, -1, AlignGeneral},  {preis, 25, 2, AlignRight}, {"Rückstand", 0, 3, AlignRight}};
    case SeiteHistorie:
        return {{"Art", 25, -1, AlignGeneral}, {"Vom", 20, 9, AlignLeft}, {"KundenNr", 25, -1, AlignGeneral},
                {preis, 0, 2, AlignRight}};
    case SeiteLieferauskunft:
        return {{"Art", 25, -1, AlignGeneral}, {"Bestellt am", 25, 9, AlignLeft}, {"Menge", 0, 3, AlignRight}};
    case SeiteEKPreise:
        return {{"Lieferant", 25, -1, AlignGeneral}, {"Bemerkung", 50, -1, AlignLeft}, {"Preis", 0, 2, AlignRight}};
    default:
        return {{"SerienNr", 25, -1, AlignGeneral}, {"KundenNr", 25, -1, AlignLeft}, {"Zugang", 25, 9, AlignGeneral},
                {"Abgang", 0, 9, AlignGeneral}};
    }
}

// Indexed by page number for the pages 0 to 4. The last page has no text, so the FocusIn loop in
// eventFilter stops before it; a sixth entry needs that bound raised as well.
const char* kListenhilfe[5] = {"Diese Preise sind vorhanden", "Diese Rückstände sind vorhanden (Bestellmenge > Liefermenge)",
                               "Diese Preise sind in anderen Vorgängen vorhanden",
                               "Diese noch offenen Bestellungen sind vorhanden", "Diese EK-Preise sind vorhanden"};

} // namespace

// The order matters: number fields and lists are created first because the page builders put them
// into their layouts, and Check1 comes into being in listenseiteBauen, so it can be connected only
// after the pages exist. No data is read here; that waits for the first show event.
ArtikelInfo::ArtikelInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ArtikelInfo"));
    setWindowTitle(QStringLiteral("Artikel-Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QWidget* fläche = SymbolleistenHülle(this, hülle_);
    auto* flächenLayout = new QVBoxLayout(fläche);
    flächenLayout->setContentsMargins(4, 4, 4, 4);

    C1Elastic1 = new QSplitter(Qt::Horizontal, fläche);
    C1Elastic1->setObjectName(QStringLiteral("C1Elastic1"));
    C1Elastic1->setChildrenCollapsible(false);
    flächenLayout->addWidget(C1Elastic1);
    TDBGrid1 = new grid::TDBGrid(C1Elastic1);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setAccessibleName(QStringLiteral("Artikelliste"));
    VSIndexTab1 = new QTabWidget(C1Elastic1);
    VSIndexTab1->setObjectName(QStringLiteral("VSIndexTab1"));
    VSIndexTab1->setAccessibleName(QStringLiteral("Seiten"));
    // Extra width from resizing is shared one to two between list and pages. The starting widths
    // come later, in Form_Load.
    C1Elastic1->setStretchFactor(0, 1);
    C1Elastic1->setStretchFactor(1, 2);

    for (int i = 0; i < 11; ++i) {
        MskZahl[i] = new input::TDBNumber(this);
        MskZahl[i]->setObjectName(QStringLiteral("MskZahl_%1").arg(i));
        MskZahl[i]->setAccessibleName(QString::fromUtf8(kZahlfelder[i].beschriftung));
        MskZahl[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int s = 0; s < 6; ++s) {
        TDBList1[s] = new grid::TDBGrid(this);
        TDBList1[s]->setObjectName(QStringLiteral("TDBList1_%1").arg(s));
        TDBList1[s]->setAccessibleName(ArtikelInfoSeitentitel()[s] + QStringLiteral(" Liste"));
    }
    const QStringList titel = ArtikelInfoSeitentitel();
    VSIndexTab1->addTab(preisseiteBauen(), titel[0]);
    for (int s = 1; s < 6; ++s) VSIndexTab1->addTab(listenseiteBauen(s), titel[s]);
    VSIndexTab1->tabBar()->setCursor(Qt::PointingHandCursor);
    connect(VSIndexTab1, &QTabWidget::currentChanged, this, &ArtikelInfo::VSIndexTab1_Switch);
    // Keeps the list's share in percent rather than pixels, so it still fits when the window has
    // another size next time: 360 of 900 pixels gives 40. Moves before activation are ignored, as
    // they are no choice of the user.
    connect(C1Elastic1, &QSplitter::splitterMoved, this, [this] {
        if (!mAktiviert || C1Elastic1->width() <= 0) return;
        mSuchlistenBreite = float(100.0 * TDBGrid1->width() / C1Elastic1->width());
    });
    connect(Check1, &QCheckBox::clicked, this, [this] { SeitenlisteAbfragen(VSIndexTab1->currentIndex()); });
    Check1->installEventFilter(this);
    VSIndexTab1->tabBar()->installEventFilter(this);

    // The calculator: the target markup computes the price, every price change the margin.
    connect(MskZahl[5], &input::TDBNumber::valueChanged, this, &ArtikelInfo::vkGeändert);
    // While a price is being typed its value must already count for the margin and for enabling
    // the takeover tool. The parsed number is therefore set at once, then the typed text is put
    // back in case setValue reformatted it. Signals are blocked so that neither step triggers
    // handlers in between, which is why vkGeändert has to be called by hand.
    connect(MskZahl[5], &QLineEdit::textEdited, this, [this](const QString& text) {
        MskZahl[5]->blockSignals(true);
        MskZahl[5]->setValue(input::readNumber(text));
        MskZahl[5]->setText(text);
        MskZahl[5]->blockSignals(false);
        vkGeändert();
    });
    // The target markup reacts both to a changed value and to each edit of the text. During typing
    // the parsed number is passed on directly and the field's own value is left alone.
    connect(MskZahl[2], &input::TDBNumber::valueChanged, this, [this] { zielGeändert(MskZahl[2]->value()); });
    connect(MskZahl[2], &QLineEdit::textEdited, this, [this](const QString& text) { zielGeändert(input::readNumber(text)); });
    for (input::TDBNumber* feld : MskZahl) {
        feld->installEventFilter(this);
        feld->setEnterHandler([] { return TabulatorWeiter(); });
    }

    for (int s = 0; s < 6; ++s) {
        grid::TDBGrid* liste = TDBList1[s];
        // Clicking another row raises RowColChange first and clicked afterwards; clicking the
        // current row raises only clicked. The flag lets exactly one of them mark the row. Without
        // it a Ctrl click on a new row would mark it and unmark it again at once.
        connect(liste, &grid::TDBGrid::RowColChange, this, [this, s] {
            if (binden_) return;
            zeileGewechselt_ = true;
            listeMarkieren(s, false);
        });
        connect(liste->view(), &QAbstractItemView::clicked, this, [this, s] {
            if (!zeileGewechselt_) listeMarkieren(s, true);
        });
        // Keys and focus arrive at the view, mouse presses and the usable width at its viewport,
        // so both need the filter.
        liste->view()->installEventFilter(this);
        liste->view()->viewport()->installEventFilter(this);
        liste->installEventFilter(this);
    }
    connect(&ActiveBar21, &bars::Bar::toolClick, this, [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
}

// Members such as preise_ are destroyed before the QObject base class would delete the child
// widgets, so the grids are deleted here while their data still exists. The flag must be set
// first, because deleting widgets sends events through eventFilter, which walks over TDBList1.
ArtikelInfo::~ArtikelInfo() {
    abgebaut_ = true;
    // The price list reads this window's table: the grids go first.
    qDeleteAll(findChildren<grid::TDBGrid*>());
}

// Lays out the price page in four columns, with a caption above each field. The number fields and
// the list must already exist; adding them to the layout moves them onto this page.
QWidget* ArtikelInfo::preisseiteBauen() {
    auto* seite = new QWidget;
    auto* raster = new QGridLayout(seite);
    for (int i = 0; i < 3; ++i) {
        C1Label1[i] = new QLabel(seite);
        C1Label1[i]->setObjectName(QStringLiteral("C1Label1_%1").arg(i));
        C1Label1[i]->setFrameShape(QFrame::StyledPanel);
    }
    const char* etiketten[3] = {"Nummer", "Suchname", "Mengeneinheit"};
    // One logical row takes two grid rows, caption and field: row 1 puts the caption in grid row 2
    // and the field in grid row 3. Three such rows fill 0 to 5, so the list begins at grid row 6.
    auto feld = [&](QWidget* w, const QString& text, int zeile, int spalte) {
        auto* beschriftung = new QLabel(text, seite);
        beschriftung->setBuddy(w);
        raster->addWidget(beschriftung, zeile * 2, spalte);
        raster->addWidget(w, zeile * 2 + 1, spalte);
    };
    feld(C1Label1[0], QString::fromUtf8(etiketten[0]), 0, 0);
    feld(C1Label1[1], QString::fromUtf8(etiketten[1]), 0, 1);
    raster->addWidget(new QLabel(QStringLiteral("Bestand"), seite), 0, 3);
    raster->addWidget(MskZahl[7], 1, 3);
    feld(C1Label1[2], QString::fromUtf8(etiketten[2]), 1, 0);
    feld(MskZahl[0], QStringLiteral("Preiseinheit"), 1, 1);
    feld(MskZahl[1], QStringLiteral("EK"), 1, 2);
    feld(MskZahl[6], QStringLiteral("VK-Normal"), 1, 3);
    feld(MskZahl[2], QStringLiteral("Ziel-Spanne %"), 2, 0);
    feld(MskZahl[3], QStringLiteral("Spanne %"), 2, 1);
    feld(MskZahl[4], QStringLiteral("Gewinn"), 2, 2);
    feld(MskZahl[5], QStringLiteral("VK-Aktuell"), 2, 3);
    raster->addWidget(TDBList1[0], 6, 0, 1, 4);
    raster->setRowStretch(6, 1);
    for (int c = 0; c < 4; ++c) raster->setColumnStretch(c, 1);
    QPalette blau = MskZahl[5]->palette();
    blau.setColor(QPalette::Text, QColor(0, 0, 255));
    MskZahl[5]->setPalette(blau);
    // The computed and bound fields are shown only.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9, 10}) MskZahl[i]->setReadOnly(true);
    return seite;
}

// Builds one of the pages 1 to 5: a heading above the list, plus a check box on the backorder page
// and three stock fields on the delivery page. The heading's text is set later in
// listenEinrichten, when the customer number is known.
QWidget* ArtikelInfo::listenseiteBauen(int s) {
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    if (s == SeiteRückstände) {
        Check1 = new QCheckBox(QStringLiteral("Nur für den aktuellen Artikel ermitteln"), seite);
        Check1->setObjectName(QStringLiteral("Check1"));
        // Ticked from the start, so the first query is limited to the current article. Only a
        // user's click starts a new query, since clicked does not fire for setChecked.
        Check1->setChecked(true);
        spalte->addWidget(Check1);
    }
    Listenüberschrift[s] = new QLabel(seite);
    Listenüberschrift[s]->setObjectName(QStringLiteral("Listenueberschrift_%1").arg(s));
    spalte->addWidget(Listenüberschrift[s]);
    spalte->addWidget(TDBList1[s], 1);
    if (s == SeiteLieferauskunft) {
        auto* raster = new QGridLayout;
        // The fields 8 to 10 of MskZahl go to the rows 0 to 2 of this small grid.
        for (int i = 8; i <= 10; ++i) {
            auto* beschriftung = new QLabel(QString::fromUtf8(kZahlfelder[i].beschriftung), seite);
            beschriftung->setBuddy(MskZahl[i]);
            raster->addWidget(beschriftung, i - 8, 0);
            raster->addWidget(MskZahl[i], i - 8, 1);
        }
        raster->setColumnStretch(2, 1);
        spalte->addLayout(raster);
    }
    return seite;
}

// Must be called before the window is first shown, because loading reads these values once.
// mArtikelNr is just the starting point: afterwards it follows the current row of the article
// list.
void ArtikelInfo::SuchArtikel(bool RückgabeErlaubt, const QFont& Schrift, const QString& kdnr, const QString& Nr) {
    mRückgabeErlaubt = RückgabeErlaubt;
    mFont = Schrift;
    mKdNr = kdnr;
    mArtikelNr = Nr;
}

// A window can be shown several times, for instance after being hidden, but loading must happen
// once. Form_Load comes before Form_Activate because the latter positions within the article list
// that the former has queried.
void ArtikelInfo::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    if (geladen_) return;
    geladen_ = true;
    Form_Load();
    Form_Activate();
}

// Sets up fields, lists, the article query, splitter and tool bar in an order where later steps
// use earlier ones. mAktiviert is still false, so the row changes this causes do not refill the
// pages.
void ArtikelInfo::Form_Load() {
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("Info"), QStringLiteral("32.ico"))));
    FensterPosition(this, false, false, 80);
    for (int i = 0; i < 11; ++i)
        ZahlfeldEinrichten(MskZahl[i], kZahlfelder[i].format, i == 3 ? QStringLiteral("###,##0.00 %") : QString());
    for (int s = 0; s < 6; ++s) listenEinrichten(s);

    bool ohneLayout = false;
    // The stored layout comes first because the query below is built from the grid's columns and
    // the sort field and direction. The basic layout used when none was stored needs the opened
    // recordset, so it follows the query.
    GridLayoutLaden(TDBGrid1, "StammListe" + objectName(), mSortFeld, mSortRichtung, ohneLayout);
    ArtikellisteAbfragen();
    if (ohneLayout) GridGrundeinstellung(1, Data1[0], TDBGrid1, mSortFeld, mSortRichtung, false, false);
    TDBGrid1->changeColumns([](grid::ColumnSet& spalten) {
        spalten.alternatingRows = !OhneZebramuster;
        spalten.filterBar = true;
        spalten.multiSelect = false;
        spalten.allowUpdate = false;
        spalten.allowAddNew = false;
        spalten.allowDelete = false;
    });
    GridNegativRot(TDBGrid1);
    GridNeuSort = new clsGrid(this);
    GridNeuSort->theGrid(TDBGrid1, Data1[0], mSortFeld, mSortRichtung, QStringLiteral("Artikel-Liste"), QString());
    // A new filter or sort order is not applied to the rows in memory; its settings are copied
    // into the members and the article list is queried again with them.
    connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, [this] {
        mFilterText = GridNeuSort->FilterSuchText();
        mSortFeld = GridNeuSort->GridSortFeld();
        mSortRichtung = GridNeuSort->GridSortRichtung();
        ArtikellisteAbfragen();
    });
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, &ArtikelInfo::Data1_Reposition);

    mSuchlistenBreite = SuchlistenbreiteLesen(IniLesen(objectName(), QStringLiteral("Suchlistebreite"), QString()));
    // Without a stored width the list takes a third.
    const int gesamt = C1Elastic1->width();
    // A stored share of 40 in a splitter 900 pixels wide gives the list 360 pixels and the pages
    // 540. The value 0 stands for nothing stored, and mSuchlistenBreite stays 0 until the user
    // moves the splitter, so the default is not written back.
    const int links = int(gesamt * (mSuchlistenBreite != 0 ? mSuchlistenBreite : 100.0f / 3) / 100);
    C1Elastic1->setSizes({links, std::max(0, gesamt - links)});
    // A default QFont equals the application's font, so there is nothing to change then. The font
    // goes to the widgets that exist by now, which is why this comes after the pages are built.
    if (mFont != QFont()) {
        for (QWidget* w : hülle_->centralWidget()->findChildren<QWidget*>()) w->setFont(mFont);
    }

    mMenudatei = "Menu" + objectName() + ".cb2";
    Menü = new clsMenuBar(this);
    Menü->theBar(mMenudatei, kSymbolleiste, &ActiveBar21);
    mitb = ActiveBar21.band(QStringLiteral("mitb"));
    // When the caller expects no result, the takeover tool is hidden before the bar is drawn. The
    // band may be missing, so mitb is checked for null wherever it is used.
    if (bars::Tool* werkzeug = mitb ? mitb->tool(kÜbernehmen) : nullptr) werkzeug->visible = mRückgabeErlaubt;
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
}

// Turns the column table of one page into the grid's column set. It runs once per list during
// loading, before any page has rows, and binds the price page to preise_ for good.
void ArtikelInfo::listenEinrichten(int s) {
    grid::TDBGrid* liste = TDBList1[s];
    const QList<Listenspalte> spalten = listenspalten(s);
    QStringList felder;
    for (const Listenspalte& sp : spalten) felder << sp.feld;
    grid::ColumnSet satz = grid::plainColumns(felder);
    for (qsizetype i = 0; i < spalten.size(); ++i) {
        grid::Column& c = satz.columns[i];
        const Listenspalte& sp = spalten[i];
        c.alignment = sp.ausrichtung;
        c.visible = sp.anteil >= 0;
        if (sp.format == 2 || sp.format == 3) c.numberFormat = ZahlenFormate[std::size_t(sp.format)];
        else if (sp.format == 9) c.numberFormat = QStringLiteral("Short Date");
    }
    satz.alternatingRows = !OhneZebramuster;
    satz.recordSelectors = false;
    satz.allowUpdate = false;
    // Several rows can be taken over from the backorder page alone; the other pages yield a single
    // value.
    satz.multiSelect = s == SeiteRückstände;
    satz.extendRightColumn = true;
    liste->setColumnSet(satz);
    spaltenbreitenSetzen(s);
    if (s > 0) Listenüberschrift[s]->setText(SeitenÜberschrift(s, mKdNr, mRückgabeErlaubt));
    if (s == 0) {
        // The upper row bound of -1 means no rows yet, while the two columns and their types are
        // fixed already. SeiteNullFüllen sets the row count anew for each article.
        preise_.ReDim(0, -1, 0, 1);
        preise_.setColumnType(0, grid::DatenArray::Text);
        preise_.setColumnType(1, grid::DatenArray::Zahl);
        binden_ = true;
        liste->setArray(&preise_);
        binden_ = false;
    }
}

// The columns share the list's width as the page gives it; the last one takes the rest.
void ArtikelInfo::spaltenbreitenSetzen(int s) {
    grid::TDBGrid* liste = TDBList1[s];
    const QList<Listenspalte> spalten = listenspalten(s);
    // Before the layout has settled the viewport may be very narrow, so at least 200 pixels are
    // assumed. A later resize of the viewport calls this method again through eventFilter.
    const int breite = std::max(200, liste->view()->viewport()->width()) * kTwipsProPixel;
    liste->changeColumns([&](grid::ColumnSet& satz) {
        int rest = breite;
        // The fixed shares are subtracted first; the remainder is known only afterwards, hence the
        // second loop. With a viewport of 400 pixels, 6000 twips, the price page gives Preisart 70
        // percent, 4200, and Preis the remaining 1800 less two pixels, 1770. The remainder column
        // keeps at least 600 twips, or 40 pixels.
        for (qsizetype i = 0; i < spalten.size() && i < satz.columns.size(); ++i)
            if (spalten[i].anteil > 0) {
                satz.columns[i].width = breite * spalten[i].anteil / 100;
                rest -= satz.columns[i].width;
            }
        for (qsizetype i = 0; i < spalten.size() && i < satz.columns.size(); ++i)
            if (spalten[i].anteil == 0) satz.columns[i].width = std::max(rest - 2 * kTwipsProPixel, 600);
    });
}

// Switches the handlers on, then moves to the article asked for, or to the first row if none was
// given or found. binden_ holds back the row change that setBookmark causes, so that
// Data1_Reposition runs once, explicitly, after the position is settled.
void ArtikelInfo::Form_Activate() {
    mAktiviert = true;
    binden_ = true;
    try {
        bool gefunden = false;
        if (!mArtikelNr.isEmpty() && !(Data1[0].Bof() && Data1[0].Eof())) {
            Data1[0].FindFirst(ArtikelKriterium(mArtikelNr));
            gefunden = !Data1[0].NoMatch();
        }
        if (!gefunden && !(Data1[0].Bof() && Data1[0].Eof())) Data1[0].MoveFirst();
        // With an empty list there is no bookmark to take; the empty one makes Data1_Reposition
        // clear the fields.
        TDBGrid1->setBookmark(Data1[0].Bof() || Data1[0].Eof() ? QByteArray() : Data1[0].Bookmark());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArtikelInfo.Form_Activate"), fehler);
    }
    binden_ = false;
    Data1_Reposition();
    mPreis.reset();
    SeitenlisteAbfragen(VSIndexTab1->currentIndex());
    ÜbernahmeFreigeben(VSIndexTab1->currentIndex());
    // When a value can be returned, focus starts in the price list, where Enter takes over the
    // marked price directly. For mere lookup it starts in the article list.
    if (mRückgabeErlaubt) TDBList1[0]->view()->setFocus();
    else TDBGrid1->view()->setFocus();
}

// Queries the article list with the current filter and sort order. If that fails, the user sees
// the error and the standard query is tried, so a bad filter or sort field does not leave the
// window without articles.
void ArtikelInfo::ArtikellisteAbfragen() {
    const QString sql = ArtikellisteSQL(mFilterText, TDBGrid1->columnSet(), mSortFeld, mSortRichtung);
    jet::Recordset satz;
    try {
        satz = HauptDatenbank.OpenRecordset(sql, jet::dbOpenDynaset, jet::dbReadOnly);
        DatensätzeZählen(satz);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArtikelInfo.ArtikellisteAbfragen"), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler, "\r\r", QStringLiteral("Fehler: ")));
        try {
            satz = HauptDatenbank.OpenRecordset(ArtikellisteStandardSQL(), jet::dbOpenDynaset, jet::dbReadOnly);
        } catch (const std::exception& auchDas) {
            jet::logError(QStringLiteral("ArtikelInfo.ArtikellisteAbfragen"), auchDas);
        }
    }
    // The recordset is kept in Data1 because Form_Activate searches in it and Data1_Reposition
    // clones it to read the current row.
    Data1[0] = satz;
    binden_ = true;
    TDBGrid1->setRecordset(Data1[0]);
    binden_ = false;
    // The first call comes from Form_Load, before GridNeuSort is created, so this part must wait
    // for activation. Later calls hand the new recordset to the sort helper and refresh the
    // fields, because binden_ suppressed the row change above.
    if (mAktiviert) {
        GridNeuSort->theGridRs(Data1[0], QString());
        Data1_Reposition();
    }
}

// Copies the current article row into the fields and refreshes what depends on it. Without a row,
// or when reading fails, values not read stay empty, so the fields do not keep those of the
// article before.
void ArtikelInfo::Data1_Reposition() {
    if (!mAktiviert || binden_) return;
    QVariant preis, ek, preiseinheit, bestand;
    QString nummer, suchname, einheit;
    try {
        const QByteArray marke = TDBGrid1->bookmark();
        if (!marke.isEmpty()) {
            // Reading goes through a clone so that the position of the grid's own recordset does
            // not move.
            jet::Recordset zeile = Data1[0].Clone();
            zeile.setBookmark(marke);
            nummer = zeile.value("Nummer").toString();
            suchname = zeile.value("Suchname").toString();
            einheit = zeile.value("Mengeneinheit").toString();
            preis = zeile.value("Preis");
            ek = zeile.value("EK");
            preiseinheit = zeile.value("PreisproMenge");
            bestand = zeile.value("Bestand");
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArtikelInfo.Data1_Reposition"), fehler);
    }
    mArtikelNr = nummer;
    C1Label1[0]->setText(nummer);
    C1Label1[1]->setText(suchname);
    C1Label1[2]->setText(einheit);
    MskZahl[0]->setVariantValue(preiseinheit);
    MskZahl[1]->setVariantValue(ek);
    MskZahl[6]->setVariantValue(preis);
    MskZahl[7]->setVariantValue(bestand);
    // The stock appears twice: field 7 on the price page and field 8 on the delivery page, where
    // Bestandszahlen adds the open orders to it.
    MskZahl[8]->setVariantValue(bestand);
    // The price page is refilled whichever tab is visible, which is why switching to it needs no
    // query. The fields for purchase and normal price must be set before, since the price list is
    // computed from them.
    SeiteNullFüllen();
    if (VSIndexTab1->currentIndex() > 0) SeitenlisteAbfragen(VSIndexTab1->currentIndex());
    ÜbernahmeFreigeben(VSIndexTab1->currentIndex());
}

// Fills the price list for the current article and customer and restarts the calculator. binden_
// stays set while the first row is marked, because listeMarkieren would otherwise treat that as a
// choice by the user.
void ArtikelInfo::SeiteNullFüllen() {
    const QList<Preiszeile> zeilen = Preisliste(mArtikelNr, mKdNr, MskZahl[6]->variantValue(), MskZahl[1]->variantValue());
    preise_.ReDim(0, zeilen.size() - 1, 0, 1);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        preise_.setValue(i, 0, zeilen[i].Preisart);
        preise_.setValue(i, 1, zeilen[i].Preis);
    }
    binden_ = true;
    TDBList1[0]->reload();
    TDBList1[0]->clearSelectedRows();
    TDBList1[0]->setCurrentRow(0);
    if (!zeilen.isEmpty()) TDBList1[0]->addSelectedRow(TDBList1[0]->bookmark());
    binden_ = false;
    // A special price's remark stands on its own line above the marker.
    QTableView* ansicht = TDBList1[0]->view();
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].Preisart.contains('\n'))
            ansicht->setRowHeight(int(i), 2 * ansicht->fontMetrics().lineSpacing() + 6);
    // The calculator starts from the normal price, and marking a row replaces it later. vkGeändert
    // is called explicitly because the margin also depends on the purchase price, which can differ
    // between two articles with the same selling price.
    MskZahl[5]->setVariantValue(MskZahl[6]->variantValue());
    vkGeändert();
    const std::optional<double> ek = MskZahl[1]->value();
    // A markup on a missing or zero purchase price yields no usable price, so the input is locked
    // then.
    MskZahl[2]->setEnabled(ek && *ek != 0);
}

// Queries one of the pages 1 to 5 for the current article. Page 0 is refused because its rows come
// from preise_ and not from a recordset.
void ArtikelInfo::SeitenlisteAbfragen(int Seite) {
    if (!mAktiviert || Seite < 1 || Seite > 5) return;
    ArtikelInfoAuswahl auswahl;
    auswahl.ArtikelNr = mArtikelNr;
    auswahl.KdNr = mKdNr;
    auswahl.RückgabeErlaubt = mRückgabeErlaubt;
    auswahl.NurAktuellerArtikel = Check1->isChecked();
    auswahl.Brutto = BruttoModus;
    auswahl.MitLiefermenge = BestellungMitLiefermengeAktiv;
    jet::Recordset satz;
    try {
        satz = SeiteÖffnen(Seite, auswahl);
    } catch (const std::exception& fehler) {
        // An empty page rather than the rows of the article before.
        jet::logError(QStringLiteral("ArtikelInfo.SeitenlisteAbfragen"), fehler);
    }
    Data1[Seite] = satz;
    binden_ = true;
    // After a failed query the recordset is not open; the grid is then detached from its data and
    // shows no rows.
    if (satz.isOpen()) TDBList1[Seite]->setRecordset(Data1[Seite]);
    else TDBList1[Seite]->setArray(nullptr);
    TDBList1[Seite]->clearSelectedRows();
    binden_ = false;
    // Anchor and unmark flag refer to rows of the previous result and would point at the wrong
    // ones in the new one.
    anker_ = -1;
    abgewählt_ = false;
    if (Seite == SeiteLieferauskunft) Bestandszahlen();
}

// The expected stock is current stock plus open order quantity: 12 in stock and 30 on order give
// 42. An empty stock counts as 0, and so does the open quantity if the page could not be queried.
void ArtikelInfo::Bestandszahlen() {
    const float offen = Data1[SeiteLieferauskunft].isOpen() ? OffeneMenge(Data1[SeiteLieferauskunft]) : 0.0f;
    MskZahl[9]->setValue(double(offen));
    MskZahl[10]->setValue(MskZahl[8]->value().value_or(0) + double(offen));
}

// Decides by the visible page whether there is something to take over: a price other than 0 on the
// price page, nothing on the delivery page, a marked row on the others.
bool ArtikelInfo::ÜbernahmeMöglich() const {
    if (!mRückgabeErlaubt) return false;
    const int seite = VSIndexTab1->currentIndex();
    if (seite == SeitePreise) return MskZahl[5]->value().value_or(0) != 0;
    if (seite == SeiteLieferauskunft) return false;
    // A backorder row unmarked again keeps the tool, which then asks for a marked row.
    return !TDBList1[seite]->selectedBookmarks().isEmpty() || (seite == SeiteRückstände && abgewählt_);
}

// The argument is ignored; the visible tab decides. Since this runs with every typed character of
// a price, the bar is rebuilt only when the state really changes. Calls before the bar exists
// return early.
void ArtikelInfo::ÜbernahmeFreigeben(int) {
    bars::Tool* werkzeug = mitb ? mitb->tool(kÜbernehmen) : nullptr;
    if (!werkzeug) return;
    const bool frei = ÜbernahmeMöglich();
    if (werkzeug->enabled == frei) return;
    werkzeug->enabled = frei;
    if (ActiveBar21View) ActiveBar21View->rebuild();
}

void ArtikelInfo::VSIndexTab1_Switch(int Seite) {
    if (!mAktiviert) return;
    if (Seite > 0) SeitenlisteAbfragen(Seite);
    ÜbernahmeFreigeben(Seite);
}

// Marks rows after a row change or a click, using the keys that eventFilter noted beforehand. Ctrl
// toggles one row, Shift marks a range, and anything else replaces the marking with the current
// row; Ctrl and Shift count on the backorder page only.
void ArtikelInfo::listeMarkieren(int s, bool mitMaus) {
    grid::TDBGrid* liste = TDBList1[s];
    const qint64 zeile = liste->currentRow();
    const QByteArray marke = liste->bookmark();
    if (zeile < 0 || marke.isEmpty()) return;
    const Qt::KeyboardModifiers tasten = tasten_;
    if (s == SeiteRückstände && (tasten & Qt::ControlModifier)) {
        QList<QByteArray> markiert = liste->selectedBookmarks();
        // removeOne reports whether the row was marked before. The marking is then rebuilt from
        // the remaining rows, and the current one is added only if it was not marked, which makes
        // the toggle.
        const bool war = markiert.removeOne(marke);
        liste->clearSelectedRows();
        for (const QByteArray& m : markiert) liste->addSelectedRow(m);
        if (!war) liste->addSelectedRow(marke);
        else abgewählt_ = true;
        anker_ = zeile;
    } else if (s == SeiteRückstände && (tasten & Qt::ShiftModifier) && anker_ >= 0) {
        liste->clearSelectedRows();
        grid::GridModel* modell = liste->model();
        // The range runs either way: with the anchor at row 5 and a Shift click on row 2, the rows
        // 2 to 5 are marked. The anchor stays at 5, so a further Shift click spans a new range
        // from there.
        for (qint64 r = std::min(anker_, zeile); r <= std::max(anker_, zeile); ++r)
            liste->addSelectedRow(modell->source()->bookmark(r));
    } else {
        liste->clearSelectedRows();
        liste->addSelectedRow(marke);
        anker_ = zeile;
    }
    liste->view()->viewport()->update();
    Q_UNUSED(mitMaus);
    // The price list makes the marked price the current one.
    if (s == SeitePreise) {
        MskZahl[5]->setVariantValue(preise_.Value(zeile, 1));
        vkGeändert();
    }
    ÜbernahmeFreigeben(s);
}

// Recomputes profit and margin from the current selling price. A missing purchase price counts as
// 0, while a missing selling price empties both results instead of showing a loss.
void ArtikelInfo::vkGeändert() {
    const std::optional<double> vk = MskZahl[5]->value();
    const double ek = MskZahl[1]->value().value_or(0);
    if (!vk) {
        MskZahl[4]->setValue(std::nullopt);
        MskZahl[3]->setValue(std::nullopt);
    } else {
        const Spanne spanne = SpanneBerechnen(ek, *vk);
        MskZahl[4]->setValue(spanne.Gewinn);
        MskZahl[3]->setValue(spanne.Prozent);
    }
    ÜbernahmeFreigeben(VSIndexTab1->currentIndex());
}

// Works in one direction only: the markup sets the selling price, and vkGeändert then updates
// profit and margin but not the markup, so the handlers cannot chase each other. An empty input
// counts as 0 percent, and if no price can be computed the current one stays.
void ArtikelInfo::zielGeändert(std::optional<double> ziel) {
    if (!mAktiviert) return;
    const std::optional<double> vk = ZielpreisBerechnen(MskZahl[1]->value().value_or(0), ziel.value_or(0));
    if (!vk) return;
    MskZahl[5]->setValue(*vk);
    vkGeändert();
}

// Also called from eventFilter for Enter in a list, bypassing the bar, so it checks itself that
// the tool is enabled and visible. Any tool other than the takeover one closes the window without
// taking anything over.
void ArtikelInfo::ActiveBar21_ToolClick(const QString& werkzeug) {
    const bars::Tool* tool = mitb ? mitb->tool(werkzeug) : nullptr;
    if (!tool || !tool->enabled || !tool->visible) return;
    if (werkzeug == kÜbernehmen) {
        // A price typed and not yet taken over is the one taken; one the input refuses, none.
        if (!EingabeÜbernehmen(this)) return;
        const int seite = VSIndexTab1->currentIndex();
        grid::TDBGrid* liste = TDBList1[seite];
        // Reads a field from the first marked row, or from the current row if none is marked. A
        // failed read gives an empty value, which ends up as no price or an empty serial number.
        auto feldwert = [&](const QString& feld) -> QVariant {
            try {
                jet::Recordset zeile = Data1[seite].Clone();
                zeile.setBookmark(liste->selectedBookmarks().value(0, liste->bookmark()));
                return zeile.value(feld);
            } catch (const std::exception& fehler) {
                jet::logError(QStringLiteral("ArtikelInfo.Übernehmen"), fehler);
                return {};
            }
        };
        // A null database value could convert to 0 without an error, so it is tested separately
        // and becomes no price.
        auto preis = [](const QVariant& wert) -> std::optional<double> {
            bool ok = false;
            const double zahl = wert.toDouble(&ok);
            return ok && !wert.isNull() ? std::optional<double>(zahl) : std::nullopt;
        };
        switch (seite) {
        case SeitePreise: mPreis = MskZahl[5]->value(); break;
        case SeiteRückstände: {
            const QList<QByteArray> markiert = liste->selectedBookmarks();
            if (markiert.isEmpty()) {
                dialogs::message(QStringLiteral("Bitte markieren Sie zuerst die zu übernehmenden Rückstandszeilen!"));
                return;
            }
            // A backorder is identified by the pair VorgangNr and ZeilenNr. If reading any marked
            // row fails, the window stays open and mRückstände is unchanged, so no partial
            // selection is passed on.
            QList<QPair<qint32, qint32>> zeilen;
            try {
                jet::Recordset zeile = Data1[seite].Clone();
                for (const QByteArray& marke : markiert) {
                    zeile.setBookmark(marke);
                    zeilen.append({zeile.value("VorgangNr").toInt(), zeile.value("ZeilenNr").toInt()});
                }
            } catch (const std::exception& fehler) {
                jet::logError(QStringLiteral("ArtikelInfo.Rückstände"), fehler);
                return;
            }
            mRückstände = RückständeText(zeilen);
            break;
        }
        case SeiteHistorie: mPreis = preis(feldwert(BruttoModus ? "Brutto" : "Netto")); break;
        case SeiteEKPreise: mPreis = preis(feldwert("Preis")); break;
        case SeiteSerienNr: mSerienNr = feldwert("SerienNr").toString(); break;
        default: return;
        }
        accept();
        return;
    }
    reject();
}

bool ArtikelInfo::eventFilter(QObject* objekt, QEvent* ereignis) {
    // While the grids are deleted the others still get events: none may reach a deleted list.
    if (abgebaut_) return false;
    const QEvent::Type typ = ereignis->type();
    // Ctrl and Shift of the click or key that moves in a list mark several backorders.
    if (typ == QEvent::MouseButtonPress) {
        // The press arrives before the grid changes its row, so the modifier keys are known when
        // listeMarkieren runs. Resetting the flag here starts the pairing of RowColChange and
        // clicked afresh for this click.
        tasten_ = static_cast<QMouseEvent*>(ereignis)->modifiers();
        zeileGewechselt_ = false;
    }
    if (typ == QEvent::KeyPress) tasten_ = static_cast<QKeyEvent*>(ereignis)->modifiers();
    if (IstEnter(ereignis)) {
        if (objekt == Check1 || objekt == VSIndexTab1->tabBar()) return EnterAlsTab(objekt, ereignis);
        for (grid::TDBGrid* liste : TDBList1)
            if (objekt == liste->view()) {
                // Enter in a list is consumed even when nothing can be taken over, so that neither
                // the grid nor the dialog acts on it as well.
                if (mRückgabeErlaubt) ActiveBar21_ToolClick(kÜbernehmen);
                return true;
            }
    }
    // The viewport takes its width after the list's own resize: the columns follow it.
    if (typ == QEvent::Resize)
        for (int s = 0; s < 6; ++s)
            if (objekt == TDBList1[s]->view()->viewport()) spaltenbreitenSetzen(s);
    if (typ == QEvent::FocusIn) {
        for (int s = 0; s < 5; ++s)
            if (objekt == TDBList1[s]->view()) EingabefeldFokus(TDBList1[s], QString::fromUtf8(kListenhilfe[s]));
        if (objekt == Check1)
            EingabefeldFokus(Check1, QStringLiteral("Einstellung, für welche Artikel Rückstände ermittelt werden sollen"));
        if (objekt == MskZahl[2]) EingabefeldFokus(MskZahl[2], QStringLiteral("Eingabe Zielgewinnspanne in Prozent"));
    }
    // Leaving the target markup shows 0 again without computing a price.
    if (typ == QEvent::FocusOut && objekt == MskZahl[2]) {
        // The order is essential: commit runs while the handlers are live, so a last typed markup
        // can still set the price. The flag is then lowered just for the reset, because
        // zielGeändert would otherwise take the 0 as a new target and overwrite the price just
        // computed.
        MskZahl[2]->commit();
        mAktiviert = false;
        MskZahl[2]->setValue(0.0);
        mAktiviert = true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void ArtikelInfo::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (ereignis->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, kArtikelInfoHilfe);
        return;
    }
    // Enter never closes the window by a default button.
    if (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(ereignis);
}

// Accepting, rejecting and closing by the title bar all arrive here through QDialog, so saving has
// one place. It runs before the base class hides the window, while its position can still be read.
void ArtikelInfo::done(int ergebnis) {
    Form_Unload();
    QDialog::done(ergebnis);
}

// Saves once, and only if the window was loaded; otherwise unset defaults would replace the stored
// settings.
void ArtikelInfo::Form_Unload() {
    if (entladen_ || !geladen_) return;
    entladen_ = true;
    // The takeover tool may be hidden because this caller wanted no result. The tools are made
    // visible before the layout is saved so that this does not carry over to the next call.
    if (mitb)
        for (bars::Tool& tool : mitb->tools) tool.visible = true;
    if (Menü && !IconFensterFixierenAktuell && !IconFensterFixierenKomplett) Menü->LayoutSpeichern();
    if (mSuchlistenBreite != 0)
        IniSchreiben(objectName(), QStringLiteral("Suchlistebreite"), SuchlistenbreiteText(mSuchlistenBreite));
    FensterPosition(this, true);
}

// Registers two handlers under the same command name: one that just shows the window, and one that
// takes a typed request and returns what was chosen.
void ArtikelInfoBefehleRegistrieren() {
    BefehlRegistrieren(ArtikelInfoBefehl, [](const Befehlsaufruf& aufruf) {
        ArtikelInfo fenster(QApplication::activeWindow());
        // The single search text has two meanings: with argument 1 it is an article number,
        // otherwise a customer number. The other value is passed empty.
        const bool artikel = aufruf.argument == 1;
        fenster.SuchArtikel(false, QApplication::font(), artikel ? QString() : aufruf.suche,
                            artikel ? aufruf.suche : QString());
        fenster.exec();
    });
    BefehlRegistrieren<ArtikelInfoergebnis, ArtikelInfoaufruf>(ArtikelInfoBefehl, [](const ArtikelInfoaufruf& aufruf) {
        ArtikelInfo fenster(QApplication::activeWindow());
        QFont schrift;
        // The font arrives as text; if it is empty or cannot be parsed, the application's font is
        // used.
        if (aufruf.Schrift.isEmpty() || !schrift.fromString(aufruf.Schrift)) schrift = QApplication::font();
        fenster.SuchArtikel(true, schrift, aufruf.KdNr, aufruf.ArtikelNr);
        // exec returns once the window is closed, but the object lives until the end of the
        // handler, so the results can still be read from it.
        fenster.exec();
        return ArtikelInfoergebnis{fenster.RückgabePreis(), fenster.RückgabeArtikelNr(), fenster.RückgabeRückstände(),
                                   fenster.RückgabeSerienNr()};
    });
}

} // namespace zarfin
