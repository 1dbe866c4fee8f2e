/*
 * Builds and runs the modal window in which letter texts, dunning texts and letter templates are
 * edited. The constructor lays out the controls and wires their signals; daten then opens the two
 * recordsets, fills inputs, text boxes and grid, and must run before the window is shown. Rich
 * texts go through BriefRTFBearbeiten or VorlageZuweisen, while the six plain inputs are written
 * together by TexteSichern, which done calls on closing. Control indexes are shared across the
 * arrays: an input, its "..." button and its field have the same number, as do a rich text box and
 * its editing target. A key and mouse filter on the whole application handles shortcuts and double
 * clicks.
 */
#include "correspondence/windows/Brieftexte.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "core/windows/Suchdialoge.h"
#include "correspondence/Brieftexte.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/report/Rtf.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/RtfBearbeiten.h"
#include "platform/bars/windows/BarView.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Rechner.h"
#include "ui/Befehlsregister.h"
#include "ui/StatushilfeSetzen.h"
#include "ui/clsMenuBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace zarfin {

namespace {

constexpr int kBrieftexteHilfe = 1760;
// The captions also identify the columns: the click handler, the cell tips and Schaltfläche
// compare them as text. Their order must match kKnopfbilder, as both fill grid columns 3 to 5 by
// position.
const char* const kKnopfspalten[] = {"Bearbeiten", "Löschen", "Zuweisen"};
// The picture of each button column, by the name of its file in the icon folder.
const char* const kKnopfbilder[] = {"Ändern", "Löschen", "Zuweisen"};
const QString kSymbolleistenDatei = QStringLiteral("MenuBrieftexte.cb2");
// The names "Drucken" and "Schließen" are compared in ActiveBar21_ToolClick, so renaming a tool
// here alone would leave it without effect.
const QString kWerkzeuge = QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
                                          "Schließen;;;Arbeitsfenster schließen");
const QString kStatusband = QStringLiteral("msb");

void rtfZeigen(QTextEdit* box, const QString& rtf) {
    box->clear();
    report::readRtf(rtf, *box->document());
}

// A button column shows its picture on the row's colours; its text stays in the cell
// for those who read the grid rather than see it. Without the picture file the text shows.
class KnopfbildZelle : public QStyledItemDelegate {
public:
    // The grid is the parent and so owns the delegate. A missing file leaves the icon null, which
    // paint takes as the sign to show the cell's text.
    KnopfbildZelle(grid::TDBGrid* grid, const QString& datei)
        : QStyledItemDelegate(grid), grid_(grid), bild_(QFile::exists(datei) ? QIcon(datei) : QIcon()) {}

    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (bild_.isNull()) {
            // This is the view's general delegate, not the one set for the column, so the call
            // cannot come back here.
            grid_->view()->itemDelegate()->paint(maler, option, index);
            return;
        }
        // The ground is chosen by rank: the highlight colour of a selected row, else the cell's
        // own colour from the model, else the palette's base colour. It has to be filled here
        // because no default painting runs once a picture is present.
        QColor grund = option.palette.color(QPalette::Base);
        if (grid_->isSelected(index.row())) grund = option.palette.color(QPalette::Highlight);
        else if (const QVariant farbe = index.data(grid::BackColorRole); farbe.isValid())
            grund = QColor::fromRgb(QRgb(farbe.toLongLong() & 0xFFFFFF));
        maler->fillRect(option.rect, grund);
        // The picture is a square of at most 16 pixels with a pixel left free on each side: a cell
        // of 30 x 20 gives min(16, 28, 18) = 16, one of 20 x 14 gives 12. At a height of 2 nothing
        // is left and the cell keeps its ground alone.
        const int seite = std::min({16, option.rect.width() - 2, option.rect.height() - 2});
        if (seite <= 0) return;
        QRect feld(0, 0, seite, seite);
        feld.moveCenter(option.rect.center());
        bild_.paint(maler, feld);
    }

private:
    grid::TDBGrid* grid_;
    QIcon bild_;
};

} // namespace

