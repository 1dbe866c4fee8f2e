// The payment window's set-up, its two lists, the page switch, the colours of
// payment rows, the notes, keys and closing.
#include "posting/windows/Zahlungen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Hinweisnotiz.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "reports/DruckAusgabeParameter.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/Betragsrundung.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/SpaltenSummenAnzeigen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zarfin {
namespace {

using jet::Currency;

// spaltenEinrichten reads the two colours under this section and these keys and entladen writes
// them back, so a renamed key loses the colours users have saved.
const QString kAbschnitt = QStringLiteral("Zahlungen");
const QString kHintergrund = QStringLiteral("FarbeZahlungszeileHintergrund");
const QString kText = QStringLiteral("FarbeZahlungszeileText");
// Links three places: the row callback returns this style name, spaltenEinrichten creates the
// style and farbenZeigen fills in its colours.
const QString kZahlungszeile = QStringLiteral("Zahlungszeile");

// The INI keeps colours as Windows stores them (0xBBGGRR).
quint32 rgbAusBgr(quint32 bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

QVariant betrag(Currency c) { return c.toDouble(); }
// A missing amount becomes an invalid QVariant, so the cell gets no value at all; an amount of 0
// still arrives as the number 0.
QVariant betrag(const std::optional<Currency>& c) { return c ? QVariant(c->toDouble()) : QVariant(); }

// Joins UTF-8 literals into one text. An empty part makes a blank line: {"a", "", "b"} gives
// "a\r\rb" with the default separator. The cell tips pass "\r\n" instead.
QString zeilen(std::initializer_list<const char*> teile, const QString& trenner = QStringLiteral("\r"))
{
    QStringList liste;
    for (const char* t : teile) liste << QString::fromUtf8(t);
    return liste.join(trenner);
}

// Base for all columns of both grids. Columns start locked, so a column the user may edit has to
// be unlocked explicitly. Hidden ones are created with width 0 and only carry keys or rates along
// with the row.
grid::Column spalte(const QString& titel, int breite, bool sichtbar = true)
{
    grid::Column c;
    c.dataField = titel;
    c.caption = titel;
    c.width = breite;
    c.visible = sichtbar;
    c.locked = true;
    return c;
}

// `mindestens`: the twips a German amount needs in the grid's font.
grid::Column betragsspalte(const QString& titel, const QString& format, int mindestens)
{
    // 1300 is the floor: a needed width of 900 still gives 1300, while 1600 gives 1600.
    grid::Column c = spalte(titel, std::max(1300, mindestens));
    c.numberFormat = format;
    c.alignment = grid::AlignRight;
    c.redNegatives = true;
    return c;
}

// Takes back the lock set by spalte, because ticking the box is an edit of the cell.
grid::Column markenspalte(const QString& titel, int breite)
{
    grid::Column c = spalte(titel, breite);
    c.checkBox = true;
    c.locked = false;
    c.alignment = grid::AlignCenter;
    c.headAlignment = grid::AlignCenter;
    return c;
}

} // namespace

// The order matters: aufbauen creates the widgets, spaltenEinrichten gives the grids their columns
// and the inputs their formats, and HinweiseEinrichten hangs tips on them. No list is loaded here;
// that waits for ZahlungAufruf, which brings the search text.
Zahlungen::Zahlungen(QWidget* parent) : QDialog(parent) {
    setObjectName("Zahlungen");
    setWindowTitle(QStringLiteral("Zahlungen"));
    setWindowIcon(QIcon(GrafikOrdner + "Euro32.ico"));
    // The "Zahlungen" command keeps this window as a local variable, so Qt must not delete it when
    // it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    aufbauen();
    spaltenEinrichten();
    HinweiseEinrichten();
}

// Creates all widgets, lays out both pages and connects the signals. The connections come last,
// when both grids and all buttons exist, since the slots use them without null checks.
void Zahlungen::aufbauen() {
    auto knopf = [this](const QString& text, const QString& name, const QString& tipp, const QString& bild = {}) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(name);
        k->setToolTip(tipp);
        k->setAccessibleName(QString(text).remove('&'));
        if (!bild.isEmpty()) k->setIcon(QIcon(GrafikOrdner + bild));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an input would
        // then press one of them. Here Enter is meant to move to the next field.
        k->setAutoDefault(false);
        return k;
    };
    auto beschriftet = [](QGridLayout* raster, int zeile, int spalte, const QString& text, QWidget* feld) {
        auto* l = new QLabel(text, feld->parentWidget());
        // The buddy makes the letter marked with & in the label jump to its field. The label takes
        // the given column and the field the one to its right, so pairs start at columns 0 and 2.
        l->setBuddy(feld);
        raster->addWidget(l, zeile, spalte);
        raster->addWidget(feld, zeile, spalte + 1);
        feld->setAccessibleName(QString(text).remove('&'));
    };

    C1Tab1 = new QTabWidget(this);
    C1Tab1->setObjectName("C1Tab1");
    auto* seite0 = new QWidget(C1Tab1);
    auto* seite1 = new QWidget(C1Tab1);
    C1Tab1->addTab(seite0, QIcon(GrafikOrdner + "Zahlung32.ico"), QStringLiteral("Zahlungen &eingeben"));
    C1Tab1->addTab(seite1, QIcon(GrafikOrdner + "Euro32.ico"), QStringLiteral("Zahlungen &ansehen/ausdrucken"));
    // Without the icon file the tab bar keeps its normal cursor instead of getting one from an
    // empty pixmap.
    if (const QString hand = GrafikOrdner + "Hand.ico"; QFile::exists(hand))
        C1Tab1->tabBar()->setCursor(QCursor(QPixmap(hand)));

