/*
 * Reads a text file into a preview grid, lets the user say which column holds which value, and
 * adds the previewed rows to the database on request. The first showing, a choice in a list and
 * leaving the changed file name start ZugangsdateiLesen, which fills vorschaudaten_ and
 * übergangen_; importieren hands over those two and does not read the file again. The column
 * choices travel through the stored settings: a list writes its index there and the reading takes
 * it from there. lesenBereit_ blocks readings before the first showing and during a running one.
 */
#include "exchange/windows/ImpArtZugang.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/ZahlenFormate.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankZustand.h"
#include "exchange/ArtikelzugangImport.h"
#include "platform/bars/Band.h"
#include "platform/bars/IconTheme.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QApplication>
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
// The order is that of Combo1. The texts are labels and setting names at once: listeGewählt and
// done write under them, while the reading uses the kZugang names, so a changed label must still
// match its constant or the choice is lost.
const char* const kListenTexte[] = {"Datenfeld ArtikelNr", "Datenfeld Veränderung", "Datenfeld SerienNr", "Feldtrennzeichen"};

QString schlüssel(const QString& label) { return kImpArtZugang + label; }

// This text is entry 0 of a list, so index 0 means that nothing is chosen. Only list 2, the serial
// number, may stay that way by its wording.
QString bitteAuswählen(int liste) { return liste == 2 ? QStringLiteral("Bitte auswählen (optional)") : QStringLiteral("Bitte auswählen"); }
} // namespace