// Makes the controls without data. The text boxes and buttons are first children of the dialog and
// move to their page when a layout takes them, so they can be created in one loop each, whatever
// page they end on.
Brieftexte::Brieftexte(QWidget* parent) : QDialog(parent) {
    setObjectName("Brieftexte");
    setWindowTitle(QStringLiteral("Brieftexte bearbeiten"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Brieftext", "32.ico")));

    // The bar docks to a main window of its own inside the dialog, the pages are its client area.
    hülle_ = new QMainWindow(this);
    // A QMainWindow is a top-level window by default, even with a parent; this flag makes it an
    // ordinary child that the layout can place.
    hülle_->setWindowFlags(Qt::Widget);
    hülle_->setObjectName("ActiveBar21Fläche");
    auto* fläche = new QWidget(hülle_);
    fläche->setObjectName("C1Elastic1");
    hülle_->setCentralWidget(fläche);

    // Box 0 holds the letter text, 1 the chosen template, 2 to 4 the introductions of dunning
    // levels 1 to 3, and 5 to 7 their closing texts. BriefRTFBearbeiten takes the same numbers as
    // targets.
    for (int i = 0; i < 8; ++i) {
        RichTextBox1[i] = new QTextEdit(this);
        RichTextBox1[i]->setObjectName(QStringLiteral("RichTextBox1_%1").arg(i));
        RichTextBox1[i]->setReadOnly(true);
        RichTextBox1[i]->setTabChangesFocus(true);
        // Mouse events of a text edit arrive at its viewport, so the double click has to be caught
        // there.
        RichTextBox1[i]->viewport()->installEventFilter(this);
    }
    RichTextBox1[0]->setToolTip(QStringLiteral("RTF-Text des aktuellen Brieftextes"));
    RichTextBox1[1]->setToolTip(QStringLiteral("RTF-Text der gewählten Briefvorlage"));
    // Level 2, for example, has its introduction in box 1 + 2 = 3 and its closing text in box 4 +
    // 2 = 6.
    for (int n = 1; n <= 3; ++n) {
        RichTextBox1[1 + n]->setToolTip(QStringLiteral("Mahnstufe %1 Einleitung, Bearbeiten durch Doppelklick").arg(n));
        RichTextBox1[4 + n]->setToolTip(QStringLiteral("Mahnstufe %1 Nachspann, Bearbeiten durch Doppelklick").arg(n));
    }
    for (int i = 0; i < 9; ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // In a dialog push buttons are auto-default, so Enter in an input would otherwise press
        // one of them.
        Command1[i]->setAutoDefault(false);
        if (i < 6) {
            Command1[i]->setText(QStringLiteral("..."));
            Command1[i]->setToolTip(QStringLiteral("Auswahl eines Textbausteins"));
            Command1[i]->setAccessibleName(QStringLiteral("Textbaustein %1").arg(i));
            connect(Command1[i], &QPushButton::clicked, this, [this, i] { textbausteinWählen(i); });
        }
    }
    Command1[6]->setText(QStringLiteral("<< &Zuweisen"));
    Command1[6]->setToolTip(QStringLiteral("Zuweisung der Briefvorlage als aktuellen Brieftext"));
    Command1[7]->setText(QStringLiteral("&Text ändern"));
    Command1[7]->setToolTip(QStringLiteral("Aktuellen Brieftext bearbeiten"));
    Command1[8]->setText(QStringLiteral("&Vorlage ändern"));
    Command1[8]->setToolTip(QStringLiteral("Aktuellen Vorlagentext bearbeiten"));
    connect(Command1[6], &QPushButton::clicked, this, &Brieftexte::VorlageZuweisen);
    connect(Command1[7], &QPushButton::clicked, this, [this] { BriefRTFBearbeiten(0); });
    connect(Command1[8], &QPushButton::clicked, this, [this] { BriefRTFBearbeiten(1); });

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->view()->setAccessibleName(QStringLiteral("Briefvorlagen"));

    C1Tab1 = new QTabWidget(fläche);
    C1Tab1->setObjectName("C1Tab1");
    C1Tab1->tabBar()->setCursor(Qt::PointingHandCursor);
    // Page 1: the templates above, the letter text and the chosen template below.
    auto* seite1 = new QWidget;
    auto* s1 = new QGridLayout(seite1);
    s1->addWidget(new QLabel(QStringLiteral("Briefvorlagen im RTF-Format"), seite1), 0, 0, 1, 3);
    s1->addWidget(TDBGrid1, 1, 0, 1, 3);
    s1->addWidget(new QLabel(QStringLiteral("Brieftext"), seite1), 2, 0);
    s1->addWidget(new QLabel(QStringLiteral("Briefvorlage"), seite1), 2, 2);
    s1->addWidget(RichTextBox1[0], 3, 0);
    auto* mitte = new QVBoxLayout;
    for (int i : {6, 7, 8}) mitte->addWidget(Command1[i]);
    mitte->addStretch();
    s1->addLayout(mitte, 3, 1);
    s1->addWidget(RichTextBox1[1], 3, 2);
    s1->setRowStretch(1, 1);
    s1->setRowStretch(3, 1);
    C1Tab1->addTab(seite1, QStringLiteral("&1. Briefvorlagen (RTF)"));
    const char* beschriftungen[] = {"&Betrefftext", "Textblock &1", "Textblock &2"};
    for (int seite = 0; seite < 2; ++seite) {
        auto* w = new QWidget;
        auto* raster = new QGridLayout(w);
        for (int j = 0; j < 3; ++j) {
            // Numbers run on across the two pages: the third row of the second page is 1 * 3 + 2 =
            // 5. BrieftextFeld turns the number into the field name, so the order of the rows here
            // must follow that function.
            const int i = seite * 3 + j;
            MskText[i] = new input::TDBText(w);
            MskText[i]->setObjectName(QStringLiteral("MskText_%1").arg(i));
            MskText[i]->setProperty("DataField", BrieftextFeld(i));
            auto* label = new QLabel(QString::fromUtf8(beschriftungen[j]), w);
            label->setBuddy(MskText[i]);
            // The tag keeps the "&" of the label; Statushilfe strips it before showing the text.
            MskText[i]->setProperty("Tag", QString::fromUtf8(beschriftungen[j]));
            MskText[i]->setAccessibleName(QString::fromUtf8(beschriftungen[j]).remove(u'&'));
            MskText[i]->installEventFilter(this);
            raster->addWidget(label, j, 0);
            raster->addWidget(MskText[i], j, 1);
            Command1[i]->setParent(w);
            raster->addWidget(Command1[i], j, 2);
        }
        raster->setRowStretch(3, 1);
        C1Tab1->addTab(w, seite == 0 ? QStringLiteral("&2. Brieftexte") : QStringLiteral("&3. Mahntexte"));
    }
    auto* seite4 = new QWidget;
    auto* s4 = new QGridLayout(seite4);
    for (int n = 1; n <= 3; ++n) {
        s4->addWidget(new QLabel(QStringLiteral("Mahnstufe %1 Einleitung").arg(n), seite4), 0, n - 1);
        s4->addWidget(RichTextBox1[1 + n], 1, n - 1);
        s4->addWidget(new QLabel(QStringLiteral("Mahnstufe %1 Nachspann").arg(n), seite4), 2, n - 1);
        s4->addWidget(RichTextBox1[4 + n], 3, n - 1);
    }
    C1Tab1->addTab(seite4, QStringLiteral("&4. Mahnstufen"));

    auto* innen = new QVBoxLayout(fläche);
    innen->addWidget(C1Tab1, 1);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(hülle_);

    // The signal also comes when just the column changes; vorlageZeigen compares bookmarks and
    // then leaves the text as it is.
    connect(TDBGrid1, &grid::TDBGrid::RowColChange, this, &Brieftexte::vorlageZeigen);
    connect(TDBGrid1->view(), &QTableView::clicked, this, [this](const QModelIndex& zelle) {
        const QString titel = TDBGrid1->columnSet().columns.value(zelle.column()).caption;
        for (const char* k : kKnopfspalten)
            if (titel == QString::fromUtf8(k)) Schaltfläche(titel);
    });
    // A failed deletion of two or more selected rows is carried out here row by row through the
    // recordset, and the answer is set to 0. For other errors, or a single row, the answer stays
    // as the grid gave it.
    connect(TDBGrid1, &grid::TDBGrid::Error, this, [this](int fehler, int* antwort) {
        if (fehler != grid::kDataErrorDeleteSelection || TDBGrid1->selectedCount() < 2) return;
        markierteLöschen();
        *antwort = 0;
    });
    connect(TDBGrid1, &grid::TDBGrid::FetchCellTips, this, [this](int spalte, int zeile, QString* text) {
        if (zeile < 0) return;
        const QString titel = TDBGrid1->columnSet().columns.value(spalte).caption;
        const QString erste = QStringLiteral("Klicken Sie hier, um den RTF-Text dieser Vorlage\r\n");
        if (titel == u"Bearbeiten") *text = erste + "zu bearbeiten";
        else if (titel == u"Zuweisen") *text = erste + "als aktuellen RTF-Text einzusetzen";
        else if (titel == u"Löschen") *text = erste + "zu löschen";
        else *text = QStringLiteral("Klicken Sie hier, um den Suchtext dieser RTF-Vorlage zu bearbeiten");
    });
    // Follows the focus within this window only. A control without help text leaves the previous
    // text in the status band.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        if (!jetzt || jetzt->window() != this) return;
        const QString text = Statushilfe(jetzt);
        if (!text.isEmpty()) StatushilfeSetzen(&ActiveBar21, kStatusband, text);
    });
    // Installed on the application so that keys reach eventFilter whichever child has the focus,
    // including the grid's cell editor. It therefore also sees events of other windows and has to
    // sort them out itself.
    qApp->installEventFilter(this);
}