    // Index 0 is the page for entering payments and index 1 the page listing booked ones; the
    // grids, search fields, hints and daten_ all follow this numbering.
    for (int i = 0; i < 2; ++i) {
        QWidget* seite = i == 0 ? seite0 : seite1;
        TDBGrid1[i] = new grid::TDBGrid(seite);
        TDBGrid1[i]->setObjectName(QStringLiteral("TDBGrid1_%1").arg(i));
        TDBGrid1[i]->view()->setAccessibleName(i == 0 ? QStringLiteral("Offene Rechnungen") : QStringLiteral("Zahlungen"));
        Volltextsuche[i] = new input::TDBText(seite);
        Volltextsuche[i]->setObjectName(QStringLiteral("Volltextsuche_%1").arg(i));
        // Here the index does not mean the page: both date fields sit on the second page, 0 as the
        // start and 1 as the end of the period.
        VonBisDatum[i] = new input::TDBDate(seite1);
        VonBisDatum[i]->setObjectName(QStringLiteral("VonBisDatum_%1").arg(i));
        Umrechnungshinweis[i] = new QLabel(
            "Summen in " + HauptwährungZeichen() + ", Beträge in fremder Währung zum Kurs des Belegs umgerechnet", seite);
        Umrechnungshinweis[i]->setObjectName(QStringLiteral("Umrechnungshinweis_%1").arg(i));
        // Stays hidden until SummenZeigen finds a row in a foreign currency.
        Umrechnungshinweis[i]->setVisible(false);
    }
    SucheOffen = new input::TDBNumber(seite0);
    SucheOffen->setObjectName("SucheOffen");
    Zahlung = new input::TDBNumber(seite0);
    Zahlung->setObjectName("Zahlung");
    Zahlungsdatum = new input::TDBDate(seite0);
    Zahlungsdatum->setObjectName("Zahlungsdatum");
    Zahlungsdatum->setToolTip(QStringLiteral("Mit diesem Datum wird die Zahlung verbucht"));
    Bemerkung = new input::TDBText(seite0);
    Bemerkung->setObjectName("Bemerkung");
    Bemerkung->setToolTip(QStringLiteral("Eingabe Bemerkungstext für diese Zahlung"));

    auto* kopf0 = new QGridLayout;
    beschriftet(kopf0, 0, 0, QStringLiteral("Suche &Rechnungsbuch"), Volltextsuche[0]);
    beschriftet(kopf0, 0, 2, QStringLiteral("Anzeige bis"), SucheOffen);
    beschriftet(kopf0, 1, 0, QStringLiteral("&Zahlungsbetrag"), Zahlung);
    beschriftet(kopf0, 1, 2, QStringLiteral("Zahlungs&datum"), Zahlungsdatum);
    beschriftet(kopf0, 2, 0, QStringLiteral("Bemerkung"), Bemerkung);
    kopf0->setColumnStretch(1, 2);
    kopf0->setColumnStretch(3, 1);
    auto* layout0 = new QVBoxLayout(seite0);
    layout0->addLayout(kopf0);
    layout0->addWidget(TDBGrid1[0], 1);
    layout0->addWidget(Umrechnungshinweis[0]);

    auto* farben = new QGroupBox(QStringLiteral("Farben Zahlungszeile"), seite1);
    farben->setObjectName("C1Elastic1_5");
    auto* farbLayout = new QHBoxLayout(farben);
    Farbe[0] = knopf(QStringLiteral("Hintergrund"), "Farbe_0", QStringLiteral("Hintergrundfarbe für eine Zahlungszeile einstellen"));
    Farbe[1] = knopf(QStringLiteral("Textfarbe"), "Farbe_1", QStringLiteral("Textfarbe für eine Zahlungszeile einstellen"));
    for (int i = 0; i < 2; ++i) {
        // knopf makes each button a child of the dialog, so these two are moved into the colour
        // group.
        Farbe[i]->setParent(farben);
        farbLayout->addWidget(Farbe[i]);
        connect(Farbe[i], &QPushButton::clicked, this, [this, i] { Farbe_Click(i); });
    }
    auto* kopf1 = new QGridLayout;
    beschriftet(kopf1, 0, 0, QStringLiteral("Suche &Rechnungsbuch"), Volltextsuche[1]);
    beschriftet(kopf1, 1, 0, QStringLiteral("Von"), VonBisDatum[0]);
    beschriftet(kopf1, 1, 2, QStringLiteral("Bis"), VonBisDatum[1]);
    kopf1->addWidget(farben, 0, 4, 2, 1);
    kopf1->setColumnStretch(1, 2);
    kopf1->setColumnStretch(3, 1);
    auto* layout1 = new QVBoxLayout(seite1);
    layout1->addLayout(kopf1);
    layout1->addWidget(TDBGrid1[1], 1);
    layout1->addWidget(Umrechnungshinweis[1]);

    Command1[0] = knopf(QStringLiteral("Schließen"), "Command1_0", QStringLiteral("Schließt das Fenster"), "Schließen16.ico");
    Command1[1] = knopf(QStringLiteral("Zahlung(en) &buchen"), "Command1_1",
                        QStringLiteral("Verbucht alle in der Zahlungstabelle einthaltenen Zahlungen"), "Euro16.ico");
    Command1[2] = knopf(QStringLiteral("Zahlung löschen"), "Command1_2", QStringLiteral("Die in der Tabelle markierte Zahlung löschen"),
                        "Löschen16.ico");
    Command1[3] = knopf(QStringLiteral("Tabelle drucken"), "Command1_3", QStringLiteral("Tabelle drucken per Tabellendruck"));
    Command1[4] = knopf(QStringLiteral("Reportdruck"), "Command1_4", QStringLiteral("Daten drucken per Reportdruck"));
    auto* knöpfe = new QHBoxLayout;
    // The index is the button's role, not its place: 1 to 4 stand on the left, and 0, which closes
    // the window, goes to the far right after the stretch.
    for (int i : {1, 2, 3, 4}) knöpfe->addWidget(Command1[i]);
    knöpfe->addStretch(1);
    knöpfe->addWidget(Command1[0]);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(C1Tab1, 1);
    haupt->addLayout(knöpfe);

