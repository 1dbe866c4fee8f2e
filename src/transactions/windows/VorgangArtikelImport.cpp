/*
 * Builds a modal dialog that reads article lines from a CSV file, previews them beside the stored
 * article data and lets the user import them, or export the existing lines instead. The
 * constructor creates the widgets, restores the stored settings and fills the column lists; the
 * first show then builds the preview. Changes to the file, separator, heading option, column
 * choice, customer filter or search text lead back to ImportVorschauAufbauen, which alone enables
 * the import button and fills the rows kept for the import. The flag bereit_ holds back rebuilds
 * while lists are being filled by code. Settings are written partly when a file is chosen and
 * partly in the destructor.
 */
#include "transactions/windows/VorgangArtikelImport.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Hinweisnotiz.h"
#include "database/DatenbankZustand.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"
#include "transactions/ZeilenImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarfin {

namespace {

constexpr int kImportHilfeKontext = 1650;
// Shown in the label only. importDatei_ itself stays empty, and the tests for a chosen file look
// at that member, never at the label's text. The export text below works the same way with
// exportDatei_.
const QString kKeineImportdatei = QStringLiteral("Bitte zuerst die Importdatei auswählen -->");
const QString kKeineExportdatei = QStringLiteral("Für einen Export wählen Sie bitte zuerst die Exportdatei aus -->");
const QString kExportGruppe = QStringLiteral("Alternativer Export aus den vorhandenen Vorgangszeilen aus IdentNr:");

// The position in this array is the target's index everywhere: in kZielHinweis, ImportSpalte,
// AuswahlImportSpalten, the selection from ZeilenImportSpaltenLaden and the names stored per file.
// A new or moved target has to change in all of them together.
const std::array<const char*, ImportZielAnzahl> kZielBeschriftung = {"ArtikelNr:", "Liefermenge:", "Bestellmenge:",
                                                                   "KundenNr:", "OrderNr:"};
// Becomes entry 0 of the matching list. Index 0 therefore means that no column is chosen, and the
// first column of the file sits at index 1.
const std::array<const char*, ImportZielAnzahl> kZielHinweis = {
    "Spalte für einen Import auswählen ", "Spalte für einen Import auswählen ",
    "Spalte auswählen, wenn Bestellmenge importiert werden soll", "Optional für eine Selektion auswählen",
    "Optional für Import / Selektion auswählen"};

// Serves both as the column index in artikelDaten_ and as the position in the grid's column set,
// so the order must match the titles set in ImportVorschauAufbauen.
enum Artikelspalte { SpalteNummer = 0, SpalteSuchname, SpaltePreis, SpalteBestand };

// Returns the widget it was given, so that creating, naming and assigning fit in one expression.
// Without a tipp the tooltip is left untouched.
template <class T>
T* benannt(T* w, const QString& name, const QString& zugang, const QString& tipp = {}) {
    w->setObjectName(name);
    w->setAccessibleName(zugang);
    if (!tipp.isEmpty()) w->setToolTip(tipp);
    return w;
}

// A path shown in a frame; its text is what a screen reader reads.
QLabel* pfadAnzeige(const QString& name, const QString& tipp) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setToolTip(tipp);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    // The size policy set below ignores the width of the text, so the label needs a least width of
    // its own or the layout could squeeze it to nothing.
    l->setMinimumWidth(200);
    // A long path is cut at the frame, never widening the dialog.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

} // namespace