// Builds the window and restores the stored choices, but reads no file: lesenBereit_ is still
// false here, and the reading waits for showEvent.
ImpArtZugang::ImpArtZugang(QWidget* parent) : QDialog(parent), vorschaudaten_(ZugangVorschauLeer()) {
    setObjectName("ImpArtZugang");
    setWindowTitle("Artikel-Zugang importieren");
    setWindowIcon(QIcon(GrafikOrdner + "Import32.ico"));
    setSizeGripEnabled(true);
    auto* raster = new QGridLayout(this);

    auto* dateiText = new QLabel("Dateiname", this);
    Importdatei = new QLineEdit(this);
    Importdatei->setObjectName("Importdatei");
    Importdatei->setAccessibleName("Dateiname");
    Importdatei->setToolTip("Dateinamen für den Datenimport");
    Importdatei->installEventFilter(this);
    dateiText->setBuddy(Importdatei);
    const char* const endung = IconFensterToolbarKlein ? "16.ICO" : "32.ICO";
    const struct {
        const char* text;
        const char* tipp;
        const char* bild;
    } knöpfe[] = {{"Schließen", "Schließt das Fenster", "Schließen"},
                  {"Importieren", "Importiert die angezeigten Daten", "Import"},
                  {"Auswählen...", "Windows-Dialog zur Dateiauswahl aufrufen", "Dateiöffnen"}};
    for (std::size_t i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knöpfe[i].text), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QString::fromUtf8(knöpfe[i].tipp));
        Command1[i]->setIcon(QIcon(bars::iconFile(GrafikOrdner, QString::fromUtf8(knöpfe[i].bild), endung)));
        // Qt would otherwise let Enter press one of these buttons; in this window Enter is offered
        // to EnterAlsTab first.
        Command1[i]->setAutoDefault(false);
    }
    raster->addWidget(dateiText, 0, 0);
    raster->addWidget(Importdatei, 0, 1);
    raster->addWidget(Command1[2], 0, 2);

    auto* optionen = new QGroupBox("Optionen für den Datenimport:", this);
    auto* optionenRaster = new QGridLayout(optionen);
    for (int i = 0; i < 4; ++i) {
        auto* text = new QLabel(QString::fromUtf8(kListenTexte[i]), optionen);
        Combo1[std::size_t(i)] = new QComboBox(optionen);
        Combo1[std::size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[std::size_t(i)]->setAccessibleName(text->text());
        Combo1[std::size_t(i)]->addItem(bitteAuswählen(i));
        Combo1[std::size_t(i)]->setMinimumContentsLength(16);
        text->setBuddy(Combo1[std::size_t(i)]);
        // Two rows of two pairs: list 1 gets row 1 with columns 0 and 1, list 2 gets row 0 with
        // columns 2 and 3.
        optionenRaster->addWidget(text, i % 2, (i / 2) * 2);
        optionenRaster->addWidget(Combo1[std::size_t(i)], i % 2, (i / 2) * 2 + 1);
        // activated comes from the user's choice, not from code, so refilling the lists during a
        // reading does not start another one.
        connect(Combo1[std::size_t(i)], &QComboBox::activated, this, [this, i] { listeGewählt(i); });
    }
    // The first separator entry is left out because the list already has its prompt at index 0;
    // the other entries thus keep the index they have in kZugangTrenner.
    Combo1[3]->addItems(kZugangTrenner.mid(1));
    Check1 = new QCheckBox("Feld&namen sind in der Datei als erste Zeile enthalten", optionen);
    Check1->setObjectName("Check1");
    optionenRaster->addWidget(Check1, 2, 0, 1, 4);
    optionenRaster->setColumnStretch(1, 1);
    optionenRaster->setColumnStretch(3, 1);
    raster->addWidget(optionen, 1, 0, 1, 3);

    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName("TDBGrid1");
    raster->addWidget(TDBGrid1, 2, 0, 1, 3);
    raster->setRowStretch(2, 1);

    C1Elastic2 = new QLabel(this);
    C1Elastic2->setObjectName("C1Elastic2");
    C1Elastic2->setFrameShape(QFrame::StyledPanel);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(C1Elastic2, 1);
    leiste->addWidget(Command1[1]);
    leiste->addWidget(Command1[0]);
    raster->addLayout(leiste, 3, 0, 1, 3);
    raster->setColumnStretch(1, 1);

    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1[1], &QPushButton::clicked, this, [this] { importieren(); });
    connect(Command1[2], &QPushButton::clicked, this, [this] { auswählen(); });

    // Loading: the stored choices, an empty preview.
    Importdatei->setText(EinstellungLesen(schlüssel(kZugangDateiname)));
    Check1->setChecked(EinstellungLesen(schlüssel(kZugangMitFeldname), "1") == u"1");
    // A damaged setting still gives an index from 0 to 3: "7" becomes 3, and a text that is no
    // number becomes 0 through toInt.
    Combo1[3]->setCurrentIndex(std::clamp(EinstellungLesen(schlüssel(kZugangTrennzeichen), "1").toInt(), 0, 3));
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2", "3"});
    const QStringList titel = {"Nummer", "Suchname", "SerienNr", "Veränderung"};
    for (int s = 0; s < 4; ++s) spalten.columns[s].caption = titel[s];
    spalten.columns[3].numberFormat = ZahlenFormate[3];
    spalten.columns[3].redNegatives = true;
    spalten.caption = "Aktuell eingelesene Daten";
    spalten.alternatingRows = !OhneZebramuster;
    spalten.extendRightColumn = true;
    TDBGrid1->setColumnSet(spalten);
    TDBGrid1->setArray(&vorschaudaten_);
    // There is nothing to import yet; a reading that finds rows enables the button.
    Command1[1]->setEnabled(false);
    FensterPosition(this, false, false, 90);
}

ImpArtZugang::~ImpArtZugang() = default;

void ImpArtZugang::ArtZugangAufruf(const QFont& Schrift, int) { setFont(Schrift); }

// Runs at every showing, also after the window was hidden. The widths are set each time, the file
// is read only the first time, as aktiviert_ records.
void ImpArtZugang::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    spaltenbreiten();
    if (aktiviert_) return;
    aktiviert_ = true;
    // From here on readings are allowed; without this the call below would return at once.
    lesenBereit_ = true;
    ZugangsdateiLesen();
}

// The columns keep their shares when the window is resized or maximized.
void ImpArtZugang::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Before the window is visible its size is not final; showEvent sets the widths then.
    if (isVisible()) spaltenbreiten();
}