    // Closing goes through reject, as Esc does, so the question about unbooked entries is asked on
    // this path too.
    connect(Command1[0], &QPushButton::clicked, this, &Zahlungen::reject);
    connect(Command1[1], &QPushButton::clicked, this, &Zahlungen::Buchen);
    connect(Command1[2], &QPushButton::clicked, this, &Zahlungen::ZahlungEntfernen);
    connect(Command1[3], &QPushButton::clicked, this, &Zahlungen::TabelleDrucken);
    connect(Command1[4], &QPushButton::clicked, this, &Zahlungen::Reportdruck);
    // Connected only after both tabs were added, because QTabWidget already reports a change when
    // its first tab is inserted, and the slot would then load a list into grids that do not exist
    // yet.
    connect(C1Tab1, &QTabWidget::currentChanged, this, &Zahlungen::C1Tab1_Switch);
    connect(TDBGrid1[0], &grid::TDBGrid::BeforeColUpdate, this,
            [this](int spalte, const QVariant&, bool* abbrechen) { TDBGrid1_BeforeColUpdate(spalte, abbrechen); });
    connect(TDBGrid1[0], &grid::TDBGrid::AfterColUpdate, this, &Zahlungen::TDBGrid1_AfterColUpdate);
    connect(TDBGrid1[0], &grid::TDBGrid::AfterUpdate, this, &Zahlungen::TDBGrid1_AfterUpdate);
    // Esc dropped the row's changes: the button counts what is left.
    connect(TDBGrid1[0], &grid::TDBGrid::UpdateCancelled, this, &Zahlungen::buchenFreigeben);
    connect(TDBGrid1[0], &grid::TDBGrid::HeadClick, this, &Zahlungen::TDBGrid1_HeadClick);
    // Only a payment row can be deleted, not the invoice row above it. The grid's row number is
    // checked against zahlungszeilen_ first, because it is negative without a current row and may
    // lie beyond the list.
    connect(TDBGrid1[1], &grid::TDBGrid::RowColChange, this, [this] {
        const qint64 zeile = TDBGrid1[1]->currentRow();
        Command1[2]->setEnabled(zeile >= 0 && zeile < qint64(zahlungszeilen_.size()) && zahlungszeilen_[zeile].istZahlung());
    });
    // Picks the tip by column and by heading or data row. A combination without a branch leaves
    // the text as it came in.
    connect(TDBGrid1[0], &grid::TDBGrid::FetchCellTips, this, [this](int spalte, int zeile, QString* text) {
        const bool kopf = zeile == grid::kHeadingRow;
        const QString crlf = QStringLiteral("\r\n");
        if (spalte == Komplett && kopf)
            *text = zeilen({"Klicken Sie hier, um alle Zeilen, die einen Wert in der", "Spalte Offen aufweisen, automatisch für eine komplette",
                            "Ausbuchung zu markieren und die sich dadurch ergebenden", "Zahlungswerte einzutragen.", "",
                            "Die Markierung der Einzelzeilen erfolgt erst nach einer", "vorherigen Abfrage."}, crlf);
        else if (spalte == RestAusbuchen && kopf)
            *text = zeilen({"Klicken Sie hier, um alle Zeilen, die einen Restwert", "aufweisen, automatisch für eine Ausbuchung des",
                            "Restwerts zu markieren.", "", "Die Markierung der Einzelzeilen erfolgt erst nach einer",
                            "vorherigen Abfrage und auch nur dann, wenn Zeilen", "mit einem Restwert vorhanden sind."}, crlf);
        else if (spalte == Komplett && zeile >= 0)
            *text = zeilen({"Klicken Sie hier, um den in dieser Zeile angezeigten Wert in der",
                            "Spalte Offen für eine komplette Ausbuchung zu markieren und",
                            "die sich dadurch ergebenden Zahlungswerte einzutragen."}, crlf);
        else if (spalte == RestAusbuchen && zeile >= 0)
            *text = zeilen({"Klicken Sie hier, um für diese Zeile, falls ein Restwert vorhanden",
                            "ist, diesen für eine automatische Ausbuchung zu markieren.",
                            "Eine Verbuchung passiert nur dann, wenn die Spalte Rest einen", "Wert aufweist."}, crlf);
        else if (spalte == ZahlungSp && zeile >= 0)
            *text = zeilen({"In der Zahlungsspalte können Sie manuell einen", "Zahlungswert eintragen. Ein eventuell entstehender",
                            "Rest wird automatisch für die Restspalte berechnet."}, crlf);
        else if (spalte == RestSp && zeile >= 0)
            *text = zeilen({"In der Restspalte wird die Differenz aus der Spalte Offen",
                            "und Zahlung gebildet und eingetragen. Ein manuelle Eingabe", "ist hier nicht möglich."}, crlf);
    });