// The order of the steps matters: aufbauen creates the widgets that the settings go into, the
// separator must be set before dateianfangZeigen guesses whether there is a heading line, and that
// guess must stand before ImportSpaltenLaden reads the column names. No preview is built yet; that
// waits for showEvent.
VorgangArtikelImport::VorgangArtikelImport(const QFont& AnzeigeFont, const QString& kdnr, const jet::Recordset& Zeilen,
                                           const QString& IdentNr, QWidget* parent)
    : QDialog(parent), kdnr_(kdnr) {
    setObjectName(QStringLiteral("VorgangArtikelImport"));
    setWindowTitle(QStringLiteral("Artikel-Import"));
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, QStringLiteral("Artikel"), QStringLiteral("32.ico"))));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    try {
        // Works on a clone kept in zeilen_, which Exportieren reads later. A recordset that is not
        // open is skipped, and a failing clone is logged without stopping the dialog, since the
        // import does not need the lines.
        if (Zeilen.isOpen()) zeilen_ = Zeilen.Clone();
    } catch (const std::exception& fehler) {
        // Without the lines the export writes the header alone.
        jet::logError(QStringLiteral("VorgangArtikelImport.ZeilenRecSet"), fehler);
    }
    aufbauen();
    setFont(AnzeigeFont);

    importDatei_ = EinstellungLesen(QStringLiteral("VorgArtikelImportDatei"));
    ExportGruppe->setTitle(kExportGruppe + u' ' + IdentNr);
    // The setting holds the list index written by the destructor. ZeilenImportTrenner turns it
    // into a character, and only a comma selects entry 1; any other result falls back to entry 0,
    // the semicolon.
    Feldtrenner->setCurrentIndex(
        ZeilenImportTrenner(EinstellungLesen(QStringLiteral("VorgArtikelImportFeldtrenner"), QStringLiteral("0"))) == u","
            ? 1
            : 0);
    ImportDateiAktuell->setText(importDatei_.isEmpty() ? kKeineImportdatei : importDatei_);
    exportDatei_ = EinstellungLesen(QStringLiteral("VorgArtikelExportDatei"));
    ExportDateiAktuell->setText(exportDatei_.isEmpty() ? kKeineExportdatei : exportDatei_);
    Check1->setText(Check1->text() + u' ' + kdnr_);
    Check1->setChecked(EinstellungLesen(QStringLiteral("VorgArtikelImportKdNrSelektion")) == u"1");
    dateianfangZeigen();
    ImportSpaltenLaden();
    hinweiseSetzen();
    FensterPosition(this, false, false, 90);
}

// Runs however the dialog was closed, so separator and customer filter are kept after a cancel
// too. The child widgets can still be read here because Qt deletes them only in the base class
// destructors, after this body. The column mapping is stored under the path set at this moment.
VorgangArtikelImport::~VorgangArtikelImport() {
    EinstellungSchreiben(QStringLiteral("VorgArtikelImportFeldtrenner"), QString::number(Feldtrenner->currentIndex()));
    EinstellungSchreiben(QStringLiteral("VorgArtikelImportKdNrSelektion"), Check1->isChecked() ? "1" : "0");
    // A file that offers no columns (missing, or refused for its encoding) keeps
    // its stored mapping for when it is back.
    if (importDatei_.isEmpty() || ImportSpalte[0]->count() <= 1) return;
    std::array<QString, ImportZielAnzahl> namen;
    // A target without a chosen column gives an empty name, so a choice that was taken back is
    // passed on as well.
    for (int i = 0; i < ImportZielAnzahl; ++i) namen[std::size_t(i)] = AuswahlImportSpalten(i);
    ZeilenImportZuordnungSpeichern(importDatei_, namen);
}