// The filter comes off in the destructor's body, while the members it uses still exist; they are
// destroyed after it.
Brieftexte::~Brieftexte() { qApp->removeEventFilter(this); }

// Called by daten, so menüLeiste_ is null until then. The status band must be in place before the
// view is built from the bar.
void Brieftexte::symbolleisteEinrichten() {
    menüLeiste_ = new clsMenuBar(this);
    menüLeiste_->theBar(kSymbolleistenDatei, kWerkzeuge, &ActiveBar21);
    // A layout saved before the status band was there brings none.
    if (!ActiveBar21.band(kStatusband)) {
        bars::Band& msb = ActiveBar21.addBand(kStatusband, bars::BandKind::Status);
        msb.caption = QStringLiteral("Statuszeile");
        msb.add(1, QStringLiteral("Hilfstext"));
    }
    connect(&ActiveBar21, &bars::Bar::toolClick, this,
            [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    ActiveBar21View->rebuild();
}

// Both tools end in done, so the saving there applies to printing as well. Nothing is printed
// here: the command reads the wish through DruckenFlag after exec.
void Brieftexte::ActiveBar21_ToolClick(const QString& werkzeug) {
    if (werkzeug == u"Drucken") {
        drucken_ = true;
        done(QDialog::Accepted);
    } else if (werkzeug == u"Schließen") {
        done(QDialog::Rejected);
    }
}

// Compares the control with the known ones from the tabs to the text boxes and returns at the
// first match. For an input the text is put together from its tag and its field name, so
// "&Betrefftext" appears as "Eingabe Betrefftext Datenfeld: " followed by the field.
QString Brieftexte::Statushilfe(const QWidget* w) const {
    if (!w) return {};
    if (w == C1Tab1 || w == C1Tab1->tabBar()) return QStringLiteral("Auswahl der Textart");
    // The ancestor test covers the grid's inner view and an open cell editor, which take the focus
    // in place of the grid.
    if (w == TDBGrid1 || TDBGrid1->isAncestorOf(w)) return QStringLiteral("Bearbeiten der Briefvorlagen");
    for (const QPushButton* k : Command1)
        if (w == k) return k->toolTip();
    for (int i = 0; i < 6; ++i)
        if (w == MskText[i])
            return "Eingabe " + MskText[i]->property("Tag").toString().remove(u'&') + " Datenfeld: " + BrieftextFeld(i);
    for (int i = 0; i < 8; ++i) {
        if (w != RichTextBox1[i] && w != RichTextBox1[i]->viewport()) continue;
        return i < 2 ? QStringLiteral("Infoanzeige des RTF-Textes, Bearbeiten durch Doppelklick oder Befehlsschalter")
                     : "Infoanzeige " + RichTextBox1[i]->toolTip();
    }
    return {};
}

void Brieftexte::rechnerZeigen() {
    // The focus is noted before the calculator exists: the kind of control that had it decides
    // what Übernahme receives, true for a text input alone, and it gets the focus back at the end.
    const FokusMerken fokus;
    Rechner rechner(this);
    rechner.Übernahme(qobject_cast<input::TDBText*>(fokus.widget()) != nullptr);
    rechner.exec();
    fokus.zurückgeben();
}

// Call it once, after construction and before exec. A second call would set up the toolbar again
// and connect its clicks twice.
void Brieftexte::daten(const QFont& schrift) {
    schrift_ = schrift;
    try {
        // Both are opened in one try, so a failure of the first leaves both closed. The window
        // still comes up, which is why the code below and the writing methods ask isOpen first.
        texte_ = FormulartexteÖffnen(HauptDatenbank);
        vorlagen_ = BriefvorlagenÖffnen(HauptDatenbank);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Brieftexte.Laden"), fehler);
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
    }
    for (int i = 0; i < 6; ++i) {
        TextfeldEinrichten(texte_, MskText[i]);
        if (texte_.isOpen() && !texte_.Eof()) MskText[i]->setText(texte_.value(BrieftextFeld(i)).toString());
        // Filling an input is no change by the user. Without the reset, TexteSichern could take
        // the loaded texts for typed ones and write them back.
        MskText[i]->setDataChanged(false);
    }
    // Target 1 is left out because it belongs to the templates; vorlageZeigen fills it from the
    // grid's current row.
    if (texte_.isOpen() && !texte_.Eof())
        for (int ziel : {0, 2, 3, 4, 5, 6, 7}) rtfZeigen(RichTextBox1[ziel], texte_.value(BriefRtfFeld(ziel)).toString());

    // Gives columns 0 to 2; the three buttons follow as 3 to 5, and these positions are used as
    // fixed numbers elsewhere. LfdNr and RTFText are hidden, yet the RTF of a row is still read
    // through columnValue(2).
    grid::ColumnSet spalten = grid::plainColumns({"LfdNr", "Suchname", "RTFText"});
    spalten.columns[0].visible = spalten.columns[2].visible = false;
    spalten.columns[1].caption.clear();
    for (const char* k : kKnopfspalten) {
        grid::Column c;
        c.caption = QString::fromUtf8(k);
        c.locked = true;
        // The button columns have no field behind them. With this format their text comes from the
        // function set by setFormatText below, which returns the column's caption whatever the
        // value.
        c.numberFormat = grid::kFormatTextEvent;
        c.alignment = grid::AlignCenter;
        spalten.columns << c;
    }
    spalten.alternatingRows = !OhneZebramuster;
    spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = true;
    spalten.multiSelect = true;
    TDBGrid1->setColumnSet(spalten);
    TDBGrid1->model()->setFormatText([this](int spalte, const QVariant&, const QVariantList&) {
        return TDBGrid1->columnSet().columns.value(spalte).caption;
    });
    if (vorlagen_.isOpen()) TDBGrid1->setRecordset(vorlagen_);
    // The templates grid shows no column headings.
    TDBGrid1->view()->horizontalHeader()->hide();
    for (int k = 0; k < 3; ++k) {
        const QString datei = bars::iconFile(GrafikOrdner, QString::fromUtf8(kKnopfbilder[k]), QStringLiteral(".bmp"));
        TDBGrid1->view()->setItemDelegateForColumn(3 + k, new KnopfbildZelle(TDBGrid1, datei));
        // Uses the same test as the delegate, so Knopfbild names a file exactly when its picture
        // was there to be loaded.
        knopfbilder_[k] = QFile::exists(datei) ? datei : QString();
    }
    FensterPosition(this, false, false, 80);
    setFont(schrift);
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QTextEdit*>(w)) w->setFont(schrift);
    symbolleisteEinrichten();
    spaltenbreitenSetzen();
    vorlageZeigen();
}

// Runs from daten and again on each resize of the grid.
void Brieftexte::spaltenbreitenSetzen() {
    // A resize can arrive before daten has set the columns; the indexes below need all six.
    if (TDBGrid1->columnSet().columns.size() < 6) return;
    TDBGrid1->changeColumns([this](grid::ColumnSet& s) {
        // Widths count in fifteenths of a pixel. A grid of 800 pixels gives 12000, so the search
        // name gets 9600 and each button 480, which is 32 pixels. At 400 pixels a button would get
        // 240 and is raised to 360, which is 24 pixels.
        const int breite = TDBGrid1->width() * 15;
        s.columns[1].width = int(breite * 0.8);
        // A narrow grid still shows the whole picture of a button cell.
        for (int i = 3; i < 6; ++i) s.columns[i].width = std::max(int(breite * 0.04), 360);
    });
}

// True on the grid's empty row for a new template, which has no record yet. A negative number from
// the model means there is no such row.
bool Brieftexte::aufNeuerZeile() const {
    const qint64 neu = TDBGrid1->model()->addNewRow();
    return neu >= 0 && TDBGrid1->currentRow() == neu;
}

// Brings the template box and the two template buttons in line with the current row. The new row
// and an empty table count alike: there is no template to assign or edit.
void Brieftexte::vorlageZeigen() {
    const bool neu = aufNeuerZeile() || TDBGrid1->model()->recordCount() == 0;
    Command1[6]->setEnabled(!neu);
    Command1[8]->setEnabled(!neu);
    const QByteArray zeile = neu ? QByteArray() : TDBGrid1->bookmark();
    // The RTF is parsed only when the row has changed. An edit keeps the bookmark, so
    // BriefRTFBearbeiten has to refresh the box itself.
    if (zeile == vorlageGezeigt_) return;
    vorlageGezeigt_ = zeile;
    if (zeile.isEmpty()) {
        RichTextBox1[1]->clear();
        return;
    }
    rtfZeigen(RichTextBox1[1], TDBGrid1->columnValue(2).toString());
}

// With no row or several selected, the current row becomes the only selected one; a single
// selected row stays.
void Brieftexte::markeSetzen() {
    if (TDBGrid1->selectedCount() == 1) return;
    TDBGrid1->clearSelectedRows();
    TDBGrid1->addSelectedRow(TDBGrid1->bookmark());
}

// Copies the RTF of the grid's current row into the letter text and writes it at once, without
// asking. The box is redrawn only after a successful write, so after an error it still shows the
// stored text.
void Brieftexte::VorlageZuweisen() {
    if (aufNeuerZeile() || TDBGrid1->model()->recordCount() == 0 || !texte_.isOpen()) return;
    markeSetzen();
    const QString rtf = TDBGrid1->columnValue(2).toString();
    try {
        texte_.Edit();
        texte_.setValue("BriefTextRTF", rtf);
        texte_.Update();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Brieftexte.Zuweisen"), fehler);
        // Which step failed is not known here. If the record is still in edit mode, the change is
        // dropped so that the next Edit starts afresh.
        if (texte_.EditMode() != 0) texte_.CancelUpdate();
        dialogs::message(jet::errorMessage("Fehler beim Speichern des aktuellen RTF-Textes!", fehler));
        return;
    }
    // The letter text shows what it now holds.
    rtfZeigen(RichTextBox1[0], rtf);
}

// Target 1 edits the template of the grid's current row, the others a field of the form text row.
// An empty result from the editor leaves the display as it was.
void Brieftexte::BriefRTFBearbeiten(int ziel) {
    const FokusMerken aktiv(focusWidget());
    if (ziel == 1) {
        if (aufNeuerZeile() || TDBGrid1->model()->recordCount() == 0) return;
        const QByteArray zeile = TDBGrid1->bookmark();
        // The editor is given the recordset, not the grid, so the recordset must first stand on
        // the row the grid shows.
        vorlagen_.setBookmark(zeile);
        QString inhalt = vorlagen_.value("RTFText").toString();
        if (const std::optional<QString> neu = RTFTextBearbeiten(inhalt, vorlagen_, this, false, "RTFText")) {
            // The grid's model must read the row again, since VorlageZuweisen and vorlageZeigen
            // take the RTF from its hidden column.
            TDBGrid1->model()->refresh();
            rtfZeigen(RichTextBox1[1], *neu);
        }
    } else if (texte_.isOpen() && !texte_.Eof()) {
        const QString feld = BriefRtfFeld(ziel);
        QString inhalt = texte_.value(feld).toString();
        if (const std::optional<QString> neu = RTFTextBearbeiten(inhalt, texte_, this, false, feld))
            rtfZeigen(RichTextBox1[ziel], *neu);
    }
    aktiv.zurückgeben();
}

void Brieftexte::Schaltfläche(const QString& spalte) {
    // A new template whose name has just been typed is stored first, so that the button acts on a
    // real record. If the grid still stands on the new row afterwards, there is nothing to act on
    // and it just gets the focus back.
    if (aufNeuerZeile() && TDBGrid1->DataChanged()) TDBGrid1->update();
    if (aufNeuerZeile()) {
        TDBGrid1->view()->setFocus();
        return;
    }
    if (spalte == u"Bearbeiten") BriefRTFBearbeiten(1);
    else if (spalte == u"Zuweisen") VorlageZuweisen();
    else if (spalte == u"Löschen") {
        // deleteSelected works on the selection, not on the current row, so a selection of several
        // rows is first reduced to one.
        markeSetzen();
        if (dialogs::askYesNo(QStringLiteral("Möchten Sie die aktuelle Briefvorlage löschen?"), false, windowTitle()))
            TDBGrid1->deleteSelected();
        vorlageZeigen();
    }
    TDBGrid1->view()->setFocus();
}

// Deletes the selected rows one at a time. The first error ends the loop: rows already deleted
// stay deleted and the others remain. The grid is reloaded in both cases, as its rows may no
// longer match the table.
void Brieftexte::markierteLöschen() {
    try {
        for (const QByteArray& b : TDBGrid1->selectedBookmarks()) {
            vorlagen_.setBookmark(b);
            vorlagen_.Delete();
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Brieftexte.Löschen"), fehler);
        dialogs::message(jet::errorMessage("Fehler beim Löschen der Daten!", fehler));
    }
    TDBGrid1->clearSelectedRows();
    TDBGrid1->reload();
    vorlageGezeigt_.clear();
    vorlageZeigen();
}

// The index picks both the filter for the list and the input to fill. A chosen text replaces the
// whole content of the input; after a cancel, an empty list or an error the focus returns to where
// it was.
void Brieftexte::textbausteinWählen(int index) {
    const FokusMerken aktiv(focusWidget());
    try {
        jet::Recordset bausteine = TextbausteineÖffnen(HauptDatenbank, index);
        if (bausteine.Eof()) {
            dialogs::message(QStringLiteral("Es sind noch keine passenden Textbausteine vorhanden!\r"
                                            "Die Textbausteine können Sie mit Stammdaten / Textbausteine bearbeiten."));
        } else {
            SuchlisteAnfrage anfrage;
            anfrage.RecSet = bausteine;
            anfrage.Suchfeld = QStringLiteral("Nummer");
            anfrage.SQLText = TextbausteineSQL();
            anfrage.ft = schrift_;
            anfrage.AufrufSuchVorgabe = TextbausteinFilter(index);
            anfrage.Videofeld = QStringLiteral("Nummer");
            anfrage.StammArt = 4;
            if (const std::optional<QByteArray> gewählt = SuchlisteAufrufen(anfrage)) {
                // The search list returns a bookmark, so the recordset is moved to that row before
                // its text is read.
                bausteine.setBookmark(*gewählt);
                MskText[index]->setText(bausteine.value("Text").toString());
                // Marks the text as changed, as if typed, so that TexteSichern writes it on
                // closing.
                MskText[index]->setDataChanged(true);
                MskText[index]->setFocus();
                return;
            }
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Brieftexte.Textbaustein"), fehler);
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
    }
    aktiv.zurückgeben();
}

// One changed input is enough for all six to be written in a single update. True also means there
// was nothing to write or no row to write to; false means the write failed.
bool Brieftexte::TexteSichern() {
    bool geändert = false;
    for (input::TDBText* t : MskText) geändert = geändert || t->dataChanged();
    if (!geändert || !texte_.isOpen() || texte_.Eof()) return true;
    try {
        texte_.Edit();
        for (int i = 0; i < 6; ++i) texte_.setValue(BrieftextFeld(i), MskText[i]->text());
        texte_.Update();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Brieftexte.Sichern"), fehler);
        if (texte_.EditMode() != 0) texte_.CancelUpdate();
        dialogs::message(jet::errorMessage("Fehler beim Speichern der Daten!", fehler));
        return false;
    }
    // Reset only after a successful write: after an error the marks stay and a later call tries
    // again.
    for (input::TDBText* t : MskText) t->setDataChanged(false);
    return true;
}

void Brieftexte::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // Show events can come more than once; the saved tab is restored only the first time, so the
    // user's later choice of page is kept.
    if (aktiviert_) return;
    aktiviert_ = true;
    C1Tab1->setCurrentIndex(IniLesen("Brieftexte", "LetzteTabSeite", "0").toInt());
    C1Tab1->setFocus();
}

// The toolbar, Escape and the title bar's close button all arrive here, since QDialog's reject
// also ends in done. That makes it the one place for saving texts, position, toolbar layout and
// tab.
void Brieftexte::done(int r) {
    // A row the grid refuses keeps the window open at it, as nothing typed may go unsaid.
    if (TDBGrid1->update() != grid::Outcome::Done) return;
    // A text the user typed is kept whichever way the window closes.
    TexteSichern();
    FensterPosition(this, true);
    // Null when daten has not run, as the toolbar is only made there.
    if (menüLeiste_) menüLeiste_->LayoutSpeichern();
    IniSchreiben("Brieftexte", "LetzteTabSeite", C1Tab1->currentIndex());
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe(QString());
    QDialog::done(r);
}

// Sees the events of the whole application. True means the event is used up; false lets it go on
// to its receiver.
bool Brieftexte::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == TDBGrid1 && ereignis->type() == QEvent::Resize) {
        spaltenbreitenSetzen();
        return false;
    }
    if (ereignis->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 8; ++i) {
            if (objekt != RichTextBox1[i]->viewport()) continue;
            // Boxes 0 and 1 go through their buttons because a disabled button ignores click: on
            // the new row a double click on the template box does nothing. The dunning texts have
            // no button and are opened directly.
            if (i == 0) Command1[7]->click();
            else if (i == 1) Command1[8]->click();
            else BriefRTFBearbeiten(i);
            return true;
        }
        return false;
    }
    if (ereignis->type() != QEvent::KeyPress && ereignis->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(objekt, ereignis);
    auto* w = qobject_cast<QWidget*>(objekt);
    // Keys for other windows pass untouched, among them those typed into the calculator or another
    // dialog opened from here.
    if (!w || w->window() != this) return false;
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    // F2 opens the calculator when it is let go; its press does nothing else (the grid would edit).
    if (taste->key() == Qt::Key_F2) {
        // A key held down can send repeated releases; only the real one opens the calculator.
        if (ereignis->type() == QEvent::KeyRelease && !taste->isAutoRepeat()) rechnerZeigen();
        return true;
    }
    if (ereignis->type() != QEvent::KeyPress) return false;
    if (taste->key() == Qt::Key_F1) {
        HilfeAufrufen(15, kBrieftexteHilfe);
        return true;
    }
    for (int i = 0; i < 6; ++i)
        if (objekt == MskText[i] && (taste->key() == Qt::Key_F4 || taste->key() == Qt::Key_F5)) {
            // F4 and F5 in an input do the same as the "..." button beside it.
            Command1[i]->click();
            return true;
        }
    // On a filled search name that is not being edited, an arrow key opens the cell for editing
    // instead of moving to the next column. Left puts the cursor at the start, Right at the end,
    // so after position 3 in "abc".
    if (objekt == TDBGrid1->view() && (taste->key() == Qt::Key_Left || taste->key() == Qt::Key_Right) &&
        !TDBGrid1->editActive() && !TDBGrid1->columnText(TDBGrid1->currentColumn()).isEmpty() &&
        TDBGrid1->currentColumn() == 1) {
        TDBGrid1->setEditActive(true);
        if (auto* zelle = qobject_cast<QLineEdit*>(TDBGrid1->cellEditor()))
            zelle->setCursorPosition(taste->key() == Qt::Key_Left ? 0 : int(zelle->text().size()));
        return true;
    }
    return false;
}

// The window lives on the stack for the length of the call. Without an active window it has no
// owner and takes the application's font.
void BrieftexteBefehlRegistrieren() {
    BefehlRegistrieren("Brieftexte", [](const Befehlsaufruf&) {
        QWidget* besitzer = QApplication::activeWindow();
        Brieftexte fenster(besitzer);
        fenster.daten(besitzer ? besitzer->font() : QApplication::font());
        fenster.exec();
        // Set after each run, so a 1 from an earlier call does not remain when the user simply
        // closes the window.
        DruckAusgabeParameter.DialogAktion = fenster.DruckenFlag() ? 1 : 0;
    });
}

} // namespace zarfin