    for (QWidget* feld : std::initializer_list<QWidget*>{Volltextsuche[0], Volltextsuche[1], SucheOffen, Zahlung, VonBisDatum[0],
                                                         VonBisDatum[1], TDBGrid1[0]->view()})
        feld->installEventFilter(this);
    installEventFilter(this);
    // Reaches every child that exists now, so F1 and Enter are caught wherever the focus is; a
    // widget created later needs its own call. The fields named above are met a second time, but
    // Qt moves a filter that is already installed instead of adding it twice, so each event is
    // handled once.
    for (QWidget* kind : findChildren<QWidget*>()) kind->installEventFilter(this);
}

// Defines the columns of both grids, the matching types of the arrays behind them, the input
// formats and the saved colours. Column order is a contract: the same positions are used again
// when rows are filled, edited and styled.
void Zahlungen::spaltenEinrichten() {
    const QString betragsformat = ZahlenFormate[0];
    const QString zahlungsformat = ZahlenFormate[0] + "; ";

    grid::ColumnSet eingabe;
    eingabe.recordSelectors = true;
    eingabe.allowUpdate = true;
    eingabe.alternatingRows = !OhneZebramuster;
    eingabe.columnFooters = true;
    eingabe.extendRightColumn = true;
    eingabe.headLines = 2;
    // Every column fits a window of 800 pixels; the last one takes the rest.
    const int betrag = Betragsbreite(TDBGrid1[0]);
    // Column positions must match the column constants used for daten_[0], such as Offen,
    // ZahlungSp or RestSp. "KundenNr" and "LfdNr" are hidden and carry the keys of customer and
    // invoice.
    eingabe.columns = {spalte("Kunde", 2600), spalte("Rechnung-Nr", 1300), spalte("fällig", 1150),
                       betragsspalte("Offen", betragsformat, betrag), markenspalte("komplett\r\nausbuchen", 1100),
                       betragsspalte("Zahlung", zahlungsformat, betrag), betragsspalte("Rest", zahlungsformat, betrag),
                       markenspalte("Rest\r\nausbuchen", 900), spalte("KundenNr", 0, false), spalte("LfdNr", 0, false),
                       spalte("Währung", 800)};
    // Besides the two tick columns only the payment can be typed. The rest stays locked because it
    // is worked out from the open amount and the payment.
    eingabe.columns[ZahlungSp].locked = false;
    for (grid::Column& c : eingabe.columns) c.footerBackColor = 0xFFFF00;
    TDBGrid1[0]->setColumnSet(eingabe);

    grid::ColumnSet liste;
    liste.recordSelectors = true;
    liste.alternatingRows = false;
    liste.columnFooters = true;
    liste.extendRightColumn = true;
    // Twelve columns, 0 to 11, in the order in which ZahlungstabelleLaden builds its value list.
    // Inserting one shifts the payment number at 7, which the row style reads, and the typed
    // columns set further down.
    liste.columns = {spalte("Kunde", 2600), spalte("Rechnung-Nr", 2000), spalte("vom", 1150), spalte("fällig", 1150),
                     betragsspalte("Gesamt", betragsformat, betrag), betragsspalte("Zahlung", zahlungsformat, betrag),
                     betragsspalte("Rest", zahlungsformat, betrag), spalte("Zahlungen.LfdNr", 0, false),
                     spalte("Rgbuch.LfdNr", 0, false), spalte("Währung", 800), spalte("Währungkurs", 0, false),
                     spalte("Währungseinheit", 0, false)};
    for (grid::Column& c : liste.columns) c.footerBackColor = 0xFFFF00;
    // The style must exist in the column set before the row callback returns its name;
    // farbenZeigen gives it its colours at the end of this method.
    liste.ensureStyle(kZahlungszeile);
    TDBGrid1[1]->setColumnSet(liste);
    // A number above 0 in column 7 marks a payment row. Invoice rows get an empty style name and
    // keep the normal look; a missing value converts to 0 and counts as an invoice too.
    TDBGrid1[1]->model()->setRowStyle([](qint64, const QVariantList& werte) {
        return werte.value(7).toLongLong() > 0 ? kZahlungszeile : QString();
    });

    // An upper row bound of -1 means no rows, so the grid has a valid, empty array until the first
    // load.
    daten_[0].ReDim(0, -1, 0, WährungSp);
    daten_[0].setColumnType(Offen, grid::DatenArray::Currency);
    // Amounts: the payment cell takes what an amount holds, and tells it.
    daten_[0].setColumnType(ZahlungSp, grid::DatenArray::Currency);
    daten_[0].setColumnType(RestSp, grid::DatenArray::Currency);
    daten_[0].setColumnType(Komplett, grid::DatenArray::Boolean);
    daten_[0].setColumnType(RestAusbuchen, grid::DatenArray::Boolean);
    daten_[1].ReDim(0, -1, 0, 11);
    for (int c : {4, 6}) daten_[1].setColumnType(c, grid::DatenArray::Currency);
    // The rate, so that the report print sums in the main currency too.
    for (int c : {5, 10, 11}) daten_[1].setColumnType(c, grid::DatenArray::Zahl);
    // Typed, so that the report print hands the dates over as dates.
    for (int c : {2, 3}) daten_[1].setColumnType(c, grid::DatenArray::Datum);
    // The grids get the address of the arrays, which are members and stay in place; later loads
    // refill them and only have to call reload.
    for (int i = 0; i < 2; ++i) TDBGrid1[i]->setArray(&daten_[i]);

    DatumsfeldEinrichten(Zahlungsdatum);
    Zahlungsdatum->setValue(ReportDatum);
    ZahlfeldEinrichten(Zahlung, 0, "###,###,##0.00");
    ZahlfeldEinrichten(SucheOffen, 0, "###,###,##0.00");
    for (input::TDBDate* d : VonBisDatum) {
        DatumsfeldEinrichten(d);
        // Both ends start empty, which ZahlungstabelleLaden passes on as a null QDate.
        d->setValue(std::nullopt);
    }
    // The calendars as wide and high as the Part's proportions of the date field.
    const QSize kalender(Zahlungsdatum->sizeHint().width() * 16 / 10, Zahlungsdatum->sizeHint().height() * 6);
    // A size hint of 100 by 24 pixels, for example, gives calendars of 160 by 144.
    for (input::TDBDate* d : {Zahlungsdatum, VonBisDatum[0], VonBisDatum[1]}) d->setCalendarSize(kalender);
    Bemerkung->setProperty("DataField", "Bemerkung");
    // An error here is only logged, so the window still opens when the table cannot be read.
    try {
        TextfeldEinrichten(HauptDatenbank.OpenRecordset("Zahlungen", jet::dbOpenTable), Bemerkung);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Zahlungen.Bemerkung"), fehler);
    }
    // The defaults are in the INI's byte order: 16777215 is 0xFFFFFF, white either way round,
    // while 255 is 0x0000FF and becomes 0xFF0000, red. Text that is not a number makes toUInt
    // return 0, which is black.
    farben_ = {rgbAusBgr(IniLesen(kAbschnitt, kHintergrund, "16777215").toUInt()),
               rgbAusBgr(IniLesen(kAbschnitt, kText, "255").toUInt())};
    farbenZeigen();
}