// Shares of the grid's width, in twips as the column set counts them.
void ImpArtZugang::spaltenbreiten() {
    // 15 twips make one pixel at 96 dpi. A grid 800 pixels wide counts 12000 twips, which gives
    // columns of 1800, 3600 and 2400; the fourth takes the rest through extendRightColumn.
    const int breite = TDBGrid1->width() * 15;
    TDBGrid1->changeColumns([breite](grid::ColumnSet& s) {
        const double anteile[] = {0.15, 0.30, 0.20};
        for (int i = 0; i < 3; ++i) s.columns[i].width = int(breite * anteile[i]);
    });
}

// Collects the options, has the file read and then brings lists, grid, button and status line in
// step with the result. Both a failed and a successful reading pass through the same steps, so the
// cursor and lesenBereit_ are restored in either case.
void ImpArtZugang::ZugangsdateiLesen() {
    if (!lesenBereit_) return;
    // Stays false until the end, also while the message below is open, so that an event arriving
    // meanwhile cannot start a second reading inside this one.
    lesenBereit_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZugangLeseOptionen o;
    o.Importdatei = Importdatei->text();
    o.Trennzeichen = Combo1[3]->currentIndex();
    o.mitFeldnamen = Check1->isChecked();
    // The three columns come from the settings and not from the lists, because before the first
    // reading the lists contain just their prompt. A missing setting gives 0, no column chosen.
    o.ArtikelSpalte = EinstellungLesen(schlüssel(kZugangArtikelNr), "0").toInt();
    o.MengenSpalte = EinstellungLesen(schlüssel(kZugangVeränderung), "0").toInt();
    o.SerienSpalte = EinstellungLesen(schlüssel(kZugangSerienNr), "0").toInt();
    ZugangLeseErgebnis e;
    try {
        // The qualification picks the free function; the bare name would find this method.
        e = zarfin::ZugangsdateiLesen(o);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ImpArtZugang.ZugangsdateiLesen"), fehler);
        // The old preview must not stay after an error, or its rows could be imported under the
        // new file name.
        e.Vorschaudaten = ZugangVorschauLeer();
        e.Status = "Fehler beim Lesen: " + fehler.description();
    }
    // Without column names from the reading the lists keep their entries and choices.
    if (e.Spalten) {
        const int gewählt[] = {o.ArtikelSpalte, o.MengenSpalte, o.SerienSpalte};
        for (int i = 0; i < 3; ++i) {
            QComboBox* liste = Combo1[std::size_t(i)];
            liste->clear();
            liste->addItem(bitteAuswählen(i));
            liste->addItems(*e.Spalten);
            // The stored index may come from a file with more columns. With 3 columns a list has 4
            // entries, so 3 is still valid, while 5 falls back to the prompt.
            liste->setCurrentIndex(gewählt[i] < liste->count() ? gewählt[i] : 0);
        }
    }
    // The title is made from the whole result, so it has to be formed before the preview is moved
    // out of it.
    const QString titel = ZugangVorschauTitel(e);
    vorschaudaten_ = std::move(e.Vorschaudaten);
    übergangen_ = e.Übergangen;
    TDBGrid1->setArray(&vorschaudaten_);
    TDBGrid1->changeColumns([&titel](grid::ColumnSet& s) { s.caption = titel; });
    // Count(1) is the number of rows, the same count importieren names in its question.
    Command1[1]->setEnabled(vorschaudaten_.Count(1) > 0);
    C1Elastic2->setText(e.Status);
    QApplication::restoreOverrideCursor();
    // Comes after the cursor is restored, so the message does not stand under the wait cursor.
    if (!e.Fehlermeldung.isEmpty()) dialogs::message(e.Fehlermeldung, dialogs::Icon::Warning);
    lesenBereit_ = true;
}

void ImpArtZugang::listeGewählt(int liste) {
    if (!lesenBereit_) return;
    // Stored before reading, since the reading takes the column from the settings; the other way
    // round it would still use the previous choice.
    EinstellungSchreiben(schlüssel(QString::fromUtf8(kListenTexte[liste])), QString::number(Combo1[std::size_t(liste)]->currentIndex()));
    ZugangsdateiLesen();
}