// Creates and connects everything but sets no stored values. Signals are connected before the
// lists are filled, so filling them later does fire ausgewählt, which bereit_ then has to stop.
void VorgangArtikelImport::aufbauen() {
    auto* importGruppe = new QGroupBox(QStringLiteral("Aktuell eingestellte Importdatei"));
    ImportDateiAktuell = pfadAnzeige(QStringLiteral("ImportDateiAktuell"),
                                     QStringLiteral("Aus dieser Datei werden die Artikeldaten eingelesen"));
    // Lets a click on the path open the file dialog, as the button beside it does; see
    // eventFilter.
    ImportDateiAktuell->installEventFilter(this);
    auto* importSpalte = new QVBoxLayout(importGruppe);
    auto* importZeile = new QHBoxLayout;
    importSpalte->addLayout(importZeile);
    importZeile->addWidget(ImportDateiAktuell, 1);
    Dateianfang = benannt(new QLabel, QStringLiteral("Dateianfang"), QStringLiteral("Anfang der Importdatei"));
    Dateianfang->setTextFormat(Qt::PlainText);
    Dateianfang->setFrameShape(QFrame::StyledPanel);
    Dateianfang->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    importSpalte->addWidget(Dateianfang);
    Überschrift = benannt(new QCheckBox(QStringLiteral("erste Zeile enthält Spaltenüberschriften")),
                          QStringLiteral("Ueberschrift"), QStringLiteral("erste Zeile enthält Spaltenüberschriften"));
    importSpalte->addWidget(Überschrift);

    auto* zuordnung = new QGroupBox(QStringLiteral("Spaltenzuordnungen aus Importdatei / Optionale Suchangaben"));
    auto* raster = new QGridLayout(zuordnung);
    Feldtrenner = benannt(new QComboBox, QStringLiteral("Feldtrenner"), QStringLiteral("Spaltentrenner:"));
    Feldtrenner->addItems({QStringLiteral(";"), QStringLiteral(",")});
    auto* trennerText = new QLabel(QStringLiteral("Spaltentrenner:"));
    trennerText->setBuddy(Feldtrenner);
    raster->addWidget(trennerText, 0, 0);
    raster->addWidget(Feldtrenner, 0, 1);
    Check1 = benannt(new QCheckBox(QStringLiteral("Selektion nach KundenNr:")), QStringLiteral("Check1"),
                     QStringLiteral("Selektion nach KundenNr"));
    raster->addWidget(Check1, 0, 2);
    // Target i goes into grid row i + 1, because row 0 holds the separator and the customer
    // filter.
    for (int i = 0; i < ImportZielAnzahl; ++i) {
        const QString beschriftung = QString::fromUtf8(kZielBeschriftung[std::size_t(i)]);
        QComboBox* liste = benannt(new QComboBox, QStringLiteral("ImportSpalte_%1").arg(i), beschriftung);
        // Wide enough for the hint texts.
        liste->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* text = new QLabel(beschriftung);
        text->setBuddy(liste);
        raster->addWidget(text, i + 1, 0);
        raster->addWidget(liste, i + 1, 1);
        ImportSpalte[std::size_t(i)] = liste;
        connect(liste, &QComboBox::currentIndexChanged, this, [this] { ausgewählt(); });
    }
    const std::array<const char*, 2> suchTipp = {"Suchangabe für eine ArtikelNr (beginnt mit..)",
                                                 "Suchangabe für eine OrderNr (beginnt mit..)"};
    for (int i = 0; i < 2; ++i) {
        const QString tipp = QString::fromUtf8(suchTipp[std::size_t(i)]);
        MskText[std::size_t(i)] = benannt(new QLineEdit, QStringLiteral("MskText_%1").arg(i), tipp, tipp);
        MskText[std::size_t(i)]->setPlaceholderText(i == 0 ? QStringLiteral("ArtikelNr beginnt mit...")
                                                           : QStringLiteral("OrderNr beginnt mit..."));
        MskText[std::size_t(i)]->installEventFilter(this);
    }
    // Each search input beside the column it searches.
    raster->addWidget(MskText[0], 1, 2);
    // OrderNr is the last target, with index ImportZielAnzahl - 1, so its row is ImportZielAnzahl.
    raster->addWidget(MskText[1], ImportZielAnzahl, 2);
    Info = benannt(new QLabel, QStringLiteral("Info"), QStringLiteral("Info"));
    Info->setFrameShape(QFrame::StyledPanel);
    Info->setAutoFillBackground(true);
    Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Info->setWordWrap(true);
    Info->setMargin(4);
    // Fills the third column between the two search inputs. With five targets the inputs are in
    // rows 1 and 5, and Info starts at row 2 and spans 5 - 2 = 3 rows, that is 2, 3 and 4.
    raster->addWidget(Info, 2, 2, ImportZielAnzahl - 2, 1);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);
    connect(Feldtrenner, &QComboBox::currentIndexChanged, this, [this] { ausgewählt(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { ausgewählt(); });
    // The column names change with the choice: the lists are refilled first.
    connect(Überschrift, &QCheckBox::toggled, this, [this] {
        if (!bereit_) return;
        // Clearing and refilling the lists changes their current index several times, and each
        // change would rebuild the preview from half-filled lists. With the flag off there is a
        // single rebuild, after all lists are complete.
        bereit_ = false;
        ImportSpaltenLaden();
        bereit_ = true;
        ImportVorschauAufbauen();
    });

    const std::array<const char*, 2> gridTitel = {"Daten aus Importdatei", "Gespeicherte Artikeldaten"};
    auto* vorschau = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        const QString titel = QString::fromUtf8(gridTitel[std::size_t(i)]);
        grid::TDBGrid* g = benannt(new grid::TDBGrid, QStringLiteral("TDBGrid1_%1").arg(i), titel);
        g->view()->setAccessibleName(titel);
        TDBGrid1[std::size_t(i)] = g;
        vorschau->addWidget(g, 1);
        // Both grids report row changes to the same method, with their index telling which one
        // moved.
        connect(g, &grid::TDBGrid::RowColChange, this, [this, i] { zeileAbgleichen(i); });
    }
    // An upper bound below the lower one means no rows, so both grids can start out empty. The
    // same form results in ImportVorschauAufbauen when the file yields no lines.
    dateiDaten_.ReDim(0, -1, 0, -1);
    artikelDaten_.ReDim(0, -1, 0, SpalteBestand);
    // The numeric column types are set once here; the later ReDim calls for each preview do not
    // repeat them.
    artikelDaten_.setColumnType(SpaltePreis, grid::DatenArray::Zahl);
    artikelDaten_.setColumnType(SpalteBestand, grid::DatenArray::Zahl);

    commask[0] = benannt(new QPushButton(QStringLiteral("Abbruch")), QStringLiteral("commask_0"), QStringLiteral("Abbruch"));
    commask[1] = benannt(new QPushButton(QStringLiteral("Import durchführen")), QStringLiteral("commask_1"),
                         QStringLiteral("Import durchführen"));
    commask[2] = benannt(new QPushButton(QStringLiteral("Auswählen...")), QStringLiteral("commask_2"),
                         QStringLiteral("Importdatei auswählen"), QStringLiteral("Importdatei per Windows-Dialog auswählen"));
    commask[3] = benannt(new QPushButton(QStringLiteral("Auswählen...")), QStringLiteral("commask_3"),
                         QStringLiteral("Exportdatei auswählen"), QStringLiteral("Exportdatei per Windows-Dialog einstellen"));
    commask[4] = benannt(new QPushButton(QStringLiteral("Exportieren...")), QStringLiteral("commask_4"),
                         QStringLiteral("Exportieren"), QStringLiteral("Artikelzeilen aus dem aufrufenden Vorgang exportieren"));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in an input
    // field would then press one of them. Here Enter is meant to move on from the search fields,
    // through EnterAlsTab.
    for (QPushButton* knopf : commask) knopf->setAutoDefault(false);
    commask[1]->setEnabled(false);
    importZeile->addWidget(commask[2]);

    ExportGruppe = benannt(new QGroupBox(kExportGruppe), QStringLiteral("ExportGruppe"), QStringLiteral("Export"));
    ExportDateiAktuell = pfadAnzeige(QStringLiteral("ExportDateiAktuell"),
                                     QStringLiteral("In diese Datei werden die Artikeldaten aus dem Vorgang exportiert"));
    auto* exportZeile = new QHBoxLayout(ExportGruppe);
    exportZeile->addWidget(ExportDateiAktuell, 1);
    exportZeile->addWidget(commask[3]);
    exportZeile->addWidget(commask[4]);

    auto* unten = new QHBoxLayout;
    unten->addWidget(ExportGruppe, 1);
    auto* knöpfe = new QVBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(commask[1]);
    knöpfe->addWidget(commask[0]);
    unten->addLayout(knöpfe);

    auto* seite = new QVBoxLayout(this);
    seite->addWidget(importGruppe);
    seite->addWidget(zuordnung);
    seite->addLayout(vorschau, 1);
    seite->addLayout(unten);

    connect(commask[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(commask[1], &QPushButton::clicked, this, [this] {
        // The only place that clears abbruch_. It must happen before accept, so that the flag is
        // right once the dialog has closed. Every other way out leaves it as showEvent set it.
        abbruch_ = false;
        accept();
    });
    connect(commask[2], &QPushButton::clicked, this, [this] { ImportdateiWählen(); });
    connect(commask[3], &QPushButton::clicked, this, [this] { ExportdateiWählen(); });
    connect(commask[4], &QPushButton::clicked, this, [this] { Exportieren(); });
}

void VorgangArtikelImport::hinweiseSetzen() {
    const auto notiz = [](QWidget* w, const QString& text) { w->setToolTip(Hinweisnotiz(text)); };
    notiz(Check1, QStringLiteral(
                      "Bei Einschaltung wird eine Selektion der Importdaten nach einer KundenNr durchgeführt,\r"
                      "falls die Spalte KundenNr ausgewählt ist. In der Importdatei werden dann nur die Daten\r"
                      "angezeigt, deren KundenNr mit der Selektions-KundenNr übereinstimmt.\r\r"
                      "Dadurch kann eine einzelne Importdatei für diverse Kunden verwendet werden. Die KundenNr\r"
                      "wird von der Vorgangsmaske direkt übergeben."));
    notiz(Feldtrenner, QStringLiteral("Hiermit wird das Zeichen angegeben, womit die Daten in der Importdatei nach Spalten\r"
                                      "getrennt werden. Meistens wird ein Semikolon verwendet."));
    // Supplies the part of the note shared by three targets; each call adds its own sentence on
    // whether the column is required. Only ArtikelNr goes into a column with a different name,
    // Artikel; the amounts keep theirs.
    const auto pflicht = [](const QString& spalte) {
        return "Auswahl der Spalte für die " + spalte + " in der Importdatei. Aus dieser Spalte wird der Text in die\r"
               "Vorgangsmaske in die Spalte " + (spalte == u"ArtikelNr" ? QStringLiteral("Artikel") : spalte) +
               " kopiert. Das entspricht einem manuellen Eintrag per Tastatur.\r\r";
    };
    notiz(ImportSpalte[0], pflicht("ArtikelNr") + "Die Spalte muss für einen Import zwingend eingestellt sein.");
    notiz(ImportSpalte[1], pflicht("Liefermenge") + "Die Spalte muss für einen Import zwingend eingestellt sein.");
    notiz(ImportSpalte[2], pflicht("Bestellmenge") + "Die Spalte ist optional und wird nur bei Auswahl umgesetzt.");
    notiz(ImportSpalte[3],
          QStringLiteral("Auswahl der Spalte für die KundenNr in der Importdatei. Falls ausgewählt, wird der Text aus "
                         "dieser Spalte als\r"
                         "Selektion nach der KundenNr für die Importdaten verwendet. Es wird dabei nach der aus der "
                         "Vorgangsmaske\r"
                         "übergebenen KundenNr gesucht. Die Importdaten werden also entsprechend gefiltert.\r\r"
                         "Die Spalte ist optional und wird nur bei Auswahl umgesetzt und dann auch nur, wenn "
                         "zusätzlich die Option\r"
                         "'Selektion nach KundenNr' eingeschaltet ist."));
    notiz(ImportSpalte[4],
          QStringLiteral("Auswahl der Spalte für die OrderNr in der Importdatei. Falls ausgewählt, kann der rechts "
                         "daneben angezeigte Text\r"
                         "als Selektion nach der OrderNr für die Importdaten verwendet. Es wird dabei nach einer in den "
                         "Importdaten\r"
                         "vorhandenen OrderNr gesucht. Die Importdaten werden also entsprechend gefiltert.\r\r"
                         "Die Spalte ist optional und wird nur bei Auswahl umgesetzt. Die Suche erfolgt auch nur bei "
                         "einer zugewiesenen\r"
                         "Spalte in den Importdaten."));
}

// Gives the separator character itself, not the list index that is stored. The export uses it as
// well as the import.
QString VorgangArtikelImport::AuswahlImportFeldtrenner() const { return Feldtrenner->currentText(); }

// Returns an empty string for an index out of range, for an empty list (current index -1) and for
// the hint entry at index 0. Callers can thus treat an empty name as "no column chosen".
QString VorgangArtikelImport::AuswahlImportSpalten(int mIndex) const {
    if (mIndex < 0 || mIndex >= ImportZielAnzahl) return {};
    const QComboBox* liste = ImportSpalte[std::size_t(mIndex)];
    return liste->currentIndex() > 0 ? liste->currentText() : QString();
}

// Takes the file, separator and heading option as they stand now, so these must be set first. The
// selection that comes back counts the hint entry: 0 leaves the target unassigned, 2 picks the
// second column of the file.
void VorgangArtikelImport::ImportSpaltenLaden() {
    const ZeilenImportSpaltenlisten listen =
        ZeilenImportSpaltenLaden(importDatei_, AuswahlImportFeldtrenner(), Überschrift->isChecked());
    for (int i = 0; i < ImportZielAnzahl; ++i) {
        QComboBox* liste = ImportSpalte[std::size_t(i)];
        liste->clear();
        liste->addItem(QString::fromUtf8(kZielHinweis[std::size_t(i)]));
        liste->addItems(listen.Spalten);
        liste->setCurrentIndex(listen.Auswahl[std::size_t(i)]);
    }
}

// Shows the first lines and presets the heading checkbox from line one. With no lines, value(0)
// gives an empty string and the label is hidden. Changing the checkbox fires its toggled signal,
// so callers keep bereit_ off and load the column lists themselves afterwards.
void VorgangArtikelImport::dateianfangZeigen() {
    const QStringList anfang = ZeilenImportDateianfang(importDatei_);
    Dateianfang->setText(anfang.isEmpty() ? QString() : QStringLiteral("Dateianfang:\n") + anfang.join(u'\n'));
    Dateianfang->setVisible(!anfang.isEmpty());
    Überschrift->setChecked(ZeilenImportÜberschriftVermutet(anfang.value(0), AuswahlImportFeldtrenner()));
}

// Common target of the list, separator and customer filter signals. Changes made by code while
// bereit_ is off are dropped here, and whoever switched the flag off builds the preview itself.
void VorgangArtikelImport::ausgewählt() {
    if (bereit_) ImportVorschauAufbauen();
}

// The colour shows only because aufbauen turned on autoFillBackground for Info; a plain label does
// not paint its window colour.
void VorgangArtikelImport::infoFarbe(const QColor& farbe) {
    QPalette p = Info->palette();
    p.setColor(QPalette::Window, farbe);
    Info->setPalette(p);
}

// Collects all choices into one ZeilenImportWahl, lets ZeilenImportVorschauAufbauen evaluate the
// file, and spreads the result over the two grids, the Info field and the members kept for the
// import. It starts by withdrawing the previous result: button off, Info emptied, rows cleared.
// While a message is shown further down, an outdated import can therefore not be started.
void VorgangArtikelImport::ImportVorschauAufbauen() {
    commask[1]->setEnabled(false);
    Info->clear();
    infoFarbe(palette().color(QPalette::Button));
    rückzeilen_.clear();

    ZeilenImportWahl wahl;
    wahl.Datei = importDatei_;
    wahl.Trenner = AuswahlImportFeldtrenner();
    wahl.Überschrift = Überschrift->isChecked();
    for (int i = 0; i < ImportZielAnzahl; ++i) wahl.Spalten[std::size_t(i)] = AuswahlImportSpalten(i);
    wahl.KundenSelektion = Check1->isChecked();
    wahl.KundenNr = kdnr_;
    wahl.ArtikelBeginn = MskText[0]->text();
    wahl.OrderBeginn = MskText[1]->text();
    const ZeilenImportVorschau v = ZeilenImportVorschauAufbauen(wahl);

    const qsizetype zeilen = v.Dateizeilen.size();
    const int spalten = int(v.Spalten.size());
    // Bounds are inclusive: three lines with four columns give 0 to 2 and 0 to 3. Clear then
    // removes values left from the previous preview.
    dateiDaten_.ReDim(0, zeilen - 1, 0, spalten - 1);
    dateiDaten_.Clear();
    for (qsizetype z = 0; z < zeilen; ++z)
        for (int s = 0; s < spalten; ++s) dateiDaten_.setValue(z, s, v.Dateizeilen[z].value(s));
    // Sized by the number of file lines, not of articles, so that row z means the same line in
    // both grids. zeileAbgleichen relies on this. Rows without an article entry stay empty.
    artikelDaten_.ReDim(0, zeilen - 1, 0, SpalteBestand);
    artikelDaten_.Clear();
    for (qsizetype z = 0; z < v.Artikel.size(); ++z) {
        const ArtikelVorschau& a = v.Artikel[z];
        artikelDaten_.setValue(z, SpalteNummer, a.Nummer);
        artikelDaten_.setValue(z, SpalteSuchname, a.Suchname);
        artikelDaten_.setValue(z, SpaltePreis, a.Preis);
        artikelDaten_.setValue(z, SpalteBestand, a.Bestand);
    }

    QStringList dateiFelder;
    // The field names are the array's column numbers as text, "0", "1" and so on; what the user
    // sees is the caption set afterwards.
    for (int s = 0; s < spalten; ++s) dateiFelder << QString::number(s);
    grid::ColumnSet dateiSpalten = grid::plainColumns(dateiFelder);
    for (int s = 0; s < spalten; ++s) dateiSpalten.columns[s].caption = v.Spalten[s];
    grid::ColumnSet artikelSpalten = grid::plainColumns({"0", "1", "2", "3"});
    const std::array<const char*, 4> artikelTitel = {"Nummer", "Suchname", "Preis", "Bestand"};
    for (int s = 0; s < 4; ++s) artikelSpalten.columns[s].caption = QString::fromUtf8(artikelTitel[std::size_t(s)]);
    artikelSpalten.columns[SpaltePreis].numberFormat = ZahlenFormate[2];
    artikelSpalten.columns[SpalteBestand].numberFormat = ZahlenFormate[3];
    for (int s : {SpaltePreis, SpalteBestand})
        artikelSpalten.columns[s].alignment = artikelSpalten.columns[s].headAlignment = grid::AlignRight;
    const std::array<const char*, 2> gridTitel = {"Daten aus Importdatei", "Gespeicherte Artikeldaten"};
    std::array<grid::ColumnSet*, 2> sätze = {&dateiSpalten, &artikelSpalten};
    for (int i = 0; i < 2; ++i) {
        grid::ColumnSet& satz = *sätze[std::size_t(i)];
        satz.caption = QString::fromUtf8(gridTitel[std::size_t(i)]);
        satz.alternatingRows = !OhneZebramuster;
        satz.extendRightColumn = true;
        TDBGrid1[std::size_t(i)]->setColumnSet(satz);
    }
    TDBGrid1[0]->setArray(&dateiDaten_);
    TDBGrid1[1]->setArray(&artikelDaten_);
    for (grid::TDBGrid* g : TDBGrid1) {
        spaltenbreitenAnpassen(g);
        // An empty preview has no row 0 to select.
        if (zeilen > 0) g->setCurrentRow(0);
    }

    if (!v.Meldung.isEmpty()) dialogs::message(v.Meldung);
    // The text arrives with carriage returns as line breaks, while the label breaks lines at a
    // newline.
    Info->setText(QString(v.Info).replace(u'\r', u'\n'));
    using Farbe = ZeilenImportVorschau::Farbe;
    // Any other value of InfoFarbe keeps the button colour set at the start.
    if (v.InfoFarbe == Farbe::Rot) infoFarbe(QColor(255, 0, 0));
    else if (v.InfoFarbe == Farbe::Grün) infoFarbe(QColor(0, 255, 0));
    rückzeilen_ = v.Rückzeilen;
    rückzeilenNummern_ = v.Zeilennummern;
    // Comes last, once the rows and their line numbers are in place, so the button is never
    // enabled before the data it stands for.
    commask[1]->setEnabled(v.ImportMöglich);
}

// Measures in pixels with the grid view's own font and stores the width in twips, at 15 per pixel.
// A widest text of 100 pixels gives (100 + 16) * 15 = 1740; the 16 pixels are room around the
// text.
void VorgangArtikelImport::spaltenbreitenAnpassen(grid::TDBGrid* g) {
    // Heading and the texts of the first rows decide; a long file is not read through for it.
    constexpr qint64 kZeilen = 200;
    constexpr int kTwipsJePixel = 15;
    const QFontMetrics maß(g->view()->font());
    const qint64 zeilen = std::min(g->model()->recordCount(), kZeilen);
    g->changeColumns([&](grid::ColumnSet& s) {
        for (int c = 0; c < s.columns.size(); ++c) {
            int breite = maß.horizontalAdvance(s.columns[c].caption);
            for (qint64 z = 0; z < zeilen; ++z) breite = std::max(breite, maß.horizontalAdvance(g->model()->displayText(z, c)));
            s.columns[c].width = (breite + 16) * kTwipsJePixel;
        }
    });
}

// Keeps both grids on the same row. Setting the other grid's row makes it report back here, and
// the comparison ends that exchange: if grid 0 goes to row 5, grid 1 follows, and its own call
// finds grid 0 already at 5. A negative row means nothing is selected and is not passed on.
void VorgangArtikelImport::zeileAbgleichen(int index) {
    grid::TDBGrid* andere = TDBGrid1[std::size_t(1 - index)];
    const qint64 zeile = TDBGrid1[std::size_t(index)]->currentRow();
    if (zeile >= 0 && andere->currentRow() != zeile) andere->setCurrentRow(zeile);
}

void VorgangArtikelImport::ImportdateiWählen() {
    // Starts in the folder of the current file, or in that of the database when none has been
    // chosen yet.
    const QString start = OrdnerVonPfad(importDatei_.isEmpty() ? DatenbankPfad : importDatei_);
    const std::optional<QString> datei =
        dialogs::current().openFile(QStringLiteral("Artikel-Import aus einer CSV-Datei, Auswahl der Importdatei"), start,
                                    QStringLiteral("Importdateien (*.CSV *.csv)"));
    if (!datei || datei->isEmpty()) return;
    importDatei_ = *datei;
    ImportDateiAktuell->setText(importDatei_);
    // Both calls that follow change widgets whose signals would rebuild the preview with the new
    // file but the old columns. The heading guess has to come first, because the column lists
    // depend on it.
    bereit_ = false;
    dateianfangZeigen();
    ImportSpaltenLaden();
    bereit_ = true;
    ImportVorschauAufbauen();
    EinstellungSchreiben(QStringLiteral("VorgArtikelImportDatei"), importDatei_);
}

void VorgangArtikelImport::ExportdateiWählen() {
    const QString start = OrdnerVonPfad(exportDatei_.isEmpty() ? DatenbankPfad : exportDatei_);
    // "Exportieren" asks about an existing file, for the name with its ".csv".
    const std::optional<QString> datei =
        dialogs::current().saveFile(QStringLiteral("Artikelzeilen-Export in eine CSV-Datei, Auswahl der Exportdatei"),
                                    start, QStringLiteral("Exportdateien (*.CSV *.csv)"), false);
    if (!datei || datei->isEmpty()) return;
    // The completed name is used for the label, the setting and the later write alike, so the user
    // sees the path that is really written.
    exportDatei_ = ZeilenExportDateiname(*datei);
    ExportDateiAktuell->setText(exportDatei_);
    EinstellungSchreiben(QStringLiteral("VorgArtikelExportDatei"), exportDatei_);
}

// Ends in one of three ways: the user declines and nothing changes, the write fails and the reason
// is shown with the dialog left open, or it succeeds and the dialog closes.
void VorgangArtikelImport::Exportieren() {
    if (exportDatei_.isEmpty()) {
        dialogs::message(QStringLiteral("Bitte wählen Sie zuerst die Exportdatei aus."));
        commask[3]->setFocus();
        return;
    }
    Ergebnis ergebnis = Ergebnis::erledigt();
    try {
        // The text is built inside the try block too, so an error while reading the lines is
        // reported like one while writing the file.
        ergebnis = ZeilenExportSpeichern(exportDatei_, ZeilenExportText(zeilen_, kdnr_, AuswahlImportFeldtrenner()));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VorgangArtikelImport.Exportieren"), fehler);
        ergebnis = Ergebnis::fehlgeschlagen(
            jet::errorMessage(QStringLiteral("Die Exportdatei konnte nicht gespeichert werden."), fehler, "\r"));
    }
    // The user's "Nein" keeps the file and the window.
    if (ergebnis.istAbgebrochen()) return;
    if (!ergebnis.istErledigt()) {
        dialogs::message(ergebnis.grund());
        commask[0]->setFocus();
        return;
    }
    dialogs::message(QStringLiteral("Die Exportdatei wurde gespeichert."));
    // Closes as a cancel although the export succeeded: abbruch_ stays true, since no lines were
    // chosen for import.
    reject();
}

// Does its work on the first show only, so a later show event, such as after minimising, neither
// rebuilds the preview nor resets abbruch_. bereit_ is set last, and from then on changes in the
// lists rebuild the preview, even if no file was set at the start.
void VorgangArtikelImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (aktiviert_) return;
    aktiviert_ = true;
    abbruch_ = true;
    if (!importDatei_.isEmpty()) ImportVorschauAufbauen();
    bereit_ = true;
}

void VorgangArtikelImport::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HilfeAufrufen(HilfeThema, kImportHilfeKontext);
        return;
    }
    // Passes on all other keys, which keeps the dialog's own handling, such as Escape for reject.
    QDialog::keyPressEvent(event);
}

// Watches the path label and the two search inputs. Focus events are only observed and still reach
// the widget; a click on the path and a key handled by EnterAlsTab are consumed.
bool VorgangArtikelImport::eventFilter(QObject* objekt, QEvent* event) {
    if (objekt == ImportDateiAktuell && event->type() == QEvent::MouseButtonRelease) {
        ImportdateiWählen();
        return true;
    }
    for (std::size_t i = 0; i < MskText.size(); ++i) {
        if (objekt != MskText[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            // Remembered so that merely tabbing through the field does not read the file again.
            // Entered with "12" and left with "123", it triggers a rebuild; left with "12", it
            // does not.
            suchtextBeimEintritt_[i] = MskText[i]->text();
        } else if (event->type() == QEvent::FocusOut) {
            // A search text changed since it was entered narrows the preview anew.
            if (MskText[i]->text() != suchtextBeimEintritt_[i]) {
                // Updated before the rebuild, which may open a message box and move the focus; a
                // further FocusOut then finds no difference and does not start a second rebuild.
                suchtextBeimEintritt_[i] = MskText[i]->text();
                ImportVorschauAufbauen();
            }
        } else if (EnterAlsTab(objekt, event)) {
            return true;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

} // namespace zarfin