// Sets the longer tips. Both search fields share one text, but only the first adds the warning
// that a search drops the entries, since the second page has none to lose.
void Zahlungen::HinweiseEinrichten() {
    const QString suche0 =
        zeilen({"Eingabe eines Suchtextes für das Suchen in den Kunden- und Rechnungsdaten. Die Suche erfolgt in",
                "Form einer Volltextsuche ähnlich wie bei Google (and, und, or, oder werden automatisch umgesetzt)."});
    C1Tab1->tabBar()->setToolTip(Hinweisnotiz(zeilen(
        {"Umschalten zwischen der Eingabe von Zahlungen und der Anzeige von vorhandenen",
         "Zahlungen. Bei der Anzeige können vorhandene Zahlungen auch wieder gelöscht werden.", "",
         "Beachten Sie bitte, das bei einem Umschalten auf den Anzeige-Modus in der Zahlungstabelle",
         "vorgenommene Eintragungen / Änderungen gelöscht werden."})));
    Volltextsuche[0]->setToolTip(Hinweisnotiz(
        suche0 + "\r\r" +
        zeilen({"Beachten Sie bitte, das bei einem Suchvorgang in der Zahlungstabelle vorgenommene Eintragungen bzw.",
                "Änderungen gelöscht werden."})));
    Volltextsuche[1]->setToolTip(Hinweisnotiz(suche0));
    Zahlung->setToolTip(Hinweisnotiz(zeilen(
        {"Eingabe eines Zahlungsbetrages, der auf die in der Zahlungstabelle angezeigten offenen",
         "Rechnungen verteilt wird. Bei der Verteilung passieren folgende Aktionen:", "",
         "- es wird die erste Zeile ohne eingetragenen Wert in der Spalte Zahlung gesucht",
         "- die Zahlungsspalte wird mit dem Verteilungsbetrag ausgefüllt",
         "- falls ein Verteilungswert übrig bleibt, wird dieser auf Folgezeilen verteilt",
         "- falls eine Gutschrift vorliegt (negativer Offenwert), erhöht dieser Wert den Verteilungsbetrag",
         "- es werden nur Zahlungen für einen Kunden verarbeitet, falls also Rechnungen für mehrere",
         "  Kunden in der Zahlungstabelle angezeigt werden, bricht die automatische Verteilung beim",
         "  erreichen des nächsten Kunden ab",
         "- falls nicht der gesamte Betrag verteilt werden konnte, wird der Zahlungsbetrag entsprechend reduziert"})));
    const QString zeitraum = Hinweisnotiz(zeilen(
        {"Eingabe einer Datumseingrenzung für die Anzeige von Zahlungen. Es werden in der Tabelle",
         "immer alle Rechnungen angezeigt, für die eine oder mehrere Zahlungen in dem angegebenen",
         "Zeitraum verbucht wurde. Die Zahlungen werden jeweils unter der Rechnung als zusätzliche",
         "Zeilen dargestellt. Die zu verwendenden Farben können Sie unter 'Farben Zahlungszeilen' einstellen."}));
    for (input::TDBDate* d : VonBisDatum) d->setToolTip(zeitraum);
    // The colour group is a local variable in aufbauen, so it is found again by its object name;
    // renaming it there would silently drop this tip.
    if (auto* rahmen = findChild<QWidget*>("C1Elastic1_5"))
        rahmen->setToolTip(Hinweisnotiz(zeilen(
            {"Einstellung der Farben für eine Zahlungszeile. Damit Zahlungen besser von einer",
             "Rechnungszeile unterschieden werden können, ist die Hintergrund- und die Textfarbe",
             "separat einstellbar. Die Auswahl erfolgt durch einen Klick auf den jeweiligen Schalter,",
             "der einen Windows-Farbdialog anzeigt, mit dem Sie bequem die gewünschte Farbe", "auswählen können."})));
    SucheOffen->setToolTip(Hinweisnotiz(zeilen(
        {"Eingabe eines Suchwertes für die Eingrenzung der offenen Rechnungen. Die Eingabe",
         "erfolgt als Bis-Wert. Es werden dann nur noch Rechnungen mit einem aktuell offenen",
         "Wert kleiner gleich dem Suchwert angezeigt. Bei einem positiven Suchwert werden nur",
         "positive Restwerte gesucht, bei einem negativen Suchwert nur negative Restwerte.", "",
         "Damit kann z.B. eine Massenverarbeitung von vielen kleinen Restwerten erfolgen, die",
         "dadurch bequem ermittelt werden können. Durch die Automatik zum 'komplett ausbuchen'",
         "(Mausklick auf den gleichnamigen Spaltentitel) können diese Zahlungen dann sehr schnell", "ausgebucht werden.", "",
         "Beachten Sie bitte, das bei einem Suchvorgang in der Zahlungstabelle vorgenommene",
         "Eintragungen bzw. Änderungen gelöscht werden."})));
}