void ImpArtZugang::auswählen() {
    const QString datei = Importdatei->text();
    // With no file named yet, the selection starts in the folder of the database.
    const QString start = datei.isEmpty() ? OrdnerVonPfad(DatenbankPfad) : datei;
    const std::optional<QString> gewählt =
        dialogs::current().openFile("Datenimport Artikel-Zugang", start, "Text-Dateien (txt/csv) (*.TXT *.txt *.CSV *.csv)");
    if (gewählt && !gewählt->isEmpty()) Importdatei->setText(*gewählt);
}

// Asks first, then adds the rows as the preview shows them. An exception leaves the window open
// with its preview for another attempt; a finished import shows its result and closes the window.
void ImpArtZugang::importieren() {
    const qint64 zeilen = vorschaudaten_.Count(1);
    const QString frage = QStringLiteral("Möchten Sie die angezeigten %1 Datenzeilen jetzt importieren?\r\r"
                                         "Beachten Sie bitte, dass die Daten nur der Zugangstabelle\r"
                                         "hinzugefügt werden, ohne Verbuchung der Änderungen.\r\r"
                                         "Die importierten Daten bekommen den Status 'Nicht verbucht'\r"
                                         "und müssen im Dialog 'Artikel-Zugang' über den Schalter\r"
                                         "'Verbuchen' in der Symbolleiste verbucht werden.")
                              .arg(zeilen);
    if (!dialogs::askYesNo(frage, false, windowTitle())) return;
    C1Elastic2->setText("Importdaten werden hinzugefügt...");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ZugangImportErgebnis ergebnis;
    try {
        // The lines left out by the reading go along, so that the result can account for them too.
        ergebnis = ZugangImportieren(vorschaudaten_, übergangen_);
    } catch (const jet::JetError& fehler) {
        // The table could not be opened: nothing was added.
        jet::logError(QStringLiteral("ImpArtZugang.Importieren"), fehler);
        // This path leaves the method early and so has to take back the wait cursor itself.
        QApplication::restoreOverrideCursor();
        C1Elastic2->setText(QString());
        dialogs::message(jet::errorMessage("Fehler beim Importieren der Daten!", fehler.number(), fehler.description()));
        return;
    }
    QApplication::restoreOverrideCursor();
    C1Elastic2->setText("Importvorgang beendet");
    dialogs::message(ZugangImportMeldung(ergebnis));
    accept();
}

// accept and reject both end here, so the choices are stored however the window is closed, with or
// without an import.
void ImpArtZugang::done(int result) {
    EinstellungSchreiben(schlüssel(kZugangMitFeldname), Check1->isChecked() ? "1" : "0");
    for (int i = 0; i < 4; ++i)
        EinstellungSchreiben(schlüssel(QString::fromUtf8(kListenTexte[i])), QString::number(Combo1[std::size_t(i)]->currentIndex()));
    EinstellungSchreiben(schlüssel(kZugangDateiname), Importdatei->text());
    QDialog::done(result);
}

void ImpArtZugang::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1: HilfeAufrufen(HilfeThema); return;
    default:
        // EnterAlsTab gets the key first and reports whether it used it; the rest, such as Escape,
        // goes to QDialog, which closes the window.
        if (!EnterAlsTab(this, event)) QDialog::keyPressEvent(event);
    }
}

// Leaving the file name with another text reads the file anew.
bool ImpArtZugang::eventFilter(QObject* objekt, QEvent* event) {
    if (objekt == Importdatei) {
        // Keeps the text at entry for comparison, so that merely passing through the field does
        // not read the file again.
        if (event->type() == QEvent::FocusIn) dateinameBeimEintritt_ = Importdatei->text();
        else if (event->type() == QEvent::FocusOut && Importdatei->text() != dateinameBeimEintritt_) {
            // Updated before the reading, so that losing the focus again with the same text, for
            // instance to a message, does not count as a change.
            dateinameBeimEintritt_ = Importdatei->text();
            ZugangsdateiLesen();
        }
    }
    // The event is only watched, and the field still handles its focus as usual.
    return QDialog::eventFilter(objekt, event);
}

} // namespace zarfin