// To be called once before the window is shown. It sets the font and the search text, places the
// window and loads the open invoices; the last parameter is not used.
void Zahlungen::ZahlungAufruf(const QFont& ft, const QString& mySuchVorgabe, int) {
    setFont(ft);
    suchVorgabe_ = mySuchVorgabe;
    // Both pages get the text, so the list of booked payments is limited the same way when the
    // user first switches to it.
    for (input::TDBText* suche : Volltextsuche) suche->setText(mySuchVorgabe);
    FensterPosition(this, false, false, 90);
    ZahlungstabelleLaden(0);
    // Set only after the first load: until then the filter ignores lost focus and the load leaves
    // the buttons alone, which showEvent sets for the start.
    geladen_ = true;
}

// Sets the buttons for the start: nothing has been entered and no payment row is selected, so
// booking and deleting are off.
void Zahlungen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);
    // The prints are of page 1, which has not been read yet.
    Command1[3]->setEnabled(seite_ == 1 && daten_[1].Count(1) >= 2);
    Command1[4]->setEnabled(Command1[3]->isEnabled());
    // With a preset search the wanted invoices are already listed, so the user can type the amount
    // at once.
    if (!suchVorgabe_.isEmpty()) Zahlung->setFocus();
}

// Shows farben_ in both places that depend on it, the two buttons and the payment-row style, so it
// has to run after every change to that array.
void Zahlungen::farbenZeigen() {
    for (int i = 0; i < 2; ++i) {
        const QColor farbe = QColor::fromRgb(farben_[i]);
        // The caption must stay readable on any colour: a white button gets black text, a dark
        // blue of 0x000080 with lightness 64 gets white.
        Farbe[i]->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                    .arg(farbe.name(), farbe.lightness() < 128 ? "white" : "black"));
    }
    TDBGrid1[1]->changeColumns([this](grid::ColumnSet& spalten) {
        grid::Style& stil = spalten.ensureStyle(kZahlungszeile);
        stil.backColor = farben_[0];
        stil.foreColor = farben_[1];
    });
}

void Zahlungen::Farbe_Click(int index) {
    // A cancelled dialog returns no value and leaves the colour as it was. A new colour shows at
    // once but reaches the INI only in entladen.
    const std::optional<std::uint32_t> farbe = dialogs::current().colour(Farbe[index]->text(), farben_[index]);
    if (farbe) {
        farben_[index] = *farbe;
        farbenZeigen();
    }
    Farbe[index]->setFocus();
}

// Rebuilds one page from its filters: query, array, grid, totals, buttons. On page 0 this discards
// every payment entered but not booked, so callers reload only after a changed filter or a page
// switch. A JetError is logged and shown, and the grid and totals are then not refreshed.
void Zahlungen::ZahlungstabelleLaden(int Index) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZahlungslistenAuswahl auswahl;
    auswahl.Volltext = Volltextsuche[Index]->text();
    // What the inputs hold was taken over as they were left.
    if (Index == 0) {
        // An empty field leaves the limit unset, which is different from a limit of 0.
        if (const std::optional<double> bis = SucheOffen->value()) auswahl.AnzeigeBis = Currency::fromDouble(*bis);
        // The amount belonged to the entries that are about to be replaced, so it goes with them.
        Zahlung->setValue(std::nullopt);
    } else {
        auswahl.Von = VonBisDatum[0]->value().value_or(QDate());
        auswahl.Bis = VonBisDatum[1]->value().value_or(QDate());
    }
    grid::DatenArray& feld = daten_[Index];
    try {
        if (Index == 0) {
            // The query runs before anything is cleared. If it throws, the entries and the array
            // still hold the old rows and still match each other.
            const std::vector<OffenerPosten> posten = OffenePostenLaden(auswahl);
            einträge_.clear();
            // The cast comes before the subtraction: for an empty result size() is 0, and 0 - 1 in
            // the unsigned type would wrap to a huge number instead of giving -1, no rows.
            feld.ReDim(0, qint64(posten.size()) - 1, 0, WährungSp);
            for (const OffenerPosten& p : posten) {
                // Taken before push_back, so z is the index of the entry added next. Row z of the
                // array and einträge_[z] must always describe the same invoice.
                const qint64 z = qint64(einträge_.size());
                einträge_.push_back(p.Eintrag);
                feld.setValue(z, Kunde, p.Kunde);
                feld.setValue(z, RechnungNr, p.IdentNr);
                feld.setValue(z, Fällig, p.Fällig);
                feld.setValue(z, KundenNr, p.Eintrag.KundenNr);
                feld.setValue(z, LfdNr, p.Eintrag.RgBuchNr);
                feld.setValue(z, WährungSp, p.Eintrag.Währung);
                // Reads einträge_[z], so the entry has to be stored first.
                eintragZeigen(z);
            }
        } else {
            zahlungszeilen_ = GebuchteZahlungenLaden(auswahl);
            feld.ReDim(0, qint64(zahlungszeilen_.size()) - 1, 0, 11);
            for (qint64 z = 0; z < qint64(zahlungszeilen_.size()); ++z) {
                const Zahlungslistenzeile& r = zahlungszeilen_[z];
                // The order is that of the list's columns, since the loop below writes value c to
                // column c. The payment number at index 7 decides the row's colours.
                const QVariantList werte{r.Kunde, r.Text, r.Datum, r.Fällig, betrag(r.Gesamt),
                                         betrag(r.Zahlung), betrag(r.Rest), r.ZahlungNr, r.RgBuchNr, r.Währung,
                                         r.Kurs.kurs, r.Kurs.einheit};
                for (int c = 0; c < werte.size(); ++c) feld.setValue(z, c, werte[c]);
            }
        }
    } catch (const jet::JetError& fehler) {
        // Restored before the message, so the user does not face a dialog with a wait cursor.
        QApplication::restoreOverrideCursor();
        jet::logError(QStringLiteral("Zahlungen.ZahlungstabelleLaden"), fehler);
        dialogs::message(jet::errorMessage("Fehler bei der Datenermittlung!", fehler, "\r\r", "Fehler: "));
        return;
    }
    // The array was rebuilt behind the grid's back. The reload must come before the widening,
    // which measures the new contents.
    TDBGrid1[Index]->reload();
    // Names, numbers and the remarks of payment rows are shown whole.
    for (int spalte : {int(Kunde), int(RechnungNr)}) TDBGrid1[Index]->widenToContents(spalte);
    SummenZeigen(Index);
    // During the first load the window is not shown yet and showEvent sets the buttons. Later
    // loads switch booking and deleting off, because the entries and the selected row they
    // referred to are gone.
    if (geladen_) {
        Command1[1]->setEnabled(false);
        Command1[2]->setEnabled(false);
        if (Index == 1) {
            // One row is not enough for the prints; from two rows on they are available.
            Command1[3]->setEnabled(feld.Count(1) >= 2);
            Command1[4]->setEnabled(feld.Count(1) >= 2);
        }
    }
    QApplication::restoreOverrideCursor();
}

// Fills the footers of one page. It first looks for any row in a foreign currency; only then does
// it pass a conversion and the main currency's sign, otherwise the amounts are added as they
// stand.
void Zahlungen::SummenZeigen(int Index) {
    // Each row's amount at its document's rate: a list of two currencies sums in the main one.
    const auto kurs = [this, Index](qint64 zeile) {
        // A row without a matching entry gets a default Belegkurs instead of reading past the end
        // of the vector.
        if (Index == 0) return zeile < qint64(einträge_.size()) ? einträge_[size_t(zeile)].Kurs : Belegkurs{};
        return zeile < qint64(zahlungszeilen_.size()) ? zahlungszeilen_[size_t(zeile)].Kurs : Belegkurs{};
    };
    bool fremd = false;
    for (qint64 z = 0; z < daten_[Index].Count(1); ++z) fremd = fremd || kurs(z).fremd;
    if (fremd)
        XArraySpaltenSummen(daten_[Index], TDBGrid1[Index], false,
                            [&kurs](qint64 zeile, Currency wert) { return kurs(zeile).inHauptwährung(wert); },
                            HauptwährungZeichen());
    else
        XArraySpaltenSummen(daten_[Index], TDBGrid1[Index], false);
    // Set on every call, so the hint goes away again when a new filter leaves no foreign row.
    Umrechnungshinweis[Index]->setVisible(fremd);
}

// Copies the amounts and ticks of one entry into its array row. The entry is the master and the
// array only its display, so changes belong in einträge_ first. A missing payment or rest clears
// its cell.
void Zahlungen::eintragZeigen(qint64 zeile) {
    const Zahlungseintrag& e = einträge_[zeile];
    grid::DatenArray& feld = daten_[0];
    feld.setValue(zeile, Offen, betrag(e.Offen));
    feld.setValue(zeile, Komplett, e.komplett);
    feld.setValue(zeile, ZahlungSp, betrag(e.Zahlung));
    feld.setValue(zeile, RestSp, betrag(e.Rest));
    feld.setValue(zeile, RestAusbuchen, e.RestAusbuchen);
}

// Qt calls this after the tab has already changed, so a refusal has to switch back. Leaving the
// entry page asks only if payments are entered; returning to it does not ask. Every accepted
// switch reloads the new page, so each list is current.
void Zahlungen::C1Tab1_Switch(int neu) {
    if (wechselt_) return;
    if (seite_ == 0 && neu != 0 && ZahlungszeilenZählen(false) > 0 &&
        !dialogs::askYesNo("Durch einen Wechsel zum Anzeige-Modus werden alle Einträge/Änderungen\r"
                           "in der Zahlungstabelle geloscht.\r\rMöchten Sie fortfahren?")) {
        // Setting the index back emits currentChanged again. The flag makes that inner call return
        // at the top, and the rollback clears it on leaving; seite_ is still 0, so the entries
        // stay untouched.
        const QScopedValueRollback<bool> zurück(wechselt_, true);
        C1Tab1->setCurrentIndex(0);
        return;
    }
    seite_ = neu;
    ZahlungstabelleLaden(neu);
}

// Notes what a field holds as the focus arrives, so that fokusVerloren can tell whether the user
// changed it. An empty payment amount is noted as 0.
void Zahlungen::fokusErhalten(QObject* feld) {
    if (feld == Volltextsuche[0] || feld == Volltextsuche[1]) notiert_[feld] = static_cast<input::TDBText*>(feld)->text();
    else if (feld == SucheOffen) notiert_[feld] = SucheOffen->text();
    else if (feld == VonBisDatum[0] || feld == VonBisDatum[1]) notiert_[feld] = static_cast<input::TDBDate*>(feld)->variantValue();
    else if (feld == Zahlung) notiert_[feld] = Zahlung->value().value_or(0.0);
}

// Reloads only if the field differs from the note taken when it was entered. Without this
// comparison, merely tabbing through a search field would throw away the payments entered so far.
void Zahlungen::fokusVerloren(QObject* feld) {
    const QVariant notiert = notiert_.value(feld);
    for (int i = 0; i < 2; ++i) {
        if (feld == Volltextsuche[i] && Volltextsuche[i]->text() != notiert.toString()) ZahlungstabelleLaden(i);
        if (feld == VonBisDatum[i]) {
            // A refused date keeps the focus and the list.
            if (!VonBisDatum[i]->commit()) return;
            const QVariant jetzt = VonBisDatum[i]->variantValue();
            // Two cases reload: a date now set that differs from the noted one, and a date that
            // was noted and is now empty. Going from empty to empty, or leaving the same date,
            // keeps the list.
            if ((!jetzt.isNull() && jetzt != notiert) || (jetzt.isNull() && !notiert.isNull())) ZahlungstabelleLaden(1);
        }
    }
    if (feld == SucheOffen) {
        // A refused limit keeps the focus and the entries.
        if (SucheOffen->commit() && SucheOffen->text() != notiert.toString()) ZahlungstabelleLaden(0);
    } else if (feld == Zahlung) {
        Zahlung_LostFocus();
    } else if (feld == TDBGrid1[0]->view()) {
        // Leaving the grid is a point where the number of entries may have changed, so the booking
        // button is set anew.
        buchenFreigeben();
    }
}

// Booking is possible as soon as at least one entry counts. The count first writes back a row
// still being edited, so the button does not lag behind the grid.
void Zahlungen::buchenFreigeben() { Command1[1]->setEnabled(ZahlungszeilenZählen(false) > 0); }

// Sees the events of the window and its children before they do. Focus events are only observed
// and passed on, so the widget still handles them; F1 and an Enter turned into Tab are consumed by
// returning true.
bool Zahlungen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        fokusErhalten(watched);
        break;
    case QEvent::FocusOut:
        // Focus is also lost while the window closes. After entladen that must not start a reload
        // or touch the payment amount any more.
        if (geladen_ && !entladen_) fokusVerloren(watched);
        break;
    case QEvent::KeyPress: {
        const auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_F1) {
            HilfeAufrufen(HilfeThema);
            return true;
        }
        // Enter moves on like Tab, in the payments grid too; the entry grid keeps it for its cells
        // (a Tab sent on from there would close the cell whose Return commit is still to come).
        if (auto* feld = qobject_cast<QWidget*>(watched); feld && feld->window() == this &&
            feld != TDBGrid1[0] && !TDBGrid1[0]->isAncestorOf(feld) && EnterAlsTab(watched, event))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Counting reads einträge_, not the grid, so a changed row is written back first; otherwise the
// entry just typed would be missed.
int Zahlungen::ZahlungszeilenZählen(bool RestSpalte) {
    if (TDBGrid1[0]->DataChanged()) TDBGrid1[0]->update();
    // The qualifier is needed: inside the class the plain name finds this method and not the free
    // function that does the counting.
    return zarfin::ZahlungszeilenZählen(einträge_, RestSpalte);
}

// Shared by both ways of closing. It returns true without asking when nothing is entered, and
// otherwise leaves the decision to the user. A false result means the window must stay open.
bool Zahlungen::schließenErlaubt() {
    // Closed by the title bar, the cell being typed in has not been left: what it holds counts, and a
    // text it refuses keeps the window open.
    if (!TDBGrid1[0]->takeOpenCell()) return false;
    // Counted only after the open cell was taken over, so an amount still being typed leads to the
    // question as well.
    return ZahlungszeilenZählen(false) == 0 ||
           dialogs::askYesNo("Die Zahlungstabelle wurde bearbeitet ohne dass Zahlungen verbucht wurden.\r\r"
                             "Möchten Sie ohne Verbuchung fortfahren?");
}

// Handles Esc and the close button. A refusal returns before entladen, so the window stays open
// with its entries and keeps reacting to focus changes.
void Zahlungen::reject() {
    // Closed by its close box, the window has asked already.
    if (!entladen_) {
        if (!schließenErlaubt()) return;
        entladen();
    }
    QDialog::reject();
}

void Zahlungen::closeEvent(QCloseEvent* event) {
    // The question was asked and the colours were saved on the way here, so the event is simply
    // accepted.
    if (entladen_) {
        event->accept();
        return;
    }
    if (!schließenErlaubt()) {
        event->ignore();
        return;
    }
    // Must run before the base class: QDialog::closeEvent calls reject for a visible dialog, and
    // with entladen_ still false the user would be asked a second time.
    entladen();
    QDialog::closeEvent(event);
}

// Marks the window as closing and saves the colours. The flag is set first; both closing paths
// check it, so the question and the saving happen once however the window is closed.
void Zahlungen::entladen() {
    entladen_ = true;
    const auto bgr = [](quint32 rgb) { return rgbAusBgr(rgb); };  // the swap is its own inverse
    // Stored in the INI's byte order so that the next window reads back the same colour: red,
    // 0xFF0000 in farben_, is written as 0x0000FF, which is 255.
    IniSchreiben(kAbschnitt, kHintergrund, bgr(farben_[0]));
    IniSchreiben(kAbschnitt, kText, bgr(farben_[1]));
}

} // namespace zarfin
